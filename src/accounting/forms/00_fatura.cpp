/*
 * Issues invoices: rows are collected in the shared cursor maden2, shown in a grid, numbered and
 * sent to a report preview. The constructor makes the rows before it binds the model to them, and
 * the two print actions fill them through the invoice module and refresh the model. Both can end
 * in numberAndPreview(), which claims the numbers before the preview and releases them when
 * nothing was delivered. When g().rapor is OFATURA the screen serves the fee account, which then
 * supplies the starting price and the fee group.
 */
#include "accounting/forms/00_fatura.h"

#include "accounting/account.h"
#include "accounting/fee_rows.h"
#include "platform/ui/amount_edit.h"
#include "accounting/forms/money_model.h"
#include "accounting/invoice.h"
#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/text/formats.h"
#include "platform/ui/layout_editor.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace inv = accounting::invoice;
using core::g;

namespace {

// The variable exists only so that registerForm() runs during static initialisation; the string is
// the name the form is opened by.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_fatura"), [](QWidget* p) { return new Form_00_fatura(p); });

bool fromAccount() { return g().rapor.toString().trimmed().compare(QStringLiteral("OFATURA"), Qt::CaseInsensitive) == 0; }

}  // namespace

Form_00_fatura::Form_00_fatura(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_fatura"));
    setWindowTitle(QStringLiteral("Fatura İşlemleri"));
    inv::prepareLayout(core::workdir());
    // Has to run before the model is given maden2 further down, and it needs the same account test
    // as the starting price.
    inv::makeRows(fromAccount());

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    date_ = new QLineEdit(this);
    date_->setObjectName(QStringLiteral("tarih"));
    date_->setInputMask(QStringLiteral("00/00/0000"));
    date_->setText(platform::dateText(QDate::currentDate()));
    auto* back = platform::ui::plainButton(this, QStringLiteral("<"), QStringLiteral("geri"));
    auto* on = platform::ui::plainButton(this, QStringLiteral(">"), QStringLiteral("ileri"));
    rate_ = new QSpinBox(this);
    rate_->setObjectName(QStringLiteral("kdv"));
    rate_->setRange(0, 20);
    rate_->setValue(8);
    quantity_ = new QSpinBox(this);
    quantity_->setObjectName(QStringLiteral("adet"));
    quantity_->setRange(1, 99);
    price_ = new platform::ui::AmountEdit(this, QStringLiteral("fiyat"), 2, 99999.99);
    // Coming from the fee account, the price starts as g().ak_pesin; otherwise it starts at 0.
    price_->setValue(fromAccount() ? g().ak_pesin : platform::Decimal());
    amount_ = platform::ui::displayField(this, QStringLiteral("tutari"));
    net_ = platform::ui::displayField(this, QStringLiteral("toplam"));
    vat_ = platform::ui::displayField(this, QStringLiteral("kdvtutar"));
    gross_ = platform::ui::displayField(this, QStringLiteral("geneltoplam"));
    number_ = new QLineEdit(this);
    number_->setObjectName(QStringLiteral("faturano"));
    // The field takes any text. numberAndPreview() does the checking and treats whatever is not a
    // positive number as "use the proposal".
    number_->setValidator(nullptr);
    showProposal();
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("tur"));
    type_->addItems(inv::layoutTypes());
    // Index 2 is the type that printByValue() and editLayout() test for, so the order of
    // inv::layoutTypes() matters to this form.
    type_->setCurrentIndex(2);
    product_ = new QComboBox(this);
    product_->setObjectName(QStringLiteral("urun"));
    product_->addItems(inv::products());
    product_->setCurrentIndex(0);
    divisor_ = new QSpinBox(this);
    divisor_->setObjectName(QStringLiteral("bolen"));
    // The lower limit of 1 keeps a zero divisor from reaching fillByInstalments().
    divisor_->setRange(1, 24);
    divisor_->setValue(10);

    auto row = [&](int line, const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        grid->addWidget(l, line, 0);
        grid->addWidget(w, line, 1);
    };
    row(0, QStringLiteral("Fatura Tarihi"), date_);
    grid->addWidget(back, 0, 2);
    grid->addWidget(on, 0, 3);
    row(1, QStringLiteral("KDV %"), rate_);
    row(2, QStringLiteral("Adet"), quantity_);
    row(3, QStringLiteral("Birim Fiyatı"), price_);
    row(4, QStringLiteral("Tutarı"), amount_);
    row(5, QStringLiteral(" Toplam"), net_);
    row(6, QStringLiteral(" KDV"), vat_);
    row(7, QStringLiteral(" Genel Toplam"), gross_);
    row(8, QStringLiteral("Fatura No"), number_);
    row(9, QStringLiteral("Fatura Türü"), type_);
    row(10, QStringLiteral("Ürün"), product_);
    row(11, QStringLiteral("Öğrenci Ücreti  / "), divisor_);

    auto* buttons = new QHBoxLayout;
    auto* byValue = platform::ui::plainButton(this, QStringLiteral("Girilen Değere Göre Fatura Yazdır"), QStringLiteral("degere"));
    auto* byInst = platform::ui::plainButton(this, QStringLiteral("Taksitlere göre Fatura Yazdır"), QStringLiteral("taksite"));
    auto* setup = platform::ui::plainButton(this, QStringLiteral("yazıcı ayarı"), QStringLiteral("ayar"));
    buttons->addWidget(byValue);
    buttons->addWidget(byInst);
    buttons->addWidget(setup);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    model_ = new accounting::MoneyModel(this);
    model_->setResultSet(&platform::cursor(QStringLiteral("maden2")),
                         {{QStringLiteral("faturano"), QStringLiteral("Fatura No"), 80},
                          {QStringLiteral("ogrenci"), QStringLiteral("Öğrenci"), 170},
                          {QStringLiteral("veliadi"), QStringLiteral("Veli"), 150},
                          {QStringLiteral("sinif"), QStringLiteral("Sınıf"), 70},
                          {QStringLiteral("urunkodu"), QStringLiteral("Ürün"), 90},
                          {QStringLiteral("tutar"), QStringLiteral("Tutar"), 90},
                          {QStringLiteral("kdv"), QStringLiteral("KDV"), 80},
                          {QStringLiteral("toplam"), QStringLiteral("Toplam"), 90}});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("liste"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(makeCloseButton());
    layout->addLayout(bottom);

    // An unreadable date counts as today, so with an incomplete field ">" gives tomorrow and "<"
    // yesterday.
    auto stepDate = [this](int days) {
        const QDate d = platform::parseDateText(date_->text());
        date_->setText(platform::dateText((d.isValid() ? d : QDate::currentDate()).addDays(days)));
    };
    connect(back, &QPushButton::clicked, this, [stepDate] { stepDate(-1); });
    connect(on, &QPushButton::clicked, this, [stepDate] { stepDate(1); });
    connect(rate_, &QSpinBox::valueChanged, this, &Form_00_fatura::compute);
    connect(quantity_, &QSpinBox::valueChanged, this, &Form_00_fatura::compute);
    connect(price_, &platform::ui::AmountEdit::valueChanged, this, &Form_00_fatura::compute);
    connect(byValue, &QPushButton::clicked, this, &Form_00_fatura::printByValue);
    connect(byInst, &QPushButton::clicked, this, &Form_00_fatura::printByInstalments);
    connect(setup, &QPushButton::clicked, this, &Form_00_fatura::editLayout);
    // The starting values were set before the signals were connected, so the amounts have to be
    // worked out once by hand.
    compute();
    resize(900, 640);
    date_->setFocus();
}

