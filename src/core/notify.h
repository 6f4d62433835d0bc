#pragma once
// Engine routines that must tell the user something (a notice window, a progress step)
// do it through these hooks; the forms library installs the real windows at start-up.

#include <QString>
#include <functional>

namespace core {

using NoticeHandler = std::function<void(const QString& text, int seconds)>;
void setNoticeHandler(NoticeHandler handler);
// Shows a notice window (seconds = 0: until the next key or click). Without a handler the
// text is only kept for lastNotice().
void showNotice(const QString& text, int seconds = 0);
QString lastNotice();

}  // namespace core
