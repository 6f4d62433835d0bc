/*
 * Runs the accounting screen of one student: a grid of fee groups, a statement of debts and
 * payments, and the totals. refresh() reads the account, recalculates the group rows in zuv,
 * builds the statement in hesap from them and then puts buttons on the grid rows. Selecting a
 * group publishes its number, name and amounts in the globals, which the buttons rely on when they
 * open another form. The global yenile_17 carries refresh requests: activate() reads the account
 * again unless it holds ".F.", which refresh() writes on success.
 */
#include "accounting/forms/muh_ana.h"

#include "accounting/account.h"
#include "accounting/forms/money_model.h"
#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace accounting;

namespace {

[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("muh_ana"), [](QWidget* p) { return new Form_muh_ana(p); });

// Cursor names shared by the methods below: zuv holds the fee group rows and hesap the statement
// rows, while the account data for both is taken from ogrtum.
const QString kZuv = QStringLiteral("zuv");
const QString kHesap = QStringLiteral("hesap");
const QString kOgrtum = QStringLiteral("ogrtum");
const QString kExtre = QStringLiteral("webyazici1\\extre");

// Captions of the group buttons 1 to 6; the order must match the case numbers in groupButton().
const char16_t* const kGroupButtons[] = {u"Borç/Taksit Düzenle", u"Ödeme Al", u"Hesap Extresi",
                                         u"Sözleşme",            u"Senet",    u"Fatura"};

QLineEdit* totalField(QWidget* parent, const QString& name)
{
    QLineEdit* e = platform::ui::displayField(parent, name);
    e->setAlignment(Qt::AlignRight);
    return e;
}

}  // namespace

