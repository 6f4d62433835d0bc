/*
 * Shows a list of ledger definitions with buttons on each line, one class serving main headings,
 * sub headings and banks or current accounts through its mode. The constructor picks the cursor
 * and texts for the mode, builds the grid and ends in activate, which restores the current row and
 * places the buttons. Main reads both cur_gg and cur_gg2; Sub reads nothing itself and filters
 * cur_gg2 by the heading that subList left in the globals. Editing and creating pass the key and
 * kind through globals to another form, while remove changes the ledger and then the cursor.
 */
#include "accounting/forms/33_gg_t.h"

#include "accounting/forms/money_model.h"
#include "accounting/ledger.h"
#include "core/globals.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ledger = accounting::ledger;
using core::g;

namespace {

// The && chain stops at the first registration that returns false, so the later forms are
// registered only if the earlier ones succeed.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("33_gg_t"), [](QWidget* p) { return new Form_33_gg_t(p); }) &&
    platform::ui::registerForm(QStringLiteral("33_gg_ta"), [](QWidget* p) { return new Form_33_gg_ta(p); }) &&
    platform::ui::registerForm(QStringLiteral("33_gg_b"), [](QWidget* p) { return new Form_33_gg_b(p); });

// Gives 0 for a negative row, a missing column or a null. edit and remove refuse keys of 0 or
// less, so such a line can be neither changed nor deleted.
qint64 keyAt(const platform::ResultSet& rs, int row)
{
    const int c = rs.columnIndex(u"rec_no");
    if (row < 0 || c < 0 || rs.isNull(row, c)) return 0;
    return rs.number(row, c).rounded(0).raw() / platform::Decimal::kOne;
}

QString nameAt(const platform::ResultSet& rs, int row)
{
    const int c = rs.columnIndex(u"urun");
    if (row < 0 || c < 0 || rs.isNull(row, c)) return {};
    return rs.text(row, c).trimmed();
}

}  // namespace

