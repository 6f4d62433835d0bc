/*
 * Edits one student's fee plan: price parts, discounts, incentive, down payment and instalments.
 * The widgets hold no figures of their own; an edit goes into plan_ through the accounting
 * functions, and the screen is then drawn again from plan_. The redraw runs from showCalc() to
 * fillGrid() to showFigures(), and each step may also be entered directly when the earlier parts
 * are unaffected. The flag filling_ marks values written by the form itself, so that they are not
 * taken for user input. Nothing is stored before save(), which checks the plan, hands it to
 * savePlan with the snapshot taken on opening and closes the form on success.
 */
#include "accounting/forms/muh_taksit.h"

#include "accounting/account.h"
#include "platform/ui/amount_edit.h"
#include "accounting/plan_save.h"
#include "core/globals.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace accounting;
using platform::ui::AmountEdit;

namespace {

[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("muh_taksit"), [](QWidget* p) { return new Form_muh_taksit(p); });

// The position in these two lists is the index passed to setPart, setDiscountAmount and
// setDiscountRate and used on plan_.calc. Reordering a caption would therefore attach it to
// another figure, and the loops over 9 and 6 must match the list lengths.
const char16_t* const kParts[] = {u"Eğitim", u"Yemek", u"Servis", u"Kıyafet", u"Yayın", u"Kantin", u"Diğer-1", u"Diğer-2", u"Diğer-3"};
const char16_t* const kDiscounts[] = {u"KARDEŞ", u"ÖĞRETMEN", u"PERSONEL", u"BAŞARI", u"Diğer-1", u"Diğer-2"};
// The order is shared with the header labels and the widths array in the constructor; ColCount
// comes last because it gives the number of columns.
enum GridColumn { ColKey, ColLabel, ColDue, ColAmount, ColPaid, ColKind, ColBank, ColNote, ColCount };

QLineEdit* figure(QWidget* parent, const QString& name)
{
    QLineEdit* e = platform::ui::displayField(parent, name);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Items are editable by default, so the flag is removed for columns that only show a value, such
// as the paid share.
QTableWidgetItem* item(const QString& text, bool editable, bool right = false)
{
    auto* it = new QTableWidgetItem(text);
    if (!editable) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    if (right) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}

}  // namespace

Form_muh_taksit::Form_muh_taksit(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("muh_taksit"));
    const QString caption = QStringLiteral("Toplam Ücret ve Taksit düzenleme");
    setWindowTitle(caption);
    auto& G = core::g();
    const QDate today = QDate::currentDate();
    plan_ = loadPlan(platform::cursor(QStringLiteral("ogrtum")), G.ak_uid, G.ak_toplam, today);
    // The snapshot comes from the same cursor as the plan and is taken before any edit, so save()
    // can hand over the group as it stood on opening.
    loaded_ = groupSnapshot(platform::cursor(QStringLiteral("ogrtum")), groupNumber(G.ak_uid));
    const auto& banka = platform::cursor(QStringLiteral("banka"));
    // The first entry is blank so that an instalment can be left without a bank.
    banks_ << QString();
    for (int p = 0; p < banka.count(); ++p) banks_ << platform::rtrim(textAt(banka, banka.rowAt(p), u"urun"));

    auto* layout = new QVBoxLayout(this);
    auto* group = new QLabel(G.ak_uad, this);
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    layout->addWidget(group);
    layout->addWidget(new QLabel(G.ak_ono.toString() + QStringLiteral("   ") + G.ak_oad.toString(), this));

    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    // Price parts.
    auto* priceBox = new QGroupBox(QStringLiteral("Liste (Bürüt) Fiyatı "), this);
    auto* pl = new QGridLayout(priceBox);
    for (int k = 0; k < 9; ++k) {
        auto* partLabel = new QLabel(QString::fromUtf16(kParts[k]), priceBox);
        pl->addWidget(partLabel, k, 0);
        parts_[k] = new AmountEdit(priceBox, QStringLiteral("parca%1").arg(k + 1), 0, 99999);
        partLabel->setBuddy(parts_[k]);
        pl->addWidget(parts_[k], k, 1);
        // The part is passed on as a whole number, matching the field's zero decimals. The full
        // redraw then brings the list price, discounts and net fee in line with it.
        connect(parts_[k], &AmountEdit::valueChanged, this, [this, k](Decimal, Decimal v) {
            setPart(plan_, k, v.wholePart());
            showCalc();
        });
    }
    listPrice_ = figure(priceBox, QStringLiteral("listefiyat"));
    pl->addWidget(new QLabel(QStringLiteral("Liste (Bürüt) Fiyatı "), priceBox), 9, 0);
    pl->addWidget(listPrice_, 9, 1);
    top->addWidget(priceBox, 0, Qt::AlignTop);

