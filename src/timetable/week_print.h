#pragma once
// The week print of the template editor: the layout birebir\bbtabloh over `sill`, the 140
// cell texts handed through kutu / kutudeger, the teacher's or class's name in `_xx`.

#include "platform/report/renderer.h"
#include "platform/table/resultset.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace timetable {

inline const QString kWeekLayout = QStringLiteral("birebir\\bbtabloh");

// One empty row with the one-character text columns adisoyadi, sinif and no.
platform::ResultSet emptySill();
// The students of `students` (no, adisoyadi, sinif) whose trimmed class is `className`;
// one empty row when there is none.
platform::ResultSet classSill(const platform::ResultSet& students, const QString& className);

class WeekPrint {
public:
    // Fills kutu with `texts` (element N = position N), sets kutucuk to 0 and opens the
    // layout from the working folder; nullptr with a Turkish message when it cannot.
    static std::unique_ptr<WeekPrint> prepare(const QStringList& texts, platform::ResultSet sill,
                                              const QString& xx, QString* error);
    platform::report::Renderer& renderer() { return *renderer_; }

private:
    WeekPrint() = default;
    platform::ResultSet sill_;
    std::unique_ptr<platform::report::Renderer> renderer_;
};

}  // namespace timetable
