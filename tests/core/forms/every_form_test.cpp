// Every registered form, opened offscreen as the program opens it: a caption for a title,
// first focus on the first field, Tab in reading order, grids shown with all their columns.
// Forms added to the registry later are walked here too.

#include "core/forms/program.h"
#include "core/globals.h"
#include "core/login.h"
#include "core/menu.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "support/form_walk.h"
#include "support/test_env.h"

#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

using core::g;

namespace {

class EveryForm : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        core::installUiHandlers();
        platform::ui::setInteractionHook([](const platform::ui::Message&) { return platform::ui::Answer::Ok; });
        // What the menu sets before the register and the class list open.
        g().ogrencitur = QStringLiteral("kayitli");
        g().a_kessilada = QStringLiteral("KAYITLI ÖĞRENCİLER");
        g().snfgrp = QStringLiteral("SINIF");
    }
    void TearDown() override
    {
        platform::ui::setInteractionHook({});
        DbTest::TearDown();
    }
};

TEST_F(EveryForm, OpensWithItsCaptionFirstFieldFocusedTabInReadingOrderAndGridsWhole)
{
    const QStringList names = platform::ui::registeredForms();
    ASSERT_GT(names.size(), 10);
    // The main form's title is the program's frame title on purpose; a dialog's is its caption.
    const QStringList notCaptions{QStringLiteral("kurum"), QString::fromUtf16(core::kProductLabel)};
    QStringList faults;
    // The opener: a window away from the screen's middle, so that centring shows.
    QWidget opener;
    opener.setGeometry(0, 0, 1240, 700);
    opener.show();
    for (const QString& name : names) {
        // A form that chooses the exam type and level for the forms it opens (the report hub)
        // must not hand its choice to the next form of the walk.
        g().ak_sinav = QVariant();
        g().ak_sinif = QVariant();
        std::unique_ptr<QDialog> form(platform::ui::createForm(name, &opener));
        ASSERT_TRUE(form) << name.toStdString();
        faults << testenv::walkForm(form.get(), name, notCaptions);
        const QRect screen = form->screen()->availableGeometry();
        const QRect frame = form->frameGeometry();
        // A form fits the screen whole; one that fits stands centred on its opener, or as near
        // to that as the screen's edges let it.
        if (!form->isVisible()) {
            // Left out of the walk on purpose (a program that opens no screen).
        } else if (frame.width() > screen.width() || frame.height() > screen.height() || !screen.contains(frame))
            faults << QStringLiteral("%1: %2 x %3 at (%4, %5) does not fit the %6 x %7 screen")
                          .arg(name)
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(frame.left())
                          .arg(frame.top())
                          .arg(screen.width())
                          .arg(screen.height());
        else {
            QRect centred(QPoint(0, 0), frame.size());
            centred.moveCenter(opener.frameGeometry().center());
            centred.moveLeft(std::clamp(centred.left(), screen.left(), screen.right() + 1 - centred.width()));
            centred.moveTop(std::clamp(centred.top(), screen.top(), screen.bottom() + 1 - centred.height()));
            if ((frame.topLeft() - centred.topLeft()).manhattanLength() > 8)
                faults << QStringLiteral("%1: not centred on its opener (at %2, %3, not %4, %5)")
                              .arg(name)
                              .arg(frame.left())
                              .arg(frame.top())
                              .arg(centred.left())
                              .arg(centred.top());
        }
        for (QTableView* v : form->findChildren<QTableView*>()) {
            if (!v->isVisible() || !v->model() || v->model()->columnCount() == 0) continue;
            if (v->horizontalScrollBar()->value() != 0)
                faults << QStringLiteral("%1: grid %2 opens scrolled right").arg(name, v->objectName());
            if (v->horizontalHeader()->length() > v->viewport()->width())
                faults << QStringLiteral("%1: grid %2 hides columns (%3 of %4 px)")
                              .arg(name, v->objectName())
                              .arg(v->viewport()->width())
                              .arg(v->horizontalHeader()->length());
        }
        form->close();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(EveryForm, APlaceholderSaysItsMenuCaption)
{
    // A menu screen that is not built yet; once every one is, there is no placeholder to see.
    QString target, caption;
    for (const core::menu::Entry& e : core::menu::entries()) {
        if (e.form.isEmpty() || platform::ui::hasForm(e.form)) continue;
        caption = core::menu::formCaption(e.form);
        if (caption.isEmpty()) continue;
        target = e.form;
        break;
    }
    if (target.isEmpty()) GTEST_SKIP() << "every screen of the menu is built";
    QString text, title;
    platform::ui::setFormHook([&](const QString&, QDialog* d) {
        auto* label = d->findChild<QLabel*>(QStringLiteral("placeholderText"));
        text = label ? label->text() : QString();
        title = d->windowTitle();
        return false;
    });
    platform::ui::doForm(target, nullptr);
    platform::ui::setFormHook({});
    EXPECT_EQ(text, u'"' + caption + QStringLiteral("\" ekranı bu sürümde henüz kullanıma açılmadı."));
    EXPECT_TRUE(text.startsWith(u'"')) << text.toStdString();
    EXPECT_EQ(title, text.section(u'"', 1, 1));
    EXPECT_FALSE(title.isEmpty());
}

}  // namespace