Form_muh_ana::Form_muh_ana(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("muh_ana"));
    setEscCloses(true);
    auto& G = core::g();
    const QString caption = QStringLiteral("Öğrenci Muhasebe İşlemleri");
    setWindowTitle(caption);
    // Decided once, at construction; exec() refuses to show the form when this is false.
    connected_ = G.baglanti && G.baglanti->isOpen();

    auto* layout = new QVBoxLayout(this);
    auto* head = new QLabel(G.ak_ono.toString() + QStringLiteral("   ") + G.ak_oad.toString(), this);
    head->setObjectName(QStringLiteral("baslik"));
    QFont f = head->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    head->setFont(f);
    layout->addWidget(head);
    const Decimal burs = Decimal::fromVariant(G.ak_burs);
    burs_ = new QLabel(QStringLiteral("Öğrenci Burs Oranı : % ") + burs.toString(), this);
    burs_->setObjectName(QStringLiteral("burs"));
    // The scholarship line appears only for a rate above zero.
    burs_->setVisible(burs > Decimal());
    layout->addWidget(burs_);

    groupModel_ = new MoneyModel(this);
    QList<platform::ui::GridColumn> gcols{{QStringLiteral("ucretacik"), QStringLiteral("Ücret Gurubu"), 170},
                                          {QStringLiteral("toplam"), QStringLiteral("Toplam Miktar"), 100},
                                          {QStringLiteral("odenen"), QStringLiteral("Tahsil Edilen"), 100},
                                          {QStringLiteral("kalan"), QStringLiteral("Kalan Miktar"), 100}};
    // These six columns have no caption and serve as places for the row buttons. They follow four
    // data columns, so tus1 is column 4, as placeButtons() assumes.
    for (int i = 1; i <= 6; ++i) gcols.append({QStringLiteral("tus%1").arg(i), QString(), i == 1 ? 135 : 95});
    groupModel_->setResultSet(&platform::cursor(kZuv), gcols);
    groups_ = new QTableView(this);
    groups_->setObjectName(QStringLiteral("gruplar"));
    platform::ui::setupGrid(groups_, groupModel_);
    groups_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(groups_, 2);

    statementModel_ = new MoneyModel(this);
    statementModel_->setResultSet(&platform::cursor(kHesap), {{QStringLiteral("exislem"), QStringLiteral("İşlem"), 95},
                                                    {QStringLiteral("extarih1"), QStringLiteral("Vade Tarihi"), 80},
                                                    {QStringLiteral("extoplam"), QStringLiteral("Borç Miktarı"), 90},
                                                    {QStringLiteral("extarih2"), QStringLiteral("Tahsil  Tarihi"), 80},
                                                    {QStringLiteral("exodenen"), QStringLiteral("Tahsilat"), 90},
                                                    {QStringLiteral("exborc"), QStringLiteral("Borç/Tahsil Türü"), 100},
                                                    {QStringLiteral("exkalan"), QStringLiteral("Tarihe göre Kalan Borç"), 110},
                                                    {QStringLiteral("exkalan2"), QStringLiteral("Toplam Kalan Borç"), 110},
                                                    {QStringLiteral("exucret"), QStringLiteral("Ücret Gurubu"), 130},
                                                    {QStringLiteral("tus1"), QString(), 75},
                                                    {QStringLiteral("tus2"), QString(), 70},
                                                    {QStringLiteral("tus3"), QString(), 65}});
    statement_ = new QTableView(this);
    statement_->setObjectName(QStringLiteral("ekstre"));
    platform::ui::setupGrid(statement_, statementModel_);
    statement_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(statement_, 3);

    auto* totals = new QGroupBox(QStringLiteral("TÜM ÜCRETLER"), this);
    auto* tl = new QGridLayout(totals);
    toplam_ = totalField(totals, QStringLiteral("toplam"));
    odenen_ = totalField(totals, QStringLiteral("odenen"));
    kalan_ = totalField(totals, QStringLiteral("kalan"));
    tl->addWidget(new QLabel(QStringLiteral("TOPLAM MİKTAR"), totals), 0, 0);
    tl->addWidget(toplam_, 0, 1);
    tl->addWidget(new QLabel(QStringLiteral("TAHSİL EDİLEN"), totals), 0, 2);
    tl->addWidget(odenen_, 0, 3);
    tl->addWidget(new QLabel(QStringLiteral("KALAN MİKTAR"), totals), 0, 4);
    tl->addWidget(kalan_, 0, 5);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(totals, 1);
    print_ = platform::ui::plainButton(this, QStringLiteral("Genel Hesap Ekstresi"), QStringLiteral("genelekstre"));
    connect(print_, &QPushButton::clicked, this, &Form_muh_ana::printStatement);
    bottom->addWidget(print_);
    bottom->addWidget(makeCloseButton());
    layout->addLayout(bottom);
    auto* hint = new QLabel(
        QStringLiteral("Ücret Gruplarını Ana sayfadaki \"Muhasebe İşlemleri - Ücret Grupları\" Menüsünden düzenleyebilirsiniz"), this);
    layout->addWidget(hint);

    // The group columns add up to 470 for the data and 610 for the buttons; with the 40 extra that
    // is 1120, so the minimum of 1160 applies.
    int width = 40;
    for (const auto& c : gcols) width += c.width;
    resize(std::max(width, 1160), 640);

    // Connected after setupGrid() because a view gets a new selection model when its model is set;
    // an earlier connection would be to the old one.
    connect(groups_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) {
                if (now.isValid()) selectGroup(now.row());
            });

    // The widgets exist at this point but no data is read; exec() then returns Rejected.
    if (!connected_) {
        platform::ui::notice(this, QStringLiteral("Bağlantı sağlanamadı"), 3);
        return;
    }
    opf::sql_oku(QString(), G.sql_gg, QStringLiteral("banka"), QStringLiteral("urun"),
                 {QStringLiteral("kes_sil_ad = 4"), G.ak_kosul_a});
    opf::demirdenal(QStringLiteral("curdemir0"), 22);
    opf::demirdenal(QStringLiteral("curdemir2"), 43);
    // Set before refresh(), which parses the request and replaces it once the account has been
    // read.
    G.yenile_17 = QStringLiteral(".t.");
    // The group rows must exist before refresh(), which updates them and places one set of buttons
    // per row.
    makeGroupRows(platform::cursor(kZuv), G.ucretgrup);
    groupModel_->refresh();
    refresh();
}

