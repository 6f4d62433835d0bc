// The topic bank and question-topic forms offscreen: the lesson list to the picker and the
// editor, a question's topic picked, its B number chosen, saved and the keys built.

#include "core/forms/program.h"
#include "core/globals.h"
#include "exams/exam_tables.h"
#include "exams/forms/sss_dersler.h"
#include "exams/forms/sss_zuvkonu.h"
#include "exams/forms/topic_forms_common.h"
#include "exams/model.h"
#include "exams/exam_sets.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/save_dialog.h"
#include "support/test_env.h"

#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

using core::g;
using platform::ResultSet;

namespace {

// Drives the topic forms without a user. Messages, form openings and file dialogs go to hooks,
// while the forms and the tests share the globals behind g() and the named cursors. A test fills
// the tables, calls a form's methods directly and reads the result back from those cursors, the
// globals or the database.
class TopicForms : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        core::installUiHandlers();
        // Each message text is kept in order, so messages.last() is the latest one shown. The
        // answer is read when a message appears, which lets a test switch from Cancel to Ok
        // between two calls.
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages << m.text;
            return answer;
        });
    }
    void TearDown() override
    {
        // The hooks set in the test bodies capture locals by reference, and those locals are gone
        // once the body returns. They are emptied here before the base class tears down the
        // database.
        platform::ui::setInteractionHook({});
        platform::ui::setFormHook({});
        platform::ui::setSaveDialogHook({});
        sinav::forms::setWorkbookPicker({});
        sinav::forms::setDocumentOpener({});
        DbTest::TearDown();
    }
    // Sets up one type 2 exam as a table row and as the current row of cur_sinav. The type and its
    // tables come first because the insert takes its table name from sql_sinav.
    void exam()
    {
        g().ak_sinav = 2;
        sinav::selectTables(2);
        // Five letters repeated ten times give 50 answers, one for each slot of test 1, and
        // question 1 has the answer C.
        const QString keyA = QStringLiteral("CABDE").repeated(10);
        const auto id = conn().insertRow(g().sql_sinav.toString(), {{"sinavadi", "DENEME"}, {"test1a", keyA}, {"darum_a", 1}});
        ASSERT_TRUE(id);
        ResultSet& rs = platform::cursor("cur_sinav");
        examtest::makeExamSet(rs);
        // The cursor row carries the rec_no of the inserted row, so both stand for the same exam.
        rs.setCurrent(examtest::addRow(rs, {"rec_no", "sinavadi", "test1a"}, {QString::number(*id), "DENEME", keyA}));
        g().ak_sinav_id = *id;
        g().zuv_sql_yer = *id;
        g().ak_sinav_tar = "05.04.2023";
        // Fills the lesson numbers and slot counts from ak_sinav, so the type must already be set.
        // The question test reads r_konuno[1][6] and r_ssdbf[1][6] afterwards.
        sinav::r_atama();
    }
    QStringList messages;
    platform::ui::Answer answer = platform::ui::Answer::Ok;
};

