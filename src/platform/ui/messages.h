#pragma once
// Message boxes and the transient notice window. Every question and notice of the
// program goes through here, so tests can answer them without a screen.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace platform::ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };
enum class MessageKind { Information, Warning, Question, Notice };

struct Message {
    MessageKind kind;
    QString title;
    QString text;
    Buttons buttons;
    int seconds;  // notices: time limit, 0 = until the next key or click
};

// Shows a message box and waits for the answer.
Answer ask(QWidget* parent, const QString& title, const QString& text, Buttons buttons = Buttons::YesNo);
void inform(QWidget* parent, const QString& title, const QString& text);
void warn(QWidget* parent, const QString& title, const QString& text);
// The passing notice window over the opener's window: closes after `seconds`, or at the next
// key press or click anywhere (with 0 only then). It never holds the form beneath: the click
// that closes it reaches its widget there; the key that closes it does nothing else.
void notice(QWidget* parent, const QString& text, int seconds = 0);

// A warning with a summary above a long list (every refused row of an import): the list
// scrolls in its own box, the window fits the screen. The hook sees the summary, an empty
// line and the list's lines.
void warnList(QWidget* parent, const QString& title, const QString& summary, const QStringList& lines);

// Test hook: when set, nothing is shown and the hook gives the answer.
using InteractionHook = std::function<Answer(const Message&)>;
void setInteractionHook(InteractionHook hook);

}  // namespace platform::ui
