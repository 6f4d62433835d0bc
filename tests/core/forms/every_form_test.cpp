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
#include "accounting/fee_account_rows.h"
#include "exams/exam_tables.h"
#include "students/student_rows.h"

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
    // Opens the named form over `opener` as the program opens it and walks it: the faults found,
    // named `shownAs` (the form's name, and its state where it is walked in more than one).
    QStringList walk(const QString& name, const QString& shownAs, QWidget& opener)
    {
        // The main form's title is the program's frame title on purpose; a dialog's is its caption.
        const QStringList notCaptions{QStringLiteral("kurum"), QString::fromUtf16(core::kProductLabel)};
        std::unique_ptr<QDialog> form(platform::ui::createForm(name, &opener));
        if (!form) return {name + QStringLiteral(": not registered")};
        QStringList faults = testenv::walkForm(form.get(), shownAs, notCaptions);
        const QRect screen = form->screen()->availableGeometry();
        const QRect frame = form->frameGeometry();
        // A form fits the screen whole; one that fits stands centred on its opener, or as near
        // to that as the screen's edges let it.
        if (!form->isVisible()) {
            // Left out of the walk on purpose (a program that opens no screen).
        } else if (frame.width() > screen.width() || frame.height() > screen.height() || !screen.contains(frame))
            faults << QStringLiteral("%1: %2 x %3 at (%4, %5) does not fit the %6 x %7 screen")
                          .arg(shownAs)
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
                              .arg(shownAs)
                              .arg(frame.left())
                              .arg(frame.top())
                              .arg(centred.left())
                              .arg(centred.top());
        }
        for (QTableView* v : form->findChildren<QTableView*>()) {
            if (!v->isVisible() || !v->model() || v->model()->columnCount() == 0) continue;
            if (v->horizontalScrollBar()->value() != 0)
                faults << QStringLiteral("%1: grid %2 opens scrolled right").arg(shownAs, v->objectName());
            if (v->horizontalHeader()->length() > v->viewport()->width() && v->property(platform::ui::kWideGrid).toString().isEmpty())
                faults << QStringLiteral("%1: grid %2 hides columns (%3 of %4 px)")
                              .arg(shownAs, v->objectName())
                              .arg(v->viewport()->width())
                              .arg(v->horizontalHeader()->length());
        }
        form->close();
        return faults;
    }
};

TEST_F(EveryForm, OpensWithItsCaptionFirstFieldFocusedTabInReadingOrderAndGridsWhole)
{
    const QStringList names = platform::ui::registeredForms();
    ASSERT_GT(names.size(), 10);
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
        faults << walk(name, name, opener);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// A small institution: a class, a student in it with a parent and a fee account, and an exam
// of the student's level with the student's result. The globals are what the openers leave
// (the register's current student, the exam list's current exam).
class EveryFormAtWork : public EveryForm {
protected:
    void SetUp() override
    {
        EveryForm::SetUp();
        auto& G = g();
        classId = *conn().insertRow(G.sql_sinif, {{"sinifadi", "12-A"}, {"darum_a", 1}, {"sezon", 2023}});
        student = testrows::addStudent(conn(), QStringLiteral("AYŞE ÇINAR"),
                                       {{"no", "101"}, {"sinif", "12-A"}, {"ograd", "AYŞE"}, {"ogrsoy", "ÇINAR"}});
        testrows::addFeeRow(conn(), "TAXIT", "1", {{"miktar", 1000}, {"tarih", QStringLiteral("01/10/2023")}}, student);
        testrows::addFeeRow(conn(), "ODEME", "1", {{"tahsil", 400}, {"tarih", QStringLiteral("02/10/2023")}}, student);
        G.ak_sinav = 2;
        sinav::selectTables(2);
        exam = *conn().insertRow(G.sql_sinav.toString(), {{"sinavadi", "DENEME 1"},
                                                          {"ak_sinav_", 2},
                                                          {"ak_sinif_", 12},
                                                          {"darum_a", 1},
                                                          {"sezon", 2023},
                                                          {"tarih", "05.04.2023"},
                                                          {"test1a", QString(40, u'A')}});
        ASSERT_TRUE(conn().insertRow(G.sql_sele1.toString(), {{"sinav_id", exam},
                                                              {"ogr_id", student},
                                                              {"isim", "AYŞE ÇINAR"},
                                                              {"ogno", "101"},
                                                              {"sinif", "12-A"},
                                                              {"testcev1", QString(40, u'A')},
                                                              {"darum_a", 1},
                                                              {"sezon", 2023}}));
        platform::ui::setFormHook([](const QString&, QDialog*) { return false; });
    }
    void TearDown() override
    {
        platform::ui::setFormHook({});
        EveryForm::TearDown();
    }
    void atWork()
    {
        auto& G = g();
        G.ak_oid = student;
        G.ak_oad = QStringLiteral("AYŞE ÇINAR");
        G.ak_ono = QStringLiteral("101");
        G.ak_vad = QStringLiteral("FATMA ÇINAR");
        G.a_sinif_a = QStringLiteral("12-A");
        G.a_sinif_n = classId;
        G.ak_sinav = 2;
        G.ak_sinif = 12;
        G.ak_sinav_id = exam;
        G.ak_sinav_ad = QStringLiteral("DENEME 1");
        G.ak_sinav_tar = QStringLiteral("05.04.2023");
        sinav::selectTables(2);
    }
    qint64 classId = 0, student = 0, exam = 0;
};

TEST_F(EveryFormAtWork, EveryFormAndEachModeOfTheBatchFormWalkedOnStoredRows)
{
    QStringList faults;
    QWidget opener;
    opener.setGeometry(0, 0, 1240, 700);
    opener.show();
    for (const QString& name : platform::ui::registeredForms()) {
        atWork();
        faults << walk(name, name, opener);
    }
    // The batch form has a page for each operation the menu opens it with.
    for (const char* mode : {"SDEGIS", "ETUT", "OPTIKKOD", "ETIKET", "YAZILI", "SMS", "SORU", "ODEV"}) {
        atWork();
        g().rapor = QString::fromLatin1(mode);
        QStringList found = walk(QStringLiteral("00_arapor2"), QStringLiteral("00_arapor2 (%1)").arg(QLatin1String(mode)), opener);
        std::unique_ptr<QDialog> probe(platform::ui::createForm(QStringLiteral("00_arapor2"), &opener));
        g().rapor = QString::fromLatin1(mode);
        if (probe && probe->findChildren<QWidget*>().size() < 12)
            found << QStringLiteral("00_arapor2 (%1): no page").arg(QLatin1String(mode));
        faults << found;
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
