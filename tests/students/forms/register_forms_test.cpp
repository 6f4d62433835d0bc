// The register and its two popups offscreen: a student registered with parents, found by
// typing, edited and seen in the list; the class filter's colours and captions; the
// popups' own behaviour (numbering box, class pick, mirroring while typing, refusals).

#include "core/globals.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "students/forms/00_ogrenci_ana.h"
#include "students/forms/00_ogrenci_sor1.h"
#include "students/forms/00_ogrenci_sor2.h"
#include "students/forms/register_widgets.h"
#include "students/register.h"
#include "students/student_rows.h"
#include "support/test_env.h"
#include "support/form_walk.h"
#include "support/typing.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

using core::g;
using namespace students;
using namespace students::forms;

namespace {

// Searches the whole tree below the parent. The type is part of the search, so a widget of another
// class under the same name counts as missing; the failure names it, and the null pointer still
// goes back to the caller.
template <class W>
W* child(QWidget* parent, const char* name)
{
    W* w = parent->findChild<W*>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << name;
    return w;
}

// Picks an entry as a user would. setCurrentIndex does not emit activated, the signal Qt keeps for
// a user's choice, so it is emitted by hand. If the text is not in the list the helper fails and
// returns with the box unchanged, but the calling test goes on.
void choose(QComboBox* c, const QString& text)
{
    const int i = c->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    c->setCurrentIndex(i);
    Q_EMIT c->activated(i);
}

// Asks the model for the display text, so the check does not depend on the view being painted.
// Column 0 is the number, 1 the name and 2 the class.
QString gridText(Form_00_ogrenci_ana& f, int row, int col)
{
    return f.gridModel()->index(row, col).data().toString();
}

// Gives each test two classes and two students and collects every message. A flow that should
// succeed can then simply check that messages_ is empty.
class RegisterForms : public testenv::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        testrows::openRegisteredAsEditor();
        conn().insertRow("wwsinif1", {{"sinifadi", "10-A"}, {"seviye", 10}, {"bolum", "SAY"}, {"darum_a", 1}, {"sezon", 2023}});
        conn().insertRow("wwsinif1", {{"sinifadi", "9-B"}, {"seviye", 9}, {"bolum", "EA"}, {"darum_a", 1}, {"sezon", 2023}});
        // Numbers are stored right-aligned in ten characters, which lets plain text order agree
        // with the order of the numbers: 3 comes before 12. sezon23 is what lights up the label
        // for 2023.
        ahmet_ = testrows::addStudent(conn(), "AHMET YILMAZ", {{"sinif", "10-A"}, {"no", "         3"}, {"sezon23", 1}});
        // Belongs to 10-A only through sinif2; her main class is 9-B. The class filter has to find
        // her under both.
        testrows::addStudent(conn(), "ZEYNEP AK", {{"sinif", "9-B"}, {"sinif2", "10-A"}, {"no", "        12"}});
        // Every box is answered with Ok, including any that ask a question.
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages_ << m.title + u'|' + m.text;
            return platform::ui::Answer::Ok;
        });
    }
    void TearDown() override
    {
        // The form hooks set in the tests refer to local variables that are gone by now, so they
        // are removed before another test can open a form.
        platform::ui::setFormHook(nullptr);
        platform::ui::setInteractionHook(nullptr);
        DbTest::TearDown();
    }
    qint64 ahmet_ = 0;
    QStringList messages_;
};

