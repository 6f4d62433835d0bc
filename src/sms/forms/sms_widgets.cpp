/*
 * Stateless helpers that build and size widgets for the SMS dialogs; the letter chooser takes its
 * items from the globals.
 */
#include "sms/forms/sms_widgets.h"

#include "core/globals.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableView>

namespace sms::forms {

// The grid must already have its model, since the column count is read from it. With 7-pixel
// characters and maxChars 40 the limit is 280, so columns of 350 and 100 become 280 and 100. With
// a 1-pixel frame and no row header the width is 380 + 26 + 40 = 446, before the screen and the
// size hint are weighed.
void fitToGrid(QDialog* form, QTableView* grid, int maxChars)
{
    grid->resizeColumnsToContents();
    const int limit = grid->fontMetrics().averageCharWidth() * maxChars;
    int total = grid->verticalHeader()->isVisible() ? grid->verticalHeader()->width() : 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->columnWidth(c) > limit) grid->setColumnWidth(c, limit);
        total += grid->columnWidth(c);
    }
    total += grid->frameWidth() * 2 + 24;  // frame and a vertical scroll bar
    int width = total + 40;                // the form's margins
    if (const QScreen* s = QGuiApplication::primaryScreen()) width = std::min(width, s->availableGeometry().width());
    const QSize hint = form->sizeHint();
    form->resize(std::max(width, hint.width()), std::max(560, hint.height()));
}

QLabel* captionLabel(QWidget* parent, const QString& text, const QString& name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    l->setFont(f);
    return l;
}

void brief(QWidget* parent, const QString& text) { platform::ui::notice(parent, text, 3); }

QComboBox* letterBox(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    // The items are copied here, so exc_alan must be filled first, as loadTemplates does.
    c->addItems(core::g().exc_alan);
    return c;
}

}  // namespace sms::forms