    // Discounts and the incentive.
    auto* discBox = new QGroupBox(QStringLiteral("İndirimler"), this);
    auto* dl = new QGridLayout(discBox);
    for (int k = 0; k < 6; ++k) {
        dl->addWidget(new QCheckBox(QString::fromUtf16(kDiscounts[k]), discBox), k, 0);
        discounts_[k] = new AmountEdit(discBox, QStringLiteral("indirim%1").arg(k + 1), 1, 99999.9);
        discounts_[k]->setCaption(QString::fromUtf16(kDiscounts[k]));
        dl->addWidget(discounts_[k], k, 1);
        rates_[k] = new QSpinBox(discBox);
        rates_[k]->setObjectName(QStringLiteral("oran%1").arg(k + 1));
        rates_[k]->setRange(0, 100);
        rates_[k]->setSuffix(QStringLiteral(" %"));
        dl->addWidget(rates_[k], k, 2);
        // Amount and rate are two ways into the same discount. Each handler changes the plan only,
        // and showCalc() then writes both fields back from it.
        connect(discounts_[k], &AmountEdit::valueChanged, this, [this, k](Decimal, Decimal v) {
            setDiscountAmount(plan_, k, v);
            showCalc();
        });
        connect(rates_[k], &QSpinBox::valueChanged, this, [this, k](int rate) {
            // QSpinBox emits valueChanged for values set by code too. Without this test,
            // showCalc() filling the rate would count as the user choosing a rate and start
            // another recalculation from inside the redraw.
            if (filling_) return;
            setDiscountRate(plan_, k, rate);
            showCalc();
        });
    }
    discountTotal_ = figure(discBox, QStringLiteral("indirimtoplam"));
    dl->addWidget(new QLabel(QStringLiteral("İndirimler Toplamı"), discBox), 6, 0);
    dl->addWidget(discountTotal_, 6, 1);
    dl->addWidget(new QCheckBox(QStringLiteral("TEŞVİK"), discBox), 7, 0);
    incentive_ = new AmountEdit(discBox, QStringLiteral("tesvik"), 2, 9999999.99);
    incentive_->setCaption(QStringLiteral("TEŞVİK"));
    dl->addWidget(incentive_, 7, 1);
    connect(incentive_, &AmountEdit::valueChanged, this, [this](Decimal, Decimal v) {
        setIncentive(plan_, v);
        showCalc();
    });
    net_ = figure(discBox, QStringLiteral("netucret"));
    dl->addWidget(new QLabel(QStringLiteral("Net Ücret"), discBox), 8, 0);
    dl->addWidget(net_, 8, 1);
    dl->addWidget(new QLabel(QStringLiteral("İndirimler düşüldükten sonra ödemesi gereken miktar"), discBox), 9, 0, 1, 3);
    top->addWidget(discBox, 0, Qt::AlignTop);

    // Down payment, instalment controls and figures.
    auto* right = new QVBoxLayout;
    top->addLayout(right);
    auto* pesinBox = new QGroupBox(QStringLiteral("Peşinat"), this);
    auto* pbl = new QGridLayout(pesinBox);
    pesin_ = new AmountEdit(pesinBox, QStringLiteral("pesinat"), 2, 99999.99);
    auto* pesinLabel = new QLabel(QStringLiteral("Peşinat"), pesinBox);
    pesinLabel->setBuddy(pesin_);
    pbl->addWidget(pesinLabel, 0, 0);
    pbl->addWidget(pesin_, 0, 1);
    pesinTarih_ = new QLineEdit(pesinBox);
    pesinTarih_->setObjectName(QStringLiteral("pesintarih"));
    pesinTarih_->setInputMask(QStringLiteral("00/00/0000"));
    pbl->addWidget(new QLabel(QStringLiteral("PeşinatTarihi"), pesinBox), 1, 0);
    pbl->addWidget(pesinTarih_, 1, 1);
    auto* note = new QLabel(QStringLiteral("Taksitlendirme sonrasında \"ÖDEME  AL\" butonu ile peşinat tahsilatını yapınız."), pesinBox);
    note->setWordWrap(true);
    pbl->addWidget(note, 2, 0, 1, 2);
    right->addWidget(pesinBox);
    // The price and discount fields need no redraw here, so this goes straight to the grid, which
    // also refreshes the totals through showFigures().
    connect(pesin_, &AmountEdit::valueChanged, this, [this](Decimal, Decimal v) {
        setPesin(plan_, v);
        fillGrid();
    });
    connect(pesinTarih_, &QLineEdit::editingFinished, this, [this] {
        const QDate d = platform::parseDateText(pesinTarih_->text());
        // editingFinished also comes when the field is merely left or Enter is pressed, so an
        // unchanged date must not reach the plan as an edit.
        if (d == plan_.pesinTarih) return;
        setPesinDate(plan_, d);
    });