TEST_F(RegisterForms, RegisterFindEditAndSeeTheStudent)
{
    Form_00_ogrenci_ana ana;
    ASSERT_TRUE(ana.loaded());
    // The season is kept as a single year, the one it ends in: 2023 is shown as 2022 - 2023.
    EXPECT_EQ(child<QLineEdit>(&ana, "baslik")->text(), "      2022 - 2023     KAYITLI ÖĞRENCİLER");
    EXPECT_EQ(child<QLineEdit>(&ana, "toplam")->text(), "2");
    EXPECT_EQ(gridText(ana, 0, 1), "AHMET YILMAZ");
    EXPECT_EQ(child<QLineEdit>(&ana, "kayitNo")->text(), QString::number(ahmet_));
    EXPECT_EQ(child<QPushButton>(&ana, "adButon")->text(), "AHMET YILMAZ");
    // These checks look for exact pieces of the style sheet text, so even an added space inside
    // rgb(...) would break them. 2023 is lit because AHMET has sezon23 set, and 2022 stays grey
    // because he has nothing for it.
    EXPECT_TRUE(child<QLabel>(&ana, "yil2023")->styleSheet().contains("rgb(10,255,10)"));
    EXPECT_TRUE(child<QLabel>(&ana, "yil2023")->styleSheet().contains("color: rgb(0,0,0)"));
    EXPECT_TRUE(child<QLabel>(&ana, "yil2022")->styleSheet().contains("rgb(215,215,215)"));
    EXPECT_TRUE(child<QLabel>(&ana, "foto")->isHidden());
    ana.show();
    EXPECT_EQ(ana.focusWidget(), ana.grid());  // typing looks up at once

    QStringList opened;
    // The student popup opens twice in this test, first for the new student and later for changing
    // the same one; isNew() tells the two visits apart. Each popup is filled in and saved inside
    // the hook, before the click that opened it returns.
    platform::ui::setFormHook([&](const QString& name, QDialog* d) {
        opened << name;
        if (auto* p = qobject_cast<Form_00_ogrenci_sor1*>(d)) {
            if (p->isNew()) {
                testenv::typeText(child<QLineEdit>(p, "ograd"), "Çağla");
                testenv::typeText(child<QLineEdit>(p, "ogrsoy"), "Öztürk");
                choose(child<QComboBox>(p, "sinif"), "10-A");
                testenv::typeText(child<QLineEdit>(p, "no"), "77");
            } else {
                EXPECT_EQ(child<QLineEdit>(p, "ograd")->text(), "Çağla");
                testenv::typeText(child<QLineEdit>(p, "ogrtel1"), "2165550000");
            }
            child<QPushButton>(p, "kaydet")->click();
        } else if (auto* q = qobject_cast<Form_00_ogrenci_sor2*>(d)) {
            EXPECT_EQ(child<QLabel>(q, "baslik2")->text(), "VELİ BİLGİLERİ");
            testenv::typeText(q->field(Block::Baba, PField::Adi), "Kemal Öztürk");
            testenv::typeText(q->field(Block::Baba, PField::Cep), "5321112233");
            // The guardian's phone was not typed. With the father as guardian it follows his box
            // key by key, so it is already there before the save.
            EXPECT_EQ(q->field(Block::Veli, PField::Cep)->text(), "5321112233");  // the father is the guardian
            testenv::typeText(q->field(Block::Anne, PField::Adi), "Ayla Öztürk");
            child<QPushButton>(q, "kaydet")->click();
        }
        return false;
    });

    child<QPushButton>(&ana, "yeniOgrenci")->click();
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("; ").toStdString();
    // After a successful save the popup leaves the new record number in ogr_sql_yer, and the rest
    // of the test finds the student by it.
    const qint64 rec = g().ogr_sql_yer.toLongLong();
    ASSERT_GT(rec, 0);
    EXPECT_EQ(ana.gridModel()->rowCount(), 3);
    EXPECT_EQ(child<QLineEdit>(&ana, "toplam")->text(), "2");  // an added student does not raise it
    EXPECT_EQ(child<QLineEdit>(&ana, "kayitNo")->text(), QString::number(rec));

    // Find the student again by typing in the list.
    ana.list().goFirst();
    // The cursor is moved to the first row so that the new student is no longer current; otherwise
    // the search could pass without moving at all. redraw() brings the form in line with the
    // cursor.
    ana.redraw();
    testenv::typeText(ana.grid(), "ça");
    EXPECT_EQ(child<QLineEdit>(&ana, "ara")->text(), "ça");
    // The small letters typed find "Çağla", so the look-up ignores case for Turkish letters too.
    EXPECT_EQ(currentRecNo(ana.list()), rec);
    EXPECT_EQ(child<QPushButton>(&ana, "adButon")->text(), "Çağla Öztürk");
    testenv::typeText(ana.grid(), "7");  // digits take no part
    EXPECT_EQ(child<QLineEdit>(&ana, "ara")->text(), "ça");

    child<QPushButton>(&ana, "veliDegis")->click();
    EXPECT_EQ(g().aktifform, "veli");
    child<QPushButton>(&ana, "ogrenciDegis")->click();
    // The parents popup comes before the second visit to the student popup, matching the two
    // clicks above. A click that did nothing or opened a form twice would show here.
    EXPECT_EQ(opened, (QStringList{"00_ogrenci_sor1", "00_ogrenci_sor2", "00_ogrenci_sor1"}));
    ASSERT_TRUE(messages_.isEmpty()) << messages_.join("; ").toStdString();

    platform::ResultSet stored;
    // Read with a fresh query, so values that only reached the list's own copy of the row do not
    // count.
    conn().query("SELECT * FROM wwogrenciler WHERE rec_no = :r", {{"r", rec}}, stored);
    EXPECT_EQ(stored.field(u"adisoyadi").toString(), "Çağla Öztürk");
    // 77 was typed and is stored padded to ten characters.
    EXPECT_EQ(stored.field(u"no").toString(), "        77");
    EXPECT_EQ(stored.field(u"sinif").toString(), "10-A");
    // Level and department were not typed: 10 and SAY come from the row of class 10-A when the
    // class is chosen.
    EXPECT_EQ(stored.field(u"seviye").toInt(), 10);
    EXPECT_EQ(stored.field(u"bolum").toString(), "SAY");
    EXPECT_EQ(stored.field(u"babatel2").toString(), "5321112233");
    // The guardian's columns hold the father's data, and akrayakin says BABA, because he was left
    // as the guardian.
    EXPECT_EQ(stored.field(u"akratel2").toString(), "5321112233");
    EXPECT_EQ(stored.field(u"akrayakin").toString(), "BABA");
    EXPECT_EQ(stored.field(u"anneadi").toString(), "Ayla Öztürk");
    EXPECT_EQ(stored.field(u"ogrtel1").toString(), "2165550000");

    // The row as the list shows it.
    int pos = ana.gridModel()->gridRowOf(ana.list().current());
    // gridRowOf turns the cursor's row into a row of the grid, and a negative answer means the
    // student is not shown. Without this stop the next lines would read an invalid index.
    ASSERT_GE(pos, 0);
    EXPECT_EQ(gridText(ana, pos, 0), "        77");
    EXPECT_EQ(gridText(ana, pos, 1), "Çağla Öztürk");
    EXPECT_EQ(gridText(ana, pos, 2), "10-A");
    EXPECT_EQ(child<QLineEdit>(&ana, "panel_ogrtel1")->text(), "2165550000");

    // Esc in the list closes the register.
    QSignalSpy closed(&ana, &QDialog::rejected);
    // The key goes to the grid, not to the dialog, because that is where the focus is in normal
    // use. The count of 1 also rules out a second closing.
    testenv::pressKey(ana.grid(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(RegisterForms, ClassFilterSearchAndOrders)
{
    Form_00_ogrenci_ana ana;
    ASSERT_TRUE(ana.loaded());
    auto* heading = child<QLabel>(&ana, "suzBaslik");
    EXPECT_TRUE(heading->isHidden());
    // Colours carry meaning here: white is the unfiltered list, pink a filtered one, and yellow
    // marks the column the list is ordered by.
    EXPECT_EQ(ana.gridModel()->index(0, 2).data(Qt::BackgroundRole).value<QColor>(), kListWhite);
    EXPECT_EQ(ana.gridModel()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), kOrderYellow);

    choose(child<QComboBox>(&ana, "sinifListesi"), "9-B");
    // Only ZEYNEP has 9-B. If the next choice narrowed this result instead of replacing it, she
    // alone would remain; the expected 2 shows that the filter starts again from the full list.
    EXPECT_EQ(ana.gridModel()->rowCount(), 1);
    choose(child<QComboBox>(&ana, "sinifListesi"), "10-A");  // replaces the filter before
    EXPECT_EQ(ana.gridModel()->rowCount(), 2);  // main class and membership class
    EXPECT_FALSE(heading->isHidden());
    EXPECT_EQ(heading->text(), "Sınıf Adı :");
    EXPECT_EQ(child<QLabel>(&ana, "suzDeger")->text(), "10-A");
    EXPECT_EQ(ana.gridModel()->index(0, 2).data(Qt::BackgroundRole).value<QColor>(), kListPink);
    EXPECT_EQ(child<QLineEdit>(&ana, "toplam")->text(), "2");
    EXPECT_EQ(g().a_sinif_a.toString(), "10-A");

    child<QLineEdit>(&ana, "aramaMetni")->setText("ak");
    child<QPushButton>(&ana, "araButon")->click();
    // "ak" has two letters and would match ZEYNEP AK, but the length is tested first and the
    // search does not run.
    EXPECT_EQ(messages_, QStringList{"|Aramak istediğiniz ifadeyi en az 3 harfli girmelisiniz"});
    // The enum value is used as the list index, so the entries of the box have to stay in the
    // order of SearchField.
    child<QComboBox>(&ana, "aramaAlani")->setCurrentIndex(int(SearchField::AdiSoyadi));
    child<QLineEdit>(&ana, "aramaMetni")->setText("zeynep");
    // Enter in the text box must start the same search as the button used above.
    testenv::pressKey(child<QLineEdit>(&ana, "aramaMetni"), Qt::Key_Return);
    EXPECT_EQ(child<QPushButton>(&ana, "adButon")->text(), "ZEYNEP AK");

    // Going back to the full list undoes everything the filter set: rows, heading, chosen class
    // and colour. The current student returns to the first one, AHMET.
    child<QPushButton>(&ana, "tumListe")->click();
    EXPECT_EQ(ana.gridModel()->rowCount(), 2);
    EXPECT_TRUE(heading->isHidden());
    EXPECT_EQ(child<QComboBox>(&ana, "sinifListesi")->currentIndex(), -1);
    EXPECT_EQ(ana.gridModel()->index(0, 2).data(Qt::BackgroundRole).value<QColor>(), kListWhite);
    EXPECT_EQ(child<QPushButton>(&ana, "adButon")->text(), "AHMET YILMAZ");

    child<QRadioButton>(&ana, "noSirali")->click();
    // Order and position are separate things: sorting by number moves the yellow column from 1 to
    // 0 but must not change the student in hand.
    EXPECT_EQ(child<QPushButton>(&ana, "adButon")->text(), "AHMET YILMAZ");  // the current row stays
    EXPECT_EQ(gridText(ana, 0, 0), "         3");
    EXPECT_EQ(ana.gridModel()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), kOrderYellow);
    EXPECT_EQ(ana.gridModel()->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), kListWhite);
}

