#pragma once
// Widgets of the ledger screens: a drop-down of definitions that shows names and remembers
// the key (rec_no) of the entry chosen, and display fields for amounts and dates.

#include "platform/table/resultset.h"

#include <QComboBox>
#include <QString>

class QLineEdit;
class QWidget;

namespace accounting {

class KeyCombo : public QComboBox {
    Q_OBJECT
public:
    KeyCombo(QWidget* parent, const QString& name);
    // Entries from the set's view: urun shown, rec_no kept. Nothing chosen afterwards.
    void fill(const platform::ResultSet& rs);
    // A single entry, chosen (a fixed filter).
    void fix(const QString& name, qint64 key);
    // Chooses the entry of `key`; an entry of name and key is added when none has it.
    void choose(const QString& name, qint64 key);
    void clearChoice();
    QString name() const;  // empty when nothing is chosen
    qint64 key() const;    // 0 when nothing is chosen
};

}  // namespace accounting