// Closes only the statement cursor; zuv and ogrtum stay in the registry.
Form_muh_ana::~Form_muh_ana() { platform::CursorRegistry::instance().close(kHesap); }

int Form_muh_ana::exec()
{
    // Without a connection the form does not open.
    if (!connected_) return QDialog::Rejected;
    return Form::exec();
}

// Reads the account again unless yenile_17 is ".f." in either case, so a form that changed the
// account has to set another value. An empty value also causes a refresh.
void Form_muh_ana::activate()
{
    if (core::g().yenile_17.toString().trimmed().compare(QStringLiteral(".f."), Qt::CaseInsensitive) != 0) refresh();
}

// Returns the position in the view, which is what the grid's selectRow() takes, not the row number
// in the set; -1 when the group is not listed.
int Form_muh_ana::groupRowOf(int group) const
{
    const auto& zuv = platform::cursor(kZuv);
    for (int p = 0; p < zuv.count(); ++p)
        if (groupNumber(zuv.value(zuv.rowAt(p), zuv.columnIndex(u"ucret_id"))) == group) return p;
    return -1;
}

// The order matters: groups first, then the totals summed from them, then the statement built from
// both sets, and finally the models and their buttons. If reading fails, it returns before
// yenile_17 is reset, so the next activate() tries again.
void Form_muh_ana::refresh()
{
    auto& G = core::g();
    const RefreshRequest req = parseRefresh(G.yenile_17);
    readOk_ = readAccount();
    if (!readOk_) {
        // The account is not known: no group may be planned or paid on blindly.
        platform::ui::notice(this, G.hata, 3);
        placeButtons();
        return;
    }
    auto& zuv = platform::cursor(kZuv);
    refreshGroups(platform::cursor(kOgrtum), req, zuv, G.ucretgrup);
    const GroupTotals all = accountTotals(zuv);
    G.gen_toplam = all.toplam;
    G.gen_odenen = all.odenen;
    showTotals();
    G.yenile_17 = QStringLiteral(".F.");
    buildStatement(platform::cursor(kOgrtum), zuv, G.ucretgrup, platform::cursor(kHesap));
    // Both models must be refreshed before placeButtons(), which goes by their row counts.
    groupModel_->refresh();
    statementModel_->refresh();
    placeButtons();
    // Goes back to the group named in the request; for a full refresh, no group, or one no longer
    // listed (-1 raised to 0), the first row is taken.
    const int row = req.all || req.group == 0 ? 0 : std::max(0, groupRowOf(req.group));
    groups_->selectRow(row);
    // Called directly as well, because selectRow() emits no row change when that row is already
    // current, and the globals would then keep the old amounts.
    selectGroup(row);
}

void Form_muh_ana::showTotals()
{
    const auto& G = core::g();
    toplam_->setText(moneyText(G.gen_toplam));
    odenen_->setText(moneyText(G.gen_odenen));
    kalan_->setText(moneyText(G.gen_toplam - G.gen_odenen));
}