TEST_F(RegisterForms, EditNeedsFlagThreeAndAFailedOpeningShowsItsMessage)
{
    // Set before the form is built, so it holds for the clicks as well as for anything the form
    // prepares on opening.
    g().matfen[3] = 0;
    QStringList opened;
    platform::ui::setFormHook([&](const QString& name, QDialog*) {
        opened << name;
        return false;
    });
    {
        Form_00_ogrenci_ana ana;
        child<QPushButton>(&ana, "ogrenciDegis")->click();
        child<QPushButton>(&ana, "adButon")->click();
        child<QPushButton>(&ana, "veliDegis")->click();  // no flag for the parents popup
        child<QPushButton>(&ana, "yeniOgrenci")->click();
    }
    // Four clicks, two forms. Changing the student and opening the card are stopped by the flag,
    // while the parents popup and a new student are not. The stopped clicks also say nothing, as
    // the single message at the end of the test shows.
    EXPECT_EQ(opened, (QStringList{"00_ogrenci_sor2", "00_ogrenci_sor1"}));

    g().sql_ogrenci = "yok_tablo";
    Form_00_ogrenci_ana broken;
    EXPECT_FALSE(broken.loaded());
    // A register that could not load returns from exec() with Rejected and does not wait for a
    // user. The one message is not shown a second time by this call.
    EXPECT_EQ(broken.exec(), QDialog::Rejected);
    EXPECT_EQ(messages_, QStringList{"|Sql Bağlantı Hatası - Öğrenci"});
}

