/*
 * Runs menu codes through the menu dispatcher and checks what each leaves behind: the title, the
 * globals an opened form reads, the form asked for or the refusal text. A fake screen host logs
 * these requests and can run a callback in place of a form, which is where the tests look at or
 * change the globals. A hand-written table of expected entries drives the broad tests, and
 * narrower ones cover entries with extra conditions. The tests share one global state, so the
 * plain fixture resets it, sets institution and season, and then loads the menu. The last tests
 * read real rows.
 */
#include "core/menu.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/table/resultset.h"
#include "support/test_env.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

// Readable failures for texts and lists of texts.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using core::g;
using core::Globals;
namespace menu = core::menu;

namespace {

// Records what the menu asks of the screen. A form can be answered by a callback that runs
// "inside" it (reads the globals it was opened with, leaves what it leaves).
class FakeHost : public menu::MenuHost {
public:
    // The name is logged before the callback runs, so the log keeps the order of the requests. A
    // form without a callback returns 0, which the day sheet test uses as the answer of a
    // cancelled dialog.
    int openForm(const QString& name) override
    {
        opened << name;
        int result = 0;
        if (auto it = inside.find(name); it != inside.end()) result = it->second();
        // With activation set, the reset runs after the form's callback and before control returns
        // to the menu, as if the main form became active again when the form closed.
        if (activation) menu::mainActivationReset();
        return result;
    }
    // A form counts as present unless a test lists it in missing. The list affects this answer
    // alone: openForm still logs a missing form.
    bool hasForm(const QString& name) const override { return !missing.contains(name); }
    void notice(const QString& text, int seconds) override
    {
        notices << text;
        // Keeps the duration of the latest notice, while the texts pile up in notices.
        noticeSeconds = seconds;
    }
    void choosePrinter() override { ++printerChoices; }