    auto* taksitBox = new QGroupBox(QStringLiteral("Taksitlendirme"), this);
    auto* tbl = new QGridLayout(taksitBox);
    auto* add = platform::ui::plainButton(taksitBox, QStringLiteral("Taksit Ekle"), QStringLiteral("taksitekle"));
    auto* remove = platform::ui::plainButton(taksitBox, QStringLiteral("Taksit Azalt"), QStringLiteral("taksitazalt"));
    tbl->addWidget(add, 0, 0);
    tbl->addWidget(remove, 0, 1);
    automatic_ = new QRadioButton(QStringLiteral("Otomatik"), taksitBox);
    automatic_->setObjectName(QStringLiteral("otomatik"));
    manual_ = new QRadioButton(QStringLiteral("Manuel"), taksitBox);
    manual_->setObjectName(QStringLiteral("manuel"));
    automatic_->setChecked(true);
    tbl->addWidget(automatic_, 1, 0);
    tbl->addWidget(manual_, 1, 1);
    tbl->addWidget(new QLabel(QStringLiteral("Yuvarlama"), taksitBox), 2, 0);
    rounding_ = new QComboBox(taksitBox);
    rounding_->setObjectName(QStringLiteral("yuvarlama"));
    rounding_->addItems({QStringLiteral("Yuvarlama Yok"), QStringLiteral("5 TL yuvarla"), QStringLiteral("10 TL yuvarla"),
                         QStringLiteral("50 TL yuvarla")});
    tbl->addWidget(rounding_, 2, 1);
    count_ = figure(taksitBox, QStringLiteral("taksitsayi"));
    tbl->addWidget(new QLabel(QStringLiteral("Taksit Sayısı"), taksitBox), 3, 0);
    tbl->addWidget(count_, 3, 1);
    right->addWidget(taksitBox);
    connect(add, &QPushButton::clicked, this, &Form_muh_taksit::addInstalment);
    connect(remove, &QPushButton::clicked, this, &Form_muh_taksit::removeInstalment);
    // One connection serves both buttons: choosing either one toggles the manual button, on or
    // off. It is made after the initial setChecked, so building the form does not overwrite the
    // mode in plan_.
    connect(manual_, &QRadioButton::toggled, this, [this](bool on) { plan_.automatic = !on; });
    // The list position is cast directly to Rounding, so the entries must keep the order of that
    // enum. An index of -1, meaning no selection, becomes 0.
    connect(rounding_, &QComboBox::currentIndexChanged, this, [this](int i) { plan_.rounding = Rounding(std::max(0, i)); });

    auto* figs = new QGridLayout;
    toShare_ = figure(this, QStringLiteral("taksitlendirilen"));
    table_ = figure(this, QStringLiteral("tablotoplam"));
    error_ = figure(this, QStringLiteral("taksithata"));
    toplam_ = figure(this, QStringLiteral("toplam"));
    odenen_ = figure(this, QStringLiteral("odenen"));
    kalan_ = figure(this, QStringLiteral("kalan"));
    const QList<QPair<QString, QLineEdit*>> rows{{QStringLiteral("Taksitlendirilen Miktar"), toShare_},
                                                 {QStringLiteral("Tablodaki Taksitler Toplamı"), table_},
                                                 {QStringLiteral("Taksitlendirme Hatası"), error_},
                                                 {QStringLiteral("Toplam"), toplam_},
                                                 {QStringLiteral("Ödenen"), odenen_},
                                                 {QStringLiteral("Kalan"), kalan_}};
    for (int i = 0; i < rows.size(); ++i) {
        figs->addWidget(new QLabel(rows[i].first, this), i, 0);
        figs->addWidget(rows[i].second, i, 1);
    }
    right->addLayout(figs);

