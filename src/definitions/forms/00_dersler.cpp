/*
 * Shows the lesson list and leads to the dialog that edits it. The constructor loads the lessons
 * into cur_ders, then builds the grid, the two fields under it and the buttons, and ends with
 * reshow once all of these exist. refreshFields copies the current row into the two fields. Adding
 * and changing both go through the form 00_dersler2, which reads the same cur_ders.
 */
#include "definitions/forms/00_dersler.h"

#include "core/globals.h"
#include "platform/ui/widgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace definitions::forms {

Form_00_dersler::Form_00_dersler(QWidget* parent) : DefinitionList(parent, kCurDers)
{
    setObjectName(QStringLiteral("00_dersler"));
    // Has to come before the load: closing the cursors afterwards would take the freshly filled
    // cur_ders with it.
    platform::CursorRegistry::instance().closeAll();
    reportLoad(loadLessons());

    auto* top = new QVBoxLayout(this);
    top->addWidget(makeTitle(QStringLiteral("DERS TANIMLARI")));
    top->addWidget(makeGrid({
                       {QStringLiteral("dersadi"), QStringLiteral("Dersadi"), chars(20)},
                       {QStringLiteral("derskisaad"), QStringLiteral("Derskisaad"), chars(12)},
                   }),
                   1);
    auto* form = new QFormLayout;
    top->addLayout(form);
    name_ = platform::ui::displayField(this, QStringLiteral("goster_dersadi"));
    shortName_ = platform::ui::displayField(this, QStringLiteral("goster_derskisaad"));
    form->addRow(QStringLiteral("Ders Adı"), name_);
    form->addRow(QStringLiteral("Kısa Ad"), shortName_);

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    auto* yeni = platform::ui::plainButton(this, QStringLiteral("Yeni Ders Ekle"), QStringLiteral("yeni"));
    auto* degistir = platform::ui::plainButton(this, QStringLiteral("Ders Adı Değiştir"), QStringLiteral("degistir"));
    buttons->addWidget(yeni);
    buttons->addWidget(degistir);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());
    // Both buttons open the same dialog, which tells the two cases apart by sql_yer: 0 stands for
    // a new lesson.
    connect(yeni, &QPushButton::clicked, this, [this] { openNew(QStringLiteral("00_dersler2")); });
    connect(degistir, &QPushButton::clicked, this, [this] { openChange(QStringLiteral("00_dersler2")); });

    resize(520, 520);
    reshow();
}

void Form_00_dersler::refreshFields()
{
    name_->setText(currentText(QStringLiteral("dersadi")));
    shortName_->setText(currentText(QStringLiteral("derskisaad")));
}

namespace {
// The variable exists only for its initialiser, which registers the form under its name during
// static initialisation.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_dersler"), [](QWidget* p) { return new Form_00_dersler(p); });
}

}  // namespace definitions::forms
