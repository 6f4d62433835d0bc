/*
 * Lays out the period and group window entirely in its constructor: a title, two read-only fields,
 * a two-column grid without rows and a row of buttons. The one value it reads is the active
 * season, taken from the globals.
 */
#include "definitions/forms/grup1.h"

#include "core/globals.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace definitions::forms {

Form_grup1::Form_grup1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("grup1"));
    setWindowTitle(QStringLiteral("Dönem / Gurup İşlemleri"));
    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Dönem / Gurup İşlemleri"), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    top->addWidget(title);
    auto* form = new QFormLayout;
    top->addLayout(form);
    // The number is copied into the field at construction, so a later change of the season does
    // not show in an open window.
    auto* season = new QLineEdit(QString::number(core::g().ak_sezon), this);
    season->setReadOnly(true);
    form->addRow(QStringLiteral("Aktif Sezon"), season);
    auto* period = new QLineEdit(this);
    period->setReadOnly(true);
    form->addRow(QStringLiteral("Dönem / Gurup"), period);
    auto* grid = new QTableWidget(0, 2, this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(grid, 1);
    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    auto* yeni = new QPushButton(QStringLiteral("Yeni Grup"), this);
    yeni->setObjectName(QStringLiteral("yeni"));
    yeni->setAutoDefault(false);
    buttons->addWidget(yeni);
    // The stretch takes up the spare width and keeps the close button at the right edge.
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());
    resize(420, 360);
}

namespace {
// Runs at program load, so that the form can be opened by the name "grup1".
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("grup1"), [](QWidget* p) { return new Form_grup1(p); });
}

}  // namespace definitions::forms
