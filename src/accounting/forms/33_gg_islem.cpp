/*
 * Lists income or expense bookings from the shared cursor cur_islem, with totals, details of the
 * selected row, a receipt, deletion and a report. The cursor is not filled here, so it has to hold
 * its rows and columns before the form is created. Selecting a grid row moves the cursor, and
 * showCurrent() then copies that row to the detail fields and its key to g().sql_yer. activate()
 * is the common refresh, run at the end of construction and after a deletion. Totals are
 * recalculated there only while g().hesapla is set.
 */
#include "accounting/forms/33_gg_islem.h"

#include "accounting/account.h"
#include "accounting/forms/money_model.h"
#include "accounting/ledger.h"
#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace ledger = accounting::ledger;
using core::g;

namespace {

// Runs registerForm() during static initialisation; the variable itself is not read. Other forms
// reach this one by the registered name.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("33_gg_islem"), [](QWidget* p) { return new Form_33_gg_islem(p); });

const QString kCur = QStringLiteral("cur_islem");

// Record key of a cursor row, or 0 when there is no row, no rec_no column or a null in it. Callers
// treat 0 as "nothing to work on". raw() is the scaled integer, so after rounding, dividing by
// kOne gives the whole number: a rec_no of 12 is 12 * kOne inside.
qint64 keyOf(const platform::ResultSet& rs, int row)
{
    const int c = rs.columnIndex(u"rec_no");
    if (row < 0 || c < 0 || rs.isNull(row, c)) return 0;
    return rs.number(row, c).rounded(0).raw() / platform::Decimal::kOne;
}

// The column type decides the format: dates lose their time part, numbers become money text and
// the rest is trimmed. A row of -1, a missing column or a null gives an empty string, which lets
// showCurrent() clear the fields with the same call.
QString textOf(const platform::ResultSet& rs, int row, const char16_t* column)
{
    const int c = rs.columnIndex(column);
    if (row < 0 || c < 0 || rs.isNull(row, c)) return {};
    const auto type = rs.column(c).type;
    if (type == platform::ColumnType::DateTime) return platform::dateText(rs.dateTime(row, c).date());
    if (type == platform::ColumnType::Date) return platform::dateText(rs.date(row, c));
    if (rs.column(c).isNumeric()) return accounting::moneyText(rs.number(row, c));
    return rs.text(row, c).trimmed();
}

// A null or unreadable date leaves the box empty.
QString dateBoxText(const QVariant& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? platform::dateText(d) : QString();
}

// The source is a cursor name, so the caller has to fill that cursor before calling. When the
// layout cannot be opened the user is warned and no preview appears.
bool preview(QWidget* parent, const QString& layout, const QString& source)
{
    QString error;
    auto l = platform::report::Layout::open(core::workdir(), layout, &error);
    if (!l) {
        platform::ui::warn(parent, QStringLiteral("Rapor"), error);
        return false;
    }
    platform::report::Renderer r(std::move(*l));
    r.setDataSource(source);
    r.setBasePath(core::workdir());
    r.setTitle(g().baslik.toString());
    return platform::ui::previewReport(parent, r, g().baslik.toString());
}

}  // namespace

