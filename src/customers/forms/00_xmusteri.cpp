/*
 * Lists the customers of one status, shows the current one in read-only fields and marks that
 * customer's newest transaction in a second grid. The constructor reads both lists into the
 * cursors sql_musteri and sql_hareket, and from then on the current record of sql_musteri decides
 * what the rest of the form shows and does. Selecting a row, searching and returning to the form
 * all end in showCurrent(). Other forms are opened by name and get their input through the globals
 * of g(), so those are set before openForm() is called.
 */
#include "customers/forms/00_xmusteri.h"

#include "core/globals.h"
#include "core/opf.h"
#include "customers/customers.h"
#include "customers/forms/customer_widgets.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QScrollArea>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;
using platform::ResultSet;

namespace customers::forms {

namespace {

// The cursors are looked up by name at each use and not kept in members. 00_xmusteri_sor1 reaches
// the current customer through the same name sql_musteri.
ResultSet& musteri() { return platform::cursor(QStringLiteral("sql_musteri")); }
ResultSet& hareket() { return platform::cursor(QStringLiteral("sql_hareket")); }

// Statuses count from 1 and the list from 0: status 1 is durum[0]. A number outside the list, such
// as 0, gives an empty name instead of an index error.
QString statusName(int n) { return n >= 1 && n <= g().durum.size() ? g().durum[n - 1] : QString(); }

}  // namespace

Form_00_xmusteri::Form_00_xmusteri(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_xmusteri"));
    const int renk = g().ak_renk.toInt();
    setWindowTitle(QStringLiteral("   MÜŞTERİ İŞLEMLERİ") + QString(9, u' ') + statusName(renk) +
                   QStringLiteral("    KAYITLI MÜŞTERİLER"));
    // Without a connection the list is not read, and a read error only brings a warning; the form
    // is built in both cases, so the code below has to cope with empty cursors.
    if (platform::Connection* c = opf::db()) {
        const QString error = readCustomerList(*c, renk, musteri(), hareket());
        if (!error.isEmpty()) platform::ui::warn(this, QStringLiteral("Hata"), error);
    }

    auto* top = new QVBoxLayout(this);

    // Search row.
    auto* searchRow = new QHBoxLayout;
    searchBox_ = entry(this, "aranan", 40);
    searchBox_->setToolTip(QString::fromUtf16(kSearchTip));
    searchRow->addWidget(searchBox_, 1);
    // The order is fixed by search(), which tests these buttons by index. The third has a blank
    // caption but is a choice of its own, the search by dealer.
    const char16_t* options[] = {u"İsim", u"Tel", u" ", u"No"};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(QString::fromUtf16(options[i]), this);
        r->setObjectName(QStringLiteral("ara%1").arg(i + 1));
        searchBy_ << r;
        searchRow->addWidget(r);
    }
    searchBy_.first()->setChecked(true);
    auto* find = platform::ui::plainButton(this, QStringLiteral(" Ara"), QStringLiteral("ara"));
    find->setToolTip(QStringLiteral("Sonrakini bul"));
    searchRow->addWidget(find);
    top->addLayout(searchRow);
    connect(find, &QPushButton::clicked, this, &Form_00_xmusteri::search);
    connect(searchBox_, &QLineEdit::returnPressed, this, &Form_00_xmusteri::search);

    // Customer list and details.
    auto* middle = new QHBoxLayout;
    top->addLayout(middle, 1);
    upperModel_ = new platform::ui::ResultSetModel(this);
    upper_ = makeGrid(this, QStringLiteral("musteriler"), upperModel_, &musteri(),
                      gridColumns({{"rec_no", u"No"}, {"okuladi", u"Kurum Adı"}, {"il", u"İl"}, {"kalanborc", u"Bakiye"}}));
    auto* left = new QVBoxLayout;
    left->addWidget(upper_, 1);
    auto* totalRow = new QHBoxLayout;
    total_ = platform::ui::displayField(this, QStringLiteral("kalantoplam"));
    totalRow->addWidget(new QLabel(QStringLiteral("Toplam"), this));
    totalRow->addWidget(total_);
    left->addLayout(totalRow);
    middle->addLayout(left, 1);

