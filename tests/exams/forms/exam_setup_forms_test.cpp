// The exam set-up screens offscreen, opened from the main menu as the user opens them.

#include "core/forms/program.h"
#include "core/globals.h"
#include "core/menu.h"
#include "exams/exam_tables.h"
#include "exams/forms/sss_anahtar.h"
#include "exams/forms/sss_sorusayi.h"
#include "exams/forms/sss_zuv.h"
#include "exam_reports/forms/sss_pdf.h"
#include "exam_reports/forms/sss_pdftest.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "support/test_env.h"
#include "support/typing.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

using core::g;

namespace {

// Decodes UTF-8 literals, so that Turkish letters compare equal to the texts of the forms and the
// database.
QString u8(const char* s) { return QString::fromUtf8(s); }

// Queues the steps with a zero timer, so they run once the dialog's event loop turns and not
// inside the form hook. With d as context they are dropped if the dialog is destroyed first. The
// hook returns the true given here; forms that are only recorded get false.
bool drive(QDialog* d, std::function<void()> steps)
{
    QTimer::singleShot(0, d, std::move(steps));
    return true;
}

// Sends the menu's form names through doForm, and so through the form hook, and keeps notices so
// that a test can demand there were none.
class Host : public core::menu::MenuHost {
public:
    int openForm(const QString& name) override { return platform::ui::doForm(name, nullptr); }
    bool hasForm(const QString& name) const override { return platform::ui::hasForm(name); }
    void notice(const QString& text, int) override { notices << text; }
    void choosePrinter() override {}
    QStringList notices;
};

// Opens forms with hooks in place of the user: messages and opened record what appeared and in
// which order, and answer is the reply to a message.
class ExamForms : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        core::installUiHandlers();
        // Flags 1 to 50 start at 1; the view-only test then changes flag 8 alone.
        for (int f = 1; f <= 50; ++f) g().matfen[f] = 1;
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages << m.text;
            // Read when a message comes up, so a test can change the reply between two calls of
            // the same form.
            return answer;
        });
    }
    void TearDown() override
    {
        // The hooks and the chooser hold references to this fixture or to a test's local
        // variables, so none may stay set after the test.
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        platform::ui::setPreviewHook({});
        sinav::forms::setPdfChooser({});
        DbTest::TearDown();
    }
    qint64 examRow(const platform::Params& v)
    {
        // Selects the tables first, since the insert and later stored() calls take their name from
        // sql_sinav. A failed insert gives 0.
        sinav::selectTables(2);
        platform::Params all{{"ak_sinav_", 2}, {"darum_a", 1}, {"sezon", 2023}, {"ak_sinif_", 0}};
        all.append(v);
        return conn().insertRow(g().sql_sinav.toString(), all).value_or(0);
    }
    QString stored(const char* column, qint64 key)
    {
        // A column name cannot be bound as a parameter, so it goes into the text while the key is
        // bound. A missing row gives "<yok>", which differs from an empty column.
        auto v = conn().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rec_no = :r").arg(QLatin1String(column), g().sql_sinav.toString()),
                               {{"r", key}});
        return v ? v->toString().trimmed() : QStringLiteral("<yok>");
    }
    QStringList messages, opened;
    platform::ui::Answer answer = platform::ui::Answer::Ok;
};

