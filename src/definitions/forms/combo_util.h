#pragma once
// Drop-down lists of the edit dialogs: a stored value that the list does not offer (a
// renamed teacher, a lesson of another list) is added, so that saving keeps it.

#include <QComboBox>
#include <QString>
#include <QVariant>

namespace definitions::forms {

// Selects the entry with this text (and data, when given); adds it when missing. An empty
// text selects nothing (index -1), unless the list offers an empty entry.
inline void selectOrAdd(QComboBox* box, const QString& text, const QVariant& data = QVariant())
{
    int i = -1;
    if (data.isValid()) i = box->findData(data);
    if (i < 0) i = box->findText(text, Qt::MatchExactly);
    if (i < 0 && !text.isEmpty()) {
        box->addItem(text, data);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

// The chosen text; empty when nothing is chosen.
inline QString chosenText(const QComboBox* box) { return box->currentIndex() < 0 ? QString() : box->currentText(); }

}  // namespace definitions::forms