// Creates the buttons of both grids anew after each refresh. setIndexWidget() takes ownership and
// deletes the button that stood in the cell before, so no pointer to an old button may be kept.
void Form_muh_ana::placeButtons()
{
    // The row buttons join the tab chain where they stand: after their grid, row by row.
    QList<QWidget*> chain{groups_};
    groupButtons_.clear();
    for (int r = 0; r < groupModel_->rowCount(); ++r) {
        for (int b = 1; b <= 6; ++b) {
            auto* btn = platform::ui::plainButton(groups_, QString::fromUtf16(kGroupButtons[b - 1]),
                                                  QStringLiteral("grup%1_%2").arg(r + 1).arg(b));
            // After a failed read the group buttons are shown but disabled.
            btn->setEnabled(readOk_);
            connect(btn, &QPushButton::clicked, this, [this, r, b] { groupButton(r, b); });
            // Button 1 goes to column 4, after the four data columns, and button 6 to column 9.
            groups_->setIndexWidget(groupModel_->index(r, 3 + b), btn);
            groupButtons_ << btn;
            chain << btn;
        }
    }
    chain << statement_;
    const auto& hesap = platform::cursor(kHesap);
    for (int r = 0; r < statementModel_->rowCount(); ++r) {
        const int row = statementModel_->rowOf(r);
        // A row whose islem is "ODEME" is a payment; any other row is treated as a debt.
        // statementButton() makes the same test.
        const bool payment = textAt(hesap, row, u"islem").trimmed() == u"ODEME";
        // Here column counts from 1, so 10 stands for model column 9, which is tus1. The same
        // number reaches statementButton().
        auto add = [&](int column, const QString& text) {
            auto* btn = platform::ui::plainButton(statement_, text, QStringLiteral("satir%1_%2").arg(r + 1).arg(column));
            connect(btn, &QPushButton::clicked, this, [this, r, column] { statementButton(r, column); });
            statement_->setIndexWidget(statementModel_->index(r, column - 1), btn);
            chain << btn;
        };
        add(10, payment ? QStringLiteral("Düzenle") : QStringLiteral("Ödeme Al"));
        // Only payments have a receipt. On other rows the cell is cleared, since an earlier
        // refresh may have left a button there.
        if (payment) add(11, QStringLiteral("Makbuz"));
        else statement_->setIndexWidget(statementModel_->index(r, 10), nullptr);
        add(12, QStringLiteral("Fatura"));
    }
    // findChild() gives null if there is no such button; the loop below skips null entries.
    chain << print_ << findChild<QPushButton*>(QStringLiteral("kapat"));
    for (int i = 1; i < chain.size(); ++i)
        if (chain[i - 1] && chain[i]) setTabOrder(chain[i - 1], chain[i]);
}

// Makes the group current in zuv, copies its key, name and amounts into the globals and moves the
// statement to its first row. A group without statement rows leaves the statement where it is.
void Form_muh_ana::selectGroup(int gridRow)
{
    auto& G = core::g();
    auto& zuv = platform::cursor(kZuv);
    const int row = groupModel_->rowOf(gridRow);
    if (row < 0) return;
    zuv.setCurrent(row);
    G.ak_uid = QString::number(groupNumber(zuv.value(row, zuv.columnIndex(u"ucret_id"))));
    G.ak_uad = textAt(zuv, row, u"ucretacik");
    G.ak_ode = amountAt(zuv, row, u"odenen");
    G.ak_toplam = amountAt(zuv, row, u"toplam");
    // Reset with each selection, so callers that need an amount here must set it after
    // selectGroup().
    G.ak_pesin = Decimal();
    statementModel_->setHeader(0, G.ak_uad);
    // The statement goes to the group's first row.
    auto& hesap = platform::cursor(kHesap);
    const int gno = groupNumber(G.ak_uid);
    for (int p = 0; p < hesap.count(); ++p) {
        if (groupNumber(hesap.value(hesap.rowAt(p), hesap.columnIndex(u"ucret_id"))) == gno) {
            hesap.setCurrent(hesap.rowAt(p));
            platform::ui::syncCurrent(statement_, statementModel_);
            break;
        }
    }
}