TEST_F(TopicForms, LessonListPickerAndEditor)
{
    ASSERT_TRUE(conn().insertRow("konular0", {{"ders_kod", 5}, {"konu_kod", "10"}, {"konu_ad", "Çarpanlar"}}));
    // Code 9 goes in after 10. Finding it first in the picker rules out both insertion order and
    // plain text order, where "10" comes before "9".
    ASSERT_TRUE(conn().insertRow("konular0", {{"ders_kod", 5}, {"konu_kod", "9"}, {"konu_ad", "Üslü ifadeler"}}));
    // A date is put in first so that the later check proves the list form empties it.
    g().ak_sinav_tar = "01.01.2023";
    QStringList seen;
    // The hook is entered again while it runs: edit() and addNew() on the picker open the editor,
    // which arrives here under its own name. That is why seen holds the picker once and then the
    // editor twice.
    platform::ui::setFormHook([&](const QString& name, QDialog* form) {
        seen << name;
        if (name == u"sss_derskonu") {
            auto* p = static_cast<sinav::forms::Form_sss_derskonu*>(form);
            EXPECT_EQ(p->counterText(), "2");
            const ResultSet& k = platform::cursor("cur_konu");
            EXPECT_EQ(k.text(k.rowAt(0), k.columnIndex(u"konu_kod")).trimmed(), "9");  // by code
            p->edit(k.rowAt(1));
            p->addNew();
            // Row 0 is still code 9 after the new topic is added, since 11 sorts behind it. This
            // choice is what ak_konu_kod and ak_konu_ad hold at the end.
            p->choose(k.rowAt(0));
        } else if (name == u"sss_derskonuyeni") {
            auto* e = static_cast<sinav::forms::Form_sss_derskonuyeni*>(form);
            auto* code = e->findChild<QLineEdit*>("konukodu");
            auto* text = e->findChild<QLineEdit*>("konuadi");
            // A non-zero sql_yer means the editor was opened on an existing record, zero that it
            // starts a new one.
            if (g().sql_yer.toLongLong() != 0) {
                EXPECT_EQ(e->windowTitle(), "Çarpanlar Değişiklik ");
                EXPECT_EQ(code->text(), "10");
                text->setText("Çarpanlar ve katlar");
            } else {
                EXPECT_EQ(e->windowTitle(), "Yeni Konu / Kazanım Kaydı");
                // Code 0 is refused with a message and save() returns false. The form stays
                // usable, so the same instance can save code 11 below.
                code->setText("0");
                text->setText("Kareköklü");
                EXPECT_FALSE(e->save());
                EXPECT_EQ(messages.last(), "Konu Kodu hatalı !");
                code->setText("11");
            }
            EXPECT_TRUE(e->save());
        }
        return false;
    });
    sinav::forms::Form_sss_dersler list;
    EXPECT_TRUE(g().ak_sinav_tar.toString().isEmpty());  // the bank mode
    EXPECT_TRUE(list.topicsRead());
    // Position 4 leads to the topics of ders_kod 5, where the two rows were inserted.
    list.openTopics(4);
    EXPECT_EQ(seen, (QStringList{"sss_derskonu", "sss_derskonuyeni", "sss_derskonuyeni"}));
    EXPECT_EQ(g().ak_konu_kod.toString(), "9");
    EXPECT_EQ(g().ak_konu_ad.toString(), "Üslü ifadeler");
    // Two inserted topics plus the new code 11 make three. The edit changed its row in place and
    // added none.
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM konular0 WHERE ders_kod = 5")->toInt(), 3);
    EXPECT_EQ(conn().scalar("SELECT konu_ad FROM konular0 WHERE konu_kod = '10'")->toString(), "Çarpanlar ve katlar");

    // The reload asks first and says how it ended.
    answer = platform::ui::Answer::Cancel;
    // With Cancel the question itself is the last message, so nothing further was reported.
    list.reload();
    EXPECT_EQ(messages.last(), "Tüm Konular Sıfırlanacak, Emin misiniz");
    answer = platform::ui::Answer::Ok;
    list.reload();
    EXPECT_EQ(messages.last(), "KONULAR Konu dosyası bulunamadı !");
}

