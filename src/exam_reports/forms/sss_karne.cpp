/*
 * Prints result cards in bulk for the current exam. The constructor prepares the topic data and
 * the globals, then shows the school, department and class in force as plain labels. printCards
 * gathers the card kind, four footer lines, the rank option and a numeric switch, prepares the
 * data, and picks a layout to preview over the "sinav1" cursor.
 */
#include "exam_reports/forms/sss_karne.h"

#include "core/globals.h"
#include "exam_reports/forms/result_print.h"
#include "exam_reports/result_cards.h"
#include "exams/topic_cursors.h"
#include "platform/ui/messages.h"
#include "platform/ui/printer_choice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using core::g;

namespace exam_reports::forms {

namespace {

const QString kCaption = QStringLiteral("SINAV SONUÇ KARNELERİ");

[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("sss_karne"), [](QWidget* parent) { return new Form_sss_karne(parent); });

}  // namespace

Form_sss_karne::Form_sss_karne(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sss_karne"));
    setWindowTitle(kCaption);
    QString notice;
    // konudosyayap stands first in the condition so that it runs whatever the exam id is. Its
    // notice appears only when it fails and the id is above 0; with an invalid id or 0 the failure
    // stays silent.
    if (!sinav::konudosyayap(&notice) && g().ak_sinav_id.isValid() && g().ak_sinav_id.toInt() > 0)
        platform::ui::notice(this, notice, 3);
    // Called before the labels are built, as each copies its global's text once and does not
    // follow later changes.
    bulkPublics();

    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(kCaption, this);
    QFont tf = title->font();
    tf.setBold(true);
    title->setFont(tf);
    top->addWidget(title);
    top->addWidget(new QLabel(examLine(), this));

    auto* filters = new QGroupBox(this);
    auto* fl = new QFormLayout(filters);
    fl->addRow(QStringLiteral("Şube kodu"), new QLabel(g().hangiokul, filters));
    fl->addRow(QStringLiteral("Grup / Alan"), new QLabel(g().hangibolum, filters));
    fl->addRow(QStringLiteral("Sınıfı"), new QLabel(g().hangisinif, filters));
    top->addWidget(filters);

    auto* footer = new QGroupBox(QStringLiteral("Karne altbilgi"), this);
    auto* fv = new QVBoxLayout(footer);
    // The order of creation is the order in which printCards passes the texts on.
    for (int i = 1; i <= 4; ++i) {
        auto* e = new QLineEdit(footer);
        e->setObjectName(QStringLiteral("altbilgi%1").arg(i));
        fv->addWidget(e);
        footers_ << e;
    }
    top->addWidget(footer);

    kind_ = cardKindChooser(this, top);

    auto* options = new QHBoxLayout;
    ranks_ = new QCheckBox(QStringLiteral("Karnede Sıralamalar Görünmesin"), this);
    ranks_->setObjectName(QStringLiteral("siravar"));
    // Ticked stores -1 and unticked 0; the tick means that the ranks are hidden.
    connect(ranks_, &QCheckBox::toggled, this, [](bool on) { g().siravar = on ? -1 : 0; });
    options->addWidget(ranks_);
    switch_ = new QLineEdit(QStringLiteral("0"), this);
    switch_->setObjectName(QStringLiteral("secenek"));
    switch_->setValidator(new QIntValidator(-9, 99, switch_));
    switch_->setMaximumWidth(50);
    options->addWidget(switch_);
    options->addStretch(1);
    top->addLayout(options);

    auto* buttons = new QHBoxLayout;
    auto* printer = new QPushButton(QStringLiteral("Aktif Yazıcı"), this);
    printer->setObjectName(QStringLiteral("yazici"));
    connect(printer, &QPushButton::clicked, this, [this] { platform::ui::choosePrinter(this); });
    auto* print = new QPushButton(QStringLiteral("Karne Önizleme ve Yazıcı"), this);
    print->setObjectName(QStringLiteral("onizleme"));
    connect(print, &QPushButton::clicked, this, [this] { printCards(); });
    buttons->addWidget(printer);
    buttons->addWidget(print);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());
    top->addLayout(buttons);
    footers_.first()->setFocus();
}

// A kind with no button is ignored and the present choice stays.
void Form_sss_karne::setKind(int kind)
{
    if (auto* b = kind_->button(kind)) b->setChecked(true);
}

void Form_sss_karne::printCards()
{
    // checkedId returns -1 when no button is checked, so max(1, -1) falls back to kind 1.
    const int kind = std::max(1, kind_->checkedId());
    QStringList texts;
    for (QLineEdit* e : footers_) texts << e->text();
    // Written again here because toggled fires only on a change; a value set elsewhere since then
    // would otherwise reach the print.
    g().siravar = ranks_->isChecked() ? -1 : 0;
    preparePrint(kind, texts);
    const QString layout =
        cardLayout(g().ak_sinav.toInt(), kind, CardUse::Bulk, g().ak_sinif.toInt(), switch_->text().trimmed().toInt());
    // With no layout name the method ends without a preview, though preparePrint has already run.
    if (layout.isEmpty()) return;
    previewLayout(this, cardLayoutPath(layout), QStringLiteral("sinav1"), kCaption);
}

}  // namespace exam_reports::forms