Form_33_gg_islem::Form_33_gg_islem(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("33_gg_islem"));
    auto& G = g();
    setWindowTitle(G.baslik.toString().isEmpty() ? QStringLiteral("Genel Gider İşlemleri") : G.baslik.toString());
    auto& cur = platform::cursor(kCur);
    // The order is set before the model is attached and before goFirst(), so the first row is the
    // first one by tarih.
    cur.defineOrder(QStringLiteral("tarih"), {QStringLiteral("tarih")}, true);
    cur.setOrder(QStringLiteral("tarih"));
    cur.goFirst();
    // Makes the activate() call at the end of the constructor work out the totals; without it the
    // three boxes would stay blank on opening if the flag was not already set.
    G.hesapla = true;

    auto* layout = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    // A box shows its filter value on yellow when the filter number is set, otherwise "Tümü". Main
    // and sub product count as set for any number but 0, cari only above 0, and the bank box is
    // fixed to "Tümü".
    const struct {
        const char16_t* caption;
        QString value;
        bool set;
        const char* name;
    } boxes[] = {{u"Ürün - Ana", G.ak_ana.toString(), G.ak_anano.toLongLong() != 0, "f_ana"},
                 {u"Ürün - Alt", G.ak_alt.toString(), G.ak_altno.toLongLong() != 0, "f_alt"},
                 {u"Cari", G.ak_cari.toString(), G.ak_carino.toLongLong() > 0, "f_cari"},
                 {u"Banka", QString(), false, "f_banka"}};
    for (const auto& b : boxes) {
        filters->addWidget(new QLabel(QString::fromUtf16(b.caption), this));
        QLineEdit* e = platform::ui::displayField(this, QLatin1String(b.name));
        e->setText(b.set ? b.value : QStringLiteral("Tümü"));
        if (b.set) e->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; }"));
        filters->addWidget(e, 1);
    }
    layout->addLayout(filters);

    model_ = new accounting::MoneyModel(this);
    // The last column, id16, has no caption because placeButtons() covers its cells with the edit
    // buttons; it has to stay last for that.
    const QList<platform::ui::GridColumn> cols{{QStringLiteral("tarih"), QStringLiteral("İşlem Tarihi"), 85},
                                               {QStringLiteral("urun"), QStringLiteral("Ana Başlık"), 150},
                                               {QStringLiteral("urun2"), QStringLiteral("Alt Başlık"), 150},
                                               {QStringLiteral("toplam"), QStringLiteral("Toplam"), 95},
                                               {QStringLiteral("odenen"), QStringLiteral("Ödenen"), 95},
                                               {QStringLiteral("odemetur"), QStringLiteral("Odeme Türü"), 90},
                                               {QStringLiteral("belgeno"), QStringLiteral("Belge No"), 90},
                                               {QStringLiteral("urun3"), QStringLiteral("Cari Adı"), 150},
                                               {QStringLiteral("id16"), QString(), 80}};
    model_->setResultSet(&cur, cols);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("liste"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);

    auto* lower = new QHBoxLayout;
    layout->addLayout(lower);
    auto* totalBox = new QGroupBox(this);
    totalBox->setObjectName(QStringLiteral("toplamlar"));
    // Red marks expenses; any other value of gg_islem gives green.
    totalBox->setStyleSheet(G.gg_islem.toString() == u"Gider" ? QStringLiteral("QGroupBox { background: #f4b0b0; }")
                                                              : QStringLiteral("QGroupBox { background: #b0f4b0; }"));
    auto* tl = new QGridLayout(totalBox);
    const char16_t* const totalLabels[] = {u"Toplam Miktar", u"Toplam Ödenen", u"Toplam Kalan"};
    for (int i = 0; i < 3; ++i) {
        tl->addWidget(new QLabel(QString::fromUtf16(totalLabels[i]), totalBox), i, 0);
        totals_[size_t(i)] = platform::ui::displayField(totalBox, QStringLiteral("toplam%1").arg(i + 1));
        totals_[size_t(i)]->setAlignment(Qt::AlignRight);
        tl->addWidget(totals_[size_t(i)], i, 1);
    }
    lower->addWidget(totalBox, 0, Qt::AlignTop);

    auto* detailBox = new QGroupBox(this);
    auto* dl = new QGridLayout(detailBox);
    const char16_t* const detailLabels[] = {u"Ana Başlık", u"Alt Birim",  u"Toplam Tutar", u"Ödenen",
                                            u"İşlem Tarihi", u"Vade Tarihi", u"Cari Adı",  u"Banka Adı",
                                            u"Ödeme Şekli", u"Belge No",  u"Açıklama"};
    for (int i = 0; i < 11; ++i) {
        dl->addWidget(new QLabel(QString::fromUtf16(detailLabels[i]), detailBox), i / 2, (i % 2) * 2);
        QLineEdit* e = platform::ui::displayField(detailBox, QStringLiteral("detay%1").arg(i + 1));
        dl->addWidget(e, i / 2, (i % 2) * 2 + 1);
        detail_ << e;
    }
    auto* receiptButton = platform::ui::plainButton(detailBox, QStringLiteral("Makbuz"), QStringLiteral("makbuz"));
    auto* deleteButton = platform::ui::plainButton(detailBox, QStringLiteral("Sil"), QStringLiteral("sil"));
    dl->addWidget(receiptButton, 6, 0);
    dl->addWidget(deleteButton, 6, 1);
    lower->addWidget(detailBox, 1, Qt::AlignTop);

    auto* reportBox = new QGroupBox(this);
    auto* rl = new QGridLayout(reportBox);
    sort_ = new QComboBox(reportBox);
    sort_->setObjectName(QStringLiteral("siralama"));
    // The position in this list, counted from 1, is the sort number send() hands to reportRows(),
    // so the captions must stay in the order of sortChoices().
    for (const auto& s : ledger::sortChoices()) sort_->addItem(s.caption);
    auto* sortLabel = new QLabel(QStringLiteral("Sıralama kriteri"), reportBox);
    sortLabel->setBuddy(sort_);
    auto* startButton = platform::ui::plainButton(reportBox, QStringLiteral("Başlama tarihi"), QStringLiteral("baslama"));
    auto* endButton = platform::ui::plainButton(reportBox, QStringLiteral("Bitiş tarihi"), QStringLiteral("bitis"));
    start_ = platform::ui::displayField(reportBox, QStringLiteral("ilktar"));
    end_ = platform::ui::displayField(reportBox, QStringLiteral("sontar"));
    const char16_t* const outputs[] = {u"Yazıcı-1", u"Yazıcı-2", u"Excel"};
    auto* outRow = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        output_[size_t(i)] = new QRadioButton(QString::fromUtf16(outputs[i]), reportBox);
        output_[size_t(i)]->setObjectName(QStringLiteral("cikti%1").arg(i + 1));
        outRow->addWidget(output_[size_t(i)]);
    }
    output_[0]->setChecked(true);
    auto* sendButton = platform::ui::plainButton(reportBox, QStringLiteral("Gönder"), QStringLiteral("gonder"));
    rl->addWidget(sortLabel, 0, 0);
    rl->addWidget(sort_, 0, 1);
    rl->addWidget(startButton, 1, 0);
    rl->addWidget(start_, 1, 1);
    rl->addWidget(endButton, 2, 0);
    rl->addWidget(end_, 2, 1);
    rl->addLayout(outRow, 3, 0, 1, 2);
    rl->addWidget(sendButton, 4, 1);
    lower->addWidget(reportBox, 0, Qt::AlignTop);

    auto* bottom = new QHBoxLayout;
    newButton_ = platform::ui::plainButton(this, QStringLiteral("Yeni İşlem"), QStringLiteral("yeni"));
    auto* instalmentButton = platform::ui::plainButton(this, QStringLiteral("Taksit Oluştur"), QStringLiteral("taksit"));
    bottom->addWidget(newButton_);
    bottom->addWidget(instalmentButton);
    bottom->addStretch(1);
    bottom->addWidget(makeCloseButton());
    layout->addLayout(bottom);

    connect(receiptButton, &QPushButton::clicked, this, &Form_33_gg_islem::receipt);
    connect(deleteButton, &QPushButton::clicked, this, &Form_33_gg_islem::remove);
    // Both buttons open the same form, which deals with the two dates together.
    connect(startButton, &QPushButton::clicked, this, &Form_33_gg_islem::chooseDates);
    connect(endButton, &QPushButton::clicked, this, &Form_33_gg_islem::chooseDates);
    connect(sendButton, &QPushButton::clicked, this, &Form_33_gg_islem::send);
    connect(newButton_, &QPushButton::clicked, this, &Form_33_gg_islem::newBooking);
    connect(instalmentButton, &QPushButton::clicked, this, &Form_33_gg_islem::instalments);
    // An invalid index, as when the selection is cleared, leaves the cursor where it is and only
    // redraws the details. The view gets a new selection model whenever its model is set, so
    // replacing the model later would lose this connection.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& now) {
        if (now.isValid()) platform::cursor(kCur).setCurrent(model_->rowOf(now.row()));
        showCurrent();
    });
    start_->setText(dateBoxText(G.ilktar));
    end_->setText(dateBoxText(G.sontar));
    // The column widths add up to 985, and with the margin of 60 that makes 1045, so at present
    // the minimum of 1100 decides.
    int width = 60;
    for (const auto& c : cols) width += c.width;
    resize(std::max(width, 1100), 640);
    activate();
}

