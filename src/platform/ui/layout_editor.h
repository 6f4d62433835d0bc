#pragma once
// A small layout editor: the object records of a layout in a grid, edited in place, a
// preview over the caller's data and a save to the layout's file.

#include "platform/report/layout.h"

#include <QDialog>
#include <QString>

class QTableView;

namespace platform::ui {

class ResultSetModel;

class LayoutEditor : public QDialog {
    Q_OBJECT
public:
    // `name` under `base` as the forms give it ("fatura\fatura3"); `dataSource` the named
    // result set that the preview prints.
    LayoutEditor(QWidget* parent, const QString& base, const QString& name, const QString& dataSource);
    bool isOpen() const { return layout_.has_value(); }
    void preview();  // "Önizleme"
    bool save();     // "Kaydet"
    report::Layout* layout() { return layout_ ? &*layout_ : nullptr; }

private:
    std::optional<report::Layout> layout_;
    QString base_, name_, source_, path_;
    ResultSetModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
};

// Opens the editor modally; a layout that cannot be opened is reported and nothing opens.
void editLayout(QWidget* parent, const QString& base, const QString& name, const QString& dataSource);

}  // namespace platform::ui