TEST_F(ExamForms, ASupervisorDefinesAnExamTypesItsKeysAssignsSubLessonsAndGoesOn)
{
    Host host;
    int seleRows = -1;
    bool seleHasSira = false;
    QString title, typeName;
    // The hook is entered again while it is being served: a click in sss_zuv opens the next form
    // from inside the queued steps, so opened lists the forms in the order of the clicks.
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        opened << name;
        if (name == u"sss_zuv") {
            // d is copied because the steps run after the hook has returned and its parameter is
            // gone; the other captures live in the test body.
            return drive(d, [&, d] {
                title = d->windowTitle();
                typeName = d->findChild<QWidget*>(u8("sinavtur"))->property("text").toString();
                EXPECT_EQ(d->findChild<QComboBox*>(u8("sinif"))->currentText(), u8("..."));
                // The new exam comes first, as the buttons after it work on the exam just defined.
                testenv::clickButton(d, "yeni");
                testenv::clickButton(d, "cevap");
                testenv::clickButton(d, "sorusayi");
                testenv::clickButton(d, "git");
                testenv::clickButton(d, "kapat");
            });
        }
        if (name == u"sss_yenisnv") {
            return drive(d, [d] {
                EXPECT_EQ(d->windowTitle(), u8("YENİ SINAV TANIMLA"));
                testenv::typeInto(d, "sinavadi", u8("TYT DENEME Ş"));
                testenv::typeInto(d, "aciklama", u8("NİSAN"));
                d->findChild<QRadioButton*>(u8("dogyan3"))->setChecked(true);
                testenv::clickButton(d, "kaydet");
            });
        }
        if (name == u"sss_anahtar") {
            return drive(d, [d] {
                testenv::typeInto(d, "test1a", u8("ABCDE"));
                testenv::typeInto(d, "test1b", u8("EDCBA"));
                // Ten answers for the second test; the counts checked in sss_sorusayi rest on this
                // length.
                testenv::typeInto(d, "test2a", u8("AAAAAAAAAA"));
                d->findChild<QRadioButton*>(u8("cd"))->setChecked(true);
                testenv::typeInto(d, "test2c", u8("CC"));
                testenv::clickButton(d, "kaydet");
            });
        }
        if (name == u"sss_sorusayi") {
            return drive(d, [d] {
                auto* f = static_cast<sinav::forms::Form_sss_sorusayi*>(d);
                // Row 50 is the first question of the second test, the first test taking rows 0 to
                // 49. Moving it from 1 to 4 leaves, among the ten keyed questions, four of 1 and
                // one of 4.
                platform::cursor("sorsay").setCurrent(50);
                f->choose(4);
                EXPECT_EQ(f->countText(2, 0), u8("10"));
                EXPECT_EQ(f->countText(2, 1), u8("4"));
                EXPECT_EQ(f->countText(2, 4), u8("1"));
                testenv::clickButton(d, "kaydet");
            });
        }
        if (name == u"sss_optik") {
            // A new exam has no results, yet its set must already have columns, with sira as the
            // first.
            const auto& s = platform::cursor("cur_sele1");
            seleRows = s.rowCount();
            seleHasSira = s.columnCount() > 0 && s.column(0).name == u"sira";
        }
        return false;
    });
    core::menu::run(u8("020201"), host);
    EXPECT_EQ(opened, (QStringList{u8("sss_zuv"), u8("sss_yenisnv"), u8("sss_anahtar"), u8("sss_sorusayi"), u8("sss_optik")}));
    EXPECT_EQ(title, u8("DENEME SINAVLARI"));
    EXPECT_EQ(typeName, u8("T Y T"));
    EXPECT_EQ(seleRows, 0);
    EXPECT_TRUE(seleHasSira);
    // The exam was made through the forms, so its key is found as the highest one in the table.
    const qint64 key = conn().scalar(QStringLiteral("SELECT MAX(rec_no) FROM %1").arg(g().sql_sinav.toString()))->toLongLong();
    EXPECT_EQ(stored("sinavadi", key), u8("TYT DENEME Ş"));
    EXPECT_EQ(stored("dogyan", key), u8("3"));
    EXPECT_EQ(stored("tarih", key), QDate::currentDate().toString(u8("dd.MM.yyyy")));
    EXPECT_EQ(stored("test1a", key), u8("ABCDE"));
    EXPECT_EQ(stored("test1b", key), u8("EDCBA"));
    EXPECT_EQ(stored("test2c", key), u8("CC"));
    // One digit for each question: the changed 4, then 1111, 22222, 33333 and 44444 make 20, and
    // 30 zeros fill the 50 places.
    EXPECT_EQ(stored("test2ss", key), u8("41111222223333344444") + QString(30, u'0'));
    EXPECT_EQ(g()._dogyan, 3);  // "Git" took the exam's own penalty
    EXPECT_TRUE(host.notices.isEmpty()) << host.notices.join(u'\n').toStdString();
}

TEST_F(ExamForms, AViewOnlyUserOnlyLooks)
{
    const qint64 key = examRow({{"sinavadi", "BAKILIR"}});
    // Value 2 in flag 8 is what makes the user view-only; the other flags keep their 1.
    g().matfen[8] = 2;
    Host host;
    bool saveEnabled = true, poolEnabled = true;
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        opened << name;
        if (name == u"sss_zuv") {
            return drive(d, [d] {
                // Eight buttons are pressed, but two further forms and a single refusal are
                // expected, so the remaining clicks must do nothing visible.
                for (const char* b : {"yeni", "sil", "cevap", "sorusayi", "online", "duzenle", "git", "kapat"}) testenv::clickButton(d, b);
            });
        }
        if (name == u"sss_yenisnv") {
            // The dialog is already built when the hook is called, so its buttons can be examined
            // although it is not run.
            saveEnabled = d->findChild<QPushButton*>(u8("kaydet"))->isEnabled();
            poolEnabled = d->findChild<QPushButton*>(u8("havuz1"))->isEnabled();
        }
        return false;
    });
    core::menu::run(u8("020201"), host);
    EXPECT_EQ(opened, (QStringList{u8("sss_zuv"), u8("sss_yenisnv"), u8("sss_optik")}));
    EXPECT_FALSE(saveEnabled);
    EXPECT_FALSE(poolEnabled);
    EXPECT_EQ(messages, QStringList{QString::fromLatin1(core::menu::kRefusal)});
    // A deleted exam would have lost its sezon 2023, so this shows that "sil" had no effect.
    EXPECT_EQ(stored("sezon", key), u8("2023"));
}

