// The notice window and the message boxes as they are shown, without the test hook: a notice
// passes without holding the form beneath, a box shows its whole title.

#include "platform/ui/messages.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A form with a "Kapat" button, shown as the program shows its forms.
struct FormBeneath {
    FormBeneath()
    {
        form.setWindowTitle(QStringLiteral("Form"));
        auto* l = new QHBoxLayout(&form);
        button = new QPushButton(QStringLiteral("Kapat"), &form);
        l->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        form.resize(400, 300);
        form.show();
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // A click through the window system, as the mouse gives it: a modal window would block it.
    void clickButton()
    {
        const QPoint at = button->mapTo(&form, button->rect().center());
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QDialog form;
    QPushButton* button = nullptr;
    int clicks = 0;
};

// Closes whatever window still stands above the form after `ms`, so that a notice that does
// not go away fails the test instead of hanging it.
void closeStragglersAfter(int ms, QWidget* form)
{
    QTimer::singleShot(ms, [form] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != form && w->isVisible()) w->close();
    });
}

bool noticeShown(QWidget* form)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != form && w->isVisible()) return true;
    return false;
}

TEST(Notice, AClickOnTheFormBeneathReachesItsButtonAndEndsTheNotice)
{
    FormBeneath f;
    bool shownMeanwhile = false;
    QTimer::singleShot(100, [&] {
        shownMeanwhile = noticeShown(&f.form);
        f.clickButton();
    });
    closeStragglersAfter(3000, &f.form);
    QElapsedTimer t;
    t.start();
    platform::ui::notice(&f.form, QStringLiteral("Kullanıcı Değişikliği yapıldı"));
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_TRUE(shownMeanwhile);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_FALSE(noticeShown(&f.form));
}

TEST(Notice, ATimedNoticeClosesByItselfAndAKeyEndsItEarlier)
{
    FormBeneath f;
    closeStragglersAfter(4000, &f.form);
    QElapsedTimer t;
    t.start();
    platform::ui::notice(&f.form, QStringLiteral("Saat seçimi yapılmadı"), 1);
    EXPECT_GE(t.elapsed(), 900);
    EXPECT_LT(t.elapsed(), 2500);
    EXPECT_FALSE(noticeShown(&f.form));

    f.button->setFocus();
    QTimer::singleShot(100, [&] { QTest::keyClick(f.form.windowHandle(), Qt::Key_Space); });
    t.restart();
    platform::ui::notice(&f.form, QStringLiteral("Saat seçimi yapılmadı"), 3);
    EXPECT_LT(t.elapsed(), 2500);
    EXPECT_EQ(f.clicks, 0);  // the key that ends a notice presses nothing on the form
}

TEST(MessageBox, ShowsItsWholeTitle)
{
    for (const QString& title : {QStringLiteral("Kaydetme hatası"), QStringLiteral("Yedekleme İşlemleri")}) {
        SCOPED_TRACE(title.toStdString());
        int width = 0, titleWidth = 0;
        QTimer::singleShot(100, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            QFont bold = box->font();
            bold.setBold(true);
            titleWidth = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
            width = box->width();
            box->accept();
        });
        platform::ui::warn(nullptr, title, QStringLiteral("x"));
        // The title bar holds the title beside an icon and three buttons.
        EXPECT_GE(width, titleWidth + 150);
    }
}

}  // namespace
