#pragma once
// Pieces the SMS forms share: sizing a form to show its grid whole, the column-letter chooser,
// captions.

#include "platform/ui/resultset_model.h"

#include <QColor>
#include <QString>
#include <functional>

class QComboBox;
class QDialog;
class QTableView;
class QLabel;
class QWidget;

namespace sms::forms {

// Columns sized to their contents (at most `maxChars` characters wide), then the form widened
// so that every column shows whole, within the screen.
void fitToGrid(QDialog* form, QTableView* grid, int maxChars = 40);

// A chooser of the spreadsheet column letters (`exc_alan`).
QComboBox* letterBox(QWidget* parent, const QString& name);

// A bold caption label.
QLabel* captionLabel(QWidget* parent, const QString& text, const QString& name = QStringLiteral("baslik"));

// Shows `text` as a notice for 3 seconds.
void brief(QWidget* parent, const QString& text);

}  // namespace sms::forms
