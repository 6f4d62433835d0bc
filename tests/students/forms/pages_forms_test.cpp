// The register's pages and the popups they open, offscreen: from the main menu a count by
// class filters the list, a student goes to the candidates, an interview is written and the
// card opens; then each popup's own behaviour (pages, moves by list kind, the interview
// form keeping its text, the field-group popup's modes, the card's re-reading and photo).

#include "core/forms/00_aaa.h"
#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "students/forms/00_gorusme.h"
#include "students/forms/00_gorusmeyeni.h"
#include "students/forms/00_ogrenci_ana.h"
#include "students/forms/00_ogrenci_sifre.h"
#include "students/forms/00_ogrenci_sor3.h"
#include "students/forms/00_rapor.h"
#include "students/forms/register_widgets.h"
#include "students/field_groups.h"
#include "students/interviews.h"
#include "students/photos.h"
#include "students/register.h"
#include "students/student_rows.h"
#include "support/test_env.h"
#include "support/typing.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

using core::g;
using namespace students;
using namespace students::forms;

namespace {

// Finds a descendant at any depth by object name and widget type. A miss is recorded with the
// name, but the null pointer is still returned and callers use it at once, so the name and the
// type W both have to match what the form builds.
template <class W>
W* child(QWidget* parent, const char* name)
{
    W* w = parent->findChild<W*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// Each test starts with three registered students, most permission flags on and a hook that
// answers message boxes, so no box waits for a user. The hooks refer to the fixture or to a test's
// own variables, which is why TearDown takes them out again.
class PagesForms : public testenv::DbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts below already go through conn().
        DbTest::SetUp();
        auto& G = g();
        // Sets flags 2 to 50 and leaves 0 and 1 as they were. Tests switch single flags off again
        // to see a refusal: 3 for the copy to another season, 4 for the season move.
        for (int i = 2; i <= 50; ++i) G.matfen[i] = 1;
        G.mf_adsoy = QStringLiteral("Deniz Öğretmen");
        // This is SQL text with two named parameters, so whoever runs a query with it has to bind
        // :ak_kurum_a and :ak_sezon.
        G.ak_kosul_c = QStringLiteral("darum_a = :ak_kurum_a AND sezon = :ak_sezon");
        G.ak_kosul_a_s = testrows::kRegistered;
        G.ogrencitur = QStringLiteral("kayitli");
        conn().insertRow("wwsinif1", {{"sinifadi", "10-A"}, {"seviye", 10}, {"darum_a", 1}, {"sezon", 2023}});
        conn().insertRow("wwsinif1", {{"sinifadi", "9-B"}, {"seviye", 9}, {"darum_a", 1}, {"sezon", 2023}});
        // Later tests depend on these exact values. The mother's mobile has spaces and a leading
        // zero, the father has a name but no mobile, ogkimno has eleven digits, and aytar is an
        // old date that the popup is expected to replace with today's.
        ahmet_ = testrows::addStudent(conn(), "AHMET YILMAZ",
                                      {{"sinif", "10-A"}, {"cins", "ERKEK"}, {"no", "3"}, {"babaadi", "KEMAL YILMAZ"},
                                       {"annetel2", "0532 111 22 33"}, {"anneadi", "AYLA YILMAZ"}, {"sbh_aks", "1234"},
                                       {"ogkimno", "12345678901"}, {"aytar", "01/09/2019"}});
        // Second in class 10-A, so he becomes the current student once AHMET leaves the filtered
        // list. He has no parents and no password, which the empty-field checks rely on.
        testrows::addStudent(conn(), "BURAK KAYA", {{"sinif", "10-A"}, {"cins", "ERKEK"}});
        zeynep_ = testrows::addStudent(conn(), "ZEYNEP AK", {{"sinif", "9-B"}, {"cins", "KIZ"}});
        // Keeps each message as title, bar, text; a box without a title therefore starts with the
        // bar. Yes/No questions get answerYesNo_, which a test may change before a click, and
        // other boxes get Ok.
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages_ << m.title + u'|' + m.text;
            return m.buttons == platform::ui::Buttons::YesNo ? answerYesNo_ : platform::ui::Answer::Ok;
        });
    }
    void TearDown() override
    {
        // By now the test body has returned, and its form hook or photo picker may hold references
        // to local variables that no longer exist. Clearing them keeps a later test from calling
        // into them.
        platform::ui::setFormHook(nullptr);
        platform::ui::setInteractionHook(nullptr);
        Form_00_ogrenci_sor3::setPhotoPicker({});
        DbTest::TearDown();
    }
    // Reads straight from the database, so it shows what was really saved and not what a form or
    // the list cursor holds. Table and column names cannot be bound and are put into the text; the
    // record number is bound. A missing row gives an invalid QVariant, which reads as 0 or an
    // empty string.
    QVariant stored(qint64 rec, const char* column, const char* table = "wwogrenciler")
    {
        return conn()
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rec_no = :r").arg(QString::fromLatin1(column), QString::fromLatin1(table)),
                    {{"r", rec}})
            .value_or(QVariant());
    }
    platform::ResultSet& list() { return platform::cursor(kStudents); }

    qint64 ahmet_ = 0, zeynep_ = 0;
    QStringList messages_;
    platform::ui::Answer answerYesNo_ = platform::ui::Answer::Yes;
};

