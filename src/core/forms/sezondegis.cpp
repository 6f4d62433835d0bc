/*
 * Offers a fixed range of seasons and makes the chosen one active in the shared globals. The form
 * only picks the year; switchSeason() does the work and can be called without the form.
 */
#include "core/forms/sezondegis.h"

#include "core/globals.h"
#include "core/opf.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

void switchSeason(int season)
{
    auto& G = g();
    // Must be set before sezonislem(), which takes no argument, and before the title, which is
    // built from it.
    G.ak_sezon = season;
    opf::sezonislem();
    // Only the stored text changes here; a window that displays it has to be given the new title
    // by its owner.
    G.windowTitle = seasonTitle(G.ak_kurum, G.ak_sezon) + QStringLiteral("     ") + G.a_kessilada;
}

}  // namespace core

Form_sezondegis::Form_sezondegis(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sezondegis"));
    setWindowTitle(QStringLiteral("Aktif Sezon Değişikliği"));
    setEscCloses(true);

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Aktif Sezon Değişikliği"), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Aktif Sezon"), this);
    list_ = new QComboBox(this);
    list_->setObjectName(QStringLiteral("sezon"));
    list_->setEditable(false);
    for (int i = 0; i < kSeasons; ++i) {
        const int season = kFirstSeason + i;
        // The entry shows both years, while its data holds the closing year alone: "2023-2024"
        // carries 2024, the value confirm() passes on.
        list_->addItem(QStringLiteral("%1-%2").arg(season - 1).arg(season), season);
    }
    // An active season outside the offered range is not found. The index is then -1 and the box
    // starts with nothing selected.
    list_->setCurrentIndex(list_->findData(core::g().ak_sezon));
    label->setBuddy(list_);
    row->addWidget(label);
    row->addWidget(list_, 1);
    layout->addLayout(row);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Onayla"), this);
    ok->setObjectName(QStringLiteral("onayla"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &Form_sezondegis::confirm);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(makeCloseButton());
    layout->addLayout(buttons);
    list_->setFocus();
}

void Form_sezondegis::confirm()
{
    // Without a selection the button does nothing and the dialog stays open.
    if (list_->currentIndex() < 0) return;
    core::switchSeason(list_->currentData().toInt());
    accept();
}

namespace {
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("sezondegis"), [](QWidget* parent) { return new Form_sezondegis(parent); });
}