    auto* detail = new QGroupBox(this);
    auto* form = new QFormLayout(detail);
    auto* statusBox = new QGroupBox(detail);
    auto* statusLayout = new QGridLayout(statusBox);
    // The buttons are disabled because they only display the customer's status; setChecked() in
    // showCurrent() works on a disabled button too.
    for (int n = 1; n <= 7; ++n) {
        auto* r = new QRadioButton(statusName(n), statusBox);
        r->setObjectName(QStringLiteral("renk%1").arg(n));
        r->setEnabled(false);
        status_ << r;
        statusLayout->addWidget(r, 0, n - 1);
    }
    form->addRow(statusBox);
    // One caption can cover several columns, which then share a form row, as il and ilce do.
    struct Line {
        const char16_t* caption;
        QList<const char*> columns;
    };
    const Line lines[] = {
        {u"No", {"rec_no"}},
        {u"Kurum Adı", {"okuladi"}},
        {u"İl / İlçe", {"il", "ilce"}},
        {u"Kurucu / Tel", {"kurucu1", "tel1"}},
        {u"Rehberlik / Tel", {"kurucu2", "tel2"}},
        {u"Sekreter / Tel", {"sekreter", "tels"}},
        {u"Kurum Türü", {"kurumtur"}},
        {u"Kurulum Tarihi", {"kayittar"}},
        {u"Versiyon Tarihi", {"verstar"}},
        {u"SMS Bayi Kodu", {"smskod"}},
        {u"SMS Ücreti", {"smsfiyat"}},
        {u"Kurum Adı-2", {"referans"}},
        {u"Kaydı Alan", {"kayitalan"}},
        {u"Fatura Adı", {"faturaad"}},
        {u"Fatura Adresi", {"faturaadr"}},
        {u"Vergi Daire/No", {"faturavd", "faturavn"}},
        {u"Açıklama - 1", {"acik1"}},
        {u"Açıklama - 2", {"acik2"}},
        {u"Açıklama - 3", {"acik3"}},
        {u"Database", {"rez2", "rez5"}},
    };
    for (const Line& l : lines) {
        auto* row = new QHBoxLayout;
        // Pairing the column name with its field lets showCurrent() fill them all in one loop; a
        // column added to the table above needs no further code. The prefix d_ goes into the
        // object name only, not into the pair.
        for (const char* column : l.columns) {
            auto* f = platform::ui::displayField(detail, QStringLiteral("d_") + QLatin1String(column));
            details_ << QPair<QString, QLineEdit*>(QString::fromLatin1(column), f);
            row->addWidget(f);
        }
        form->addRow(QString::fromUtf16(l.caption), row);
    }
    // Not part of details_: showCurrent() writes the balance on its own, without trimming it.
    balance_ = platform::ui::displayField(detail, QStringLiteral("d_kalanborc"));
    form->addRow(QStringLiteral("Bakiye"), balance_);
    auto* productBox = new QGroupBox(detail);
    auto* productLayout = new QGridLayout(productBox);
    // Fifteen boxes, five to a row: n = 7 gives row 6 / 5 = 1 and column 6 % 5 = 1, the second box
    // of the second row. The number in the object name is also that of the column prog1 to prog15.
    for (int n = 1; n <= 15; ++n) {
        auto* cb = new QCheckBox(n <= g().urunturu.size() ? g().urunturu[n - 1] : QString(), productBox);
        cb->setObjectName(QStringLiteral("prog%1").arg(n));
        cb->setEnabled(false);
        products_ << cb;
        productLayout->addWidget(cb, (n - 1) / 5, (n - 1) % 5);
    }
    form->addRow(productBox);
    // Twenty lines of the customer and the products scroll where the screen is short.
    middle->addWidget(platform::ui::scrollingPage(detail, this));