    // opened and notices are filled by the menu for the test to read, whereas missing is filled by
    // the test for the menu to read.
    QStringList opened, notices, missing;
    int noticeSeconds = 0, printerChoices = 0;
    bool activation = false;
    // Keyed by form name; the returned number becomes the result of openForm.
    std::map<QString, std::function<int()>> inside;
};

// Gives flags 2 to 50 one value: 1 lets an entry through and 2 refuses it. Flag 1 stays 1 in both
// cases, because it tells the supervisor (-1) from a user and is no permission for a single entry.
void allFlags(int value)
{
    g().matfen[1] = 1;
    for (int i = 2; i <= 50; ++i) g().matfen[i] = value;
}

class Menu : public ::testing::Test {
protected:
    // The order matters: the reset would wipe anything set before it, and the activation reset
    // builds table names from the season, so 2023 must be in place to get sinavlar2023. The flags
    // come after both menu calls, so the tests start from these values whatever those calls do.
    // Tests that loop over cases call this again themselves for a fresh start.
    void SetUp() override
    {
        core::resetGlobals();
        // Cursors live in one registry for the whole process, so one left open by an earlier test
        // could otherwise be found here.
        platform::CursorRegistry::instance().closeAll();
        g().ak_kurum_a = 7;
        g().ak_sezon = 2023;
        menu::mainLoad();
        menu::mainActivationReset();
        allFlags(1);
        // Assigning a new host drops the logs, the callbacks and the activation switch of the
        // previous case.
        host = FakeHost();
    }
    void TearDown() override { core::resetGlobals(); }
    FakeHost host;
};

using Check = std::function<void(const Globals&)>;
// One expected menu entry. The values are written out by hand and not taken from the menu's own
// table, so an accidental change there shows up as a difference.
struct Row {
    // Six digits in three pairs: heading, entry, sub-entry. 020201 is the first sub-entry of entry
    // 2 under heading 2, and a pair of zeros means that level is not used.
    const char* code;
    const char16_t* caption;
    // Flags of which one with the value 1 is enough, as the A Y T test shows for {8, 9}. An empty
    // list means the entry is open to everyone.
    QList<int> flags;
    // Appended to the refusal text exactly as written, so the number of blanks counts: 060100
    // expects two before /20 and 060300 expects one.
    const char* suffix;
    const char* target;  // "" = nothing opens
    // Receives a copy of the globals taken while the form was open. An empty function means there
    // is nothing to check.
    Check globals;
};

// The empty function converts to false, which is what the loop over the rows tests before calling
// it.
Check none() { return {}; }
// Takes a pointer to the member and not its value, because the check runs later and on the copy it
// is handed, not on the live globals.
Check text(QVariant Globals::*member, const char* want)
{
    return [member, want](const Globals& G) { EXPECT_EQ((G.*member).toString(), QString::fromUtf8(want)); };
}
// For the entries that share the form 00_arapor1 and tell it through rapor what to do.
Check picker(const char* mode)
{
    return [mode](const Globals& G) {
        EXPECT_EQ(G.rapor.toString(), QString::fromLatin1(mode));
        // An unset QVariant also converts to false, so the validity check is what proves the menu
        // really assigned false here.
        EXPECT_TRUE(G.sinifdegisti.isValid());
        EXPECT_FALSE(G.sinifdegisti.toBool());
    };
}
Check examType(int type)
{
    return [type](const Globals& G) { EXPECT_EQ(G.ak_sinav.toInt(), type); };
}
// Exams kept in the separate _12 tables. The season is glued straight onto the name, so
// sinavlar_12 with 2023 gives sinavlar_122023. The activation reset in the fixture leaves the
// plain names, so these can match only if the entry itself switched them.
Check twelve(int type)
{
    return [type](const Globals& G) {
        EXPECT_EQ(G.ak_sinav.toInt(), type);
        EXPECT_EQ(G.sql_sinav.toString(), u"sinavlar_122023");
        EXPECT_EQ(G.sql_sele1.toString(), u"sele_1_122023");
        EXPECT_EQ(G.sql_sele2.toString(), u"sele2_122023");
    };
}
// One form serves four student lists, told apart by kind, title and row filter. The lambda copies
// the bare pointers, which is fine for string literals; a pointer to a temporary text would dangle
// by the time the check runs.
Check studentList(const char* kind, const char16_t* title, const char* filter)
{
    return [=](const Globals& G) {
        EXPECT_EQ(G.ogrencitur.toString(), QString::fromLatin1(kind));
        EXPECT_EQ(G.a_kessilada, QString::fromUtf16(title));
        EXPECT_EQ(G.ak_kosul_a_s, QString::fromLatin1(filter));
    };
}

// The filter carries named placeholders and not numbers, so the text stays the same when
// institution or season changes.
const char* kRegistered = "darum_a = :ak_kurum_a AND kes_sil_ad = 0 AND sezon = :ak_sezon";

// Every entry of the menu: caption, flag(s), refusal suffix, the form opened and the globals
// that form reads.
const QList<Row>& rows()
{
    // Built once, on the first call. The order of the rows is part of the expectation, because the
    // coverage test compares it with the menu's own order.
    static const QList<Row> r = {
        {"010000", u"ÖĞRENCİ KAYIT", {}, "", "", none()},
        {"010100", u"Kayıtlı Öğrenciler", {2}, "", "00_ogrenci_ana",
         studentList("kayitli", u"KAYITLI ÖĞRENCİLER", kRegistered)},
        {"010200", u"Aday Öğrenciler", {2}, "", "00_ogrenci_ana",
         studentList("aday", u"ADAY ÖĞRENCİLER", "darum_a = :ak_kurum_a AND kes_sil_ad = 6 AND sezon = :ak_sezon")},
        {"010300", u"Silinmiş Öğrenciler (Geri Dönüşümlü)", {2}, "", "00_ogrenci_ana",
         studentList("silinmis", u"SİLİNMİŞ ÖĞRENCİLER (Geri Dönüşümlü)",
                     "darum_a = :ak_kurum_a AND kes_sil_ad = 8 AND sezon = :ak_sezon")},
        {"010400", u"Silinmiş Öğrenciler (Kesin Silme İşlemi)", {2}, "", "00_ogrenci_ana",
         studentList("silinmis", u"SİLİNMİŞ ÖĞRENCİLER (Kesin Silme İşlemi)",
                     "darum_a = -(:ak_kurum_a) AND sezon = :ak_sezon")},
        {"010500", u"Excel Dosyadan Öğrenci Al", {}, "", "excel2", none()},
        {"010600", u"Sınıf Tanımları", {}, "", "00_sinif", text(&Globals::snfgrp, "SINIF")},
        {"010700", u"Toplu Sınıf Değişikliği", {2}, "", "00_arapor1", picker("SDEGIS")},
        {"010800", u"Grup Tanımları", {}, "", "00_sinif", text(&Globals::snfgrp, "GRUP")},
        {"020000", u"Optik deneme sınavları", {}, "", "", none()},
        {"020100", u"İlköğretim - LGS", {15}, "", "sss_zuv", examType(1)},
        {"020200", u"Lise Sınavlar", {}, "", "", none()},
        {"020201", u"T Y T", {15}, "", "sss_zuv", examType(2)},
        {"020202", u"A Y T", {8, 9}, "", "sss_zuv", examType(3)},
        {"020203", u"T Y T (10 Ders Formatı)", {15}, "", "sss_zuv", twelve(15)},
        {"020204", u"Dil Sınavları", {15}, "", "sss_zuv", examType(4)},
        {"020300", u"Ders Sınavları (Max 100 Soru)", {15}, "", "sss_zuv", examType(5)},
        {"020400", u"8 Ders Sınavlar", {}, "", "", none()},
        {"020401", u"Özel Sınavlar - 1 (Max 8 Ders)", {15}, "", "sss_zuv", twelve(8)},
        {"020402", u"Özel Sınavlar - 2 (Max 8 Ders)", {15}, "", "sss_zuv", twelve(9)},
        {"020500", u"12 Ders Sınavlar", {}, "", "", none()},
        {"020501", u"Özel Sınavlar - 1 (Max 12 Ders)", {15}, "", "sss_zuv", twelve(12)},
        {"020502", u"Sayısal (Max 12 Ders)", {15}, "", "sss_zuv", twelve(14)},
        {"020600", u"Tarama Sınavları", {}, "", "", none()},
        {"020601", u"Lise - FEN", {15}, "", "sss_zuv", examType(16)},
        {"020602", u"Lise - SÖZEL", {15}, "", "sss_zuv", examType(17)},
        {"020603", u"Lise - MAT", {15}, "", "sss_zuv", examType(18)},
        {"020604", u"LGS - Mat,Fen,Türkçe", {15}, "", "sss_zuv", examType(19)},
        {"020605", u"LGS - Türkçe,Sos,İng,Din", {15}, "", "sss_zuv", examType(20)},
        {"020700", u"Diğer Sınavlar", {}, "", "", none()},
        {"020701", u"Dikey Geçiş Sınavları", {15}, "", "sss_zuv", examType(7)},
        {"020702", u"KPSS-1", {15}, "", "", examType(30)},
        {"020703", u"KPSS-2", {15}, "", "", examType(31)},
        {"020704", u"SMMM", {15}, "", "sss_zuv", examType(32)},
        {"020800", u"Konu ve Kazanım Tanımları", {}, "", "sss_dersler", none()},
        {"020900", u"PDF Sınav Havuzu", {15}, "", "sss_pdf", none()},
        {"021000", u"Genel Sınav Raporları", {15}, "", "sss_rapor0", none()},
        {"030100", u"Etüt İşlemleri - Manual", {}, "", "birebir4", none()},
        {"030200", u"Sınıf - Öğretmen Boş Saat Kapatma", {}, "", "birebir3",
         [](const Globals& G) { EXPECT_EQ(G.degisken5.toInt(), 1); }},
        {"030300", u"Sınıf - Öğretmen Ders Programı", {}, "", "birebir3",
         [](const Globals& G) { EXPECT_EQ(G.degisken5.toInt(), 2); }},
        {"030400", u"Ders Saatleri", {}, "", "00_derssaat", none()},
        {"030500", u"Birebir Etüt SMS İşlemleri", {}, "", "birebirsms", none()},
        {"030600", u"Günlük çarşaf tablo", {}, "", "tarihdegistir",
         [](const Globals& G) {
             // The menu must assign a QDate that holds no day, so the QVariant is valid while the
             // date in it is not. An untouched ilktar would fail the first of the two checks.
             EXPECT_TRUE(G.ilktar.isValid());
             EXPECT_FALSE(G.ilktar.toDate().isValid());
             // A day this far ahead works as a signal: the day sheet test treats anything more
             // than 5000 days from today as a request for a single date, and 6001 lies beyond
             // that.
             EXPECT_EQ(G.sontar.toDate(), QDate::currentDate().addDays(6001));
         }},
        {"030700", u"Toplu Etüt Raporları", {}, "", "00_arapor1", picker("ETUT")},
        {"030800", u"Etüt İstatistikleri", {}, "", "bb_ist1", none()},
        {"030900", u"Birebir Etüt - Ayarlar", {}, "", "", none()},
        {"040100", u"Ödevlendirme İşlemleri", {}, "", "odev_gir2", text(&Globals::rapor, "ODEV")},
        {"040200", u"Soru Çözüm İşlemleri", {}, "", "odev_gir2", text(&Globals::rapor, "SORU")},
        {"040300", u"Öğretmen Tanımları", {}, "", "00_ogretmen", none()},
        {"040400", u"Çalışma Salonu Tanımları", {}, "", "hazir_kart",
         [](const Globals& G) { EXPECT_EQ(G.kart_no.toInt(), 1); }},
        {"050100", u"Günlük Devamsızlık", {}, "", "", none()},
        {"050101", u"Günlük Devamsızlık İşlemleri", {}, "", "dev_gun", none()},
        {"050102", u"Günlük Devamsızlık Raporları", {}, "", "dev_gun_rapor", none()},
        {"050200", u"Ders Devamsızlık", {}, "", "", none()},
        {"050201", u"Ders Devamsızlık İşlemleri", {}, "", "dev_ders", none()},
        {"050202", u"Ders Devamsızlık Raporları", {}, "", "dev_ders_rapor", none()},
        {"060100", u"Genel Gider İşlemleri", {20}, "  /20", "ggider0", text(&Globals::gg_islem, "Gider")},
        {"060200", u"Personel Gider İşlemleri", {20}, "  /20", "33_gg_islem_uc", text(&Globals::gg_islem, "Personel")},
        {"060300", u"Diğer Gelir İşlemleri", {20}, " /20", "ggider0", text(&Globals::gg_islem, "Gelir")},
        {"060400", u"Öğrenci Muhasebe Raporları", {5}, " /5", "muh_rapor0", none()},
        {"060500", u"Ücret/Taksit Türü Tanımları", {5}, " /5", "muh_tanim1", none()},
        {"060600", u"Banka Tanımları", {20}, "", "33_gg_b",
         [](const Globals& G) {
             // This entry sets two globals at once, so the one-field helper is not enough.
             EXPECT_EQ(G.gg_islem.toString(), u"Banka");
             EXPECT_EQ(G.g_kessilad.toInt(), 4);
         }},
        {"060700", u"Gün Sonu İşlemleri", {20}, "", "muh_gunson", none()},
        {"070100", u"Kayıtlı Öğrencilere SMS gönder", {18}, " /18", "00_arapor1", picker("SMS")},
        {"070200", u"Öğretmenlere SMS gönder", {18}, " /18", "smsogretmen", none()},
        {"070300", u"Serbest SMS gönder", {17}, " /17", "smsserbest", none()},
        {"070400", u"Doğum Günleri SMS ", {}, "", "sms_doggun", none()},
        {"070500", u"Excel Dosyasından Sınav Sonuç SMS", {}, "", "sms_excel", none()},
        {"070600", u"SMS Ayarları", {}, "", "00_sabit", none()},
        {"070700", u"SMS Raporları", {}, "", "", none()},  // needs the database: own test
        {"070800", u"SMS Bakiye İşlemleri", {}, "", "", none()},
        {"080000", u"Kartlı Geçiş, Parmakizi", {}, "", "", none()},
        {"090000", u"Genel Tanımlamalar", {}, "", "", none()},
        {"090100", u"Sınıf Tanımları", {}, "", "00_sinif", text(&Globals::snfgrp, "SINIF")},
        {"090200", u"Öğretmen Tanımları", {}, "", "00_ogretmen", none()},
        {"090300", u"Ders ve Konu Tanımları", {}, "", "00_dersler", none()},
        {"090400", u"Ders Saatleri", {}, "", "00_derssaat", none()},
        {"090500", u"Genel Kurum Tanımları", {}, "", "00_sabit", none()},
        {"100000", u"Kontrol Panel", {}, "", "", none()},  // vendor only: own test
        {"120000", u"Optik Form Kodlama", {}, "", "", none()},
        {"120100", u"Kodlama İşlemleri", {}, "", "00_arapor1", picker("OPTIKKOD")},
        {"120200", u"Optik Form Ayarları", {}, "", "aaaoptikkod", none()},
        {"140000", u"Fatura Programı", {}, "", "", none()},
        {"140100", u"Sabit Fatura İşlemleri", {}, "", "00_arapor1", picker("fatura")},
        {"140200", u"Taksitlere göre Fatura İşlemleri", {}, "", "00_arapor1", picker("fatura")},
        {"150100", u"Etiket Programı", {}, "", "00_arapor1", picker("etiket")},
        {"150200", u"Sınav Kağıdı İsim Yazdır", {}, "", "00_arapor1", picker("YAZILI")},
        {"150300", u"Excel Dosyasından Sınav Sonuç SMS", {}, "", "sms_excel", none()},
        {"160000", u"Servis İşlemleri", {}, "", "", none()},
        {"160100", u"Kullanıcı ve Parola işlemleri", {}, "", "kullanicisor",
         [](const Globals& G) { EXPECT_EQ(G.kullanrenk, 1); }},
        {"160200", u"Yedekleme İşlemleri", {}, "", "00_dosya3", text(&Globals::degisken1, "yedek")},
        {"160300", u"Dosya Kontrol", {}, "", "00_dosya3", text(&Globals::degisken1, "kontrol")},
        {"160400", u"Aktarım İşlemleri", {}, "", "00_dosya", none()},
        {"160500", u"Dosya Düzenleme İşlemleri", {}, "", "00_dosya4", none()},
        {"160600", u"Aktif Sezon Değiştir", {}, "", "sezondegis", none()},
        {"160700", u"Aktif yazıcı değiştir", {}, "", "", none()},  // printer chooser: own test
        {"160800", u"Web Sitesine bağlan", {}, "", "", none()},
        {"160900", u"Öğrenci Şube Değişikliği", {}, "", "subedegis", none()},
    };
    return r;
}

// Comparing the lists whole catches a missing, extra, repeated or moved entry. A new menu entry
// therefore needs its row in rows() at the same place.
TEST_F(Menu, TableCoversEveryEntryAndNothingElse)
{
    QStringList expected, actual;
    for (const Row& r : rows()) expected << QString::fromLatin1(r.code);
    for (const menu::Entry& e : menu::entries()) actual << e.code;
    EXPECT_EQ(actual, expected);
}

// For each row the caption, flags and suffix are compared first; then the entry runs with a
// callback in its target form, and the checks go over what that callback copied.
TEST_F(Menu, EveryEntryNamesItselfSetsItsGlobalsAndOpensItsTarget)
{
    for (const Row& r : rows()) {
        SCOPED_TRACE(r.code);
        // The framework calls SetUp once per test, not once per row. Without this call a global
        // left by the previous row could satisfy the check of the next one.
        SetUp();
        const QString code = QString::fromLatin1(r.code);
        EXPECT_EQ(menu::caption(code), QString::fromUtf16(r.caption));
        EXPECT_EQ(menu::find(code)->flags, r.flags);
        EXPECT_EQ(menu::find(code)->suffix, QString::fromLatin1(r.suffix));

        // Snapshot the form's view of the globals at the moment it opens.
        Globals seen;
        bool opened = false;
        const QString target = QString::fromLatin1(r.target);
        if (!target.isEmpty()) host.inside[target] = [&] {
            opened = true;
            // Lists just the fields some check reads. A new check on another field needs its copy
            // here as well, or it would compare the default value in seen.
            seen.rapor = g().rapor; seen.sinifdegisti = g().sinifdegisti; seen.ak_sinav = g().ak_sinav;
            seen.sql_sinav = g().sql_sinav; seen.sql_sele1 = g().sql_sele1; seen.sql_sele2 = g().sql_sele2;
            seen.ogrencitur = g().ogrencitur; seen.a_kessilada = g().a_kessilada; seen.ak_kosul_a_s = g().ak_kosul_a_s;
            seen.snfgrp = g().snfgrp; seen.degisken5 = g().degisken5; seen.degisken1 = g().degisken1;
            seen.kart_no = g().kart_no; seen.gg_islem = g().gg_islem; seen.g_kessilad = g().g_kessilad;
            seen.ilktar = g().ilktar; seen.sontar = g().sontar; seen.kullanrenk = g().kullanrenk;
            // Leaving the login with "/" stops the entry there. Otherwise an account screen could
            // follow and the log would hold two names instead of the one expected.
            if (target == u"kullanicisor") g().hata = QStringLiteral("/");  // left without a check
            return 0;
        };
        menu::run(code, host);
        EXPECT_EQ(g().baslik.toString(), QString::fromUtf16(r.caption));
        EXPECT_TRUE(host.notices.isEmpty());
        // The whole log is compared, so a second form or a wrong one fails just as a missing one
        // does.
        EXPECT_EQ(host.opened, target.isEmpty() ? QStringList() : QStringList{target});
        if (r.globals && target.isEmpty()) {
            // An entry without a form still sets its globals (KPSS).
            seen.ak_sinav = g().ak_sinav;
            // No form opened, so no callback filled seen; ak_sinav, copied one line above, is the
            // single field such a row may check.
            r.globals(seen);
        } else if (r.globals && opened) {
            // Reached once the callback has run. If the form never opened, the comparison of the
            // log has already failed, and checking an empty copy would just add noise.
            r.globals(seen);
        }
    }
}

TEST_F(Menu, RefusedEntryShowsItsTextForThreeSecondsAndChangesNothing)
{
    for (const Row& r : rows()) {
        // An entry without flags has nothing to be refused by.
        if (r.flags.isEmpty()) continue;
        SCOPED_TRACE(r.code);
        SetUp();
        // Must follow SetUp, which sets the same flags to 1.
        allFlags(2);
        // Taken after SetUp and just before the run, so a difference afterwards can come from the
        // refused entry alone.
        const QString filter = g().ak_kosul_a_s;
        const QVariant sinav = g().sql_sinav, rapor = g().rapor, gg = g().gg_islem, tur = g().ogrencitur;
        menu::run(QString::fromLatin1(r.code), host);
        EXPECT_EQ(host.notices, QStringList{QStringLiteral("Sistem Yetkilendirme Sorumlusu ile irtibat kurunuz") +
                                            QString::fromLatin1(r.suffix)});
        EXPECT_EQ(host.noticeSeconds, 3);
        EXPECT_TRUE(host.opened.isEmpty());
        // The flag is tested before any global is set: no filter or mode stays behind.
        EXPECT_EQ(g().ak_kosul_a_s, filter);
        EXPECT_EQ(g().sql_sinav, sinav);
        EXPECT_EQ(g().rapor, rapor);
        EXPECT_EQ(g().gg_islem, gg);
        EXPECT_EQ(g().ogrencitur, tur);
    }
}

// Flag 9 is the sole one of flags 2 to 50 left at 1. 020202 accepts 8 or 9 and opens; 020201 needs
// 15 and is refused, which adds one notice and leaves the log at one form.
TEST_F(Menu, AytNeedsFlagEightOrNineNotFifteen)
{
    allFlags(2);
    g().matfen[9] = 1;
    menu::run(QStringLiteral("020202"), host);
    EXPECT_EQ(host.opened, QStringList{QStringLiteral("sss_zuv")});
    menu::run(QStringLiteral("020201"), host);
    EXPECT_EQ(host.notices.size(), 1);
    EXPECT_EQ(host.opened.size(), 1);

    // A user refused flag 2 still reaches the class and group lists.
    menu::run(QStringLiteral("010600"), host);
    menu::run(QStringLiteral("010800"), host);
    // mid(1) skips the exam form opened at the start of the test.
    EXPECT_EQ(host.opened.mid(1), (QStringList{QStringLiteral("00_sinif"), QStringLiteral("00_sinif")}));
}

// A list holds one level of the table: the entries under a heading, or the sub-entries under one
// entry. The row of the level above is not counted, and neither are deeper rows.
TEST_F(Menu, ListsDrawnFromTheTable)
{
    const menu::ListRows h1 = menu::listRows(1);
    // 010100 to 010800 make eight; the heading 010000 is left out.
    EXPECT_EQ(h1.length, 8);
    EXPECT_EQ(h1.captions.first(), u"Kayıtlı Öğrenciler");
    EXPECT_EQ(h1.captions[7], u"Grup Tanımları");
    const menu::ListRows h2 = menu::listRows(2);
    // 020100 to 021000 make ten. Sub-entries such as 020201 belong to the list of their own entry.
    EXPECT_EQ(h2.length, 10);
    EXPECT_EQ(h2.captions[9], u"Genel Sınav Raporları");
    const menu::ListRows h16 = menu::listRows(16);
    EXPECT_EQ(h16.length, 9);
    EXPECT_EQ(h16.captions[8], u"Öğrenci Şube Değişikliği");
    // captions has a fixed size however few rows are in use, so length tells where the real ones
    // end. This is why the comparisons below cut the list with mid.
    EXPECT_EQ(h16.captions.size(), menu::kListRows);

    EXPECT_EQ(menu::listRows(2, 2).captions.mid(0, 4),
              (QStringList{QStringLiteral("T Y T"), QStringLiteral("A Y T"), QStringLiteral("T Y T (10 Ders Formatı)"),
                           QStringLiteral("Dil Sınavları")}));
    EXPECT_EQ(menu::listRows(2, 2).length, 4);
    EXPECT_EQ(menu::listRows(2, 7).captions.mid(0, 4),
              (QStringList{QStringLiteral("Dikey Geçiş Sınavları"), QStringLiteral("KPSS-1"), QStringLiteral("KPSS-2"),
                           QStringLiteral("SMMM")}));
    // Headings 8 and 10 have a row of their own with nothing under it, and 11 and 13 do not occur
    // in the table. Both cases give an empty list and no error.
    for (int heading : {8, 10, 11, 13}) EXPECT_EQ(menu::listRows(heading).length, 0) << heading;
    EXPECT_EQ(menu::listRows(1, 1).length, 0);

    // Naming through the globals: an unknown code leaves "."
    g().xmenu = QStringLiteral("110000");
    g().baslik = QStringLiteral(".");
    g().Enter = false;
    // With Enter false and no host, the call just looks up the title for xmenu. The "." set
    // beforehand shows that an unknown code leaves baslik alone instead of clearing it.
    menu::menuler(nullptr);
    EXPECT_EQ(g().baslik.toString(), u".");
    g().xmenu = QStringLiteral("010200");
    menu::menuler(nullptr);
    EXPECT_EQ(g().baslik.toString(), u"Aday Öğrenciler");
    EXPECT_TRUE(host.opened.isEmpty());
}

// Follows a form from opening to the reset at its closing, first for an exam that switches the
// table names and then for two student lists run one after the other.
TEST_F(Menu, ActivationPutsThePlainExamTablesAndTheRegisteredFilterBack)
{
    host.activation = true;
    QString atOpen;
    host.inside[QStringLiteral("sss_zuv")] = [&] {
        atOpen = g().sql_sinav.toString();
        // Opens a cursor under the name the reset is expected to close; its column does not
        // matter, as the test asks later only whether the cursor exists.
        platform::cursor(QStringLiteral("cur_sinav")).setColumns({platform::ColumnDef::integer(QStringLiteral("x"))});
        return 0;
    };
    menu::run(QStringLiteral("020401"), host);
    EXPECT_EQ(atOpen, u"sinavlar_122023");
    // The same global held sinavlar_122023 while the form was open, so the plain name can only
    // come from the reset after it.
    EXPECT_EQ(g().sql_sinav.toString(), u"sinavlar2023");
    EXPECT_EQ(g().sql_sele1.toString(), u"sele_1_2023");
    EXPECT_EQ(g().sql_sele2.toString(), u"sele2_2023");
    EXPECT_FALSE(platform::CursorRegistry::instance().exists(QStringLiteral("cur_sinav")));

    // The candidate list leaves its own filter; the registered list opens on the reset one.
    QStringList filters;
    host.inside[QStringLiteral("00_ogrenci_ana")] = [&] {
        filters << g().ak_kosul_a_s;
        // Leaves a search filter and a group number behind, as a form might, to show that the
        // reset clears them to "1=1" and 0.
        g().ak_kosul_o = QStringLiteral("sinif = 'x'");
        g().a_kessilad = 6;
        return 0;
    };
    menu::run(QStringLiteral("010200"), host);
    menu::run(QStringLiteral("010100"), host);
    // Stops the test here if a form did not open, because the lines below index both elements.
    ASSERT_EQ(filters.size(), 2);
    EXPECT_TRUE(filters[0].contains(u"kes_sil_ad = 6"));
    EXPECT_EQ(filters[1], QString::fromLatin1(kRegistered));
    EXPECT_EQ(g().ak_kosul_o, u"1=1");
    EXPECT_EQ(g().a_kessilad.toInt(), 0);
    EXPECT_EQ(g().a_kessilada, u"KAYITLI ÖĞRENCİLER");
}

// The fixture has already run the reset for 2023, so a second run with 2021 also shows that the
// names are built anew and not kept from the first.
TEST_F(Menu, ActivationMakesTheInstitutionNumberPositiveAndFollowsTheSeason)
{
    g().ak_kurum_a = -7;
    g().ak_sezon = 2021;
    g().sinavgelyer = QStringLiteral("x");
    menu::mainActivationReset();
    EXPECT_EQ(g().ak_kurum_a.toInt(), 7);
    EXPECT_EQ(g().ak_kurum_e.toInt(), -7);
    EXPECT_EQ(g().sinavgelyer, u"prog");
    // The names follow no common pattern: odev_ has an underscore before the year and konusoru has
    // none, so each is checked on its own.
    EXPECT_EQ(g().sql_odev, u"odev_2021");
    EXPECT_EQ(g().sql_konusoru, u"konusoru2021");
    EXPECT_EQ(g().sql_sinav_12.toString(), u"sinavlar_122021");
    EXPECT_EQ(g().sql_sele1_12.toString(), u"sele_1_122021");
    EXPECT_EQ(g().sql_sele2_12.toString(), u"sele2_122021");
    // A season is numbered by the year it ends in.
    EXPECT_EQ(menu::seasonLabel(2021), u"2020 - 2021");
}

// The date form must be accepted, and with a day after 2020, before bbcarsaf opens. The cases are
// a good day, a cancelled form, the last day of 2020 and an accepted form without a date.
TEST_F(Menu, DaySheetRunsOnlyAfterAConfirmedDateAfter2020)
{
    struct Case {
        int result;
        QDate chosen;
        bool runs;
    };
    for (const Case& c : {Case{menu::kAccepted, QDate(2023, 3, 15), true}, Case{0, QDate(), false},
                          Case{menu::kAccepted, QDate(2020, 12, 31), false}, Case{menu::kAccepted, QDate(), false}}) {
        SetUp();
        bool single = false;
        host.inside[QStringLiteral("tarihdegistir")] = [&] {
            // Read while the form is open, because that is when the form would have to recognise
            // the far-off end date.
            single = g().sontar.toDate() > QDate::currentDate().addDays(5000);
            // A cancelled form writes nothing, so ilktar keeps the empty date the menu put there.
            if (c.result == menu::kAccepted) g().ilktar = c.chosen;
            return c.result;
        };
        menu::run(QStringLiteral("030600"), host);
        EXPECT_TRUE(single);
        EXPECT_EQ(host.opened.contains(QStringLiteral("bbcarsaf")), c.runs) << c.chosen.toString().toStdString();
    }
}

// The login form reports through hata: "*" means accepted, "/" means left without a check, and
// other text is an error message. After "*", flag 1 decides the screen: -1 opens 00_kullan1 and 1
// opens 00_kullan2.
TEST_F(Menu, ReLoginOpensTheListForTheSupervisorAndTheOwnAccountForAUser)
{
    struct Case {
        const char* result;
        int flag1;
        QStringList opened;
    };
    const QString login = QStringLiteral("kullanicisor");
    for (const Case& c : {Case{"*", -1, {login, QStringLiteral("00_kullan1")}},
                          Case{"*", 1, {login, QStringLiteral("00_kullan2")}}, Case{"/", -1, {login}},
                          Case{"Kullanıcı Adı veya parola bulunamadı", 1, {login}}}) {
        SetUp();
        int relogin = -1;
        host.inside[login] = [&] {
            relogin = g().kullanrenk;
            EXPECT_EQ(g().hata, u"*");
            g().hata = QString::fromUtf8(c.result);
            // The flag changes during the login, since another user may have signed in. A menu
            // that read it before opening the form would choose the screen for the previous user.
            g().matfen[1] = c.flag1;
            return 0;
        };
        menu::run(QStringLiteral("160100"), host);
        EXPECT_EQ(relogin, 1);
        EXPECT_EQ(host.opened, c.opened);
        EXPECT_EQ(g().kullanrenk, 1);
    }
    // Without the login dialog nothing checks the credentials: the account screens stay shut.
    SetUp();
    // hata is already "*" when the login opens, the same text as success. If the form is missing
    // nothing changes it, so the menu cannot go by hata alone here.
    host.missing << login;
    menu::run(QStringLiteral("160100"), host);
    EXPECT_EQ(host.opened, QStringList{login});
}

// The fixture's institution is 7, so the panel opens for vendor number 7 and stays shut for 0 and
// 5. A refusal here is silent: the log is simply empty.
TEST_F(Menu, ControlPanelOnlyForTheVendorsInstitution)
{
    for (int vendor : {0, 5, 7}) {
        SetUp();
        core::installSettings().vendorInstitution = vendor;
        menu::run(QStringLiteral("100000"), host);
        EXPECT_EQ(host.opened, vendor == 7 ? QStringList{QStringLiteral("00_xana")} : QStringList()) << vendor;
    }
    // Puts the default settings back so that the last vendor number does not carry over into later
    // tests.
    core::installSettings() = core::InstallSettings{};
}

// This entry goes to the host's own printer call, so no form name may appear in the log.
TEST_F(Menu, PrinterEntryAsksTheChooser)
{
    menu::run(QStringLiteral("160700"), host);
    EXPECT_EQ(host.printerChoices, 1);
    EXPECT_TRUE(host.opened.isEmpty());
}

// ---- With the database ---------------------------------------------------------------

class MenuDb : public testenv::DbBothTest {
protected:
    // The base class comes first, as the menu calls after it work on the globals it prepares; the
    // tests below count on institution 1 and season 2023.
    void SetUp() override
    {
        testenv::DbBothTest::SetUp();
        menu::mainLoad();
        menu::mainActivationReset();
        g().matfen[1] = -1;
        for (int i = 2; i <= 50; ++i) g().matfen[i] = 1;
    }
    FakeHost host;
};

// Of the four messages, 5551 and 5554 match both institution 1 and season 2023. 5552 fails on the
// season and 5553 on the institution, so either condition missing would change the count of 2.
TEST_P(MenuDb, SmsLogListsTheSeasonsMessagesOfTheInstitution)
{
    auto add = [&](int kurum, int sezon, const char* phone) {
        ASSERT_EQ(conn().exec(QStringLiteral("INSERT INTO wwmesaj34 (m_telefon, darum_a, sezon) VALUES (:t, :k, :s)"),
                              {{QStringLiteral("t"), QString::fromLatin1(phone)},
                               {QStringLiteral("k"), kurum},
                               {QStringLiteral("s"), sezon}}),
                  1);
    };
    add(1, 2023, "5551");
    add(1, 2022, "5552");
    add(2, 2023, "5553");
    add(1, 2023, "5554");
    int rows = -1;
    host.inside[QStringLiteral("smssonuc")] = [&] {
        // Counted from inside the form, which proves the cursor is filled before the form opens
        // and not after.
        rows = platform::cursor(QStringLiteral("cur_mesaj34")).count();
        return 0;
    };
    menu::run(QStringLiteral("070700"), host);
    EXPECT_EQ(host.opened, QStringList{QStringLiteral("smssonuc")});
    EXPECT_EQ(rows, 2);
    const platform::ResultSet& rs = platform::cursor(QStringLiteral("cur_mesaj34"));
    // dbfyer is not among the inserted columns; the cursor must offer it all the same.
    EXPECT_GE(rs.columnIndex(u"dbfyer"), 0);

    // A log that cannot be read opens nothing and says nothing.
    host.opened.clear();
    // Points the menu at a table that does not exist, so the read fails while the connection
    // itself keeps working.
    g().sql_mesaj34 = QStringLiteral("wwmesaj34_yok");
    menu::run(QStringLiteral("070700"), host);
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_TRUE(host.notices.isEmpty());
}

// Runs the menu's filters as real queries. Each of the four lists must return exactly one of the
// six students; the other season and the other institution must not turn up in any.
TEST_P(MenuDb, StudentListFiltersSelectTheirRows)
{
    // Registered, candidate, recoverably deleted, deleted for good; another season.
    struct Student {
        int kurum, group, sezon;
        const char* name;
    };
    for (const Student& s : {Student{1, 0, 2023, "kayitli"}, Student{1, 6, 2023, "aday"}, Student{1, 8, 2023, "silinen"},
                             Student{-1, 0, 2023, "kesin"}, Student{1, 0, 2022, "eski"}, Student{2, 0, 2023, "baska"}}) {
        ASSERT_EQ(conn().exec(QStringLiteral("INSERT INTO wwogrenciler (adisoyadi, darum_a, kes_sil_ad, sezon) "
                                             "VALUES (:n, :k, :g, :s)"),
                              {{QStringLiteral("n"), QString::fromLatin1(s.name)},
                               {QStringLiteral("k"), s.kurum},
                               {QStringLiteral("g"), s.group},
                               {QStringLiteral("s"), s.sezon}}),
                  1)
            << conn().lastError().toStdString();
    }
    // Reads with whatever filter is current. No values are passed for :ak_kurum_a and :ak_sezon,
    // so the reader has to take them from the globals.
    auto names = [&] {
        EXPECT_EQ(opf::sql_oku(QStringLiteral("adisoyadi"), g().sql_ogrenci, QStringLiteral("liste"), QString(),
                               {g().ak_kosul_a_s}),
                  1);
        QStringList n;
        const platform::ResultSet& rs = platform::cursor(QStringLiteral("liste"));
        for (int p = 0; p < rs.count(); ++p) n << rs.text(rs.rowAt(p), 0).trimmed();
        return n;
    };
    // No entry has run yet: the activation reset in SetUp alone must already select the registered
    // students.
    EXPECT_EQ(names(), QStringList{QStringLiteral("kayitli")});
    const std::pair<const char*, const char*> lists[] = {
        {"010200", "aday"}, {"010300", "silinen"}, {"010400", "kesin"}};
    for (const auto& [code, name] : lists) {
        menu::run(QString::fromLatin1(code), host);
        EXPECT_EQ(names(), QStringList{QString::fromLatin1(name)}) << code;
        // Goes back to the registered filter, so the next entry has to set its own to pass.
        menu::mainActivationReset();
    }
}

KURUM_BOTH_DRIVERS(MenuDb);

}  // namespace
