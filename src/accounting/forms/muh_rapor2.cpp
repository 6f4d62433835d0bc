/*
 * Shows the detail list that muh_rapor1 left in sil2, with columns and totals that depend on the
 * list kind in degisken1. The grid reads sil2 directly, so choosing a class puts a filter on the
 * shared set and refreshes the model instead of copying rows. Printing, export and SMS start from
 * the same list; the last, and the export of the overdue kind, go through sil3. The filter is
 * cleared on opening and on closing, so it does not reach other users of the set.
 */
#include "accounting/forms/muh_rapor2.h"

#include "accounting/account.h"
#include "accounting/forms/money_model.h"
#include "accounting/report_lists.h"
#include "core/globals.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

using accounting::MoneyModel;

namespace {

[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("muh_rapor2"), [](QWidget* p) { return new Form_muh_rapor2(p); });

const QString kSil2 = QStringLiteral("sil2");

// The row's number in sil2 as the grid's "Sıra", so that a class choice keeps the gaps.
class ListModel : public MoneyModel {
public:
    using MoneyModel::MoneyModel;
    // Replaces just the displayed text of the first column; alignment, colour and other roles
    // still come from MoneyModel. If a class leaves rows 0 and 4 of sil2 in view, they show 1 and
    // 5, not 1 and 2.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.column() == 0 && role == Qt::DisplayRole) {
            const int row = rowOf(index.row());
            return row < 0 ? QVariant() : QVariant(row + 1);
        }
        return MoneyModel::data(index, role);
    }
};

}  // namespace