TEST_F(RegisterForms, AddPopupNumberClassAndRefusal)
{
    Form_00_ogrenci_ana ana;  // creates the settings row
    conn().exec("UPDATE wwdemirbas SET uu9 = '         0' WHERE kes_sil_ad = 37");
    // The counter was changed behind the program's back, so the settings have to be read again
    // before the popup can use it.
    ASSERT_EQ(loadRegisterSettings(), "*");
    // 0 stands for a new student; a record number opens that student for changing, as in the
    // second half of this test.
    g().ogr_sql_yer = 0;
    {
        Form_00_ogrenci_sor1 p;
        auto* no = child<QLineEdit>(&p, "no");
        // Numbering is automatic here, so the box is locked and shows the next number: the stored
        // counter 0 plus 1. The counter in the database does not move yet.
        EXPECT_FALSE(no->isEnabled());
        EXPECT_EQ(no->text(), "1");
        EXPECT_EQ(g().siradakino, 1);
        EXPECT_EQ(child<QLabel>(&p, "baslik2")->text(), "YENİ ÖĞRENCİ KAYDI");
        EXPECT_EQ(child<QLineEdit>(&p, "okul")->text(), "001");
        EXPECT_EQ(child<QLineEdit>(&p, "ulke")->text(), "Türkiye");
        EXPECT_EQ(child<DateBox>(&p, "kayittar")->date(), QDate::currentDate());
        EXPECT_EQ(child<QComboBox>(&p, "sinif")->currentIndex(), -1);

        // Wrong values are put in on purpose, 3 and XYZ, to show that choosing a class overwrites
        // what is there. Class 9-B brings level 9 and department EA.
        child<QSpinBox>(&p, "seviye")->setValue(3);
        child<QLineEdit>(&p, "bolum")->setText("XYZ");
        choose(child<QComboBox>(&p, "sinif"), "9-B");
        EXPECT_EQ(child<QSpinBox>(&p, "seviye")->value(), 9);
        EXPECT_EQ(child<QLineEdit>(&p, "bolum")->text(), "EA");
        child<QPushButton>(&p, "bolumSil")->click();
        EXPECT_EQ(child<QLineEdit>(&p, "bolum")->text(), "");
        // The small button empties the department alone; the level that came with the class stays.
        EXPECT_EQ(child<QSpinBox>(&p, "seviye")->value(), 9);

        // First name and surname together stay within the full-name column.
        testenv::typeText(child<QLineEdit>(&p, "ograd"), "ABDURRAHMANCAN");
        testenv::typeText(child<QLineEdit>(&p, "ogrsoy"), "KARAOSMANOĞLUSOYADI");
        // The names typed have 14 and 19 letters, which with the space between them would make 34.
        // The limit of 30 is for the joined name, so neither box can be judged by itself.
        EXPECT_LE(joinFullName(p.entry().ograd, p.entry().ogrsoy).size(), 30);

        // Brings about a refused save: the first name is a single letter, and the department was
        // emptied above.
        child<QLineEdit>(&p, "ograd")->setText("A");
        QSignalSpy done(&p, &QDialog::accepted);
        child<QPushButton>(&p, "kaydet")->click();
        EXPECT_EQ(done.count(), 0);
        EXPECT_EQ(messages_, QStringList{"Kaydetme hatası|Eksik veri girişi (101)"});
        EXPECT_EQ(child<QLineEdit>(&p, "ogrsoy")->text().left(5), "KARAO");  // everything typed stays
    }
    // The refused save has not used up a number: the stored counter is still 0, so the next new
    // student would be offered 1 again.
    EXPECT_EQ(conn().scalar("SELECT uu9 FROM wwdemirbas WHERE kes_sil_ad = 37")->toString(), "         0");

    // Edit: a name stored only as the full name is split; the stored number is editable.
    g().ogr_sql_yer = ahmet_;
    // The edit popup needs both the record number in ogr_sql_yer and the list standing on that
    // student.
    goToRecNo(ana.list(), ahmet_);
    Form_00_ogrenci_sor1 e;
    EXPECT_EQ(child<QLabel>(&e, "baslik1")->text(), "ÖĞRENCİ BİLGİ DEĞİŞİKLİĞİ");
    // The stored number is padded to ten characters; the heading shows it without the spaces.
    EXPECT_EQ(child<QLabel>(&e, "baslik2")->text(), "3 AHMET YILMAZ");
    EXPECT_EQ(child<QLineEdit>(&e, "ograd")->text(), "AHMET");
    EXPECT_EQ(child<QLineEdit>(&e, "ogrsoy")->text(), "YILMAZ");
    EXPECT_TRUE(child<QLineEdit>(&e, "no")->isEnabled());
    EXPECT_EQ(child<QComboBox>(&e, "sinif")->currentText(), "10-A");
}