// The switch must run before the grid is built, because the model binds to the cursor named in
// set_ and the columns depend on the mode.
DefinitionList::DefinitionList(QWidget* parent, Mode mode) : Form(parent), mode_(mode)
{
    auto& G = g();
    const QString word = G.gg_islem.toString().isEmpty() ? QStringLiteral("Gider") : G.gg_islem.toString();
    // Taken before the switch below may overwrite g_kessilad, since it decides the button caption
    // and whether the open cursors are kept.
    const bool accounts = mode == Banks && G.g_kessilad.toInt() == ledger::kCurrentAccount;
    QString title, nameHeader, newCaption;
    switch (mode) {
    case Main:
        setObjectName(QStringLiteral("33_gg_t"));
        set_ = QStringLiteral("cur_gg");
        title = G.baslik.toString().isEmpty() ? QStringLiteral("Genel Gider Tanımları") : G.baslik.toString();
        nameHeader = word + QStringLiteral(" Ana Başlıklar");
        newCaption = QStringLiteral("Yeni ") + word + QStringLiteral(" Oluştur");
        // Kind 1 is the default when the caller set none. The sub headings use the kind plus 10,
        // so main kind 1 goes with sub kind 11; remove needs that number later.
        if (G.g_kessilad.toInt() == 0) G.g_kessilad = 1;
        subKind_ = G.g_kessilad.toInt() + 10;
        if (!ledger::readDefinitions(G.g_kessilad.toInt(), set_)) {
            platform::ui::notice(this, QStringLiteral("Gider Gelir Dosyası açılamadı"), 3);
        } else {
            ledger::readDefinitions(G.g_kessilad.toInt() + 10, QStringLiteral("cur_gg2"));
        }
        break;
    case Sub:
        setObjectName(QStringLiteral("33_gg_ta"));
        set_ = QStringLiteral("cur_gg2");
        // The heading's name was put in a_kessilada by subList just before this form was opened.
        title = word + QStringLiteral(" Alt Başlıklar    ") + G.a_kessilada;
        nameHeader = G.a_kessilada;
        newCaption = QStringLiteral(" Yeni ") + G.a_kessilada.trimmed();
        break;
    case Banks:
        setObjectName(QStringLiteral("33_gg_b"));
        set_ = QStringLiteral("cur_gg");
        title = G.baslik.toString().isEmpty() ? QStringLiteral("Banka Tanımları") : G.baslik.toString();
        newCaption = accounts ? QStringLiteral("Yeni Cari Tanımla") : QStringLiteral("Yeni Banka Tanımla");
        // The current accounts open over an entry screen whose lists stay open.
        if (!accounts) platform::CursorRegistry::instance().closeAll();
        // Any kind other than the current account becomes the bank kind here, so a value left over
        // from another section does not decide what is read.
        if (G.g_kessilad.toInt() != ledger::kCurrentAccount) G.g_kessilad = ledger::kBank;
        if (!ledger::readDefinitions(G.g_kessilad.toInt(), set_)) {
            platform::ui::notice(this, QStringLiteral("Gider Gelir Dosyası açılamadı"), 3);
        }
        break;
    }
    setWindowTitle(title.trimmed());

    auto* layout = new QVBoxLayout(this);
    model_ = new accounting::MoneyModel(this);
    QList<platform::ui::GridColumn> cols{
        {QStringLiteral("rec_no"), mode == Main ? QStringLiteral("Ürün Kodu") : mode == Sub ? QStringLiteral("Kod") : QStringLiteral("Cari Kodu"), 80},
        {QStringLiteral("urun"), nameHeader, 260}};
    // The columns after the name only make room for the line buttons: three in Main, two
    // otherwise. Their headers are blanked below, and placeButtons covers their cells from column
    // 2 on.
    if (mode == Main) cols.append({QStringLiteral("kes_sil_ad"), QString(), 110});
    cols.append({QStringLiteral("id16"), QString(), 80});
    cols.append({QStringLiteral("sezon"), QString(), 70});
    model_->setResultSet(&platform::cursor(set_), cols);
    const int buttonCols = mode == Main ? 3 : 2;
    for (int i = 0; i < buttonCols; ++i) model_->setHeader(2 + i, QString());
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("liste"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    if (mode != Sub) {
        name_ = platform::ui::displayField(this, QStringLiteral("ad"));
        bottom->addWidget(name_, 1);
    }
    new_ = platform::ui::plainButton(this, newCaption, QStringLiteral("yeni"));
    connect(new_, &QPushButton::clicked, this, &DefinitionList::create);
    bottom->addWidget(new_);
    bottom->addWidget(makeCloseButton());
    layout->addLayout(bottom);
    // Keeps the cursor's current row in step with the grid. Grid lines and cursor rows are
    // numbered separately, hence the mapping through rowOf.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        if (now.isValid()) platform::cursor(set_).setCurrent(model_->rowOf(now.row()));
        showName();
    });
    // The 60 is added to the column widths: Main comes to 60+80+260+110+80+70 = 660, the other
    // modes to 550.
    int width = 60;
    for (const auto& c : cols) width += c.width;
    resize(width, 460);
    // Comes last because it uses the model, the grid and the new button, which must all exist by
    // then.
    activate();
}

// Each button captures its grid line number, so this has to run again whenever lines are added,
// removed or reordered; otherwise a button would act on the wrong line. Setting a new index widget
// on a cell deletes the one before it.
void DefinitionList::placeButtons()
{
    QList<QWidget*> chain{grid_};
    for (int r = 0; r < model_->rowCount(); ++r) {
        int col = 2;
        // Each call moves one column on, so the order of the calls sets the layout: in Main the
        // delete button lands in column 4, elsewhere in column 3. Object names count from 1, so
        // the first line has sil1.
        auto add = [&](const QString& text, const QString& name, std::function<void()> fn) {
            auto* b = platform::ui::plainButton(grid_, text, QStringLiteral("%1%2").arg(name).arg(r + 1));
            connect(b, &QPushButton::clicked, this, fn);
            grid_->setIndexWidget(model_->index(r, col++), b);
            chain << b;
        };
        if (mode_ == Main) add(QStringLiteral("Alt Başlıklar"), QStringLiteral("alt"), [this, r] { subList(r); });
        add(QStringLiteral("Düzenle"), QStringLiteral("duzenle"), [this, r] { edit(r); });
        add(QStringLiteral("Sil"), QStringLiteral("sil"), [this, r] { remove(r); });
    }
    // Tab goes from the grid through the buttons line by line, then to the new button and the
    // close button. The null test covers a close button that findChild does not find.
    chain << new_ << findChild<QPushButton*>(QStringLiteral("kapat"));
    for (int i = 1; i < chain.size(); ++i)
        if (chain[i - 1] && chain[i]) setTabOrder(chain[i - 1], chain[i]);
}

void DefinitionList::showName()
{
    if (!name_) return;
    const auto& rs = platform::cursor(set_);
    name_->setText(rs.hasCurrent() ? nameAt(rs, rs.current()) : QString());
}