TEST_F(ExamForms, TypedKeysSurviveAnImportedKeyAndUnsavedTypingIsAskedAbout)
{
    const qint64 key = examRow({{"sinavadi", "ANAHTAR"}, {"test1a", "AAAAA"}});
    // The type is set before zuvOpen loads the list, and grade 0 is the ak_sinif_ that examRow
    // stored.
    g().ak_sinav = 2;
    ASSERT_EQ(sinav::zuvOpen(), u8("0"));
    sinav::zuvGrade(0);
    platform::ui::setFormHook([&](const QString& name, QDialog*) {
        opened << name;
        // Stands in for the import: the key form opens it with TXT_CEVAP_AL at 1, and a 2 left
        // behind reports that a booklet was taken.
        if (name == u"ss_txtdosya0") {
            EXPECT_EQ(g().TXT_CEVAP_AL, 1);
            platform::cursor("cur_sinav").setField(u"test1a", u8("EEEEE"));
            g().TXT_CEVAP_AL = 2;
        }
        return false;
    });
    {
        sinav::forms::Form_sss_anahtar f;
        testenv::typeInto(&f, "test1b", u8("BBBBB"));
        testenv::clickButton(&f, "txt");
        EXPECT_EQ(f.result(), QDialog::Accepted);  // saved and closed
    }
    // test1a was replaced by the import and test1b had only been typed; both must reach the row in
    // the one save.
    EXPECT_EQ(stored("test1a", key), u8("EEEEE"));
    EXPECT_EQ(stored("test1b", key), u8("BBBBB"));

    // Back without a confirmed booklet: the typing stays and nothing is saved.
    platform::ui::setFormHook([&](const QString&, QDialog*) { return false; });
    sinav::forms::Form_sss_anahtar f;
    f.show();
    testenv::typeInto(&f, "test1c", u8("CCC"));
    testenv::clickButton(&f, "txt");
    // The first index is the booklet, counted from 0, and the second the test: (2, 1) is test1c.
    EXPECT_EQ(f.box(2, 1)->text(), u8("CCC"));
    answer = platform::ui::Answer::No;
    // With No the form stays open; with Yes it closes and the typed CCC is lost, so test1c is
    // still empty in the table.
    f.reject();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(messages.value(0), u8("Cevap anahtarında kaydedilmemiş değişiklikler var, çıkılsın mı?"));
    answer = platform::ui::Answer::Yes;
    f.reject();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(stored("test1c", key), u8(""));

    // A box takes at most its test's slots.
    sinav::forms::Form_sss_anahtar g2;
    EXPECT_EQ(platform::ui::typingLimit(g2.box(0, 1)), 50);
    bool previewed = false;
    platform::ui::setPreviewHook([&](platform::ui::ReportPreview*) {
        previewed = true;
        return false;
    });
    testenv::clickButton(&g2, "yazdir");
    EXPECT_TRUE(previewed);
}

TEST_F(ExamForms, SubLessonsClosedUnsavedGoBackToTheStoredRow)
{
    // The single digit 3 belongs to the first question of the second test, which is entry 50 of
    // dizina.
    examRow({{"sinavadi", "ALT"}, {"test2ss", "3"}});
    g().ak_sinav = 2;
    ASSERT_EQ(sinav::zuvOpen(), u8("0"));
    sinav::zuvGrade(0);
    {
        sinav::forms::Form_sss_sorusayi f;
        platform::cursor("sorsay").setCurrent(50);
        // choose changes the shared dizina at once, before any save, so reject has to bring the
        // stored 3 back.
        f.choose(1);
        EXPECT_EQ(g().dizina[50].ders, 1);
        f.reject();
    }
    EXPECT_EQ(g().dizina[50].ders, 3);
}

TEST_F(ExamForms, ThePoolUploadsPicksAndPreviewsABooklet)
{
    const QString path = QDir(workdir()).filePath(u8("kitapçık.pdf"));
    {
        // A one-page PDF written by Qt itself.
        QPdfWriter w(path);
        // Declared after the writer and so destroyed before it; the block ends both, which
        // completes the file before the upload reads it.
        QPainter p(&w);
        p.drawText(100, 100, u8("Kitapçık"));
    }
    QString prompt;
    sinav::forms::setPdfChooser([&](QWidget*, const QString& p) {
        prompt = p;
        return path;
    });
    // -1 would show that the preview form was never opened.
    int pages = -1;
    QString source;
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        if (name == u"sss_pdftest") {
            auto* f = static_cast<sinav::forms::Form_sss_pdftest*>(d);
            pages = f->pageCount();
            source = f->source();
        }
        return false;
    });
    g().havuz_ad = u8("*eski.pdf");
    sinav::forms::Form_sss_pdf f;
    EXPECT_TRUE(f.uploadEnabled());
    f.upload();
    EXPECT_EQ(prompt, u8("PDF Dosya Seçiniz"));
    EXPECT_EQ(messages.value(0), u8("Dosya Yüklemesi başarıyla yapıldı.."));
    f.preview();
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(source.startsWith(u8("SQL "))) << source.toStdString();
    // The leading star stays through upload and preview while the name changes; pick takes it off
    // and closes the form as accepted.
    EXPECT_EQ(g().havuz_ad.toString(), u8("*kitapçık.pdf"));
    f.pick();
    EXPECT_EQ(g().havuz_ad.toString(), u8("kitapçık.pdf"));
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

}  // namespace
