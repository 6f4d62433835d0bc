/*
 * Tests the main form on its own, without a login: it is built on a test database with the globals
 * filled in as a supervisor's login would leave them. Two hooks stand between the form and the
 * screen, one recording the forms it wants to open and one answering its messages. The tests click
 * headings, list rows and buttons or call an entry by its code, then compare widgets, recorded
 * lists and globals. The globals must be in place before the form is built, since its header shows
 * them.
 */
#include "core/forms/00_aaa.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/table/resultset.h"
#include "platform/ui/form.h"
#include "platform/ui/messages.h"
#include "platform/ui/printer_choice.h"
#include "support/disk_full.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using core::g;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// A main form as after a supervisor login; forms it opens are recorded and not run unless a
// test drives them.
class MainForm : public testenv::DbTest {
protected:
    void SetUp() override
    {
        // The base comes first, as it brings up the folder and the connection that the tests build
        // on; TearDown calls it last.
        testenv::DbTest::SetUp();
        auto& G = g();
        G.ak_kurum = u8("Çınar Şubesi");
        // The blanks must not reach the header, which is expected to show "Kullanıcı : Ayşe
        // Yılmaz".
        G.mf_adsoy = u8("  Ayşe Yılmaz  ");
        G.msbaslik = u8("CINAR");
        G.ak_kosul_c = u8("darum_a = :ak_kurum_a AND sezon = :ak_sezon");
        // Slot 1 is -1 for a supervisor, so the loop starts at 2 and leaves it alone. In the other
        // slots 1 lets an entry through and 2 refuses it.
        G.matfen[1] = -1;
        for (int i = 2; i <= 50; ++i) G.matfen[i] = 1;
        platform::ui::setFormHook([this](const QString& name, QDialog* d) {
            opened << name;
            // find() and not []: the latter would insert an empty function for an unknown name,
            // and calling that throws.
            if (auto it = drive.find(name); it != drive.end()) return it->second(d);
            return false;
        });
        platform::ui::setInteractionHook([this](const platform::ui::Message& m) {
            messages << m;
            return platform::ui::Answer::Ok;
        });
    }
    void TearDown() override
    {
        platform::ui::setFormHook({});
        platform::ui::setInteractionHook({});
        // These choices are kept outside the fixture, so a later test would otherwise inherit
        // them.
        Form_00_aaa::setLogoPicker({});
        platform::ui::setPrinterChoiceHook({});
        platform::ui::setChosenPrinter(QString());
        testenv::DbTest::TearDown();
    }
    template <class T> T* child(QWidget* w, const char* name)
    {
        auto* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(c) << name;
        return c;
    }

    QStringList opened;
    QList<platform::ui::Message> messages;
    // Maps a form's name to the function called when it is about to open; the function's result
    // says whether the form then runs.
    std::map<QString, std::function<bool(QDialog*)>> drive;
};

TEST_F(MainForm, HeaderShowsInstitutionSeasonUserSmsTitleClockAndDate)
{
    Form_00_aaa f;
    EXPECT_EQ(child<QLabel>(&f, "kurumNo")->text(), u8("1"));
    EXPECT_EQ(child<QLineEdit>(&f, "kurumAdi")->text(), u8("Çınar Şubesi"));
    EXPECT_TRUE(child<QLineEdit>(&f, "kurumAdi")->isReadOnly());
    // The season 2023 is written as the years it spans: 2023 - 1 = 2022, then 2023.
    EXPECT_EQ(child<QPushButton>(&f, "sezon")->text(), u8("2022 - 2023"));
    EXPECT_EQ(child<QLabel>(&f, "kullanici")->text(), u8("Kullanıcı : Ayşe Yılmaz"));
    EXPECT_EQ(child<QLabel>(&f, "smsBaslik")->text(), u8("CINAR"));
    // The time cannot be known beforehand, so only its shape of three two-digit groups is checked.
    EXPECT_TRUE(QRegularExpression(u8("^\\d\\d:\\d\\d:\\d\\d$")).match(child<QLabel>(&f, "saat")->text()).hasMatch());
    EXPECT_EQ(child<QLabel>(&f, "tarih")->text(), QLocale(QLocale::Turkish, QLocale::Turkey).toString(QDate::currentDate(), QLocale::LongFormat));
    EXPECT_EQ(child<QPushButton>(&f, "Shpe14")->toolTip(), u8("Sınav Kağıdı İsim Yazdır "));
    EXPECT_EQ(g().tummenu.size(), 16);
    EXPECT_EQ(f.windowTitle(), core::seasonTitle(g().ak_kurum, 2023) + u8("    ") + g().versiyon);
    EXPECT_TRUE(QFileInfo(QDir(workdir()).filePath(u8("fotograflar"))).isDir());
    EXPECT_EQ(g().ak_kurum_e.toInt(), -1);
}