    // Buttons.
    auto* buttons = new QHBoxLayout;
    auto* add = platform::ui::plainButton(this, QStringLiteral("Yeni kayıt"), QStringLiteral("yeniKayit"));
    auto* change = platform::ui::plainButton(this, QStringLiteral("Değişiklik"), QStringLiteral("degisiklik"));
    buttons->addWidget(add);
    buttons->addWidget(change);
    // k is captured by value, so each button keeps its own kind. A capture by reference would
    // refer to a loop variable that is gone when the button is clicked.
    for (int k = 1; k <= 5; ++k) {
        auto* b = platform::ui::plainButton(this, k <= g().islemler.size() ? g().islemler[k - 1] : QString(),
                                            QStringLiteral("islem%1").arg(k));
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, k] { openKind(k); });
    }
    auto* sql = platform::ui::plainButton(this, QStringLiteral("SQL"), QStringLiteral("sql"));
    buttons->addWidget(sql);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());
    top->addLayout(buttons);
    // sql_yer = 0 tells 00_xmusteri_sor1 to start a new record. Its constructor reads the value,
    // so it must be set before the form is opened.
    connect(add, &QPushButton::clicked, this, [this] {
        g().sql_yer = 0;
        openForm(QStringLiteral("00_xmusteri_sor1"));
    });
    // The record number in sql_yer makes the same form open for a change. hasCustomer() guards
    // this because a number of 0 would open it for a new record instead.
    connect(change, &QPushButton::clicked, this, [this] {
        if (!hasCustomer()) return;
        g().sql_yer = musteri().field(u"rec_no");
        openForm(QStringLiteral("00_xmusteri_sor1"));
    });
    connect(sql, &QPushButton::clicked, this, &Form_00_xmusteri::provision);

    // Transactions.
    lowerModel_ = new platform::ui::ResultSetModel(this);
    lower_ = makeGrid(this, QStringLiteral("hareketler"), lowerModel_, &hareket(),
                      gridColumns({{"tarih", u"TARİH"},
                                   {"islem_c", u"İŞLEM"},
                                   {"aciklama", u"AÇIKLAMA"},
                                   {"borc", u"TUTAR"},
                                   {"alacak", u"TAHSİLAT"},
                                   {"smsmik", u"SMS"},
                                   {"urunadi", u"ÜRÜN"},
                                   {"okuladi", u"KURUM"},
                                   {"telefon", u"Telefon"},
                                   {"kayitalan", u"Kayıt Alan"},
                                   {"rec_no", u"Recno"},
                                   {"saat", u"Saat"}}));
    top->addWidget(lower_, 1);

    // A view has no selection model of its own until it is given a model, so this connection has
    // to follow makeGrid(). The lambda ignores the row numbers of the signal, since showCurrent()
    // reads the current record from the cursor.
    connect(upper_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCurrent(); });
    total_->setText(QString::number(g().KALANTOPLAM.toLongLong()));
    setTabOrder(searchBox_, searchBy_[0]);
    resize(1300, 800);
    // showCurrent() is called outright because currentRowChanged is emitted only when the row
    // changes; with an empty list, or a first row that is already current, the details would not
    // be filled otherwise.
    musteri().goFirst();
    platform::ui::syncCurrent(upper_, upperModel_);
    showCurrent();
    searchBox_->setFocus();
}

Form_00_xmusteri::~Form_00_xmusteri()
{
    platform::CursorRegistry::instance().close(QStringLiteral("sql_musteri"));
    platform::CursorRegistry::instance().close(QStringLiteral("sql_hareket"));
}

// False for an empty list and also for a record whose number is null or 0, as both convert to 0.
// The actions that need a customer ask this first and do nothing when it is false.
bool Form_00_xmusteri::hasCustomer() const
{
    return musteri().hasCurrent() && musteri().field(u"rec_no").toLongLong() > 0;
}