void Form_00_fatura::activate()
{
    platform::cursor(QStringLiteral("maden2")).goFirst();
    model_->refresh();
}

// The entered price already contains VAT, so the line amount and the grand total are the same
// gross figure; net and VAT are the split of it.
void Form_00_fatura::compute()
{
    const inv::Line l = inv::line(quantity_->value(), price_->value(), rate_->value());
    amount_->setText(accounting::moneyText(l.gross));
    gross_->setText(accounting::moneyText(l.gross));
    net_->setText(accounting::moneyText(l.net));
    vat_->setText(accounting::moneyText(l.vat));
}

// Keeps the field and proposed_ in step, since numberAndPreview() tells a typed number from the
// proposal by comparing them. Without a proposal both stay as they were; proposed_ begins at 0, so
// until a first proposal arrives every positive number in the field counts as typed.
void Form_00_fatura::showProposal()
{
    if (const auto n = inv::proposedNumber()) {
        proposed_ = *n;
        number_->setText(QString::number(*n));
    }
}

// Returns false when the layout does not open, the user declines the question or no numbers are
// claimed. Once the preview has been shown it returns true, even if the numbers were given back
// afterwards.
bool Form_00_fatura::numberAndPreview()
{
    bool ok = false;
    // With a proposal of 120, typing 150 makes start 150. An untouched 120, a blank field, "abc",
    // 0 or -5 all leave start empty, and claimNumbers() is then called without a starting number.
    const qint64 typed = number_->text().trimmed().toLongLong(&ok);
    // A number the user typed (other than the proposal) starts the range.
    const std::optional<qint64> start = ok && typed > 0 && typed != proposed_ ? std::optional<qint64>(typed) : std::nullopt;
    QString error;
    // The layout is opened before any number is claimed, so a layout that fails to open uses up
    // none.
    auto layout = platform::report::Layout::open(core::workdir(), inv::kLayout, &error);
    if (!layout) {
        platform::ui::warn(this, QStringLiteral("Rapor"), error);
        return false;
    }
    if (start) {
        // The proposal is read afresh instead of taken from proposed_, because another station may
        // have claimed numbers since it was shown. An empty question means there is nothing to
        // confirm.
        const auto next = inv::proposedNumber();
        const QString question = next ? inv::reuseQuestion(*start, inv::rowsToNumber(), *next) : QString();
        if (!question.isEmpty() &&
            platform::ui::ask(this, QStringLiteral("Fatura No"), question) != platform::ui::Answer::Yes)
            return false;
    }
    QString why;
    const auto claim = inv::claimNumbers(start, &why);
    if (!claim) {
        platform::ui::warn(this, QStringLiteral("Fatura No"), why.isEmpty() ? QStringLiteral("Fatura numarası alınamadı") : why);
        return false;
    }
    // Replaces the number just used. A typed start number left in the field would otherwise start
    // the next run as well.
    showProposal();
    model_->refresh();
    if (claim->count > 0) {
        const QString end = inv::seriesEndNotice(claim->after);
        if (!end.isEmpty()) platform::ui::warn(this, QStringLiteral("Fatura No"), end);
    }
    // The layout is moved into the renderer, so the local one must not be used from here on.
    platform::report::Renderer r(std::move(*layout));
    r.setDataSource(QStringLiteral("maden2"));
    r.setBasePath(core::workdir());
    r.setTitle(windowTitle());
    bool delivered = false;
    // The preview sets delivered; it starts as false, so closing the preview without output leads
    // to the release below.
    platform::ui::previewReport(this, r, windowTitle(), &delivered);
    if (!delivered) {
        // Nothing printed or saved: the numbers go back unless another station claimed after.
        inv::releaseNumbers(*claim);
        // After the release the proposal may have changed again, and the grid must show the rows
        // as releaseNumbers() left them.
        showProposal();
        model_->refresh();
    }
    return true;
}