Form_muh_rapor2::Form_muh_rapor2(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("muh_rapor2"));
    auto& G = core::g();
    setWindowTitle(G.baslik1.toString().isEmpty() ? QStringLiteral("GENEL BORÇ LİSTESİ") : G.baslik1.toString());
    // Keeps the kind within the four lists the switch below knows; an unset 0 becomes the debt
    // list.
    kind_ = std::clamp(G.degisken1.toInt(), 1, 4);
    platform::ResultSet& sil2 = platform::cursor(kSil2);
    // A filter from earlier use would hide rows, and the totals and the class choices below are
    // taken from the whole list.
    sil2.clearFilter();
    // kosul2 follows the filter: ".t." while all rows show, "sinif" while a class is chosen.
    // chooseClass() changes the two together.
    G.kosul2 = QStringLiteral(".t.");

    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    auto* title = new QLabel(G.baslik1.toString(), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    head->addWidget(title, 0, 0, 1, 6);
    const QPair<QString, QString> heads[] = {{QStringLiteral("Kayıt Grubu"), G.baslik2.toString()},
                                             {QStringLiteral("Ücret Grubu"), G.baslik3.toString()},
                                             {QStringLiteral("DÖNEMİ"), G.baslik4.toString()}};
    // Each heading takes two grid columns, the label at 2i and its value beside it, so three of
    // them fill the six columns the title spans. The object names run from baslik2 to baslik4,
    // like the globals they show.
    for (int i = 0; i < 3; ++i) {
        head->addWidget(new QLabel(heads[i].first, this), 1, 2 * i);
        auto* v = new QLabel(heads[i].second, this);
        v->setObjectName(QStringLiteral("baslik%1").arg(i + 2));
        head->addWidget(v, 1, 2 * i + 1);
    }
    layout->addLayout(head);

    using C = platform::ui::GridColumn;
    // The first column borrows kayit_grup because a column needs a field; ListModel puts the row
    // number there instead of its text.
    QList<C> cols{{QStringLiteral("kayit_grup"), QStringLiteral("Sıra"), 45},
                  {QStringLiteral("kayit_grup"), QStringLiteral("Kayit Grubu"), 150},
                  {QStringLiteral("ucret_grup"), QStringLiteral("Ücret Grubu"), 120}};
    const C no{QStringLiteral("no"), QStringLiteral("No"), 60}, sinif{QStringLiteral("sinif"), QStringLiteral("Sınıfı"), 70},
        ad{QStringLiteral("adisoyadi"), QStringLiteral("Adı Soyadı"), 170};
    const QList<C> phones{{QStringLiteral("akraadi"), QStringLiteral("Veli Adı"), 150},
                          {QStringLiteral("ogrtel2"), QStringLiteral("ÖğrenciTel"), 100},
                          {QStringLiteral("annetel2"), QStringLiteral("Anne Tel"), 100},
                          {QStringLiteral("babatel2"), QStringLiteral("Baba Tel"), 100},
                          {QStringLiteral("akratel2"), QStringLiteral("Veli Tel"), 100}};
    // All kinds begin with the three columns above. The telephones go to the debt and overdue
    // lists, and default stands for kind 4, as the clamp admits nothing else.
    switch (kind_) {
    case 1:
        cols << no << sinif << ad << C{QStringLiteral("toplam"), QStringLiteral("Toplam"), 95}
             << C{QStringLiteral("odenen"), QStringLiteral("Ödenen"), 95} << C{QStringLiteral("kalan"), QStringLiteral("Kalan"), 95}
             << C{QStringLiteral("geciken"), QStringLiteral("Geciken"), 95} << phones;
        break;
    case 2:
        cols << no << sinif << ad << C{QStringLiteral("tarih"), QStringLiteral("TahsilTar"), 80}
             << C{QStringLiteral("tahsil"), QStringLiteral("Tahsil"), 95} << C{QStringLiteral("belgeno"), QStringLiteral("BelgeNo"), 90}
             << C{QStringLiteral("borctur"), QStringLiteral("ÖdemeŞekli"), 100}
             << C{QStringLiteral("banka"), QStringLiteral("Banka Adı"), 130}
             << C{QStringLiteral("kullanici1"), QStringLiteral("Kullanıcı"), 110};
        break;
    case 3:
        cols << C{QStringLiteral("tarih"), QStringLiteral("VadeTarihi"), 80} << no << sinif << ad
             << C{QStringLiteral("miktar"), QStringLiteral("Miktar"), 95} << C{QStringLiteral("odenen2"), QStringLiteral("Ödenen"), 95}
             << C{QStringLiteral("kalan"), QStringLiteral("Kalan"), 95} << C{QStringLiteral("geciken"), QStringLiteral("Geciken"), 95}
             << C{QStringLiteral("borctur"), QStringLiteral("Borç Türü"), 100};
        break;
    default:
        cols << no << sinif << ad << C{QStringLiteral("tarih"), QStringLiteral("VadeTarihi"), 80}
             << C{QStringLiteral("geciken"), QStringLiteral("Geciken"), 95} << phones;
        break;
    }
    // The list with its telephones is wider than a laptop's screen: its columns narrow in
    // proportion until the whole list stands on it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Worked example: the debt list is 1545 wide, and a screen with 1366 available leaves room
        // for 1266, so the name column goes from 170 to 170 * 1266 / 1545 = 139. The
        // multiplication comes first because integer division of 1266 by 1545 would give 0. No
        // column goes under 36.
        int sum = 0;
        for (const C& c : cols) sum += c.width;
        const int room = screen->availableGeometry().width() - 100;
        if (sum > room)
            for (C& c : cols) c.width = std::max(36, c.width * room / sum);
    }
    model_ = new ListModel(this);
    model_->setResultSet(&sil2, cols);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("liste"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);

    // Totals over the whole list.
    const auto totals = accounting::detailTotals(kind_, sil2);
    auto* totalRow = new QHBoxLayout;
    const char16_t* const labels[] = {u"Takstler Toplamı", u"Tahsil Edilen", u"Tahsil Edilecek", u"Gecikmiş Ödeme"};
    for (int i = 0; i < 4; ++i) {
        // An empty slot means this kind has no such total, and its label is left out as well. The
        // field names keep the slot's number, so toplam3 is the third total whichever others are
        // shown.
        if (!totals[size_t(i)]) continue;
        totalRow->addWidget(new QLabel(QString::fromUtf16(labels[i]), this));
        QLineEdit* v = platform::ui::displayField(this, QStringLiteral("toplam%1").arg(i + 1));
        v->setAlignment(Qt::AlignRight);
        v->setText(accounting::moneyText(*totals[size_t(i)]));
        totalRow->addWidget(v);
    }
    totalRow->addStretch(1);
    layout->addLayout(totalRow);

    auto* bottom = new QHBoxLayout;
    auto* classLabel = new QLabel(QStringLiteral("Sınıfı"), this);
    classes_ = new QComboBox(this);
    classes_->setObjectName(QStringLiteral("sinif"));
    classes_->addItems(accounting::classChoices(sil2));
    // addItems selects the first class by itself; -1 undoes that, so that the box agrees with the
    // unfiltered grid and chosenClass() reports no class.
    classes_->setCurrentIndex(-1);
    classLabel->setBuddy(classes_);
    auto* all = platform::ui::plainButton(this, QStringLiteral("Tümü"), QStringLiteral("tumu"));
    auto* printButton = platform::ui::plainButton(this, QStringLiteral("Yazıcı"), QStringLiteral("yazici"));
    auto* excel = platform::ui::plainButton(this, QStringLiteral("Excel"), QStringLiteral("excel"));
    auto* smsButton = platform::ui::plainButton(this, QStringLiteral("SMS"), QStringLiteral("sms"));
    // Only the instalment and overdue lists carry what the SMS list sends.
    smsButton->setVisible(kind_ == 3 || kind_ == 4);
    bottom->addWidget(classLabel);
    bottom->addWidget(classes_);
    bottom->addWidget(all);
    bottom->addStretch(1);
    bottom->addWidget(printButton);
    bottom->addWidget(excel);
    bottom->addWidget(smsButton);
    auto* close = makeCloseButton();
    bottom->addWidget(close);
    layout->addLayout(bottom);

    // activated fires for the user's choice and not for setCurrentIndex, so chooseClass() can
    // reset the box without calling itself again.
    connect(classes_, &QComboBox::activated, this, [this](int i) { chooseClass(classes_->itemText(i)); });
    connect(all, &QPushButton::clicked, this, [this] { chooseClass(QString()); });
    connect(printButton, &QPushButton::clicked, this, &Form_muh_rapor2::print);
    connect(excel, &QPushButton::clicked, this, &Form_muh_rapor2::exportList);
    connect(smsButton, &QPushButton::clicked, this, &Form_muh_rapor2::sms);

    // Uses the widths after narrowing; the 60 added here fits within the 100 kept back from the
    // screen.
    int width = 60;
    for (const auto& c : cols) width += c.width;
    resize(width, 560);
    grid_->setFocus();
}