// Puts an edit button in the last cell of each grid row and chains the tab order from the grid
// through the buttons to the receipt button. Each button remembers its grid row, not a key, so the
// buttons must be set again whenever rows are added, removed or reordered. Setting a new index
// widget makes Qt delete the one it replaces.
void Form_33_gg_islem::placeButtons()
{
    QList<QWidget*> chain{grid_};
    for (int r = 0; r < model_->rowCount(); ++r) {
        auto* b = platform::ui::plainButton(grid_, QStringLiteral("Düzenle"), QStringLiteral("duzenle%1").arg(r + 1));
        connect(b, &QPushButton::clicked, this, [this, r] { edit(r); });
        grid_->setIndexWidget(model_->index(r, model_->columnCount() - 1), b);
        chain << b;
    }
    chain << findChild<QPushButton*>(QStringLiteral("makbuz"));
    for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
}

// The order matters: the cursor first gets a valid row, then the model is refreshed, the buttons
// are placed on the refreshed rows, and only then is the row selected. The last call also covers
// the case where selecting changes nothing and sends no signal.
void Form_33_gg_islem::activate()
{
    auto& G = g();
    auto& cur = platform::cursor(kCur);
    // The flag is cleared as it is used, so coming back without changes skips the calculation.
    // Code that changes the bookings must set it before the next activate(), or the old totals
    // remain.
    if (G.hesapla.toBool()) {
        G.hesapla = false;
        const ledger::Totals t = ledger::totals(cur);
        totals_[0]->setText(accounting::moneyText(t.toplam));
        totals_[1]->setText(accounting::moneyText(t.odenen));
        totals_[2]->setText(accounting::moneyText(t.kalan()));
    }
    // A current row can exist and still be outside the view, for instance after it was removed;
    // positionOf() is then negative and the first row is taken.
    if (!cur.hasCurrent() || cur.positionOf(cur.current()) < 0) cur.goFirst();
    model_->refresh();
    placeButtons();
    if (cur.hasCurrent()) grid_->selectRow(model_->gridRowOf(cur.current()));
    grid_->setFocus();
    showCurrent();
}