TEST_F(RegisterForms, TheNewStudentPopupSavesOnEnter)
{
    Form_00_ogrenci_ana ana;
    g().ogr_sql_yer = 0;
    Form_00_ogrenci_sor1 p;
    // Typing and Enter depend on the focus, so this popup is really shown, which the tests that
    // set their fields directly do not need.
    p.show();
    testenv::typeText(child<QLineEdit>(&p, "ograd"), "Çağla");
    testenv::typeText(child<QLineEdit>(&p, "ogrsoy"), "Işık");
    auto* sinif = child<QComboBox>(&p, "sinif");
    sinif->setFocus();
    testenv::typeText(sinif, "9");  // the class is picked by typing, as a choice of the list
    EXPECT_EQ(sinif->currentText(), "9-B");
    // The level shows that picking a class by typing has the same effect as picking it from the
    // list: the data of the class came along.
    EXPECT_EQ(child<QSpinBox>(&p, "seviye")->value(), 9);
    auto* phone = child<QLineEdit>(&p, "ogrtel1");
    phone->setFocus();
    testenv::typeText(phone, "2165550000");
    QSignalSpy done(&p, &QDialog::accepted);
    // Enter in an ordinary field is enough to save, with no need to reach the save button. Exactly
    // one accepted signal means the key was not handled twice.
    testenv::pressKey(phone, Qt::Key_Return);
    EXPECT_EQ(done.count(), 1);
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join("; ").toStdString();
    // Looks the student up by the phone typed above, because neither fixture student is given one.
    const auto stored = conn().scalar("SELECT sinif FROM " + g().sql_ogrenci + " WHERE ogrtel1 = '2165550000'");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->toString().trimmed(), "9-B");
}

