/*
 * Builds the main menu once as a table of entries keyed by six-digit codes and carries out the
 * entry whose code is chosen. menuler takes the code from xmenu and either shows its caption or
 * passes it to run, which tests the permission flags, writes the entry's globals and then opens a
 * form or starts a special action through MenuHost. The forms get their mode from those shared
 * globals, so the globals have to be written before the form opens. listRows, caption and
 * formCaption read the same table for display. mainLoad sets the menu's starting state, and
 * mainActivationReset writes the default filters and the season's table names that entries may
 * later overwrite.
 */
#include "core/menu.h"

#include "core/dates.h"
#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "core/permissions.h"
#include "core/sms.h"
#include "platform/table/decimal.h"
#include "platform/table/resultset.h"

#include <QDate>
#include <QDir>
#include <map>

namespace core::menu {

namespace {

using Set = std::function<void(Globals&)>;

const char16_t* const kHeadingTexts[kHeadings] = {
    u"Öğrenci İşlemleri",       u"Deneme Sınavları",      u"Birebir Etüt İşlemleri",
    u"Ödev Takip İşlemleri",    u"Devamsızlık İşlemleri", u"Muhasebe İşlemleri",
    u"SMS İşlemleri",           u"Kartlı Geçiş, Parmakizi", u"Genel Tanımlamalar",
    u"Servis İşlemleri",        u"Zil Programı",          u"Optik Form Kodlama",
    u"Etiket Programı",         u"Sınav Kağıdı İsim Yazdır ", u"Fatura Programı",
    u"Servis İşlemleri",
};

QString s(const char16_t* t) { return QString::fromUtf16(t); }

// The student filters of the lists other than the registered students.
QString studentFilter(int group)
{
    // Only the group number is put into the text, so studentFilter(6) gives "kes_sil_ad = 6". The
    // institution and the season stay named parameters, which whoever runs the query must bind.
    return QStringLiteral("darum_a = :ak_kurum_a AND kes_sil_ad = %1 AND sezon = :ak_sezon").arg(group);
}

// With Action::None, no flags and no globals, running a heading only puts its caption in baslik.
Entry heading(const char* code, const QString& caption) { return {QString::fromLatin1(code), caption, {}, {}, {}, Action::None, {}}; }

// A caption that opens nothing. Some of these head a third level: 020200 stands above 020201 to
// 020204, and listRows finds those rows by their codes, not by a link in the entry.
Entry none(const char* code, const char16_t* caption, QList<int> flags = {})
{
    return {QString::fromLatin1(code), s(caption), std::move(flags), {}, {}, Action::None, {}};
}

// The initialiser follows the member order of Entry: code, caption, flags, suffix, globals,
// action, form. A new member in Entry has to be added at the matching place in each helper here.
// This overload takes captions that already are a QString, such as headingText(13).
Entry open(const char* code, const QString& caption, const char* form, Set globals = {}, QList<int> flags = {},
           const QString& suffix = {})
{
    return {QString::fromLatin1(code), caption, std::move(flags), suffix, std::move(globals), Action::OpenForm,
            QString::fromLatin1(form)};
}
Entry open(const char* code, const char16_t* caption, const char* form, Set globals = {}, QList<int> flags = {},
           const QString& suffix = {})
{
    return open(code, s(caption), form, std::move(globals), std::move(flags), suffix);
}

// Gives neither flags nor a form, so passes lets every such entry through; a limit on it has to
// sit in its action, as it does for VendorPanel.
Entry special(const char* code, const char16_t* caption, Action action, Set globals = {})
{
    return {QString::fromLatin1(code), s(caption), {}, {}, std::move(globals), action, {}};
}

// An exam entry: the type's name is the caption; twelve-test types switch the tables.
Entry exam(const char* code, int type, QList<int> flags = {15}, bool twelve = false)
{
    // The type is captured by value and reaches ak_sinav only when the entry is run, not while the
    // table is built.
    Set set = [type](Globals& G) { G.ak_sinav = type; };
    // Types count from 1 and the list from 0, so type 15 reads index 14. The name is read while
    // the table is built, so r_sinavlar must be filled before the first use of table(); a later
    // change to it does not reach the captions.
    const QString caption = core::g().r_sinavlar.value(type - 1);
    return {QString::fromLatin1(code), caption, std::move(flags), {}, std::move(set),
            twelve ? Action::TwelveTest : Action::OpenForm, QStringLiteral("sss_zuv")};
}

// Entries that open the student picker with an operation code.
Set picker(const char* mode)
{
    // Copied into a QString that the closure owns, so the mode is still there when the entry runs
    // long after the table was built.
    const QString m = QString::fromLatin1(mode);
    return [m](Globals& G) {
        G.rapor = m;
        // Cleared on each opening, so a class change flagged during an earlier use of the picker
        // does not carry over into this one.
        G.sinifdegisti = false;
    };
}

// Runs inside the initialiser of the static table, so nothing called from here may use table(),
// find or caption: entering that initialiser again is undefined behaviour. headingText is usable
// because it reads only the array of texts. Codes must be unique, since a repeated code would make
// the later entry hide the earlier one in byCode.
QList<Entry> buildEntries()
{
    // A suffix is shown only behind the refusal notice, where it tells the user which flag was
    // lacking. It is plain text, separate from the flags list, so both must be changed together.
    const QString suffix20 = QStringLiteral("  /20");
    QList<Entry> t;
    // 1 Öğrenci İşlemleri
    t << heading("010000", s(u"ÖĞRENCİ KAYIT"));
    // Sets no ak_kosul_a_s, unlike the next three entries; it relies on the filter for group 0
    // that mainActivationReset writes.
    t << open("010100", u"Kayıtlı Öğrenciler", "00_ogrenci_ana",
              [](Globals& G) {
                  G.ogrencitur = QStringLiteral("kayitli");
                  G.a_kessilada = QStringLiteral("KAYITLI ÖĞRENCİLER");
              },
              {2});
    t << open("010200", u"Aday Öğrenciler", "00_ogrenci_ana",
              [](Globals& G) {
                  G.ogrencitur = QStringLiteral("aday");
                  G.a_kessilada = QStringLiteral("ADAY ÖĞRENCİLER");
                  G.ak_kosul_a_s = studentFilter(6);
              },
              {2});
    t << open("010300", u"Silinmiş Öğrenciler (Geri Dönüşümlü)", "00_ogrenci_ana",
              [](Globals& G) {
                  G.ogrencitur = QStringLiteral("silinmis");
                  G.a_kessilada = QStringLiteral("SİLİNMİŞ ÖĞRENCİLER (Geri Dönüşümlü)");
                  G.ak_kosul_a_s = studentFilter(8);
              },
              {2});
    t << open("010400", u"Silinmiş Öğrenciler (Kesin Silme İşlemi)", "00_ogrenci_ana",
              [](Globals& G) {
                  G.ogrencitur = QStringLiteral("silinmis");
                  G.a_kessilada = QStringLiteral("SİLİNMİŞ ÖĞRENCİLER (Kesin Silme İşlemi)");
                  // Rows deleted for good keep the negated institution number (ak_kurum_e);
                  // written on the common parameter so every reader binds it.
                  G.ak_kosul_a_s = QStringLiteral("darum_a = -(:ak_kurum_a) AND sezon = :ak_sezon");
              },
              {2});
    t << open("010500", u"Excel Dosyadan Öğrenci Al", "excel2");
    t << open("010600", u"Sınıf Tanımları", "00_sinif", [](Globals& G) { G.snfgrp = QStringLiteral("SINIF"); });
    t << open("010700", u"Toplu Sınıf Değişikliği", "00_arapor1", picker("SDEGIS"), {2});
    t << open("010800", u"Grup Tanımları", "00_sinif", [](Globals& G) { G.snfgrp = QStringLiteral("GRUP"); });

    // 2 Deneme Sınavları
    t << heading("020000", s(u"Optik deneme sınavları"));
    t << exam("020100", 1);
    t << none("020200", u"Lise Sınavlar");
    t << exam("020201", 2);
    // Either flag is enough: passes accepts an entry as soon as one of its flags is allowed.
    t << exam("020202", 3, {8, 9});
    t << exam("020203", 15, {15}, true);
    t << exam("020204", 4);
    t << exam("020300", 5);
    t << none("020400", u"8 Ders Sınavlar");
    t << exam("020401", 8, {15}, true);
    t << exam("020402", 9, {15}, true);
    t << none("020500", u"12 Ders Sınavlar");
    t << exam("020501", 12, {15}, true);
    t << exam("020502", 14, {15}, true);
    t << none("020600", u"Tarama Sınavları");
    t << exam("020601", 16);
    t << exam("020602", 17);
    t << exam("020603", 18);
    t << exam("020604", 19);
    t << exam("020605", 20);
    t << none("020700", u"Diğer Sınavlar");
    t << exam("020701", 7);
    {
        // KPSS-1 and KPSS-2: the flag is tested, nothing opens.
        Entry k1 = exam("020702", 30);
        // The closure from exam stays in place, so running this entry still sets ak_sinav to 30
        // once flag 15 is allowed. Changing the action is what keeps run from opening the form.
        k1.action = Action::None;
        k1.form.clear();
        Entry k2 = exam("020703", 31);
        k2.action = Action::None;
        k2.form.clear();
        t << k1 << k2;
    }
    t << exam("020704", 32);
    t << open("020800", u"Konu ve Kazanım Tanımları", "sss_dersler");
    t << open("020900", u"PDF Sınav Havuzu", "sss_pdf", {}, {15});
    t << open("021000", u"Genel Sınav Raporları", "sss_rapor0", {}, {15});

    // 3 Birebir Etüt İşlemleri (no heading code)
    t << open("030100", u"Etüt İşlemleri - Manual", "birebir4");
    // This entry and the next open the same form; degisken5 is the only difference between them, 1
    // here and 2 there.
    t << open("030200", u"Sınıf - Öğretmen Boş Saat Kapatma", "birebir3", [](Globals& G) { G.degisken5 = 1; });
    t << open("030300", u"Sınıf - Öğretmen Ders Programı", "birebir3", [](Globals& G) { G.degisken5 = 2; });
    t << open("030400", u"Ders Saatleri", "00_derssaat");
    t << open("030500", u"Birebir Etüt SMS İşlemleri", "birebirsms");
    t << special("030600", u"Günlük çarşaf tablo", Action::DaySheet, [](Globals& G) {
        // Emptied before runDaySheet opens the date dialog, so a day left from an earlier use
        // cannot pass its date test when the dialog leaves ilktar alone.
        G.ilktar = QDate();
        G.sontar = QDate::currentDate().addDays(6001);
    });
    t << open("030700", u"Toplu Etüt Raporları", "00_arapor1", picker("ETUT"));
    t << open("030800", u"Etüt İstatistikleri", "bb_ist1");
    t << none("030900", u"Birebir Etüt - Ayarlar");

    // 4 Ödev Takip İşlemleri
    t << open("040100", u"Ödevlendirme İşlemleri", "odev_gir2", [](Globals& G) { G.rapor = QStringLiteral("ODEV"); });
    t << open("040200", u"Soru Çözüm İşlemleri", "odev_gir2", [](Globals& G) { G.rapor = QStringLiteral("SORU"); });
    t << open("040300", u"Öğretmen Tanımları", "00_ogretmen");
    t << open("040400", u"Çalışma Salonu Tanımları", "hazir_kart", [](Globals& G) { G.kart_no = 1; });

    // 5 Devamsızlık İşlemleri
    t << none("050100", u"Günlük Devamsızlık");
    t << open("050101", u"Günlük Devamsızlık İşlemleri", "dev_gun");
    t << open("050102", u"Günlük Devamsızlık Raporları", "dev_gun_rapor");
    t << none("050200", u"Ders Devamsızlık");
    t << open("050201", u"Ders Devamsızlık İşlemleri", "dev_ders");
    t << open("050202", u"Ders Devamsızlık Raporları", "dev_ders_rapor");

    // 6 Muhasebe İşlemleri
    t << open("060100", u"Genel Gider İşlemleri", "ggider0", [](Globals& G) { G.gg_islem = QStringLiteral("Gider"); },
              {20}, suffix20);
    t << open("060200", u"Personel Gider İşlemleri", "33_gg_islem_uc",
              [](Globals& G) { G.gg_islem = QStringLiteral("Personel"); }, {20}, suffix20);
    t << open("060300", u"Diğer Gelir İşlemleri", "ggider0", [](Globals& G) { G.gg_islem = QStringLiteral("Gelir"); },
              {20}, QStringLiteral(" /20"));
    t << open("060400", u"Öğrenci Muhasebe Raporları", "muh_rapor0", {}, {5}, QStringLiteral(" /5"));
    t << open("060500", u"Ücret/Taksit Türü Tanımları", "muh_tanim1", {}, {5}, QStringLiteral(" /5"));
    t << open("060600", u"Banka Tanımları", "33_gg_b",
              [](Globals& G) {
                  G.gg_islem = QStringLiteral("Banka");
                  G.g_kessilad = 4;
              },
              {20});
    t << open("060700", u"Gün Sonu İşlemleri", "muh_gunson", {}, {20});

    // 7 SMS İşlemleri
    t << open("070100", u"Kayıtlı Öğrencilere SMS gönder", "00_arapor1", picker("SMS"), {18}, QStringLiteral(" /18"));
    t << open("070200", u"Öğretmenlere SMS gönder", "smsogretmen", {}, {18}, QStringLiteral(" /18"));
    t << open("070300", u"Serbest SMS gönder", "smsserbest", {}, {17}, QStringLiteral(" /17"));
    t << open("070400", u"Doğum Günleri SMS ", "sms_doggun");
    t << open("070500", u"Excel Dosyasından Sınav Sonuç SMS", "sms_excel");
    t << open("070600", u"SMS Ayarları", "00_sabit");
    t << special("070700", u"SMS Raporları", Action::SmsLog);
    t << none("070800", u"SMS Bakiye İşlemleri");

    // 8 Kartlı Geçiş, Parmakizi: the heading only
    t << heading("080000", headingText(8));

    // 9 Genel Tanımlamalar
    t << heading("090000", headingText(9));
    t << open("090100", u"Sınıf Tanımları", "00_sinif", [](Globals& G) { G.snfgrp = QStringLiteral("SINIF"); });
    t << open("090200", u"Öğretmen Tanımları", "00_ogretmen");
    t << open("090300", u"Ders ve Konu Tanımları", "00_dersler");
    t << open("090400", u"Ders Saatleri", "00_derssaat");
    t << open("090500", u"Genel Kurum Tanımları", "00_sabit");

    // 10 Servis İşlemleri: the vendor's control panel on the heading button
    {
        // Carries a form, but the action is VendorPanel, so run opens it only after comparing the
        // institution number. formCaption passes it over for the same reason.
        Entry panel = special("100000", u"Kontrol Panel", Action::VendorPanel);
        panel.form = QStringLiteral("00_xana");
        t << panel;
    }

    // 12 Optik Form Kodlama
    t << heading("120000", headingText(12));
    t << open("120100", u"Kodlama İşlemleri", "00_arapor1", picker("OPTIKKOD"));
    t << open("120200", u"Optik Form Ayarları", "aaaoptikkod");

    // 14 Sınav Kağıdı İsim Yazdır (its entries are the invoices)
    t << heading("140000", headingText(15));
    t << open("140100", u"Sabit Fatura İşlemleri", "00_arapor1", picker("fatura"));
    t << open("140200", u"Taksitlere göre Fatura İşlemleri", "00_arapor1", picker("fatura"));

    // 15 Fatura Programı (its entries are the labels and names on exam papers)
    t << open("150100", headingText(13), "00_arapor1", picker("etiket"));
    t << open("150200", u"Sınav Kağıdı İsim Yazdır", "00_arapor1", picker("YAZILI"));
    t << open("150300", u"Excel Dosyasından Sınav Sonuç SMS", "sms_excel");

    // 16 Servis İşlemleri
    t << heading("160000", headingText(10));
    t << special("160100", u"Kullanıcı ve Parola işlemleri", Action::ReLogin, [](Globals& G) {
        // EKRANRENK treats kullanrenk 0 as the first login, the one that connects, and expects
        // hata to be "*" on entry. Both values are therefore in place before the login form opens.
        G.kullanrenk = 1;
        G.hata = QStringLiteral("*");
    });
    t << open("160200", u"Yedekleme İşlemleri", "00_dosya3", [](Globals& G) { G.degisken1 = QStringLiteral("yedek"); });
    t << open("160300", u"Dosya Kontrol", "00_dosya3", [](Globals& G) { G.degisken1 = QStringLiteral("kontrol"); });
    t << open("160400", u"Aktarım İşlemleri", "00_dosya");
    t << open("160500", u"Dosya Düzenleme İşlemleri", "00_dosya4");
    t << open("160600", u"Aktif Sezon Değiştir", "sezondegis");
    t << special("160700", u"Aktif yazıcı değiştir", Action::Printer);
    t << none("160800", u"Web Sitesine bağlan");
    t << open("160900", u"Öğrenci Şube Değişikliği", "subedegis");
    return t;
}

struct Table {
    QList<Entry> list;
    // Holds positions in list, not pointers, so the map stays right when the list is copied or
    // moved.
    std::map<QString, int> byCode;
};

const Table& table()
{
    // Built on the first call and kept until the program ends, which is why find can hand out
    // pointers into the list.
    static const Table t = [] {
        Table r;
        r.list = buildEntries();
        for (int i = 0; i < r.list.size(); ++i) r.byCode[r.list[i].code] = i;
        return r;
    }();
    return t;
}

qint64 whole(const QVariant& v) { return platform::Decimal::fromVariant(v).wholePart(); }

// An entry without flags is open to everyone; otherwise one allowed flag is enough. With {8, 9}, a
// user who has only flag 9 gets in.
bool passes(const Entry& e)
{
    if (e.flags.isEmpty()) return true;
    for (int f : e.flags)
        if (flagAllowed(f)) return true;
    return false;
}

void runDaySheet(MenuHost& host)
{
    const int result = host.openForm(QStringLiteral("tarihdegistir"));
    // Read after the dialog has closed, because the dialog hands back the chosen day in ilktar.
    // The sheet opens only on acceptance and for a valid day from 1 January 2021 on.
    const QDate day = plainDate(g().ilktar);
    if (result == kAccepted && day.isValid() && day.year() > 2020) host.openForm(QStringLiteral("bbcarsaf"));
}

void runSmsLog(MenuHost& host)
{
    // A count below 1 means there is nothing to list, so the result form is not opened.
    if (opf::smsLogYukle() < 1) return;
    // Puts the cursor on its first row before the form opens, since loading may have left it
    // elsewhere.
    platform::cursor(QStringLiteral("cur_mesaj34")).goFirst();
    host.openForm(QStringLiteral("smssonuc"));
}

void runReLogin(MenuHost& host)
{
    const QString login = QStringLiteral("kullanicisor");
    if (!host.hasForm(login)) {
        // Without the login dialog nothing checks the credentials: show that it is missing.
        host.openForm(login);
        return;
    }
    host.openForm(login);
    // Only "*", a supervisor or user, goes on to the user forms. The other results of EKRANRENK,
    // "+" for a teacher, "-" for a student or a message, end here.
    if (g().hata != u"*") return;
    host.openForm(isSupervisor() ? QStringLiteral("00_kullan1") : QStringLiteral("00_kullan2"));
}

}  // namespace

// Headings count from 1; a number outside 1 to kHeadings gives an empty text instead of reading
// past the array.
QString headingText(int n) { return n >= 1 && n <= kHeadings ? s(kHeadingTexts[n - 1]) : QString(); }

const QList<Entry>& entries() { return table().list; }

// Returns null for an unknown code, so callers must test the result. The pointer leads into the
// static table and must not be deleted.
const Entry* find(const QString& code)
{
    const auto& t = table();
    auto it = t.byCode.find(code);
    return it == t.byCode.end() ? nullptr : &t.list[it->second];
}

// Each part is padded to two digits: code(2, 2, 3) gives "020203" and code(16, 1, 0) gives
// "160100". Parts must lie between 0 and 99, because a longer number is not cut and the result
// would match no entry.
QString code(int heading, int row2, int row3)
{
    auto two = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
    return two(heading) + two(row2) + two(row3);
}

// An unknown code gives ".", which listRows uses as its sign for a free row.
QString caption(const QString& c)
{
    const Entry* e = find(c);
    return e ? e->caption : QStringLiteral(".");
}

// Several entries can share a form, and the first in menu order with a caption wins:
// "00_ogrenci_ana" gives "Kayıtlı Öğrenciler" although three later entries open it too. Case is
// ignored, and the result is empty when no entry opens the form.
QString formCaption(const QString& name)
{
    for (const Entry& e : entries())
        if ((e.action == Action::OpenForm || e.action == Action::TwelveTest) &&
            e.form.compare(name, Qt::CaseInsensitive) == 0 && !e.caption.trimmed().isEmpty())
            return e.caption.trimmed();
    return {};
}

void run(const QString& c, MenuHost& host)
{
    const Entry* e = find(c);
    if (!e) return;
    auto& G = g();
    // Set ahead of the permission test, so a refused entry also leaves its caption in baslik.
    G.baslik = e->caption;
    if (!passes(*e)) {
        host.notice(QString::fromUtf8(kRefusal) + e->suffix, kRefusalSeconds);
        return;
    }
    // Comes after the permission test, so a refused entry changes no mode or filter, and before
    // the switch, because the forms read these values. Entries without globals hold an empty
    // function, and calling that would throw.
    if (e->globals) e->globals(G);
    switch (e->action) {
    case Action::None: break;
    case Action::OpenForm: host.openForm(e->form); break;
    case Action::TwelveTest:
        // Replaces the ordinary exam tables with the twelve-test ones before the form reads them.
        // mainActivationReset must have filled the _12 names first; it is also what writes the
        // ordinary names back.
        G.sql_sinav = G.sql_sinav_12;
        G.sql_sele1 = G.sql_sele1_12;
        G.sql_sele2 = G.sql_sele2_12;
        host.openForm(e->form);
        break;
    case Action::DaySheet: runDaySheet(host); break;
    case Action::SmsLog: runSmsLog(host); break;
    case Action::ReLogin: runReLogin(host); break;
    case Action::Printer: host.choosePrinter(); break;
    case Action::VendorPanel: {
        const int vendor = installSettings().vendorInstitution;
        // The test for a positive number keeps a setting of 0 from matching an institution number
        // of 0. On a mismatch nothing opens and no notice appears.
        if (vendor > 0 && whole(G.ak_kurum_a) == vendor) host.openForm(e->form);
        break;
    }
    }
}

void menuler(MenuHost* host)
{
    auto& G = g();
    const Entry* e = find(G.xmenu);
    if (!e) return;
    // Without Enter the entry is only pointed at, so its caption is shown and nothing runs. The
    // "." that mainLoad puts in xmenu matches no entry and has already returned above.
    if (!G.Enter || !host) {
        G.baslik = e->caption;
        return;
    }
    run(G.xmenu, *host);
}

ListRows listRows(int heading, int row2)
{
    ListRows r;
    for (int a = 1; a <= kListRows; ++a) {
        // A row2 of 0 lists the second level of a heading, and any other value the third level
        // below that row: listRows(5, 1) asks for 050101, 050102 and so on.
        const QString c = row2 == 0 ? code(heading, a, 0) : code(heading, row2, a);
        const QString cap = caption(c);
        if (cap == u".") {
            r.captions << QString();
        } else {
            r.captions << cap;
            // Ends as the number of the last filled row, not the count of filled rows, so a gap in
            // the codes stays visible as an empty row. captions still gets kListRows items.
            r.length = a;
        }
    }
    return r;
}

void mainLoad()
{
    auto& G = g();
    G.xmenu = QStringLiteral(".");
    G.baslik = QStringLiteral(".");
    G.Enter = false;
    G.pasif = QVariant();
    G.aktif1 = 9;
    G.aktif2 = 0;
    G.aktif3 = 0;
    G.ak_menu = QStringLiteral("shpe1");
    G.maxmenu = kHeadings;
    G.ogrencitur = QVariant();
    // Needs the institution number in ak_kurum_a, so the login has to come first. Institution 12
    // gives -12, the form that rows deleted for good carry.
    G.ak_kurum_e = -whole(G.ak_kurum_a);
    opf::sezonislem();
    // mkpath also succeeds when the folder exists, so repeating this at each start does no harm.
    QDir(workdir()).mkpath(QStringLiteral("fotograflar"));
    // Emptied first, so a second load does not append the headings again.
    G.tummenu.clear();
    for (int n = 1; n <= kHeadings; ++n) G.tummenu << headingText(n);
}

void mainActivationReset()
{
    auto& G = g();
    platform::CursorRegistry::instance().closeAll();
    const qint64 kurum = whole(G.ak_kurum_a);
    // Turns a negative institution number back to positive before ak_kurum_e is derived: -12
    // becomes 12, and ak_kurum_e becomes -12. Without this step the two would swap signs and the
    // filters would pick the wrong rows.
    if (kurum < 0) G.ak_kurum_a = -kurum;
    G.ak_kurum_e = -whole(G.ak_kurum_a);
    // The same text as studentFilter(0), the registered students. It undoes the filter left by the
    // candidate and deleted lists.
    G.ak_kosul_a_s = QStringLiteral("darum_a = :ak_kurum_a AND kes_sil_ad = 0 AND sezon = :ak_sezon");
    // A condition that is true for every row, so a query can include it before a real filter is
    // set.
    G.ak_kosul_o = QStringLiteral("1=1");
    G.a_kessilad = 0;
    G.a_kessilada = G.kayitgrup.value(0);
    G.sinavgelyer = QStringLiteral("prog");
    // ak_sezon must hold the season by now, as every table name below ends in it. Season 2024
    // gives sinavlar2024 and sele_1_2024, and for twelve tests sinavlar_122024, with no separator
    // between 12 and the year.
    const QString y = QString::number(G.ak_sezon);
    G.sql_sinav = QStringLiteral("sinavlar") + y;
    G.sql_sele1 = QStringLiteral("sele_1_") + y;
    G.sql_sele2 = QStringLiteral("sele2_") + y;
    G.sql_sinav_12 = QStringLiteral("sinavlar_12") + y;
    G.sql_sele1_12 = QStringLiteral("sele_1_12") + y;
    G.sql_sele2_12 = QStringLiteral("sele2_12") + y;
    G.sql_odev = QStringLiteral("odev_") + y;
    G.sql_konusoru = QStringLiteral("konusoru") + y;
}

// A season is numbered by the year it ends in: 2024 gives "2023 - 2024".
QString seasonLabel(int season) { return QString::number(season - 1) + QStringLiteral(" - ") + QString::number(season); }

}  // namespace core::menu