// Without a current row every field is emptied and sql_yer becomes 0, so an empty list leaves no
// old key behind.
void Form_33_gg_islem::showCurrent()
{
    const auto& cur = platform::cursor(kCur);
    const int row = cur.hasCurrent() ? cur.current() : -1;
    const char16_t* const columns[] = {u"urun",  u"urun2", u"toplam",   u"odenen",  u"tarih",   u"vadetar",
                                       u"urun3", u"urun4", u"odemetur", u"belgeno", u"aciklama"};
    for (int i = 0; i < 11; ++i) detail_[i]->setText(textOf(cur, row, columns[i]));
    g().sql_yer = keyOf(cur, row);
}

void Form_33_gg_islem::newBooking()
{
    // Selecting a row had left its key here; 0 keeps the entry form from receiving that row for a
    // new booking.
    g().sql_yer = 0;
    openForm(QStringLiteral("33_gg_islem_yeni"));
}

// The click may come from a row that is not selected, so the cursor and sql_yer are moved to it
// before the form opens. A row without a key is selected but not opened.
void Form_33_gg_islem::edit(int gridRow)
{
    auto& cur = platform::cursor(kCur);
    const int row = model_->rowOf(gridRow);
    if (row < 0) return;
    cur.setCurrent(row);
    g().sql_yer = keyOf(cur, row);
    if (keyOf(cur, row) > 0) openForm(QStringLiteral("33_gg_islem_yeni"));
}