// The filter sits on the shared set and would outlive the form: the next reader of sil2 would see
// one class and take it for the whole list.
Form_muh_rapor2::~Form_muh_rapor2() { platform::cursor(kSil2).clearFilter(); }

void Form_muh_rapor2::chooseClass(const QString& sinif)
{
    auto& G = core::g();
    platform::ResultSet& sil2 = platform::cursor(kSil2);
    // A blank text stands for all classes. The "Tümü" button passes one, and a blank entry picked
    // in the box has the same effect.
    if (sinif.trimmed().isEmpty()) {
        classes_->setCurrentIndex(-1);
        sil2.clearFilter();
        G.kosul2 = QStringLiteral(".t.");
    } else {
        const QString s = sinif.trimmed();
        G.a_sinif_a = s;
        G.kosul2 = QStringLiteral("sinif");
        // The class is captured by value because the filter is kept in sil2 and called long after
        // this function has returned.
        sil2.setFilter([s](const platform::ResultSet& rs, int row) { return accounting::inClass(rs, row, s); });
        grid_->setFocus();
    }
    // The row that was current may now be filtered out, so the set moves to its first one. The
    // model is refreshed last, since the filter changed beneath it.
    sil2.goFirst();
    model_->refresh();
}

namespace {
// The index is tested first: -1 means no choice and gives an empty text, which the callers hand on
// as no particular class.
QString chosenClass(const QComboBox* box) { return box->currentIndex() < 0 ? QString() : box->currentText().trimmed(); }
}  // namespace

void Form_muh_rapor2::print()
{
    auto& G = core::g();
    // The collection list is not previewed here. It opens muh_raporyaz, with the dates emptied and
    // the chosen class in a_sinif_a before the form is built; the other kinds get their report
    // directly.
    if (kind_ == 2) {
        G.ilktar = QDate();
        G.sontar = QDate();
        G.a_sinif_a = chosenClass(classes_);
        openForm(QStringLiteral("muh_raporyaz"));
        return;
    }
    QString error;
    auto r = accounting::detailReport(kind_, &error);
    // A missing report stops here with its error text, as the preview dereferences the pointer.
    if (!r) {
        platform::ui::warn(this, QStringLiteral("Rapor"), error);
        return;
    }
    platform::ui::previewReport(this, *r, G.baslik1.toString());
}

void Form_muh_rapor2::exportList()
{
    platform::ResultSet& sil2 = platform::cursor(kSil2);
    if (kind_ == 4) {
        platform::ResultSet& sil3 = platform::cursor(QStringLiteral("sil3"));
        // The overdue list is first rewritten into sil3, with no class and the flag set to true,
        // and that set is exported. The other kinds export sil2 itself.
        accounting::makeOverdueHandOff(sil2, QString(), true, sil3);
        platform::ui::exportSheet(this, sil3, platform::sheet::Format::Excel5, QStringLiteral("Excel dosya adı"),
                                  QStringLiteral("Geneltablo"));
        return;
    }
    platform::ui::exportSheet(this, sil2, platform::sheet::Format::Excel5, QStringLiteral("Excel dosya adı"),
                              QStringLiteral("Geneltablo"));
}

// Does not test the kind itself; the button's visibility limits it to kinds 3 and 4. Unlike the
// export it passes the chosen class and false for the flag.
void Form_muh_rapor2::sms()
{
    auto& G = core::g();
    accounting::makeOverdueHandOff(platform::cursor(kSil2), chosenClass(classes_), false,
                                   platform::cursor(QStringLiteral("sil3")));
    // The period handed over has no start and ends today. The dates and sil3 must be ready before
    // sms_muh1 opens, as openForm passes only a name.
    G.ilktar = QDate();
    G.sontar = QDate::currentDate();
    openForm(QStringLiteral("sms_muh1"));
}