TEST_F(MainForm, HeadingsDrawTheirListsAndTheBackgroundClosesThem)
{
    Form_00_aaa f;
    // The mouse clicks below are real events at real positions, so the form needs a size and has
    // to be shown.
    f.resize(1200, 760);
    f.show();
    f.clickHeading(1);
    EXPECT_EQ(f.listCaptions(2).size(), 8);
    EXPECT_EQ(f.listCaptions(2).last(), u8("Grup Tanımları"));
    EXPECT_FALSE(f.listVisible(3));
    EXPECT_EQ(g().ak_menu, u8("Shpe1"));

    f.clickHeading(2);
    f.clickListRow(2, 2);  // "Lise Sınavlar": only its third list
    EXPECT_EQ(f.listCaptions(3), (QStringList{u8("T Y T"), u8("A Y T"), u8("T Y T (10 Ders Formatı)"), u8("Dil Sınavları")}));
    EXPECT_TRUE(opened.isEmpty());
    // A real click on the second row of the third list runs "A Y T".
    auto* list3 = child<QWidget>(&f, "menu3");
    QTest::mouseClick(list3->findChild<QPushButton*>(u8("Text2")), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{u8("sss_zuv")});
    EXPECT_EQ(g().ak_sinav.toInt(), 3);
    EXPECT_EQ(g().baslik.toString(), u8("A Y T"));
    EXPECT_EQ(g().aktif3, 2);
    // The child closed: the lists stay as they were.
    EXPECT_TRUE(f.listVisible(3));

    // The third list is still open from heading 2 when the loop starts, so heading 8 has to close
    // what is there and not merely open nothing.
    for (int empty : {8, 11, 13}) {
        f.clickHeading(empty);
        EXPECT_FALSE(f.listVisible(2)) << empty;
        EXPECT_FALSE(f.listVisible(3)) << empty;
    }
    f.clickHeading(16);
    EXPECT_EQ(f.listCaptions(2).size(), 9);
    // Five pixels from the left edge at half height lies on the background, outside the lists.
    QTest::mouseClick(&f, Qt::LeftButton, {}, QPoint(5, f.height() / 2));
    EXPECT_FALSE(f.listVisible(2));
    EXPECT_EQ(g().aktif1, 0);
    // Heading 10 opens nothing for an institution that is not the vendor's.
    f.clickHeading(10);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(MainForm, RefusedEntryShowsTheNoticeAndLeavesNoFilterBehind)
{
    // With slot 1 no longer -1 the single flags count: slot 2 guards the candidates' list, slot 20
    // the first row under heading 6.
    g().matfen[1] = 1;
    g().matfen[2] = 2;
    g().matfen[20] = 2;
    Form_00_aaa f;
    const QString registered = g().ak_kosul_a_s;
    f.clickHeading(1);
    f.clickListRow(2, 2);  // Aday Öğrenciler
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, platform::ui::MessageKind::Notice);
    EXPECT_EQ(messages[0].text, u8("Sistem Yetkilendirme Sorumlusu ile irtibat kurunuz"));
    EXPECT_EQ(messages[0].seconds, 3);
    // The entry would have put the candidates' filter in force; a refusal must leave the one for
    // registered students.
    EXPECT_EQ(g().ak_kosul_a_s, registered);
    EXPECT_TRUE(opened.isEmpty());
    f.clickListRow(2, 6);  // Sınıf Tanımları needs no flag
    EXPECT_EQ(opened, QStringList{u8("00_sinif")});

    f.clickHeading(6);
    f.clickListRow(2, 1);
    // The notice ends with the number of the flag here, 20; the one for flag 2 carries no number.
    EXPECT_EQ(messages.last().text, u8("Sistem Yetkilendirme Sorumlusu ile irtibat kurunuz  /20"));
    // The quick-access area runs the same test.
    child<QPushButton>(&f, "hizli1")->click();
    // The refusals under heading 1 and heading 6 and this one from hizli1 make three.
    EXPECT_EQ(messages.size(), 3);
    child<QPushButton>(&f, "hizli2")->click();
    EXPECT_EQ(opened.last(), u8("00_sinif"));
}