// Needs a current row with a key and the user's OK. The stored record is dealt with first, and the
// row leaves the list only when negateRow() succeeds, so a failure keeps list and table in
// agreement.
void Form_33_gg_islem::remove()
{
    auto& cur = platform::cursor(kCur);
    if (!cur.hasCurrent() || keyOf(cur, cur.current()) <= 0) return;
    const int row = cur.current();
    const QString question = textOf(cur, row, u"urun") + u' ' + textOf(cur, row, u"urun2") +
                             QStringLiteral(" Kaydı tamamen silinecek, Emin misiniz ?");
    if (platform::ui::ask(this, windowTitle(), question, platform::ui::Buttons::OkCancel) != platform::ui::Answer::Ok) return;
    if (!ledger::negateRow(keyOf(cur, row))) {
        platform::ui::notice(this, QStringLiteral("Silme hata"), 3);
        return;
    }
    // The position is noted before the removal, because afterwards the row is no longer in the
    // view. The following row then takes its place: after deleting position 2 the former position
    // 3 is current. If goPosition() finds no row there, as after the last one, the list returns to
    // the start.
    const int pos = cur.positionOf(row);
    cur.removeRow(row);
    if (!cur.goPosition(pos)) cur.goFirst();
    // The removed amounts must leave the totals, which activate() recalculates only with this flag
    // set.
    g().hesapla = true;
    activate();
}

// A receipt needs a paid amount: a missing, null or zero odenen ends the call without a message.
// The row is written to the cursor sil88, which the receipt layout then uses as its data source.
void Form_33_gg_islem::receipt()
{
    auto& cur = platform::cursor(kCur);
    if (!cur.hasCurrent() || keyOf(cur, cur.current()) <= 0) return;
    const int c = cur.columnIndex(u"odenen");
    if (c < 0 || cur.isNull(cur.current(), c) || cur.number(cur.current(), c).isZero()) return;
    ledger::receiptRow(cur, cur.current(), platform::cursor(QStringLiteral("sil88")));
    preview(this, QStringLiteral("webyazici1\\gidermakbuz"), QStringLiteral("sil88"));
}

void Form_33_gg_islem::chooseDates()
{
    openForm(QStringLiteral("tarihdegistir"));
    // The dates are read back as soon as openForm() returns, so this relies on the date form
    // having stored its choice in the globals by then.
    start_->setText(dateBoxText(g().ilktar));
    end_->setText(dateBoxText(g().sontar));
}

// Takes a position from 1 to 7 and pulls others to the nearest end: 0 selects the first entry and
// 9 the seventh.
void Form_33_gg_islem::setSort(int position) { sort_->setCurrentIndex(std::clamp(position, 1, 7) - 1); }

// Choices 1, 2 and 3 are the two printers and Excel; values outside are clamped, which keeps the
// array index within 0 to 2.
void Form_33_gg_islem::setOutput(int choice) { output_[size_t(std::clamp(choice, 1, 3) - 1)]->setChecked(true); }

// Builds the rows once in the cursor giderler, by sort number and date range, and uses them for
// whichever output is checked. The Excel branch must return, otherwise the preview would open as
// well.
void Form_33_gg_islem::send()
{
    auto& G = g();
    auto& giderler = platform::cursor(QStringLiteral("giderler"));
    ledger::reportRows(platform::cursor(kCur), sort_->currentIndex() + 1, G.ilktar.toDate(), G.sontar.toDate(), giderler);
    if (output_[2]->isChecked()) {
        platform::ui::exportSheet(this, giderler, platform::sheet::Format::Excel5, QStringLiteral("Excel dosya adı"),
                                  QStringLiteral("gider"));
        return;
    }
    // The two printer choices differ only in the layout: the first uses giderrapor2, the second
    // giderrapor.
    preview(this, output_[0]->isChecked() ? QStringLiteral("webyazici1\\giderrapor2") : QStringLiteral("webyazici1\\giderrapor"),
            QStringLiteral("giderler"));
}

void Form_33_gg_islem::instalments() { openForm(QStringLiteral("33_gg_taksit")); }
