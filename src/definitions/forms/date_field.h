#pragma once
// A date entry that may stay empty: day/month/four-digit year typed through a mask.

#include "platform/text/formats.h"

#include <QDate>
#include <QLineEdit>

namespace definitions::forms {

class DateField : public QLineEdit {
public:
    explicit DateField(QWidget* parent = nullptr) : QLineEdit(parent)
    {
        setInputMask(QStringLiteral("99/99/9999"));
        setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    }
    // Invalid when empty or unreadable.
    QDate date() const { return platform::parseDateText(text()); }
    void setDate(const QDate& d)
    {
        if (d.isValid()) setText(platform::dateText(d));
        else clear();
    }
    // Nothing but the mask's separators and blanks.
    bool isEmptyDate() const
    {
        for (QChar c : text())
            if (c.isDigit()) return false;
        return true;
    }
    // Empty, or a real date.
    bool isAcceptable() const { return isEmptyDate() || date().isValid(); }
};

}  // namespace definitions::forms