// Typing in the parent block or in the guardian block, for each choice of "Velisi :".
TEST_F(RegisterForms, ParentsPopupMirrorsWhileTyping)
{
    // The guardian is an uncle, so the popup opens on "Diğer". No mobile is stored for anyone,
    // which means that each number seen below comes from typing or mirroring.
    const qint64 rec = testrows::addStudent(
        conn(), "ELİF ÖZ",
        {{"babaadi", "KEMAL ÖZ"}, {"babadt", "01/02/1970"}, {"anneadi", "AYLA ÖZ"}, {"akraadi", "HASAN DAYI"}, {"akrayakin", "DAYI"}});
    // Each case names the guardian chosen, the block typed in and the phone expected in all three
    // blocks. With Baba chosen, father and guardian copy to each other in both directions while
    // the mother stays apart; Anne works the same way for the mother, and Diğer links no blocks at
    // all.
    struct Case {
        const char* pick;
        Block typedIn;
        const char* baba;
        const char* anne;
        const char* veli;
    } cases[] = {
        {"Baba", Block::Baba, "5551", "", "5551"},  {"Baba", Block::Veli, "5551", "", "5551"},
        {"Baba", Block::Anne, "", "5551", ""},      {"Anne", Block::Anne, "", "5551", "5551"},
        {"Anne", Block::Veli, "", "5551", "5551"},  {"Anne", Block::Baba, "5551", "", ""},
        {"Diğer", Block::Baba, "5551", "", ""},     {"Diğer", Block::Veli, "", "", "5551"},
    };
    for (const Case& c : cases) {
        // Built again for every case so that each starts from the stored row. Nothing is saved in
        // this test, so one case cannot leave anything for the next.
        Form_00_ogrenci_ana ana;
        goToRecNo(ana.list(), rec);
        g().ogr_sql_yer = rec;
        Form_00_ogrenci_sor2 p;
        auto* pick = child<QComboBox>(&p, "velisi");
        EXPECT_EQ(pick->currentText(), "Diğer");
        EXPECT_EQ(child<QLineEdit>(&p, "akrayakin")->text(), "DAYI");
        choose(pick, QString::fromUtf8(c.pick));
        testenv::typeText(p.field(c.typedIn, PField::Cep), "5551");
        EXPECT_EQ(p.field(Block::Baba, PField::Cep)->text(), QString::fromUtf8(c.baba)) << c.pick << int(c.typedIn);
        EXPECT_EQ(p.field(Block::Anne, PField::Cep)->text(), QString::fromUtf8(c.anne)) << c.pick << int(c.typedIn);
        EXPECT_EQ(p.field(Block::Veli, PField::Cep)->text(), QString::fromUtf8(c.veli)) << c.pick << int(c.typedIn);
        // Only the field typed in is marked; a value set by mirroring keeps its colour.
        EXPECT_TRUE(p.field(c.typedIn, PField::Cep)->property("degisti").toBool());
        EXPECT_FALSE(p.field(Block::Veli, PField::Adi)->property("degisti").toBool());
        // When the guardian block is the one typed in, its phone is rightly marked, so the check
        // for an unmarked field is left out.
        if (c.typedIn != Block::Veli) {
            EXPECT_FALSE(p.field(Block::Veli, PField::Cep)->property("degisti").toBool());
        }
    }

    // Back to "Diğer" after typing into the guardian block: the stored guardian again.
    Form_00_ogrenci_ana ana;
    goToRecNo(ana.list(), rec);
    Form_00_ogrenci_sor2 p;
    // Choosing the entry already in force keeps what was typed.
    testenv::typeText(p.field(Block::Veli, PField::Meslek), "ESNAF");
    // choose() sends the signal even when the entry is already the current one. The popup has to
    // notice that nothing changed; reloading the guardian here would wipe the job just typed,
    // since none is stored.
    choose(child<QComboBox>(&p, "velisi"), "Diğer");
    EXPECT_EQ(p.field(Block::Veli, PField::Meslek)->text(), "ESNAF");
    choose(child<QComboBox>(&p, "velisi"), "Baba");
    // The guardian block now shows the father, with his stored birth date: 01/02/1970 is the first
    // of February.
    EXPECT_EQ(p.field(Block::Veli, PField::Adi)->text(), "KEMAL ÖZ");
    EXPECT_EQ(p.dateBox(Block::Veli)->date(), QDate(1970, 2, 1));
    // Leaving a birth date hands it on, an emptied one too.
    auto leave = [](QWidget* w) {
        // The event is sent straight to the box, which works without an active window. The focus
        // itself does not move; only the box's own reaction to being left is run.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    };
    p.dateBox(Block::Veli)->setCursorPosition(0);
    // Bare digits are enough, from position 0 on: 03041971 becomes 3 April 1971. The date is
    // handed to the father only when the box is left, not while typing.
    testenv::typeText(p.dateBox(Block::Veli), "03041971");
    leave(p.dateBox(Block::Veli));
    EXPECT_EQ(p.dateBox(Block::Baba)->date(), QDate(1971, 4, 3));
    p.dateBox(Block::Baba)->selectAll();
    testenv::pressKey(p.dateBox(Block::Baba), Qt::Key_Delete);
    leave(p.dateBox(Block::Baba));
    // An empty date has to travel as well. If only valid dates were handed on, the guardian would
    // keep 3 April 1971 after the father's date was removed.
    EXPECT_FALSE(p.dateBox(Block::Veli)->date().isValid());
    EXPECT_EQ(child<QPushButton>(&p, "veliyiKopyala")->text(), "Baba bilgisini güncelle");
    EXPECT_TRUE(child<QLineEdit>(&p, "akrayakin")->isHidden());
    // Typed into the guardian block while the father is the guardian, so it belongs to the father
    // too. Back on "Diğer" he keeps it, and the guardian block returns to the stored uncle, whose
    // job is empty; ESNAF, typed earlier, is gone.
    testenv::typeText(p.field(Block::Veli, PField::Meslek), "MÜHENDİS");
    choose(child<QComboBox>(&p, "velisi"), "Diğer");
    EXPECT_EQ(p.field(Block::Veli, PField::Adi)->text(), "HASAN DAYI");
    EXPECT_EQ(p.field(Block::Veli, PField::Meslek)->text(), "");
    EXPECT_EQ(p.field(Block::Baba, PField::Meslek)->text(), "MÜHENDİS");
    EXPECT_TRUE(child<QPushButton>(&p, "veliyiKopyala")->isHidden());
    EXPECT_EQ(child<QLineEdit>(&p, "akrayakin")->text(), "DAYI");
    child<QPushButton>(&p, "adresAl")->click();
    // Taking over the address counts as a change of the guardian's address and is marked like
    // typing, unlike a value that arrives by mirroring.
    EXPECT_TRUE(child<QLineEdit>(&p, "akraadres")->property("degisti").toBool());
}

}  // namespace

