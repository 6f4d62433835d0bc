#include "platform/ui/messages.h"

#include <QApplication>
#include <QEventLoop>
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

class NoticeWindow : public QDialog {
public:
    NoticeWindow(QWidget* parent, const QString& text) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
    {
        auto* l = new QVBoxLayout(this);
        auto* label = new QLabel(text, this);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        QFont f = label->font();
        f.setPointSizeF(f.pointSizeF() * 1.2);
        label->setFont(f);
        l->addWidget(label);
        setStyleSheet(QStringLiteral("QDialog { background: #fffbe6; border: 1px solid #a08000; }"));
        setMinimumWidth(320);
    }

protected:
    void keyPressEvent(QKeyEvent*) override { accept(); }
    void mousePressEvent(QMouseEvent*) override { accept(); }
};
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
    box.exec();
}

void warn(QWidget* parent, const QString& title, const QString& text)
{
    if (hook()) { hook()(Message{MessageKind::Warning, title, text, Buttons::Ok, 0}); return; }
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    if (auto* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("Tamam"));
    box.exec();
}

void notice(QWidget* parent, const QString& text, int seconds)
{
    if (hook()) { hook()(Message{MessageKind::Notice, QString(), text, Buttons::Ok, seconds}); return; }
    NoticeWindow w(parent, text);
    if (seconds > 0) QTimer::singleShot(seconds * 1000, &w, &QDialog::accept);
    w.exec();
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