TEST_F(PagesForms, FromTheMenuCountFilterMoveInterviewAndCard)
{
    QStringList opened;
    bool driven = false;
    // One hook drives the whole chain. A click inside a branch opens the next form, which calls
    // this same lambda again before the click returns, so the branches nest and the names in
    // opened come out in opening order.
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        opened << name;
        if (auto* ana = qobject_cast<Form_00_ogrenci_ana*>(d)) {
            driven = true;
            auto* pages = child<QTabWidget>(ana, "sayfalar");
            // Count by class, then narrow the list to 10-A.
            pages->setCurrentIndex(2);
            // The count popup opens, is checked in its own branch below and is accepted before
            // click() returns, so the next lines already see the filtered register.
            child<QPushButton>(ana, "suz_sinif")->click();
            EXPECT_FALSE(child<QLabel>(ana, "suzBaslik")->isHidden());
            EXPECT_EQ(ana->gridModel()->listColour(), kListPink);
            // The caption equals the count popup's window title and the value is the class of its
            // first row.
            EXPECT_EQ(child<QLabel>(ana, "suzBaslik")->text(), "SINIF ADI");
            EXPECT_EQ(child<QLabel>(ana, "suzDeger")->text(), "10-A");
            // AHMET and BURAK are in 10-A; ZEYNEP in 9-B has dropped out.
            EXPECT_EQ(ana->list().count(), 2);
            // The current student (AHMET) goes to the candidates.
            pages->setCurrentIndex(7);
            // The list shown is the registered one, so the button that would move a student into
            // that same list is off.
            EXPECT_FALSE(child<QPushButton>(ana, "tasi_kayit")->isEnabled());
            // The hook answers the question with Yes. AHMET leaves the list, which goes from 2
            // rows to 1, and BURAK becomes current without any further step.
            child<QPushButton>(ana, "tasi_aday")->click();
            // The total box and the number of rows are separate figures: here the box reads 2
            // while the list holds 1.
            EXPECT_EQ(child<QLineEdit>(ana, "toplam")->text(), "2");
            EXPECT_EQ(ana->list().count(), 1);
            EXPECT_EQ(child<QPushButton>(ana, "adButon")->text(), "BURAK KAYA");
            // An interview for the current student, then the card.
            child<QPushButton>(ana, "veliGorusmeleri")->click();
            // Follows the interview click, whose two nested forms are closed by now. The card's
            // title is checked for BURAK's name, so the current student must have survived the
            // interview popups.
            child<QPushButton>(ana, "adButon")->click();
            return false;
        }
        if (auto* r = qobject_cast<Form_00_rapor*>(d)) {
            EXPECT_EQ(r->windowTitle(), "SINIF ADI");
            // One row for each class in use: 10-A with 2 students and 9-B with 1. The sayac box
            // shows the sum, 2 + 1 = 3.
            EXPECT_EQ(r->grid()->model()->rowCount(), 2);
            EXPECT_EQ(r->grid()->model()->index(0, 1).data().toString(), "10-A");
            EXPECT_EQ(r->grid()->model()->index(0, 2).data().toString(), "2");
            EXPECT_EQ(child<QLineEdit>(r, "sayac")->text(), "3");
            int previews = 0;
            platform::ui::setPreviewHook([&](platform::ui::ReportPreview* p) {
                ++previews;
                EXPECT_TRUE(p->pageLabelText().contains("1"));
                return false;
            });
            child<QPushButton>(r, "yazdir")->click();
            // The preview opens during the click, so the hook can go at once. It has to, because
            // it counts into a local variable by reference.
            platform::ui::setPreviewHook({});
            EXPECT_EQ(previews, 1);
            // No row is selected first, yet the register ends up filtered by 10-A, the first row
            // of the count.
            child<QPushButton>(r, "filtrele1")->click();
            EXPECT_EQ(r->result(), QDialog::Accepted);
            return false;
        }
        if (auto* l = qobject_cast<Form_00_gorusme*>(d)) {
            EXPECT_EQ(l->windowTitle(), "Görüşmeler");
            EXPECT_EQ(child<QLineEdit>(l, "baslik")->text(), "   BURAK KAYA   10-A");
            child<QPushButton>(l, "yeni")->click();
            // The entry form ran and saved inside the click on "yeni", so the list already has its
            // row here, with the full text in the box beside it.
            EXPECT_EQ(child<QTableView>(l, "gorusmeler")->model()->rowCount(), 1);
            EXPECT_EQ(child<QPlainTextEdit>(l, "aciklama")->toPlainText(), "Veli ile görüşüldü.");
            // Date, writer and the person met, each on its own line of the row.
            auto* grid = child<QTableView>(l, "gorusmeler");
            // The cell holds one text with two plain line feeds, which makes three lines. A
            // carriage return would show that another kind of line break had slipped in, and the
            // row must be high enough for all three lines.
            const QString shown = grid->model()->index(0, 0).data().toString();
            EXPECT_EQ(shown.split(u'\n').size(), 3) << shown.toStdString();
            EXPECT_FALSE(shown.contains(u'\r'));
            EXPECT_GE(grid->rowHeight(0), 3 * grid->fontMetrics().lineSpacing());
            int previews = 0;
            platform::ui::setPreviewHook([&](platform::ui::ReportPreview*) { return ++previews, false; });
            child<QPushButton>(l, "raporlar")->click();
            platform::ui::setPreviewHook({});
            EXPECT_EQ(previews, 1);
            EXPECT_EQ(g().gelyer.toString(), "V");
            return false;
        }
        if (auto* e = qobject_cast<Form_00_gorusmeyeni*>(d)) {
            // The text arrives as key events, so the box needs the focus first. Nothing else is
            // filled in and the save is still accepted, so the form brings its own date; an empty
            // date is refused, as a later test shows.
            e->textBox()->setFocus();
            testenv::typeText(e->textBox(), "Veli ile görüşüldü.");
            child<QPushButton>(e, "kaydet")->click();
            EXPECT_EQ(e->result(), QDialog::Accepted);
            return false;
        }
        if (auto* c = qobject_cast<Form_00_ogrenci_sor3*>(d)) {
            EXPECT_TRUE(c->windowTitle().startsWith("BURAK KAYA   No : "));
            return false;
        }
        return false;
    });
    Form_00_aaa main;
    // Returns only after the whole chain above has run, which is why the collected names, messages
    // and rows can be checked straight afterwards.
    main.runEntry(QStringLiteral("010100"));
    ASSERT_TRUE(driven);
    EXPECT_EQ(opened, (QStringList{"00_ogrenci_ana", "00_rapor", "00_gorusme", "00_gorusmeyeni", "00_ogrenci_sor3"}));
    EXPECT_TRUE(messages_.contains("Öğrenci Durum Değişikliği|AHMET YILMAZ Aday Öğrencilere Gönderilecek, Emin misiniz ?"));
    // The move changes the student's kes_sil_ad to 6 and keeps the row; the query finds it under
    // the same record number.
    EXPECT_EQ(stored(ahmet_, "kes_sil_ad").toInt(), 6);
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM v_gorusme WHERE kes_sil_ad = 1 AND aciklama = 'Veli ile görüşüldü.'")->toInt(), 1);
}