// Does nothing while the account is unread. The group is selected first, so that the form opened
// finds this row's values in the globals even if another row was current.
void Form_muh_ana::groupButton(int gridRow, int button)
{
    if (!readOk_) return;
    auto& G = core::g();
    groups_->selectRow(gridRow);
    selectGroup(gridRow);
    switch (button) {
    case 1:
        G.ak_pesin = Decimal();
        G.ak_pesinyer = 0;
        openForm(QStringLiteral("muh_taksit"));
        break;
    case 2:
        G.ak_pesinyer = 0;
        openForm(QStringLiteral("muh_odeme"));
        break;
    case 3:
    case 4:
        G.degisken1 = QStringLiteral("soz");
        openForm(QStringLiteral("muh_belge"));
        break;
    case 5:
        G.degisken1 = QStringLiteral("sen");
        openForm(QStringLiteral("muh_belge"));
        break;
    case 6:
        G.rapor = QStringLiteral("OFATURA");
        // selectGroup() has just set ak_pesin to zero; the group invoice takes the group's whole
        // total instead.
        G.ak_pesin = G.ak_toplam;
        openForm(QStringLiteral("00_fatura"));
        break;
    default:
        break;
    }
}

// The set's row is looked up before the group changes, because selectGroup() moves hesap to the
// group's first row; the clicked row is then made current again.
void Form_muh_ana::statementButton(int gridRow, int column)
{
    auto& G = core::g();
    auto& hesap = platform::cursor(kHesap);
    const int row = statementModel_->rowOf(gridRow);
    if (row < 0) return;
    // The row's own group becomes the group in force; the list moves to it.
    const int gno = groupNumber(hesap.value(row, hesap.columnIndex(u"ucret_id")));
    const int groupRow = groupRowOf(gno);
    if (groupRow >= 0) {
        groups_->selectRow(groupRow);
        selectGroup(groupRow);
    }
    hesap.setCurrent(row);
    platform::ui::syncCurrent(statement_, statementModel_);
    const bool payment = textAt(hesap, row, u"islem").trimmed() == u"ODEME";
    const Decimal debt = amountAt(hesap, row, u"extoplam");
    if (column == 10) {
        if (payment) {
            // A payment passes its own rec_no, so an existing one is edited; a debt passes 0 and
            // offers its amount as the sum to pay.
            G.ak_pesinyer = amountAt(hesap, row, u"rec_no").wholePart();
        } else {
            G.ak_pesinyer = 0;
            G.ak_pesin = debt;
        }
        openForm(QStringLiteral("muh_odeme"));
    } else if (column == 11 && payment) {
        // Counted from 1: the receipt of the first grid row is passed as 1.
        G.makbuzyer = gridRow + 1;
        G.degisken1 = QStringLiteral("mak");
        openForm(QStringLiteral("muh_belge"));
        auto& h = platform::cursor(kHesap);
        // The statement is put back on the clicked position after the document form; the check
        // covers a list that has become shorter meanwhile.
        if (gridRow < h.count()) {
            h.setCurrent(h.rowAt(gridRow));
            platform::ui::syncCurrent(statement_, statementModel_);
        }
    } else if (column == 12) {
        G.rapor = QStringLiteral("OFATURA");
        // An invoice from a debt row starts with that debt, one from a payment row with zero.
        G.ak_pesin = payment ? Decimal() : debt;
        openForm(QStringLiteral("00_fatura"));
    }
}

// Builds the print rows in silextre from the statement on screen and passes total, collected and
// remaining amounts as degisken1 to degisken3. These are set before the renderer is created. If
// the layout cannot be opened, the reason is shown and nothing is previewed.
void Form_muh_ana::printStatement()
{
    auto& G = core::g();
    buildGeneralStatement(platform::cursor(kHesap), platform::cursor(QStringLiteral("silextre")));
    G.degisken1 = QVariant::fromValue(G.gen_toplam);
    G.degisken2 = QVariant::fromValue(G.gen_odenen);
    G.degisken3 = QVariant::fromValue(G.gen_toplam - G.gen_odenen);
    QString error;
    auto layout = platform::report::Layout::open(core::workdir(), kExtre, &error);
    if (!layout) {
        platform::ui::warn(this, QStringLiteral("Rapor"), error);
        return;
    }
    // The layout is moved into the renderer and must not be used afterwards.
    platform::report::Renderer r(std::move(*layout));
    r.setDataSource(QStringLiteral("silextre"));
    platform::ui::previewReport(this, r);
}