// The order matters: filter first, then a current row that passes it, then the refresh, and only
// then the buttons and the selection, which need the refreshed lines.
void DefinitionList::activate()
{
    if (mode_ == Sub) {
        // The key is copied into the filter, so a later change of the global does not alter which
        // lines pass.
        const qint64 parent = g().a_kessilad.toLongLong();
        platform::cursor(set_).setFilter([parent](const platform::ResultSet& rs, int row) {
            const int c = rs.columnIndex(u"urun2id");
            return c >= 0 && !rs.isNull(row, c) && rs.number(row, c).rounded(0).raw() / platform::Decimal::kOne == parent;
        });
    }
    auto& rs = platform::cursor(set_);
    // A negative position means the current row is hidden by the filter, so the first visible one
    // takes over.
    if (!rs.hasCurrent() || rs.positionOf(rs.current()) < 0) rs.goFirst();
    model_->refresh();
    placeButtons();
    if (rs.hasCurrent()) grid_->selectRow(model_->gridRowOf(rs.current()));
    grid_->setFocus();
    showName();
}

// The key and name go into the globals before the sub list opens, because its constructor and
// activate read them. The filter it sets on cur_gg2 is cleared once openForm returns.
void DefinitionList::subList(int gridRow)
{
    auto& G = g();
    auto& rs = platform::cursor(set_);
    const int row = model_->rowOf(gridRow);
    if (row < 0) return;
    G.a_kessilad = keyAt(rs, row);
    G.a_kessilada = nameAt(rs, row);
    openForm(QStringLiteral("33_gg_ta"));
    platform::cursor(QStringLiteral("cur_gg2")).clearFilter();
}

void DefinitionList::edit(int gridRow)
{
    auto& G = g();
    auto& rs = platform::cursor(set_);
    const int row = model_->rowOf(gridRow);
    if (row < 0 || keyAt(rs, row) <= 0) return;
    // Clicking a button need not move the grid's current line, so the row is made current
    // explicitly.
    rs.setCurrent(row);
    G.sql_yer = keyAt(rs, row);
    if (mode_ == Main) G.g_kessilad = G.kessilad_ana;
    else if (mode_ == Sub) G.g_kessilad = G.kessilad_alt;
    openForm(QStringLiteral("33_gg_ty"));
}

// A sql_yer of 0 marks a new record, where edit passes the key of an existing one. Sub keeps
// a_kessilada, the name of the heading it belongs to; Main empties it.
void DefinitionList::create()
{
    auto& G = g();
    G.sql_yer = 0;
    if (mode_ == Main) {
        G.g_kessilad = G.kessilad_ana;
        G.a_kessilada = QString();
    } else if (mode_ == Sub) {
        G.g_kessilad = G.kessilad_alt;
    }
    openForm(QStringLiteral("33_gg_ty"));
}

// Asks first, then changes the ledger, and touches the cursor only when that worked, so a failure
// leaves the list as it was.
void DefinitionList::remove(int gridRow)
{
    auto& rs = platform::cursor(set_);
    const int row = model_->rowOf(gridRow);
    if (row < 0 || keyAt(rs, row) <= 0) return;
    const QString question = nameAt(rs, row) + (mode_ == Main ? QStringLiteral(" Kaydı Alt birimlerle birlikte tamamen silinecek, Emin misiniz ?")
                                                              : QStringLiteral(" Kaydı tamamen silinecek, Emin misiniz ?"));
    if (platform::ui::ask(this, windowTitle(), question, platform::ui::Buttons::OkCancel) != platform::ui::Answer::Ok) return;
    // In Main the sub kind goes along so that the sub headings are handled with their heading, as
    // the question announces.
    const bool ok = mode_ == Main ? ledger::negateHeading(keyAt(rs, row), subKind_)
                                  : ledger::negateRow(keyAt(rs, row));
    if (!ok) {
        platform::ui::notice(this, QStringLiteral("Silme hata"), 3);
        return;
    }
    // The position is noted before the row goes, since it cannot be looked up afterwards. Removing
    // position 1 of three lets the following row move up into it; if nothing is left at that
    // position, no row stays current.
    const int pos = rs.positionOf(row);
    rs.removeRow(row);
    if (!rs.goPosition(pos)) rs.setCurrent(-1);
    if (rs.count() > 0 && !rs.hasCurrent() && pos >= rs.count()) rs.setCurrent(-1);
    model_->refresh();
    placeButtons();
    showName();
    grid_->setFocus();
}