TEST_F(TopicForms, QuestionTopicsPickedSavedAndKeysBuilt)
{
    exam();
    // The topic must be stored under the lesson number of test 1, which exam() has loaded, or the
    // picker would have no row to choose.
    ASSERT_TRUE(conn().insertRow("konular0", {{"ders_kod", g().r_konuno[1][6]}, {"konu_kod", "3"}, {"konu_ad", "Paragraf"}}));
    platform::ui::setFormHook([&](const QString& name, QDialog* form) {
        if (name == u"sss_derskonu") {
            EXPECT_EQ(g().ak_soru.toString(), "1 .SORU");
            static_cast<sinav::forms::Form_sss_derskonu*>(form)->choose(platform::cursor("cur_konu").rowAt(0));
        }
        return false;
    });
    // The workbench and the menu open these forms by name.
    for (const char* name : {"sss_dersler", "sss_derskonu", "sss_derskonuyeni", "sss_zuvkonu", "sss_analizoz", "sss_analizs"})
        EXPECT_TRUE(platform::ui::hasForm(QString::fromLatin1(name))) << name;
    std::unique_ptr<QDialog> form(platform::ui::createForm("sss_zuvkonu", nullptr));
    // The cast gives null if the name is registered to another class, and the assertion then stops
    // the test before the form is used.
    auto* opened_ = qobject_cast<sinav::forms::Form_sss_zuvkonu*>(form.get());
    ASSERT_TRUE(opened_);
    sinav::forms::Form_sss_zuvkonu& f = *opened_;
    ASSERT_TRUE(f.topicsRead());
    const ResultSet& s = platform::cursor("sorsay");
    f.setCurrentQuestion(0);
    f.pickTopic();
    EXPECT_EQ(s.text(0, s.columnIndex(u"konu_ana")).trimmed(), "Paragraf");
    // Picking a topic marks the row with kaydet 1. It reads 0 again near the end, after save().
    EXPECT_EQ(s.number(0, s.columnIndex(u"kaydet")).wholePart(), 1);
    f.openChooser();
    EXPECT_TRUE(f.chooserVisible());
    // No B number is taken yet, so the chooser offers one for each slot of the test.
    EXPECT_EQ(f.enabledNumbers().size(), g().r_ssdbf[1][6]);
    f.chooseNumber(3);
    f.setCurrentQuestion(1);
    // Leading zeros are dropped: 003 is stored as topic code 3.
    f.typeCode("003");
    EXPECT_EQ(s.text(1, s.columnIndex(u"konu_kod")).trimmed(), "3");
    f.openChooser();
    // Question 1 has taken B number 3, so it is no longer offered to question 2.
    EXPECT_FALSE(f.enabledNumbers().contains(3));
    f.setCurrentQuestion(2);
    EXPECT_FALSE(f.chooserVisible());  // another row hides it

    // With the topics still unsaved, this call ends in a message. The same call after save()
    // accepts the dialog.
    f.buildKeys();
    EXPECT_TRUE(messages.last().startsWith("Cevap Anahtarının oluşturulması için"));
    EXPECT_EQ(f.save(), 0);
    // Two questions have a topic, one picked and one typed, and each gives one row. Questions
    // without a topic add none.
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM " + g().sql_sele2.toString())->toInt(), 2);

    // The template goes to the file the user names and is opened for them.
    QString opened;
    sinav::forms::setDocumentOpener([&](const QString& p) { opened = p; });
    const QString file = QDir(workdir()).filePath("sablon.xls");
    platform::ui::setSaveDialogHook([&](const platform::ui::SaveRequest&) { return file; });
    f.writeTemplate();
    EXPECT_EQ(opened, file);
    // The picker names a workbook that this test never creates, so the rows must come through
    // unchanged.
    sinav::forms::setWorkbookPicker([&](const QString&) { return QDir(workdir()).filePath("yok.xls"); });
    f.readTemplate();
    EXPECT_EQ(platform::cursor("sorsay").number(0, s.columnIndex(u"kaydet")).wholePart(), 0);  // nothing read

    f.buildKeys();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Question 1 has answer C in the A key and was given B number 3. Its letter therefore lands in
    // the third place of the B key, behind two blanks for numbers nobody chose.
    EXPECT_EQ(conn().scalar("SELECT test1b FROM " + g().sql_sinav.toString())->toString(), "  C");
}

TEST_F(TopicForms, AnUnreadableBankClosesTheQuestionForm)
{
    exam();
    // The table has to go before the form is constructed, because topicsRead() already reports the
    // failure right after construction.
    ASSERT_EQ(conn().exec("DROP TABLE konular0"), 1);
    sinav::forms::Form_sss_zuvkonu f;
    EXPECT_FALSE(f.topicsRead());
    // exec() must come back by itself with Rejected; no user is there to close the dialog.
    EXPECT_EQ(f.exec(), QDialog::Rejected);
    EXPECT_TRUE(messages.contains("Konu dosya hatası"));
    sinav::forms::Form_sss_dersler list;
    EXPECT_FALSE(list.topicsRead());
}

}  // namespace