TEST_F(MainForm, ActivationAfterAChildFormResetsTheSharedState)
{
    QString filterInside, sinavInside;
    // Plays a child form that disturbs the shared state: it leaves a cursor open and a filter
    // changed. Both must be undone by the time runEntry returns.
    drive[u8("00_ogrenci_ana")] = [&](QDialog*) {
        filterInside = g().ak_kosul_a_s;
        platform::cursor(u8("cur_ogrenci")).setColumns({platform::ColumnDef::integer(u8("rec_no"))});
        g().ak_kosul_o = u8("sinif = :x");
        return false;
    };
    drive[u8("sss_zuv")] = [&](QDialog*) {
        sinavInside = g().sql_sinav.toString();
        return false;
    };
    Form_00_aaa f;
    f.runEntry(u8("010200"));
    EXPECT_TRUE(filterInside.contains(u8("kes_sil_ad = 6")));
    EXPECT_EQ(g().ak_kosul_a_s, u8("darum_a = :ak_kurum_a AND kes_sil_ad = 0 AND sezon = :ak_sezon"));
    // "1=1" is true for every row, so as a filter it excludes none.
    EXPECT_EQ(g().ak_kosul_o, u8("1=1"));
    EXPECT_FALSE(platform::CursorRegistry::instance().exists(u8("cur_ogrenci")));

    f.runEntry(u8("020203"));
    // The exam table's name is swapped only for the entry: heading 2, row 2, third row sees
    // sinavlar_122023, and after the return sinavlar2023 is back.
    EXPECT_EQ(sinavInside, u8("sinavlar_122023"));
    EXPECT_EQ(g().sql_sinav.toString(), u8("sinavlar2023"));
}

