#pragma once
// Pieces the SMS forms share: a grid model whose tick column (a 0/1 number) shows as a check
// box and whose rows may be greyed by a rule, and sizing a form to show its grid whole.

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

class TickModel : public platform::ui::ResultSetModel {
    Q_OBJECT
public:
    explicit TickModel(const QString& tickColumn, QObject* parent = nullptr);

    // Text colour of a physical row (invalid: the grid's own).
    void setTextColour(std::function<QColor(const platform::ResultSet&, int row)> colour) { text_ = std::move(colour); }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    bool isTick(const QModelIndex& index) const;

    QString tick_;
    std::function<QColor(const platform::ResultSet&, int)> text_;
};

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
