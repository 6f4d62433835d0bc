#pragma once
// What a line edit gives the save: the user's text when the user edited the field since the
// program last set it, else the value the program set (a stored row's) as it is.

#include "platform/text/entered.h"

class QLineEdit;

namespace platform::ui {

// Kept whole while the user has not edited `edit` since its last setText; typed once the
// user has (keys, paste, drop, undo). A null edit gives an empty typed text.
Entered entered(const QLineEdit* edit);

}  // namespace platform::ui
