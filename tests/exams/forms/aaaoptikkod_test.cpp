// The optical sheet designer on its working files: margins raised on opening, a field edited
// and refused off the sheet, the print layout written and previewed.

#include "core/globals.h"
#include "core/optik_tables.h"
#include "exams/forms/aaaoptikkod.h"
#include "platform/report/layout.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

using core::g;

namespace {

// The literals are UTF-8 bytes; decoding them here keeps Turkish letters equal to the texts the
// forms give.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Runs the form against files in workdir(). The two hooks collect message texts and count
// previews, so a test can check both without a user at the screen.
class Designer : public testenv::DbTest {
protected:
    void SetUp() override
    {
        testenv::DbTest::SetUp();
        QDir(workdir()).mkpath(u8("optikform"));
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages << m.text;
            return platform::ui::Answer::Ok;
        });
        platform::ui::setPreviewHook([this](platform::ui::ReportPreview*) {
            ++previews;
            return false;
        });
    }
    void TearDown() override
    {
        // Both hooks hold this, so they are taken out before the fixture is destroyed.
        platform::ui::setInteractionHook({});
        platform::ui::setPreviewHook({});
        testenv::DbTest::TearDown();
    }
    void layTemplate()
    {
        // QFile::copy does not overwrite and needs the folder SetUp made. The ASSERT ends this
        // helper, not the test that called it.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KURUM_SOURCE_DIR "/layouts/webyazici1/aaaoptikkod.ktb"),
                                workdir() + u8("/optikform/aaaoptikkod.ktb")));
    }
    double printed(int record, const char* col)
    {
        // Opened anew on each call, so the value comes from the layout last written. Records count
        // from 1: record 5 is row 4.
        auto l = platform::report::Layout::open(workdir(), u8("optikform\\aaaoptikkod"));
        EXPECT_TRUE(l);
        if (!l) return -1;
        return l->table().number(record - 1, l->table().columnIndex(QString::fromLatin1(col))).toDouble();
    }
    QStringList messages;
    int previews = 0;
};

TEST_F(Designer, MarginsBelowTheFloorAreRaisedAndWrittenBack)
{
    {
        platform::ResultSet* t = opf::dosyaac(u8("velmora"), opf::kOptikTablo);
        ASSERT_TRUE(t);
        // 1500 lies under the floor of 2000. The cursors are closed after saving so that the form
        // has to read the file.
        t->setValue(2, t->columnIndex(u"OZELLIKN"), 1500);
        ASSERT_TRUE(opf::optikTabloKaydet(u8("velmora")));
        platform::CursorRegistry::instance().closeAll();
    }
    Form_aaaoptikkod f;
    EXPECT_EQ(g().solbosluk, 2000);
    EXPECT_EQ(g().ustbosluk, 9890);
    // Closed again, so that the 2000 below comes from the file and not from a cursor the form left
    // open.
    platform::CursorRegistry::instance().closeAll();
    platform::ResultSet* t = opf::dosyaac(u8("velmora"), opf::kOptikTablo);
    EXPECT_EQ(t->number(2, t->columnIndex(u"OZELLIKN")).wholePart(), 2000);
}

TEST_F(Designer, AFieldMovedInTheEditorMovesOnThePreviewAndOneOffTheSheetIsRefused)
{
    layTemplate();
    Form_aaaoptikkod f;
    ASSERT_TRUE(f.writeAndPreview());
    EXPECT_EQ(previews, 1);
    const double before = printed(5, "HPOS");
    f.editField(1);
    EXPECT_TRUE(f.fieldEditor()->isVisibleTo(&f));
    f.findChild<QSpinBox*>(u8("soldan"))->setValue(4);
    f.findChild<QLineEdit*>(u8("alanharf"))->setText(u8("ABC"));
    ASSERT_TRUE(f.saveField());
    platform::ResultSet& t = platform::cursor(u8("velmora"));
    // Three letters give an end of 3; they run down column j4, with A in row 2 and C in row 4.
    EXPECT_EQ(t.number(0, t.columnIndex(u"ALAN_Y2")).wholePart(), 3);
    const platform::ResultSet& sheet = platform::cursor(u8("tasarim"));
    EXPECT_EQ(sheet.text(2, sheet.columnIndex(u"j4")), u8("A"));
    EXPECT_EQ(sheet.text(4, sheet.columnIndex(u"j4")), u8("C"));
    ASSERT_TRUE(f.writeAndPreview());
    // The expected shift is two steps of 10000/6, about 3333.33.
    EXPECT_NEAR(printed(5, "HPOS") - before, 2 * 10000.0 / 6, 0.01);

    f.editField(1);
    f.findChild<QSpinBox*>(u8("soldan"))->setValue(50);
    // The refusal is the first message recorded, so the earlier save raised none, and ALAN_X1
    // keeps the 4 which that save stored.
    EXPECT_FALSE(f.saveField());
    EXPECT_EQ(messages.value(0), u8("Alan form sınırları dışında"));
    EXPECT_EQ(t.number(0, t.columnIndex(u"ALAN_X1")).wholePart(), 4);
}

TEST_F(Designer, AMissingPrintLayoutIsNamed)
{
    Form_aaaoptikkod f;
    // layTemplate was not called, so there is no layout to open and the run must stop before the
    // preview.
    EXPECT_FALSE(f.writeAndPreview());
    EXPECT_EQ(messages.value(0), u8("optikform\\aaaoptikkod bulunamadı"));
    EXPECT_EQ(previews, 0);
}

}  // namespace
