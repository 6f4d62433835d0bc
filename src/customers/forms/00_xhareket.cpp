/*
 * Shows the transactions of sql_hareket in one grid, with two SMS totals above it and a text
 * search that moves the current row. The constructor builds the rows into the cursor hhh, sums
 * them and hands the same cursor to the grid, so totals, grid and search all work from one set of
 * rows. A search moves the current record of hhh first and then has the grid follow it. Both
 * cursors are closed by name when the form is destroyed.
 */
#include "customers/forms/00_xhareket.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "customers/customers.h"
#include "customers/forms/customer_widgets.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace customers::forms {

Form_00_xhareket::Form_00_xhareket(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_xhareket"));
    setWindowTitle(QStringLiteral("Hareketler"));
    // The rows are assigned into the named cursor, not into a local result set: the grid is given
    // its address and search() looks it up again by name, both after this constructor has
    // returned.
    platform::ResultSet& hhh = platform::cursor(QStringLiteral("hhh"));
    hhh = overviewRows(platform::cursor(QStringLiteral("sql_hareket")));
    const SmsTotals totals = smsTotals(hhh, core::installSettings().customerSupplier);

    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    searchBox_ = entry(this, "aranan", 40);
    searchBox_->setToolTip(QString::fromUtf16(kSearchTip));
    auto* find = platform::ui::plainButton(this, QStringLiteral(" Ara"), QStringLiteral("ara"));
    find->setToolTip(QStringLiteral("Sonrakini bul"));
    row->addWidget(searchBox_, 1);
    row->addWidget(find);
    auto* bought = platform::ui::displayField(this, QStringLiteral("smstop1"));
    auto* sold = platform::ui::displayField(this, QStringLiteral("smstop2"));
    bought->setText(QString::number(totals.bought));
    sold->setText(QString::number(totals.sold));
    row->addWidget(new QLabel(QStringLiteral("Alınan SMS"), this));
    row->addWidget(bought);
    row->addWidget(new QLabel(QStringLiteral("Satılan SMS"), this));
    row->addWidget(sold);
    top->addLayout(row);
    model_ = new platform::ui::ResultSetModel(this);
    grid_ = makeGrid(this, QStringLiteral("hhh"), model_, &hhh,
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
                                  {"musteri_id", u"Recno"},
                                  {"saat", u"Saat"},
                                  {"rec_no", u""}}));
    top->addWidget(grid_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(makeCloseButton());
    top->addLayout(bottom);
    connect(find, &QPushButton::clicked, this, &Form_00_xhareket::search);
    connect(searchBox_, &QLineEdit::returnPressed, this, &Form_00_xhareket::search);
    // The cursor moves before the view is synchronised, as in search(); the other way round the
    // grid would be matched to the earlier record.
    hhh.goFirst();
    platform::ui::syncCurrent(grid_, model_);
    searchBox_->setFocus();
    resize(1300, 700);
}

Form_00_xhareket::~Form_00_xhareket()
{
    platform::CursorRegistry::instance().close(QStringLiteral("sql_hareket"));
    platform::CursorRegistry::instance().close(QStringLiteral("hhh"));
}

// A text that is too short brings a notice and leaves the current row alone. Position 0 is a hit
// on the first row, so the test is >= 0; a negative position means nothing to move to. Focus goes
// back to the box in each case, so Enter can search again.
void Form_00_xhareket::search()
{
    platform::ResultSet& hhh = platform::cursor(QStringLiteral("hhh"));
    const SearchResult r = searchTransactions(hhh, searchBox_->text());
    if (r.tooShort) {
        platform::ui::notice(this, QString::fromUtf16(kMsgSearchShort), 3);
    } else if (r.position >= 0) {
        hhh.goPosition(r.position);
        platform::ui::syncCurrent(grid_, model_);
    }
    searchBox_->setFocus();
}

// The initialiser runs for its side effect, the registration. A const at namespace scope has
// internal linkage, so the other forms can use the same name.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_xhareket"), [](QWidget* p) { return new Form_00_xhareket(p); });

}  // namespace customers::forms