namespace {

// A value stored longer than its field (typed elsewhere, or under a wider field) is saved
// back whole.
TEST_F(RegisterForms, StoredTextsLongerThanTheFieldsSurviveASave)
{
    const QString school = QStringLiteral("OKUL123456");
    const QString address = QString(95, u'A');
    // Written directly to the table, past the popup, and before the register is built, so the list
    // loads the long values.
    conn().exec("UPDATE wwogrenciler SET okul = :o, ogradr1 = :a WHERE rec_no = :r",
                {{"o", school}, {"a", address}, {"r", ahmet_}});
    Form_00_ogrenci_ana ana;
    g().ogr_sql_yer = ahmet_;
    goToRecNo(ana.list(), ahmet_);
    {
        Form_00_ogrenci_sor1 e;
        EXPECT_EQ(child<QLineEdit>(&e, "okul")->text(), school);
        // Saved without touching a field. A value cut to its box on the way in would now be
        // written back short, so both columns are compared in full: 10 and 95 characters.
        child<QPushButton>(&e, "kaydet")->click();
    }
    EXPECT_EQ(conn().scalar("SELECT okul FROM wwogrenciler WHERE rec_no = :r", {{"r", ahmet_}})->toString(), school);
    EXPECT_EQ(conn().scalar("SELECT ogradr1 FROM wwogrenciler WHERE rec_no = :r", {{"r", ahmet_}})->toString(), address);
}

}  // namespace