TEST_F(PagesForms, PagesShowTheCurrentStudentAndMovesFollowTheListKind)
{
    // loadRegister answers "*" when it succeeds; the tests treat other text as a failure.
    ASSERT_EQ(loadRegister(), "*");
    // Expects exactly one changed row, so the settings row must already exist, and loadRegister
    // comes first. The form is built after this update, so its captions can pick up the new label.
    ASSERT_EQ(conn().exec("UPDATE wwdemirbas SET uu1 = 'Hobi' WHERE kes_sil_ad = 37"), 1);
    {
        Form_00_ogrenci_ana ana;
        ASSERT_TRUE(ana.loaded());
        EXPECT_EQ(child<QLineEdit>(&ana, "sayfa_babaadi")->text(), "KEMAL YILMAZ");
        EXPECT_EQ(child<QLineEdit>(&ana, "sayfa_annetel2")->text(), "0532 111 22 33");
        child<QTabWidget>(&ana, "sayfalar")->setCurrentIndex(1);
        // AHMET's password has four characters, yet the page shows five stars, so the stars do not
        // give the length away. A student without a password gets an empty box instead.
        EXPECT_EQ(child<QLineEdit>(&ana, "sayfa_sbh_aks")->text(), "*****");
        // One stored label feeds both the caption of the question and the button that counts by
        // it.
        EXPECT_EQ(child<QLabel>(&ana, "soru1")->text(), "Hobi");
        EXPECT_EQ(child<QPushButton>(&ana, "suz_hax1")->text(), "Hobi");
        // The next student has no father and no password.
        ana.list().goNext();
        // Moving the cursor alone does not redraw the form. After this call the open page shows
        // the new student, and the other page is right when it is turned to.
        ana.refreshRow();
        EXPECT_EQ(child<QLineEdit>(&ana, "sayfa_sbh_aks")->text(), "");
        child<QTabWidget>(&ana, "sayfalar")->setCurrentIndex(0);
        EXPECT_EQ(child<QLineEdit>(&ana, "sayfa_babaadi")->text(), "");
        // The pencils hand the student and the group to the popup.
        QStringList modes;
        // Each entry joins the form's name, the mode in aktifform and the record number in
        // ogr_sql_yer, as the three stand at the moment the popup opens.
        platform::ui::setFormHook([&](const QString& name, QDialog*) {
            modes << name + u':' + g().aktifform + u':' + g().ogr_sql_yer.toString();
            return false;
        });
        child<QTabWidget>(&ana, "sayfalar")->setCurrentIndex(1);
        child<QPushButton>(&ana, "kalem_pelu")->click();
        child<QPushButton>(&ana, "veliButon_anne")->click();
        const QString rec = QString::number(currentRecNo(ana.list()));
        // The second entry still says pelu: the mother's button hands over the student but leaves
        // aktifform as the pencil set it.
        EXPECT_EQ(modes, (QStringList{"00_ogrenci_sifre:pelu:" + rec, "00_ogrenci_sor2:pelu:" + rec}));
        // A refused answer and a refused flag change nothing.
        answerYesNo_ = platform::ui::Answer::No;
        child<QPushButton>(&ana, "tasi_sil")->click();
        // The two refusals come from different places: the first click is stopped by the answer
        // No, the second by flag 4 although the answer is Yes again. All three students must still
        // be there afterwards.
        g().matfen[4] = 0;
        answerYesNo_ = platform::ui::Answer::Yes;
        child<QPushButton>(&ana, "sezonTasi")->click();
        EXPECT_EQ(ana.list().count(), 3);
        // A copy without flag 3 says so after the question.
        g().matfen[3] = 0;
        messages_.clear();
        child<QPushButton>(&ana, "kopyaSonraki")->click();
        // The question comes first and the flag is tested only after the Yes, so two messages
        // arrive in this order. The second has no title.
        EXPECT_EQ(messages_, (QStringList{"Sonraki Sezona Gönder|Öğrenci Kaydı bir sonraki sezona gönderilecek, Emin misiniz ?",
                                          "|Öğrenci seçilmedi veya Yetkilendirme sorunu"}));
        g().matfen[3] = 1;
        messages_.clear();
        child<QPushButton>(&ana, "kopyaOnceki")->click();
        EXPECT_EQ(messages_.last(), "|Aktarım Tamamlandı");
        // The students are in season 2023, so a copy to the season before lands in 2022, and just
        // the current student is copied.
        EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM wwogrenciler WHERE sezon = 2022")->toInt(), 1);
    }
    // Each list kind switches off exactly one of the three move buttons, the one leading to the
    // list already shown.
    struct Case {
        const char* kind;
        const char* disabled;
    } cases[] = {{"kayitli", "tasi_kayit"}, {"aday", "tasi_aday"}, {"silinmis", "tasi_sil"}};
    for (const Case& c : cases) {
        g().ogrencitur = QString::fromLatin1(c.kind);
        // A new form for each kind, because ogrencitur is set before the form is built.
        Form_00_ogrenci_ana ana;
        // qstrcmp compares the characters and gives 0 on a match, so the expected state is enabled
        // for the two names that differ from the disabled one.
        for (const char* b : {"tasi_kayit", "tasi_aday", "tasi_sil"})
            EXPECT_EQ(child<QPushButton>(&ana, b)->isEnabled(), qstrcmp(b, c.disabled) != 0) << c.kind << " " << b;
    }
    // A failed move keeps the list.
    g().ogrencitur = QStringLiteral("kayitli");
    Form_00_ogrenci_ana ana;
    // Flag 4 was switched off earlier in this test; with it back on, only the database can make
    // this move fail.
    g().matfen[4] = 1;
    // The table name is spoiled after the form has loaded. Set earlier, it would stop the list
    // from loading and the move would not be reached.
    g().sql_ogrenci = QStringLiteral("wwyok");
    messages_.clear();
    child<QPushButton>(&ana, "tasi_sil")->click();
    EXPECT_EQ(messages_.last(), "|SQL bağlantı Sorunu (122)");
    EXPECT_EQ(ana.list().count(), 3);
}

