#include "accounting/forms/ledger_widgets.h"

namespace accounting {

KeyCombo::KeyCombo(QWidget* parent, const QString& name) : QComboBox(parent)
{
    setObjectName(name);
    setMinimumContentsLength(20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void KeyCombo::fill(const platform::ResultSet& rs)
{
    clear();
    const int n = rs.columnIndex(u"urun"), k = rs.columnIndex(u"rec_no");
    for (int p = 0; p < rs.count(); ++p) {
        const int r = rs.rowAt(p);
        // The name as the definition holds it: a booking that carries it saves it unchanged.
        const QString text = n >= 0 && !rs.isNull(r, n) ? rs.text(r, n) : QString();
        const qint64 key = k >= 0 && !rs.isNull(r, k) ? rs.number(r, k).rounded(0).raw() / platform::Decimal::kOne : 0;
        addItem(text, key);
    }
    setCurrentIndex(-1);
}

void KeyCombo::fix(const QString& name, qint64 key)
{
    clear();
    addItem(name, key);
    setCurrentIndex(0);
}

void KeyCombo::choose(const QString& name, qint64 key)
{
    if (key == 0 && name.trimmed().isEmpty()) {
        setCurrentIndex(-1);
        return;
    }
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toLongLong() == key) {
            setCurrentIndex(i);
            return;
        }
    // The name as the row holds it, so that saving it unchanged writes it back unchanged.
    addItem(name, key);
    setCurrentIndex(count() - 1);
}

void KeyCombo::clearChoice() { setCurrentIndex(-1); }

QString KeyCombo::name() const { return currentIndex() < 0 ? QString() : currentText(); }

qint64 KeyCombo::key() const { return currentIndex() < 0 ? 0 : currentData().toLongLong(); }

}  // namespace accounting
