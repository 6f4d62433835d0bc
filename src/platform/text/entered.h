#pragma once
// A text from a field of a form on its way to the row: either what the user typed there,
// or the stored value the field showed and the user left alone. The blanks at the ends of
// a typed text are the user's slips and go; a stored value nobody edited goes back as it
// was stored, blanks and all, so that opening a row and saving it untouched changes nothing.

#include <QString>
#include <utility>

namespace platform {

class Entered {
public:
    // A text the program takes as typed (what a caller without a field passes).
    Entered(QString typed = {}) : text_(std::move(typed)) {}  // NOLINT: implicit on purpose
    Entered(const char16_t* typed) : text_(QString::fromUtf16(typed)) {}
    Entered(const char* typed) : text_(QString::fromUtf8(typed)) {}
    // The stored value a field showed and the user did not edit.
    static Entered kept(QString stored)
    {
        Entered e(std::move(stored));
        e.typed_ = false;
        return e;
    }

    bool typed() const { return typed_; }
    // The text as the field holds it.
    const QString& text() const { return text_; }
    // What the save writes: a typed text without blanks at its ends, a kept one whole.
    QString value() const { return typed_ ? text_.trimmed() : text_; }

private:
    QString text_;
    bool typed_ = true;
};

}  // namespace platform
