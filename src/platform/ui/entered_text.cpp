#include "platform/ui/entered_text.h"

#include <QLineEdit>

namespace platform::ui {

Entered entered(const QLineEdit* edit)
{
    if (!edit) return {};
    // QLineEdit marks the text modified on every edit of the user and clears the mark on setText.
    return edit->isModified() ? Entered(edit->text()) : Entered::kept(edit->text());
}

}  // namespace platform::ui
