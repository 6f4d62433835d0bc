#include "platform/ui/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QEventLoop>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace platform::ui {

namespace {
InteractionHook& hook()
{
    static InteractionHook h;
    return h;
}

// The passing message: a frameless window over its opener that takes neither the focus nor
// the input, so the form beneath goes on working while it stands. notice() waits until its
// time is up or until the next key press or click anywhere in the program. The click still
// reaches the widget it was meant for; the key only ends the notice (an Enter pressed to
// close it must not press the form's default button as well).
class NoticeWindow : public QWidget {
public:
    NoticeWindow(QWidget* anchor, const QString& text)
        : QWidget(anchor, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                              Qt::WindowDoesNotAcceptFocus)
    {
        setObjectName(QStringLiteral("notice"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        auto* l = new QVBoxLayout(this);
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setPointSizeF(f.pointSizeF() * 1.2);
        label->setFont(f);
        l->addWidget(label);
        setAutoFillBackground(true);
        setStyleSheet(QStringLiteral("QWidget#notice { background: #fffbe6; border: 1px solid #a08000; }"));
        setMinimumWidth(320);
        setMaximumWidth(720);
    }

    // Runs until the time is up (0: no limit), a key is pressed or a mouse button goes down
    // anywhere, or the window is closed.
    void wait(int seconds)
    {
        adjustSize();
        const QWidget* anchor = parentWidget();
        const QRect area = anchor ? anchor->frameGeometry()
                                  : (screen() ? screen()->availableGeometry() : QRect(0, 0, 1366, 768));
        move(area.center() - rect().center());
        show();
        raise();
        if (seconds > 0) QTimer::singleShot(seconds * 1000, &loop_, &QEventLoop::quit);
        qApp->installEventFilter(this);
        loop_.exec();
        qApp->removeEventFilter(this);
        hide();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            loop_.quit();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            loop_.quit();
            return false;  // the click goes on to its widget
        default:
            return false;
        }
    }
    void closeEvent(QCloseEvent* e) override
    {
        loop_.quit();
        QWidget::closeEvent(e);
    }

private:
    QEventLoop loop_;
};
// The window manager draws the title in the box's title bar beside its buttons and cuts what
// does not fit ("Kayde…hatası"): the box is made wide enough for its whole title.
constexpr int kTitleBarButtons = 160;  // icon, three buttons and the margins of a title bar

void fitTitle(QMessageBox& box)
{
    QFont f = box.font();
    f.setBold(true);
    const int need = QFontMetrics(f).horizontalAdvance(box.windowTitle()) + kTitleBarButtons;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
}

}  // namespace

void setInteractionHook(InteractionHook h) { hook() = std::move(h); }

Answer ask(QWidget* parent, const QString& title, const QString& text, Buttons buttons)
{
    if (hook()) return hook()(Message{MessageKind::Question, title, text, buttons, 0});
    QMessageBox::StandardButtons sb;
    switch (buttons) {
    case Buttons::Ok: sb = QMessageBox::Ok; break;
    case Buttons::OkCancel: sb = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: sb = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: sb = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    QMessageBox box(QMessageBox::Question, title, text, sb, parent);
    if (auto* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("Evet"));
    if (auto* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("Hayır"));
    if (auto* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("Vazgeç"));
    if (auto* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("Tamam"));
    fitTitle(box);
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    default: return Answer::Cancel;
    }
}

void inform(QWidget* parent, const QString& title, const QString& text)
{
    if (hook()) { hook()(Message{MessageKind::Information, title, text, Buttons::Ok, 0}); return; }
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    if (auto* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("Tamam"));
    fitTitle(box);
    box.exec();
}

void warn(QWidget* parent, const QString& title, const QString& text)
{
    if (hook()) { hook()(Message{MessageKind::Warning, title, text, Buttons::Ok, 0}); return; }
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    if (auto* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("Tamam"));
    fitTitle(box);
    box.exec();
}

void notice(QWidget* parent, const QString& text, int seconds)
{
    if (hook()) { hook()(Message{MessageKind::Notice, QString(), text, Buttons::Ok, seconds}); return; }
    QWidget* anchor = parent ? parent->window() : QApplication::activeWindow();
    NoticeWindow w(anchor, text);
    w.wait(seconds);
}

void warnList(QWidget* parent, const QString& title, const QString& summary, const QStringList& lines)
{
    if (hook()) {
        hook()(Message{MessageKind::Warning, title, summary + QStringLiteral("\n\n") + lines.join(u'\n'), Buttons::Ok, 0});
        return;
    }
    QDialog box(parent);
    box.setWindowTitle(title);
    auto* l = new QVBoxLayout(&box);
    auto* head = new QLabel(summary, &box);
    head->setWordWrap(true);
    l->addWidget(head);
    auto* list = new QPlainTextEdit(&box);
    list->setObjectName(QStringLiteral("liste"));
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setPlainText(lines.join(u'\n'));
    l->addWidget(list, 1);
    auto* ok = new QPushButton(QStringLiteral("Tamam"), &box);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    l->addWidget(ok, 0, Qt::AlignRight);
    QSize size(720, 480);
    if (const QScreen* screen = box.screen()) size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    box.resize(size);
    box.exec();
}

}  // namespace platform::ui