    grid_ = new QTableWidget(0, ColCount, this);
    grid_->setObjectName(QStringLiteral("taksitler"));
    grid_->setHorizontalHeaderLabels({QString(), QStringLiteral("TAKSİT"), QStringLiteral("VADE TAR."), QStringLiteral("MİKTAR"),
                                      QStringLiteral("ÖDENEN"), QStringLiteral("BORÇ TÜRÜ"), QStringLiteral("BANKA"),
                                      QStringLiteral("AÇIKLAMA")});
    const int widths[] = {50, 75, 90, 95, 95, 110, 150, 200};
    // The columns add up to 865, which with this 40 makes 905. The resize below therefore uses its
    // floor of 1000 until the columns grow by more than 95 in total.
    int gridWidth = 40;
    for (int c = 0; c < ColCount; ++c) {
        grid_->setColumnWidth(c, widths[c]);
        gridWidth += widths[c];
    }
    grid_->verticalHeader()->setVisible(false);
    // The decimals and upper limit must agree with those cellChanged() uses to read the text back,
    // or an amount accepted here could be refused there.
    grid_->setItemDelegateForColumn(ColAmount, new platform::ui::AmountDelegate(grid_, 2, 9999999.99));
    layout->addWidget(grid_, 1);
    connect(grid_, &QTableWidget::cellChanged, this, &Form_muh_taksit::cellChanged);

    save_ = addSaveRow(layout, [this] { save(); }, QStringLiteral("kaydet"));
    // Within a laptop's screen with its panel and the window's title bar: the instalment grid
    // takes what height is left and scrolls.
    int height = 760;
    // A screen with 768 usable pixels gives 768 * 9 / 10 = 691, while one with 900 gives 810 and
    // stays at 760. The layout's minimum height still wins over both.
    if (const QScreen* sc = screen() ? screen() : QGuiApplication::primaryScreen())
        height = std::min(height, sc->availableGeometry().height() * 9 / 10);
    resize(std::max(gridWidth, 1000), std::max(height, minimumSizeHint().height()));

    // Opening: the stored figures, then the paid shares and the table total.
    showCalc();
    fillGrid();
    parts_[0]->setFocus();
}

// Writes the calculation and the down payment from plan_ into their fields, then redraws the grid
// and figures. It needs all widgets to exist, which is why the constructor calls it last.
void Form_muh_taksit::showCalc()
{
    filling_ = true;
    const FeeCalc& c = plan_.calc;
    for (int k = 0; k < 9; ++k) parts_[k]->setValue(Decimal::fromInt(c.parts[k]));
    for (int k = 0; k < 6; ++k) {
        discounts_[k]->setValue(c.discount[k]);
        rates_[k]->setValue(c.rate[k]);
    }
    incentive_->setValue(c.incentive);
    pesin_->setValue(plan_.pesin);
    pesinTarih_->setText(plan_.pesinTarih.isValid() ? platform::dateText(plan_.pesinTarih) : QString());
    listPrice_->setText(moneyText(c.listPrice));
    discountTotal_->setText(moneyText(c.discountTotal));
    // filling_ is a plain flag and not a counter: fillGrid() and showFigures() each end by
    // clearing it. It has to be finished with here, before the next step starts its own fill.
    filling_ = false;
    fillGrid();
}