TEST_F(PagesForms, InterviewFormKeepsWhatWasTyped)
{
    ASSERT_EQ(loadRegister(), "*");
    goToRecNo(list(), ahmet_);
    // Order matters: the list stands on AHMET, the hand-over takes that row, and loadInterviews
    // then fills the interview list for him.
    ASSERT_TRUE(handOverInterviews(list(), list().current(), InterviewKind::Interview));
    ASSERT_TRUE(loadInterviews());
    // With 0 the form starts a new interview; with a record number, as set further down, it opens
    // that one for changing.
    g().sql_yer = 0;
    {
        Form_00_gorusmeyeni f;
        EXPECT_EQ(f.windowTitle(), "Görüşmeler");
        // The 500 character limit also holds for text set by code or pasted in one go, not just
        // for single keys: of 600 characters 500 remain.
        f.textBox()->setPlainText(QString(600, u'y'));
        EXPECT_EQ(f.textBox()->toPlainText().size(), 500);
        // Choosing the mother fills in her name and mobile. The stored "0532 111 22 33" loses its
        // spaces and the leading zero and becomes 5321112233.
        child<QRadioButton>(&f, "secenek1")->click();  // Anne
        EXPECT_EQ(child<QLineEdit>(&f, "gorusulen")->text(), "AYLA YILMAZ");
        EXPECT_EQ(child<QLineEdit>(&f, "telefon")->text(), "5321112233");
        EXPECT_TRUE(child<QLineEdit>(&f, "yakin")->isReadOnly());
        // The phone box must be emptied here; otherwise the mother's number would stand beside the
        // father's name.
        child<QRadioButton>(&f, "secenek2")->click();  // Baba: no mobile number
        EXPECT_EQ(child<QLineEdit>(&f, "gorusulen")->text(), "KEMAL YILMAZ");
        EXPECT_EQ(child<QLineEdit>(&f, "telefon")->text(), "");
        child<QLineEdit>(&f, "tarih")->clear();
        child<QPushButton>(&f, "kaydet")->click();
        EXPECT_EQ(messages_.last(), "Kaydetme hatası|Tarih alanını boş geçemezsiniz !");
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.textBox()->toPlainText().size(), 500);
        // A valid date again, so the next refusal can come only from the table name that does not
        // exist.
        child<QLineEdit>(&f, "tarih")->setText("05/03/2023");
        g().sql_gorusme = QStringLiteral("v_yok");
        child<QPushButton>(&f, "kaydet")->click();
        EXPECT_EQ(messages_.last(), "Kaydetme hatası|SQL bağlantı hatası (102)");
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.textBox()->toPlainText().size(), 500);
        g().sql_gorusme = QStringLiteral("v_gorusme");
        // 250 times a and 150 times b make 400 characters, below the limit. The change of letter
        // at 250 would reveal a lost or swapped part when the text is read back.
        f.textBox()->setPlainText(QString(250, u'a') + QString(150, u'b'));
        child<QPushButton>(&f, "kaydet")->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    platform::ResultSet& cur = platform::cursor(kInterviewList);
    // Two refused saves and one good one leave a single row, and the list has it without being
    // loaded again.
    ASSERT_EQ(cur.count(), 1);
    g().sql_yer = cur.field(u"rec_no");
    Form_00_gorusmeyeni change;
    EXPECT_EQ(change.textBox()->toPlainText(), QString(250, u'a') + QString(150, u'b'));
    EXPECT_EQ(child<QLineEdit>(&change, "gorusulen")->text(), "KEMAL YILMAZ");

    // Notes hide the contact group; the list's SMS hands the text to the composer.
    g().degisken5 = QStringLiteral("2");
    g().sql_yer = 0;
    Form_00_gorusmeyeni note;
    // The form has not been shown, so isVisible() would be false in any case. The box counts as
    // hidden if it was hidden itself or if a parent inside the form was, which isVisibleTo(&note)
    // finds out.
    EXPECT_TRUE(child<QWidget>(&note, "gorusulen")->isHidden() || !child<QWidget>(&note, "gorusulen")->isVisibleTo(&note));
    g().degisken5 = QStringLiteral("1");
    Form_00_gorusme listForm;
    ASSERT_TRUE(listForm.loaded());
    QStringList opened;
    platform::ui::setFormHook([&](const QString& name, QDialog*) {
        opened << name + u':' + g().mesajkim + u':' + QString::number(g().degisken4.toString().size());
        return false;
    });
    child<QPushButton>(&listForm, "sms")->click();
    // The saved text has 400 characters, and the composer receives 250 of them.
    EXPECT_EQ(opened, QStringList{"sms4:gorusme:250"});
}

