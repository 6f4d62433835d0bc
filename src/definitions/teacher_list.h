#pragma once
// The printed teacher list: the layout webyazici1\ogretmenlisGte over the listed teachers of
// cur_ogretmen, every column but the password.

#include "platform/report/renderer.h"
#include "platform/table/resultset.h"

#include <QString>
#include <functional>
#include <memory>

namespace definitions {

inline const QString kTeacherListLayout = QStringLiteral("webyazici1\\ogretmenlisGte");

// A prepared run of the teacher list: the rows it prints and the renderer over them.
class TeacherListReport {
public:
    // Opens the layout from the working folder; nullptr with a Turkish message when it cannot.
    static std::unique_ptr<TeacherListReport> prepare(QString* error);

    platform::report::Renderer& renderer() { return *renderer_; }
    const platform::ResultSet& rows() const { return rows_; }

private:
    TeacherListReport() = default;
    platform::ResultSet rows_;
    std::unique_ptr<platform::report::Renderer> renderer_;
};

// Writes the teacher list as a PDF file.
bool teacherListPdf(const QString& path, QString* error);

}  // namespace definitions
