/*
 * Records each notice text before passing it to the installed handler, both held in function-local
 * statics that are built on first use.
 */
#include "core/notify.h"

namespace core {

namespace {
NoticeHandler& handler()
{
    static NoticeHandler h;
    return h;
}
QString& last()
{
    static QString l;
    return l;
}
}  // namespace

void setNoticeHandler(NoticeHandler h) { handler() = std::move(h); }

void showNotice(const QString& text, int seconds)
{
    last() = text;
    if (handler()) handler()(text, seconds);
}

QString lastNotice() { return last(); }

}  // namespace core