TEST_F(PagesForms, FieldGroupPopupModes)
{
    ASSERT_EQ(loadRegister(), "*");
    g().ogr_sql_yer = ahmet_;
    core::installSettings().portalAddress = QStringLiteral("karne.example");
    // The boxes carry the names of their columns, so typed and stored look alike, but one is a
    // widget name and the other a column read back from the database.
    struct Case {
        const char* mode;
        QList<QPair<const char*, const char*>> typed;  // box, text
        QList<QPair<const char*, const char*>> stored;
    } cases[] = {
        {"sifre", {{"hihs", "ALIY"}, {"sbh_aks", "9876"}}, {{"hihs", "ALIY"}, {"sbh_aks", "9876"}}},
        {"servis", {{"servisplk", "34AB12"}, {"servis", "Kadıköy - Moda"}}, {{"servisplk", "34AB12"}, {"servis", "Kadıköy - Moda"}}},
        {"okul", {{"okul", "123"}, {"gelokul2", "Atatürk Lisesi"}, {"gelokulsin", "9-A"}, {"gelokulno", "77"}},
         {{"okul", "123"}, {"gelokul2", "Atatürk Lisesi"}, {"gelokulsin", "9-A"}, {"gelokulno", "77"}}},
        {"yurt", {{"yurtblok", "B"}, {"yurtkat", "3"}, {"yurtoda", "12"}}, {{"yurtblok", "B"}, {"yurtkat", "3"}, {"yurtoda", "12"}}},
        {"pelu", {{"sinif1", "Fizik"}, {"sinif5", "Kimya"}, {"sinif4", "Biyoloji"}}, {{"sinif1", "Fizik"}, {"sinif5", "Kimya"}, {"sinif4", "Biyoloji"}}},
        {"bilgi", {{"hax1", "Satranç"}, {"gelokul", "Ege Koleji"}}, {{"hax1", "Satranç"}, {"gelokul", "Ege Koleji"}}},
    };
    for (const Case& c : cases) {
        // The popup takes its mode from this global, so it is set before each one is built. All
        // the cases save into the same student, and their values stay for the blocks below.
        g().aktifform = QString::fromLatin1(c.mode);
        Form_00_ogrenci_sifre f;
        for (const auto& [box, text] : c.typed) testenv::typeInto(&f, box, QString::fromUtf8(text));
        child<QPushButton>(&f, "kaydet")->click();
        EXPECT_EQ(f.result(), QDialog::Accepted) << c.mode;
        for (const auto& [column, value] : c.stored) EXPECT_EQ(stored(ahmet_, column).toString(), QString::fromUtf8(value)) << c.mode;
    }
    {
        g().aktifform = QStringLiteral("sifre");
        Form_00_ogrenci_sifre f;
        EXPECT_EQ(child<QLineEdit>(&f, "sbh_aks")->echoMode(), QLineEdit::Password);
        child<QPushButton>(&f, "tcIlk8")->click();
        // The button takes the first eight of the eleven digits in ogkimno: 12345678901 gives
        // 12345678. The password box reads 1234 although the first case above stored 9876, so this
        // is not the value saved last.
        EXPECT_EQ(child<QLineEdit>(&f, "hihs")->text(), "12345678");
        EXPECT_EQ(child<QLineEdit>(&f, "sbh_aks")->text(), "1234");
    }
    {
        g().aktifform = QStringLiteral("pelu");
        Form_00_ogrenci_sifre f;
        auto* second = child<QComboBox>(&f, "sinif2");
        second->setCurrentIndex(second->findText("10-A"));
        QStringList seen;
        // Three clicks go through one star, two stars and no star. The extra click after the loop
        // puts one star back, and that is the value saved.
        for (int i = 0; i < 3; ++i) {
            child<QPushButton>(&f, "muafiyet")->click();
            seen << second->currentText();
        }
        EXPECT_EQ(seen, (QStringList{"* 10-A", "** 10-A", "10-A"}));
        child<QPushButton>(&f, "muafiyet")->click();
        auto* third = child<QComboBox>(&f, "sinif3");
        third->setCurrentIndex(third->findText("9-B"));
        child<QPushButton>(&f, "kaydet")->click();
        EXPECT_EQ(stored(ahmet_, "sinif2").toString(), "* 10-A");
        EXPECT_EQ(stored(ahmet_, "sinif3").toString(), "9-B");
    }
    {
        g().aktifform = QStringLiteral("burs");
        Form_00_ogrenci_sifre f;
        auto* spin = child<QSpinBox>(&f, "bursoran");
        spin->setValue(150);
        // setValue does not emit editingFinished, which a user causes by leaving the box or
        // pressing Enter. It is sent by hand so that code waiting for it runs before the value is
        // read: 150 ends as 100.
        Q_EMIT spin->editingFinished();
        EXPECT_EQ(spin->value(), 100);
        child<QPushButton>(&f, "kaydet")->click();
        EXPECT_EQ(stored(ahmet_, "bursoran").toInt(), 100);
    }
    {
        g().aktifform = QStringLiteral("aytar");
        Form_00_ogrenci_sifre f;
        // The stored date is 01/09/2019, yet the box opens with today's date, and a save without
        // typing replaces the old one.
        EXPECT_EQ(child<QLineEdit>(&f, "aytar")->text(), QDate::currentDate().toString("dd/MM/yyyy"));
        child<QPushButton>(&f, "kaydet")->click();
        EXPECT_EQ(stored(ahmet_, "aytar").toString(), QDate::currentDate().toString("dd/MM/yyyy"));
    }
    {
        // A failed save keeps the popup open with the typed values.
        g().aktifform = QStringLiteral("yurt");
        Form_00_ogrenci_sifre f;
        testenv::typeInto(&f, "yurtoda", "99");
        g().sql_ogrenci = QStringLiteral("wwyok");
        child<QPushButton>(&f, "kaydet")->click();
        // Put back right after the click, since the popups below need the real table. The room is
        // still 12, from the case table above, while the box keeps the typed 99.
        g().sql_ogrenci = QStringLiteral("wwogrenciler");
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(messages_.last(), "Kaydetme hatası|SQL bağlantı hatası (103)");
        EXPECT_EQ(child<QLineEdit>(&f, "yurtoda")->text(), "99");
        EXPECT_EQ(stored(ahmet_, "yurtoda").toString(), "12");
    }
    {
        // The labels: cancel changes nothing, a save changes them and returns to the fields.
        g().aktifform = QStringLiteral("bilgi");
        Form_00_ogrenci_sifre f;
        // The same popup changes its page and the global mode follows, from bilgi to xbilgi, with
        // no second form involved.
        child<QPushButton>(&f, "sorulariDuzenle")->click();
        EXPECT_EQ(f.mode(), "xbilgi");
        EXPECT_EQ(g().aktifform, "xbilgi");
        testenv::typeInto(&f, "soru1", "Hobi");
        child<QPushButton>(&f, "iptal")->click();
        EXPECT_EQ(f.mode(), "bilgi");
        // Still empty, so typing alone does not reach the shared labels; only the save does. That
        // save also writes column uu1 of the settings row whose record number is in sc_sql_yer.
        EXPECT_EQ(g().sorucevap[0][0].toString(), "");
        child<QPushButton>(&f, "sorulariDuzenle")->click();
        testenv::typeInto(&f, "soru1", "Hobi");
        child<QPushButton>(&f, "soruKaydet")->click();
        EXPECT_EQ(f.mode(), "bilgi");
        EXPECT_EQ(g().sorucevap[0][0].toString(), "Hobi");
        EXPECT_EQ(stored(g().sc_sql_yer.toLongLong(), "uu1", "wwdemirbas").toString(), "Hobi");
    }
    // A mode without a page closes at once.
    g().aktifform = QStringLiteral("grup");
    Form_00_ogrenci_sifre none;
    // exec() comes back by itself with Rejected. If it waited for a user, the test would hang
    // here.
    EXPECT_EQ(none.exec(), QDialog::Rejected);
}