TEST_F(MainForm, SeasonSwitchFromTheHeaderChangesTheSeasonNamesAndTitles)
{
    drive[u8("sezondegis")] = [&](QDialog* d) {
        // The steps run from the dialog's own loop, since the click on the header button does not
        // return until the dialog has closed.
        QTimer::singleShot(0, d, [d] {
            auto* list = d->findChild<QComboBox*>(u8("sezon"));
            EXPECT_EQ(list->currentText(), u8("2022-2023"));
            EXPECT_EQ(list->count(), 7);
            list->setCurrentIndex(2);  // 2020-2021
            d->findChild<QPushButton*>(u8("onayla"))->click();
        });
        return true;
    };
    Form_00_aaa f;
    child<QPushButton>(&f, "sezon")->click();
    EXPECT_EQ(opened, QStringList{u8("sezondegis")});
    // 2020-2021 is kept as its second year, 2021, and the table names below end with it.
    EXPECT_EQ(g().ak_sezon, 2021);
    EXPECT_EQ(child<QPushButton>(&f, "sezon")->text(), u8("2020 - 2021"));
    EXPECT_EQ(g().sql_odev, u8("odev_2021"));
    EXPECT_EQ(g().sql_devam7, u8("wwdev2021"));
    EXPECT_EQ(g().sql_sinav.toString(), u8("sinavlar2021"));
    EXPECT_EQ(f.windowTitle(), core::seasonTitle(g().ak_kurum, 2021) + u8("     KAYITLI ÖĞRENCİLER"));

    // Esc after changing the row changes nothing.
    drive[u8("sezondegis")] = [&](QDialog* d) {
        QTimer::singleShot(0, d, [d] {
            d->findChild<QComboBox*>(u8("sezon"))->setCurrentIndex(6);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        return true;
    };
    f.runEntry(u8("160600"));
    EXPECT_EQ(g().ak_sezon, 2021);
    EXPECT_EQ(child<QPushButton>(&f, "sezon")->text(), u8("2020 - 2021"));
}

TEST_F(MainForm, LogoChangeCopiesTheChosenFileAndACancelledDialogChangesNothing)
{
    const QString logo = core::workPath(u8("webyazici1\\ovalu.jpg"));
    // An old logo must exist, so that the cancelled and the failed copy have something to keep.
    QImage(4, 4, QImage::Format_RGB32).save(logo, "JPG");
    QFile f0(logo);
    ASSERT_TRUE(f0.open(QIODevice::ReadOnly));
    const QByteArray before = f0.readAll();
    f0.close();

    Form_00_aaa f;
    auto* label = child<QLabel>(&f, "logo");
    EXPECT_EQ(label->toolTip(), u8("Logonuzu değiştirmek için çift tıklayınız (ideal bolyut : 150 x 100)"));
    // An empty path stands for a dialog that was cancelled.
    Form_00_aaa::setLogoPicker([](QWidget*) { return QString(); });
    QTest::mouseDClick(label, Qt::LeftButton);
    QFile f1(logo);
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly));
    EXPECT_EQ(f1.readAll(), before);
    f1.close();

    const QString chosen = QDir(workdir()).filePath(u8("yeni logo.jpg"));
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(chosen, "JPG"));
    Form_00_aaa::setLogoPicker([chosen](QWidget*) { return chosen; });
    QTest::mouseDClick(label, Qt::LeftButton);
    QFile a(logo), b(chosen);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    // Equal bytes show a plain copy; loading and saving the picture again could alter them.
    EXPECT_EQ(a.readAll(), b.readAll());
    EXPECT_FALSE(label->pixmap().isNull());
    a.close();

    // A logo that cannot be copied whole (the disk is full) leaves the old one and says so.
    const QString large = QDir(workdir()).filePath(u8("büyük logo.jpg"));
    {
        // The block closes the file, which writes out its 64 * 1024 = 65,536 bytes before the form
        // reads it. That is well over the 4096 given to DiskFull.
        QFile big(large);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(64 * 1024, 'j'));
    }
    QFile c(logo);
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    const QByteArray kept = c.readAll();
    c.close();
    messages.clear();
    Form_00_aaa::setLogoPicker([large](QWidget*) { return large; });
    {
        // The block lifts the disk-full state again before the checks.
        testenv::DiskFull full(4096);
        QTest::mouseDClick(label, Qt::LeftButton);
    }
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, u8("Logo dosyası kaydedilemedi"));
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    EXPECT_EQ(c.readAll(), kept);
}

TEST_F(MainForm, PrinterChoiceHoldsForTheRunAndCancelKeepsIt)
{
    Form_00_aaa f;
    int asked = 0;
    platform::ui::setPrinterChoiceHook([&]() -> std::optional<QString> {
        ++asked;
        return u8("Ofis Yazıcısı");
    });
    f.runEntry(u8("160700"));
    EXPECT_EQ(platform::ui::chosenPrinter(), u8("Ofis Yazıcısı"));
    platform::ui::setPrinterChoiceHook([&]() -> std::optional<QString> {
        ++asked;
        // No value means a cancelled choice, and the name from the first call must stay. The count
        // of 2 further down shows that the second call did ask.
        return std::nullopt;
    });
    f.runEntry(u8("160700"));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(platform::ui::chosenPrinter(), u8("Ofis Yazıcısı"));
}

TEST_F(MainForm, ThemeSwatchSetsTheBackgroundPicture)
{
    QDir(workdir()).mkpath(u8("tema"));
    QImage(8, 8, QImage::Format_RGB32).save(QDir(workdir()).filePath(u8("tema/C3.PNG")), "PNG");
    Form_00_aaa f;
    child<QToolButton>(&f, "tema3")->click();
    EXPECT_TRUE(f.styleSheet().contains(u8("C3.PNG")));
    child<QToolButton>(&f, "tema16")->click();  // tema\C55.PNG is not there: plain background
    EXPECT_FALSE(f.styleSheet().contains(u8("C3.PNG")));
}

TEST_F(MainForm, ExitDisconnectsAndCloses)
{
    Form_00_aaa f;
    child<QPushButton>(&f, "cikis")->click();
    // Accepted is 1 while a dialog that has not finished gives 0, so this shows that the button
    // closed it.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(g().baglanti->isOpen());
}

}  // namespace
