/*
 * Shows a report layout's object table in a grid, inside a modal dialog. The constructor opens the
 * layout and gives the model a pointer to its table, so grid, preview and save all work from the
 * one layout in layout_. When opening fails layout_ stays empty; editLayout checks for that before
 * it runs the dialog, and preview and save do nothing without a layout.
 */
#include "platform/ui/layout_editor.h"

#include "platform/report/renderer.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace platform::ui {

LayoutEditor::LayoutEditor(QWidget* parent, const QString& base, const QString& name, const QString& dataSource)
    : QDialog(parent), base_(base), name_(name), source_(dataSource)
{
    setObjectName(QStringLiteral("rapor_duzenle"));
    setWindowTitle(QStringLiteral("Rapor Tasarımı - ") + name);
    setModal(true);
    QString error;
    layout_ = report::Layout::open(base, name, &error);
    if (layout_) path_ = layout_->path();

    auto* top = new QVBoxLayout(this);
    model_ = new ResultSetModel(this);
    QList<GridColumn> cols;
    if (layout_) {
        for (const ColumnDef& c : layout_->table().columns()) cols.append({c.name, c.name, 0, Qt::AlignLeft | Qt::AlignVCenter, true});
        model_->setResultSet(&layout_->table(), cols);
    }
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("nesneler"));
    setupGrid(grid_, model_);
    top->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* show = plainButton(this, QStringLiteral("Önizleme"), QStringLiteral("onizleme"));
    auto* store = plainButton(this, QStringLiteral("Kaydet"), QStringLiteral("kaydet"));
    auto* close = plainButton(this, QStringLiteral("Kapat"), QStringLiteral("kapat"));
    buttons->addStretch(1);
    buttons->addWidget(show);
    buttons->addWidget(store);
    buttons->addWidget(close);
    top->addLayout(buttons);
    connect(show, &QPushButton::clicked, this, &LayoutEditor::preview);
    connect(store, &QPushButton::clicked, this, [this] {
        // The dialog closes only after a successful save; on a failure it stays open with the
        // table still in memory, so the user can try again.
        if (save()) accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(1100, 600);
    grid_->setFocus();
}

void LayoutEditor::preview()
{
    if (!layout_) return;
    QString error;
    // The renderer takes its layout by move, so it gets a separate one built from the current
    // table. layout_ stays whole for further editing, and unsaved changes in the table show in the
    // preview. A table that does not form a valid layout ends here with the reason.
    auto copy = report::Layout::fromTable(layout_->table(), &error);
    if (!copy) {
        warn(this, windowTitle(), error);
        return;
    }
    report::Renderer r(std::move(*copy));
    r.setDataSource(source_);
    r.setBasePath(base_);
    previewReport(this, r, windowTitle());
}

bool LayoutEditor::save()
{
    if (!layout_) return false;
    QString error;
    // Writes back to the path the layout reported when it was opened.
    if (!layout_->save(path_, &error)) {
        warn(this, QStringLiteral("Kaydetme hatası"), error);
        return false;
    }
    return true;
}

void editLayout(QWidget* parent, const QString& base, const QString& name, const QString& dataSource)
{
    LayoutEditor editor(parent, base, name, dataSource);
    // A constructor cannot return a failure, so the result of opening is asked for here, before
    // anything is shown.
    if (!editor.isOpen()) {
        warn(parent, QStringLiteral("Rapor"), QStringLiteral("Rapor dosyası açılamadı: ") + name);
        return;
    }
    editor.exec();
}

}  // namespace platform::ui
