/*
 * Edits a template's header fields, for a new template or an existing one depending on sql_yer,
 * which the opener must set before the form is built. The constructor fills the widgets from
 * currentHeader; save gathers them into a fresh TemplateHeader and passes it to saveHeader. The
 * form closes only when that succeeds.
 */
#include "sms/forms/sms_excel3.h"

#include "core/globals.h"
#include "platform/ui/entered_text.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"
#include "sms/common.h"
#include "sms/forms/sms_widgets.h"
#include "sms/templates.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace sms::forms {

Form_sms_excel3::Form_sms_excel3(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sms_excel3"));
    const TemplateHeader h = currentHeader();
    // A key above 0 means changing that template; 0, as set for a new one, gives the other titles.
    const bool change = g().sql_yer.toLongLong() > 0;
    const QString mode = change ? QStringLiteral("Şablon Bilgi Değişikliği  ") + h.name.text().trimmed() : QStringLiteral("Yeni Şablon Kaydı");
    setWindowTitle(change ? QStringLiteral("Şablon Bilgi Değişikliği") : QStringLiteral("Yeni Şablon Kaydı"));

    auto* top = new QVBoxLayout(this);
    top->addWidget(captionLabel(this, mode, QStringLiteral("mod")));
    auto* form = new QFormLayout;
    top->addLayout(form);
    name_ = new QLineEdit(h.name.text(), this);
    name_->setObjectName(QStringLiteral("sablonAdi"));
    platform::ui::limitTyping(name_, 25);
    form->addRow(QStringLiteral("Şablon Adı"), name_);
    start_ = new QLineEdit(h.startRow, this);
    start_->setObjectName(QStringLiteral("baslangic"));
    platform::ui::limitTyping(start_, 4);
    form->addRow(QStringLiteral("Excel Başlangıç Satırı"), start_);
    static const char16_t* const captions[] = {u"Excel Adı Soyadı Sütunu", u"Excel Öğrenci Tel Sütunu",
                                               u"Excel Anne Tel Sütunu", u"Excel Baba Tel Sütunu", u"Excel Veli Tel Sütunu"};
    QList<QWidget*> order{name_, start_};
    for (int i = 0; i < 5; ++i) {
        columns_[size_t(i)] = letterBox(this, QLatin1String(kHeaderColumns[i]));
        // Header columns count from 1, with 0 for none, while the box counts from 0. So 3 selects
        // entry 2, and 0 becomes -1, which leaves the box blank.
        columns_[size_t(i)]->setCurrentIndex(h.columns[size_t(i)] - 1);
        auto* none = platform::ui::plainButton(this, QStringLiteral("X"), QStringLiteral("%1_yok").arg(QLatin1String(kHeaderColumns[i])));
        QComboBox* box = columns_[size_t(i)];
        // Gives the user a way back to no column, which a list of letters alone does not offer;
        // save stores it as 0.
        connect(none, &QPushButton::clicked, box, [box] { box->setCurrentIndex(-1); });
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(none);
        form->addRow(QString::fromUtf16(captions[i]), row);
        order << box << none;
    }
    // The this-> is needed: inside its own initialiser the name save already means the local
    // variable, not the method.
    auto* save = addSaveRow(top, [this] { this->save(); });
    order << save;
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    resize(std::max(sizeHint().width(), 460), sizeHint().height());
    name_->setFocus();
}

// Collects the entries and closes on the result "0". Any other result is shown as a message, and
// the form stays open with the entries intact for another try.
void Form_sms_excel3::save()
{
    TemplateHeader h;
    h.name = platform::ui::entered(name_);
    h.startRow = start_->text();
    // Reverses the shift made in the constructor: entry 2 gives column 3, and a blank box (-1)
    // gives 0.
    for (int i = 0; i < 5; ++i) h.columns[size_t(i)] = columns_[size_t(i)]->currentIndex() + 1;
    const QString result = saveHeader(h);
    if (result == u"0") {
        accept();
        return;
    }
    platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), result);
}

namespace {
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("sms_excel3"), [](QWidget* p) { return new Form_sms_excel3(p); });
}

}  // namespace sms::forms