// Publishes the plan's totals to the globals and shows them, then refreshes the paid and amount
// columns in place. The globals follow each redraw, not only a save, so they can carry figures
// that are not stored yet.
void Form_muh_taksit::showFigures()
{
    auto& G = core::g();
    G.ak_toplam = plan_.calc.net;
    G.ak_pesin = plan_.pesin;
    G.ak_pesinyer = plan_.pesinYer;
    G.ak_taksit = plan_.taksit;
    G.ak_tablo = plan_.tablo;
    G.degisiklik = plan_.degisiklik;
    net_->setText(moneyText(plan_.calc.net));
    // Padded to two digits: 5 shows as 05 and 12 stays 12.
    count_->setText(QString::number(plan_.taksit).rightJustified(2, u'0'));
    toShare_->setText(moneyText(plan_.toShare()));
    table_->setText(moneyText(plan_.tablo));
    error_->setText(moneyText(plan_.shareError()));
    toplam_->setText(moneyText(plan_.calc.net));
    odenen_->setText(moneyText(plan_.ode));
    kalan_->setText(moneyText(plan_.kalan()));
    // Changing an item's text emits cellChanged, which would come back here through the amount
    // column. The items are kept and only their text changes, so the current cell survives.
    filling_ = true;
    for (int r = 0; r < grid_->rowCount() && r < plan_.taksit; ++r) {
        if (auto* it = grid_->item(r, ColPaid)) it->setText(moneyText(plan_.rows[r].odenen));
        if (auto* it = grid_->item(r, ColAmount)) it->setText(platform::amountMaskText(plan_.rows[r].miktar, 2));
    }
    filling_ = false;
}

// Rebuilds the rows from plan_ with new items and new drop-downs, so pointers to earlier ones must
// not be kept. Use it when rows may have been added or removed; showFigures() is enough when only
// figures changed.
void Form_muh_taksit::fillGrid()
{
    filling_ = true;
    grid_->setRowCount(plan_.taksit);
    for (int r = 0; r < plan_.taksit; ++r) {
        const Instalment& in = plan_.rows[r];
        grid_->setItem(r, ColKey, item(in.ii > 0 ? QString::number(in.ii) : QString(), false, true));
        grid_->setItem(r, ColLabel, item(in.taksit, false));
        grid_->setItem(r, ColDue, item(in.vade.isValid() ? platform::dateText(in.vade) : QString(), true));
        grid_->setItem(r, ColAmount, item(platform::amountMaskText(in.miktar, 2), true, true));
        grid_->setItem(r, ColPaid, item(moneyText(in.odenen), false, true));
        auto* kind = new QComboBox(grid_);
        // A stored kind stays as stored, also one the list no longer holds or none at all; a
        // new instalment takes the first.
        kind->addItems(core::g().odeme);
        if (in.ii > 0 || !in.borctur.isEmpty()) platform::ui::selectStoredText(kind, in.borctur);
        else kind->setCurrentIndex(0);
        // Connected after the stored value is selected, so filling does not fire it. The row
        // number is fixed at this moment, hence the bounds check in case the plan has become
        // shorter.
        connect(kind, &QComboBox::currentTextChanged, this, [this, r](const QString& t) {
            if (r < plan_.rows.size()) plan_.rows[r].borctur = t;
        });
        grid_->setCellWidget(r, ColKind, kind);
        auto* bank = new QComboBox(grid_);
        bank->addItems(banks_);
        platform::ui::selectStoredText(bank, in.banka);
        connect(bank, &QComboBox::currentTextChanged, this, [this, r](const QString& t) {
            if (r < plan_.rows.size()) plan_.rows[r].banka = t;
        });
        grid_->setCellWidget(r, ColBank, bank);
        grid_->setItem(r, ColNote, item(in.aciklama, true));
        // Nothing has signalled the initial selection, so it is copied back by hand. Otherwise a
        // new instalment would show the first kind on screen while the plan still held an empty
        // one.
        plan_.rows[r].borctur = platform::ui::chosenText(kind);
    }
    filling_ = false;
    // The drop-downs join the tab chain after their grid, row by row.
    QList<QWidget*> chain{grid_};
    // The drop-downs are new after each fill, so the tab order has to be set again each time. The
    // close button is looked up by name, and the null checks skip a missing link.
    for (int r = 0; r < plan_.taksit; ++r) chain << grid_->cellWidget(r, ColKind) << grid_->cellWidget(r, ColBank);
    chain << save_ << findChild<QPushButton*>(QStringLiteral("kapat"));
    for (int i = 1; i < chain.size(); ++i)
        if (chain[i - 1] && chain[i]) setTabOrder(chain[i - 1], chain[i]);
    if (plan_.taksit > 0) grid_->setCurrentCell(0, ColDue);
    showFigures();
}