// Fills every display field from the current record of sql_musteri and then moves the current row
// of sql_hareket. It works without a current customer too: the text fields become empty and no
// transaction is chosen.
void Form_00_xmusteri::showCurrent()
{
    ResultSet& m = musteri();
    const bool have = m.hasCurrent();
    // A column the result set lacks and a null value both show as empty text, so the list of
    // fields may name more than the query returns.
    for (auto& [column, field] : details_) {
        const int col = m.columnIndex(column);
        field->setText(have && col >= 0 && !m.isNull(m.current(), col) ? m.text(m.current(), col).trimmed() : QString());
    }
    balance_->setText(have ? m.text(m.current(), m.columnIndex(u"kalanborc")) : QString());
    // renk counts from 1 and status_ from 0: renk 3 checks status_[2].
    const int renk = have ? m.field(u"renk").toInt() : 0;
    for (int i = 0; i < status_.size(); ++i) status_[i]->setChecked(renk == i + 1);
    for (int i = 0; i < products_.size(); ++i)
        products_[i]->setChecked(have && m.field(QStringLiteral("prog%1").arg(i + 1)).toInt() == 1);
    // The customer's newest transaction becomes current below.
    ResultSet& h = hareket();
    // The lower grid keeps the transactions of all customers; only its current row moves.
    // newestTransaction() gives a row for setCurrent(), not a position as goPosition() takes, and
    // -1 stands for none, in which case the selection is cleared.
    const int row = have ? newestTransaction(h, m.field(u"rec_no").toLongLong()) : -1;
    h.setCurrent(row);
    if (row >= 0) platform::ui::syncCurrent(lower_, lowerModel_);
    else lower_->clearSelection();
}

// Brings grids and details in line with cursors that may have changed while another form was open.
// The null balances are filled before the models are refreshed, so the grid never shows the gap,
// and the view is synchronised only after the refresh, when the model knows any new rows.
void Form_00_xmusteri::activate()
{
    // A customer added meanwhile shows with balance 0.
    ResultSet& m = musteri();
    const int col = m.columnIndex(u"kalanborc");
    // The loop does not run when the balance column is missing. pos is a place in the order of the
    // rows and rowAt() turns it into the row that isNull() and setValue() expect.
    for (int pos = 0; col >= 0 && pos < m.count(); ++pos)
        if (m.isNull(m.rowAt(pos), col)) m.setValue(m.rowAt(pos), col, QVariant::fromValue(platform::Decimal()));
    upperModel_->refresh();
    lowerModel_->refresh();
    platform::ui::syncCurrent(upper_, upperModel_);
    showCurrent();
}

// The name is the default and the other buttons override it, so the first one needs no test. A hit
// moves the cursor and then the grid; a short text or no hit keeps the customer that was current.
void Form_00_xmusteri::search()
{
    SearchBy by = SearchBy::Name;
    if (searchBy_[1]->isChecked()) by = SearchBy::Phone;
    else if (searchBy_[2]->isChecked()) by = SearchBy::Dealer;
    else if (searchBy_[3]->isChecked()) by = SearchBy::Number;
    const SearchResult r = searchCustomers(musteri(), by, searchBox_->text());
    if (r.tooShort) {
        platform::ui::notice(this, QString::fromUtf16(kMsgSearchShort), 3);
    } else if (r.position >= 0) {
        musteri().goPosition(r.position);
        platform::ui::syncCurrent(upper_, upperModel_);
    }
    showCurrent();
    searchBox_->setFocus();
}

// Hands the transaction kind and the customer to 00_xacik through g(). sql_yer is reset to 0 here
// so that a record number left by an earlier change of a customer is not carried along.
void Form_00_xmusteri::openKind(int kind)
{
    if (!hasCustomer()) return;
    g().ak_islem = kind;
    g().sql_yer = 0;
    g().ak_musterino = musteri().field(u"rec_no");
    g().ak_musteriad = musteri().field(u"okuladi");
    openForm(QStringLiteral("00_xacik"));
}

// The entry check looks at rez2 and rez5 of the current customer; a non-empty answer is the reason
// for refusal and is shown. The hand-over is filled only after the check passes, so a refusal
// leaves the earlier values in place.
void Form_00_xmusteri::provision()
{
    if (!hasCustomer()) return;
    const QString refusal = provisioningEntryMessage(musteri().field(u"rez2").toString(), musteri().field(u"rez5").toString());
    if (!refusal.isEmpty()) {
        platform::ui::notice(this, refusal, 0);
        return;
    }
    setProvisioningHandOver(musteri());
    openForm(QStringLiteral("00_xdosya"));
}

[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_xmusteri"), [](QWidget* p) { return new Form_00_xmusteri(p); });

}  // namespace customers::forms