// Product numbers start at 1 while the combo box counts from 0, hence the + 1. If the rows cannot
// be filled it returns false and the grid is not refreshed.
bool Form_00_fatura::printByValue()
{
    if (!inv::fillByValue(platform::parseDateText(date_->text()), product_->currentIndex() + 1, quantity_->value(),
                          price_->value(), rate_->value()))
        return false;
    model_->refresh();
    // For the other types the work ends with the filled grid: no number is claimed and nothing is
    // previewed, yet the call counts as successful.
    if (type_->currentIndex() != 2) return true;
    return numberAndPreview();
}

bool Form_00_fatura::printByInstalments()
{
    // From the fee account the invoice is for the group chosen there.
    const int group = fromAccount() ? accounting::groupNumber(g().ak_uid) : 0;
    if (!inv::fillByInstalments(platform::parseDateText(date_->text()), product_->currentIndex() + 1, divisor_->value(),
                                rate_->value(), group)) {
        platform::ui::notice(this, QStringLiteral("hata"), 3);
        return false;
    }
    model_->refresh();
    return numberAndPreview();
}

void Form_00_fatura::editLayout()
{
    // Only the type at index 2 is tied to inv::kLayout, so there is nothing to edit for the
    // others.
    if (type_->currentIndex() != 2) return;
    platform::ui::editLayout(this, core::workdir(), inv::kLayout, QStringLiteral("maden2"));
}