TEST_F(PagesForms, CardReadsAreasAgainAndKeepsAPhoto)
{
    ASSERT_EQ(loadRegister(), "*");
    goToRecNo(list(), ahmet_);
    g().ogr_sql_yer = ahmet_;
    Form_00_ogrenci_sor3 card;
    EXPECT_EQ(child<QLineEdit>(&card, "kart_sbh_aks")->text(), "*****");
    EXPECT_EQ(child<QLineEdit>(&card, "kart_babaadi")->text(), "KEMAL YILMAZ");
    EXPECT_TRUE(card.findChildren<QWidget*>(QStringLiteral("kalem_grup")).isEmpty());

    // A popup mirrored a new class and a new father's name; only the area of the mode is read.
    list().setField(u"sinif", "9-B");
    list().setField(u"babaadi", "YENİ AD");
    list().setField(u"yurtoda", "5");
    g().aktifform = QStringLiteral("ogrenci");
    // activate() reads again only the area named by aktifform. With ogrenci the class changes, but
    // the father's name and the room stay as they were; yurt then brings the room, and veli the
    // father's name. A card that read everything again would fail the checks in between.
    card.activate();
    EXPECT_EQ(child<QLineEdit>(&card, "kart_sinif")->text(), "9-B");
    EXPECT_EQ(child<QLineEdit>(&card, "kart_babaadi")->text(), "KEMAL YILMAZ");
    EXPECT_EQ(child<QLineEdit>(&card, "kart_yurtoda")->text(), "");
    g().aktifform = QStringLiteral("yurt");
    card.activate();
    EXPECT_EQ(child<QLineEdit>(&card, "kart_yurtoda")->text(), "5");
    EXPECT_EQ(child<QLineEdit>(&card, "kart_babaadi")->text(), "KEMAL YILMAZ");
    g().aktifform = QStringLiteral("veli");
    card.activate();
    EXPECT_EQ(child<QLineEdit>(&card, "kart_babaadi")->text(), "YENİ AD");

    // The buttons hand over the mode of their area.
    QStringList opened;
    platform::ui::setFormHook([&](const QString& name, QDialog*) {
        opened << name + u':' + g().aktifform;
        return false;
    });
    child<QPushButton>(&card, "genelBilgi")->click();
    child<QPushButton>(&card, "veliBilgi")->click();
    child<QPushButton>(&card, "kalem_danisman")->click();
    EXPECT_EQ(opened, (QStringList{"00_ogrenci_sor1:ogrenci", "00_ogrenci_sor2:veli", "00_ogrenci_sifre:danisman"}));

    // A PNG is stored under the .jpg name and shown.
    const QString png = QDir(workdir()).filePath("secim.png");
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(png, "PNG"));
    // Stands in for the file dialog, which would wait for a user. It refers to the local path, so
    // TearDown clears it.
    Form_00_ogrenci_sor3::setPhotoPicker([&](QWidget*) { return png; });
    child<QPushButton>(&card, "fotoSec")->click();
    EXPECT_TRUE(QFile::exists(photoPath(ahmet_)));
    EXPECT_FALSE(child<QLabel>(&card, "foto")->pixmap().isNull());
    // A file that cannot be read keeps the old photo and says so.
    Form_00_ogrenci_sor3::setPhotoPicker([&](QWidget*) { return QDir(workdir()).filePath("yok.png"); });
    child<QPushButton>(&card, "fotoSec")->click();
    EXPECT_EQ(messages_.last(), "|Fotoğraf dosyası kaydedilemedi");
    // The refused choice must not remove or empty the file stored a moment ago.
    EXPECT_TRUE(QFile::exists(photoPath(ahmet_)));
}

}  // namespace