namespace {

// Keyboard only: from the first focus, each step types its value (or nothing) into whatever
// has the focus and presses Tab, as a user does who reads the form top to bottom, left to
// right. Afterwards every value must stand in the field it was meant for.
struct Step {
    const char* field;
    const char* value;  // nullptr: only Tab
};

// The steps are the expected tab order, so widgets that get no value must be listed as well. An
// empty result means that everything landed where it should; otherwise each entry tells what
// stands in which field.
QStringList typeWithTab(QDialog* form, std::initializer_list<Step> steps)
{
    form->show();
    form->activateWindow();
    // Until the window is active there is no focus widget to type into. The wait ends after two
    // seconds and the result says so, which keeps this apart from a wrong tab order.
    if (!QTest::qWaitForWindowActive(form, 2000)) return {QStringLiteral("not active")};
    for (const Step& s : steps) {
        // Uses whatever has the focus and not the field named in the step. A wrong tab order
        // therefore puts values into the wrong boxes, and the comparison below finds them.
        QWidget* w = QApplication::focusWidget();
        if (!w) return {QStringLiteral("no focus before %1").arg(QLatin1String(s.field))};
        if (s.value) testenv::typeText(w, QString::fromUtf8(s.value));
        QTest::keyClick(w, Qt::Key_Tab);
    }
    QStringList wrong;
    // Compared only after all typing is done, because a stray value later in the round may
    // overwrite a field that was right before.
    for (const Step& s : steps) {
        if (!s.value) continue;
        auto* e = form->findChild<QLineEdit*>(QLatin1String(s.field));
        if (!e) {
            wrong << QStringLiteral("no field %1").arg(QLatin1String(s.field));
            continue;
        }
        // A date box shows separators that were not typed, so its date is turned back into bare
        // digits: 1 September 2023 compares as 01092023.
        const QString got = qobject_cast<DateBox*>(e) ? static_cast<DateBox*>(e)->date().toString(QStringLiteral("ddMMyyyy"))
                                                      : e->text();
        if (got != QString::fromUtf8(s.value)) wrong << QStringLiteral("%1: \"%2\"").arg(QLatin1String(s.field), got);
    }
    return wrong;
}

TEST_F(RegisterForms, AStudentAndParentsTypedWithTheKeyboardOnlyLandInTheirFields)
{
    Form_00_ogrenci_ana ana;
    g().ogr_sql_yer = 0;
    {
        Form_00_ogrenci_sor1 p;
        // The class is passed over with Tab, because choosing one would overwrite the level and
        // the department. The number can be typed here, since this test does not set the automatic
        // counter.
        const QStringList wrong = typeWithTab(
            &p, {{"no", "15"},           {"ograd", "ALİ"},          {"ogrsoy", "KAYA"},
                 {"sinif", nullptr},     {"seviye", nullptr},       {"bolum", "SAY"},
                 {"bolumSil", nullptr},  {"okul", "123"},           {"kayittar", "01092023"},
                 {"kayittur", nullptr},  {"ogrtel1", "3121112233"}, {"ogrtel2", "5321112233"},
                 {"ogradr1", "ATATÜRK CAD"}, {"ogradr2", "ÇANKAYA"}, {"ogradr3", "ANKARA"},
                 {"ogrmail", "ali@ornek.com"}, {"cins", nullptr},   {"ogrkan", nullptr},
                 {"ogkimno", "12345678901"}, {"dogyer", "SİVAS"},   {"dogtar", "05042010"},
                 {"nufil", "SİVAS"},     {"nufilce", "MERKEZ"}});
        // Joined into one text so that a failure lists all the misplaced fields together and not
        // just the first.
        EXPECT_EQ(wrong.join(u'\n').toStdString(), "");
    }
    g().ogr_sql_yer = ahmet_;
    goToRecNo(ana.list(), ahmet_);
    Form_00_ogrenci_sor2 parents;
    // A guardian other than a parent, so that no block mirrors into another while typing.
    choose(child<QComboBox>(&parents, "velisi"), QStringLiteral("Diğer"));
    // The round ends on the mother's name, so it also checks that Tab goes from the last of the
    // father's fields into her block.
    const QStringList wrong = typeWithTab(
        &parents, {{"babaadi", "HASAN KAYA"}, {"babatc", nullptr},  {"babatel2", nullptr},
                   {"babatel1", nullptr},      {"babames", "MÜHENDİS"}, {"babaegt", nullptr},
                   {"babady", "SİVAS"},        {"babadt", "01011970"}, {"babamail", "hasan@ornek.com"},
                   {"babaoz", nullptr},        {"babasag", nullptr},   {"anneadi", "AYŞE KAYA"}});
    EXPECT_EQ(wrong.join(u'\n').toStdString(), "");
}

}  // namespace
