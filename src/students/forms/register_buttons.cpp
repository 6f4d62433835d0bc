/*
 * Builds the register's button block and two screens that other code can call: a plain grid over
 * the result set kShownRows and a report preview. List and document buttons first run a builder on
 * the register's list, then preview a layout over kPrintRows. The export fills kShownRows and
 * opens the grid before it writes the sheet. The grid form receives only a parent, so its rows and
 * title must be in place before "tablo_goster" is opened: its constructor reads the title once and
 * sizes itself to the columns it finds.
 */
#include "students/forms/register_buttons.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/sheet/excel_writer.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/widgets.h"
#include "students/forms/00_ogrenci_ana.h"
#include "students/register.h"
#include "students/register_prints.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

using core::g;
using platform::ResultSet;

namespace students::forms {

namespace {

// Carries the title to RowsForm, whose factory has no parameter for it. The value stays until the
// next caller overwrites it, so set it before each opening.
QString& shownTitle()
{
    static QString t;
    return t;
}

// A plain grid of rows: nothing typed there is stored.
class RowsForm : public platform::ui::Form {
public:
    explicit RowsForm(QWidget* parent) : Form(parent)
    {
        setObjectName(QStringLiteral("tablo_goster"));
        setWindowTitle(shownTitle().trimmed().isEmpty() ? QStringLiteral("Liste") : shownTitle());
        setEscCloses(true);
        auto* root = new QVBoxLayout(this);
        auto* top = new QHBoxLayout;
        top->addWidget(new QLabel(shownTitle(), this), 1);
        top->addWidget(makeCloseButton());
        root->addLayout(top);
        auto* grid = new QTableView(this);
        grid->setObjectName(QStringLiteral("satirlar"));
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        auto* model = new platform::ui::ResultSetModel(this);
        model->setResultSet(&platform::cursor(kShownRows));
        platform::ui::setupGrid(grid, model);
        root->addWidget(grid, 1);
        // setupGrid must run first, because the width is the sum of the column widths it leaves. A
        // header of 20 and three columns of 100 give 20 + 40 + 300 = 360; wider grids stop at 1200
        // and scroll.
        int width = grid->verticalHeader()->sizeHint().width() + 40;
        for (int c = 0; c < model->columnCount(); ++c) width += grid->columnWidth(c);
        resize(std::min(width, 1200), 480);
        grid->setFocus();
    }
};

// The constant exists so that the registration runs during static initialization, before a form is
// asked for by name.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("tablo_goster"), [](QWidget* parent) { return new RowsForm(parent); });

class RegisterButtons : public QGroupBox {
public:
    RegisterButtons(Form_00_ogrenci_ana* form, QWidget* parent) : QGroupBox(parent), form_(form)
    {
        auto* grid = new QGridLayout(this);
        int i = 0;
        // The counter fills two columns in call order: the sixth button has i = 5 and lands in row
        // 2, column 1. A hidden button still uses up its cell.
        auto place = [&](QPushButton* b) {
            grid->addWidget(b, i / 2, i % 2);
            ++i;
        };
        for (ListPrint p : kListPrints) {
            const ListPrintInfo& info = listPrintInfo(p);
            // The object name takes the part of the layout path after the last backslash, so "a\b"
            // gives "liste_b"; a path without one is used whole.
            auto* b = platform::ui::plainButton(this, info.caption, QStringLiteral("liste_") + info.layout.section(u'\\', -1));
            connect(b, &QPushButton::clicked, this, [this, p] { listPrint(p); });
            place(b);
        }
        auto* photos2 = platform::ui::plainButton(this, QStringLiteral("Fotoğraflı Öğr. List.-2"), QStringLiteral("liste_foto2"));
        place(photos2);  // has no effect
        for (const DocumentInfo& d : documentPrints()) {
            auto* b = platform::ui::plainButton(this, d.caption, QStringLiteral("belge_") + d.layout.section(u'\\', -1));
            // The click handler keeps its own copies, so it does not depend on the loop's
            // reference after the constructor ends.
            const QString layout = d.layout;
            const QString caption = d.caption;
            connect(b, &QPushButton::clicked, this, [this, layout, caption] { document(layout, caption); });
            place(b);
        }
        auto* excel = platform::ui::plainButton(this, QStringLiteral("Tüm Data Excel"), QStringLiteral("tumDataExcel"));
        connect(excel, &QPushButton::clicked, this, [this] { exportAll(); });
        place(excel);
        auto* fee = platform::ui::plainButton(this, QStringLiteral("Muhasebe İşlemleri"), QStringLiteral("muhasebeIslemleri"));
        // Either of the two settings is enough. They are read once, here, so a later change shows
        // only when the buttons are built again.
        fee->setVisible(g().matfen.value(6).toInt() == 1 || g().matfen.value(7).toInt() == 1);
        connect(fee, &QPushButton::clicked, this, [this] { accounts(); });
        place(fee);
    }

private:
    void listPrint(ListPrint p)
    {
        buildListPrint(form_->list(), p);
        previewLayout(this, listPrintInfo(p).layout, kPrintRows, {}, listPrintInfo(p).caption);
    }
    // Without a current student, or when the builder refuses, the click ends silently and no
    // preview opens.
    void document(const QString& layout, const QString& caption)
    {
        ResultSet& list = form_->list();
        const int row = list.current();
        if (currentRecNo(list) <= 0 || !buildDocument(list, row)) return;
        const QString title = registerTitle(g().ak_sezon, g().a_kessilada);
        previewLayout(this, layout, kPrintRows, {{QStringLiteral("kesinyer"), title}}, caption);
        // The preview's result is ignored on purpose of this line: the row that was current at the
        // click is made current again whether or not the layout could be shown.
        list.setCurrent(row);
    }
    void exportAll()
    {
        ResultSet& shown = platform::cursor(kShownRows);
        // `shown` is a reference to the named result set, so this replaces the rows the grid form
        // is about to display, whatever an earlier caller left there.
        shown = exportRows(form_->list());
        shownTitle() = QStringLiteral("Tüm Data Excel");
        form_->openForm(QStringLiteral("tablo_goster"));
        platform::ui::exportSheet(this, shown, platform::sheet::Format::Excel2, QStringLiteral("Excel dosya adı"),
                                  QStringLiteral("Öğrenciler"));
    }
    void accounts()
    {
        ResultSet& list = form_->list();
        // The accounts form opens only after the hand-over of the current row has succeeded.
        if (!handOverToAccounts(list, list.current())) return;
        form_->openForm(QStringLiteral("muh_ana"));
    }

    Form_00_ogrenci_ana* form_;
};

}  // namespace

QWidget* makeRegisterButtons(Form_00_ogrenci_ana* form, QWidget* parent) { return new RegisterButtons(form, parent); }

bool previewLayout(QWidget* parent, const QString& name, const QString& cursorName,
                   const QList<QPair<QString, QVariant>>& variables, const QString& title)
{
    QString error;
    auto layout = platform::report::Layout::open(core::workdir(), name, &error);
    if (!layout) {
        platform::ui::warn(parent, QStringLiteral("Yazdırılamadı"), error);
        return false;
    }
    // The layout is moved into the renderer and must not be used afterwards. Base path, data
    // source and variables are all set before the preview runs.
    platform::report::Renderer r(std::move(*layout));
    r.setBasePath(core::workdir());
    r.setDataSource(cursorName);
    for (const auto& [n, v] : variables) r.setVariable(n, v);
    return platform::ui::previewReport(parent, r, title);
}

void showRows(QWidget* parent, const QString& title)
{
    shownTitle() = title;
    platform::ui::doForm(QStringLiteral("tablo_goster"), parent);
}

}  // namespace students::forms