// Takes a user's edit of a due date, amount or note into the plan; the two drop-down columns have
// their own handlers. The current cell is not moved, because an amount edit refreshes through
// showFigures() and not fillGrid().
void Form_muh_taksit::cellChanged(int row, int column)
{
    if (filling_ || row < 0 || row >= plan_.taksit) return;
    const QString text = grid_->item(row, column)->text();
    Instalment& in = plan_.rows[row];
    switch (column) {
    case ColDue:
        in.vade = platform::parseDateText(text.trimmed());
        break;
    case ColAmount: {
        // The delegate lets only readable amounts through; anything else keeps the amount.
        const platform::AmountReading read = platform::readAmountText(text, {2, Decimal::fromDouble(9999999.99), false});
        // Retyping the same amount is not an edit. The comparison is made after kurus(), on the
        // same footing as the stored miktar.
        if (read.value && kurus(*read.value) != in.miktar) setInstalmentAmount(plan_, row, *read.value);
        // Runs even when nothing was accepted: it rewrites the cell from the plan, so unreadable
        // text gives way to the amount still in force.
        showFigures();
        break;
    }
    case ColNote:
        // The plan keeps the first 100 characters, so a note of 120 loses its last 20.
        in.aciklama = text.left(100);
        break;
    default:
        break;
    }
}

void Form_muh_taksit::addInstalment()
{
    // The namespace is spelled out because the member of the same name hides the accounting
    // function; an unqualified call would look for a member taking these arguments.
    accounting::addInstalment(plan_, QDate::currentDate());
    fillGrid();
    if (!plan_.automatic) grid_->setFocus();
}

void Form_muh_taksit::removeInstalment()
{
    accounting::removeInstalment(plan_);
    fillGrid();
    // In manual mode the amounts are typed by hand, so the focus goes to the grid; in automatic
    // mode it stays where it was.
    if (!plan_.automatic) grid_->setFocus();
}

// Works through the radio buttons and not on plan_.automatic, so the screen and the plan change
// together by way of the toggled handler.
void Form_muh_taksit::setManual(bool manual) { (manual ? manual_ : automatic_)->setChecked(true); }

// The entry is the zero-based list position: 0 is no rounding and 2 is 10 TL. The combo's handler
// passes it to the plan.
void Form_muh_taksit::setRounding(int entry) { rounding_->setCurrentIndex(entry); }

// Returns true only when the plan was stored and the form accepted. A failed check or a failed
// store shows a message and leaves the form open with the edits intact.
bool Form_muh_taksit::save()
{
    // The disabled button doubles as the marker for a save in progress or already done, so calls
    // that do not come from the button are stopped as well.
    if (!save_->isEnabled()) return false;
    const QString check = saveCheck(plan_, QDate::currentDate().year());
    if (!check.isEmpty()) {
        platform::ui::notice(this, check, 3);
        return false;
    }
    auto& G = core::g();
    // Disabled until the outcome: a double click stores once.
    save_->setEnabled(false);
    const PlanSave s = savePlan(plan_, {G.ak_oid, G.ak_vid, G.ak_uid}, loaded_);
    // Enabled again before the outcome is tested, so that the user can retry after a failure.
    save_->setEnabled(true);
    if (!s.ok) {
        platform::ui::notice(this, s.message, 3);
        return false;
    }
    // Set before accept(), so the refresh request is in place when the form closes.
    G.yenile_17 = refreshRequestFor(G.ak_uid);
    showFigures();
    save_->setEnabled(false);  // the plan is stored; the form closes
    accept();
    return true;
}

// With no counted changes the form closes at once. Otherwise Cancel keeps it open, No falls
// through to closing without a save, and Yes leaves the closing to save().
void Form_muh_taksit::reject()
{
    if (plan_.degisiklik > 0) {
        const auto a = platform::ui::ask(this, QStringLiteral("Kayıt uyarısı"),
                                         QStringLiteral("Yaptığınız değişiklikleri kaydetmek ister misiniz ?"),
                                         platform::ui::Buttons::YesNoCancel);
        if (a == platform::ui::Answer::Cancel) return;
        if (a == platform::ui::Answer::Yes) {
            save();
            // A successful save() has already closed the form through accept(), and a failed one
            // must leave it open, so reject() must not run in either case.
            return;
        }
    }
    QDialog::reject();
}

// QDialog answers Esc with the virtual reject(), which in this form asks about changes. Handling
// the key first and naming QDialog::reject() explicitly goes past that question; other keys keep
// the base form's behaviour.
void Form_muh_taksit::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        QDialog::reject();  // Esc closes without asking and without saving
        return;
    }
    Form::keyPressEvent(e);
}
