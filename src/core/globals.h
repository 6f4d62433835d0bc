#pragma once
// The program's public globals: one object, members named as the forms and routines know
// them. A member without a start-up default is a QVariant that stays invalid ("unset")
// until its owner sets it, so that no reader takes it for a number, a text or a date.
// Lookup lists are held from index 0 here; the forms speak of them from 1.

#include "platform/db/connection.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <memory>
#include <vector>

namespace core {

struct Globals {
    Globals();

    // Status and login result.
    QString hata = QStringLiteral("-");
    QString hata1, hata2;
    QString versiyon = QStringLiteral("Versiyon  200323a");

    // Institution and season in force.
    QString ak_kurum = QStringLiteral("ABCDE OKULLARI");
    QString csezon;  // the season folder of the previous version's tables (transfer screen)
    QString ak_kurumadres = QStringLiteral("İ");
    // The institution logo that layouts print, the main form's logo file (relative names
    // start at the working folder).
    QString aklogoyer = QStringLiteral("webyazici1\\ovalu.jpg");
    int ak_sezon = 2023;
    QVariant ak_kurum_a;   // institution number, set at login
    QVariant ak_data;      // four-character data code
    QVariant mf_adsoy;     // name of the person logged in
    QVariant databasee;

    // Student filters.
    QString a_kessilada = QStringLiteral("KAYITLI ÖĞRENCİLER");
    QString ak_kosul_o = QStringLiteral("kes_sil_ad=0");
    QString ak_kosul_a, ak_kosul_c, ak_kosul_a_s;  // condition texts with named parameters
    QVariant a_kessilad, kon2;
    QString kosul1 = QStringLiteral(".t."), kosul2 = QStringLiteral(".t."), kosul3 = QStringLiteral(".t.");

    // SMS.
    QString mesajkim = QStringLiteral("devam");
    int smspanel = 1;
    QVariant mskullan, mssifre, msbaslik;
    // The composer's prefix and suffix in force and the settings kind they belong to
    // (0 = a kind without settings row); the five birthday greetings in force.
    QString mesajbas, mesajson;
    int mesajyer = 0;
    QString DOGMES1, DOGMES2, DOGMES3, DOGMES4, DOGMES5;

    // Login mode, lesson hours, exam model switches.
    int kullanrenk = 0;
    int maxsaat = 10;
    std::array<std::array<QString, 3>, 20> _derssaat{};
    int oniki = 0;
    QString ifadeo = QStringLiteral("Okul"), ifadeb = QStringLiteral("Bölüm"), ifades = QStringLiteral("Sınıf");
    QString sinavgelyer = QStringLiteral("prog");
    int ak_konuno = 0, siravar = 0, br_ogt_id = 0, ilk = 0, ak_vid = 0;
    QString ak_uid = QStringLiteral("1"), ak_uad = QStringLiteral("EĞİTİM ÜCRETİ");
    QVariant gecici = QStringLiteral("*");
    QString aktifform = QStringLiteral("--");
    QString w = QStringLiteral("'");

    // Permission flags (index 1..60 used; 0 unused) and the accounts constants.
    QList<QVariant> matfen = QList<QVariant>(61);
    QList<QVariant> muhsabit = QList<QVariant>(61);
    int subeadet = 0;  // branch slots in use; their display names in muhsabit 1..subeadet

    // Hand-over slots.
    QVariant degisken1, degisken2, degisken3, degisken4, degisken5;
    QVariant ilktar, sontar, rapor, snfgrp, kart_no, gelyer, ara, degisiklik, yenile_17, hesapla,
        gg_islem, g_kessilad, baslik, baslik1, baslik2, baslik3, baslik4, prbaslik1, prbaslik2, sqldosya,
        _sqldosya, hyetki, sinifsay;
    std::array<std::array<QVariant, 2>, 5> sorucevap{};
    std::array<QVariant, 5> _mazeret{};

    // Student, payer, class, lesson, teacher and slot in force.
    QVariant ak_oid, ak_oad, ak_osin, ak_ono, ak_ookul, ak_osev, ak_otc, ak_otel, ak_vad, ak_vtc, ak_vtel,
        ak_vadr;
    // Fee-account hand-over: scholarship percentage, dormitory text, the two one-to-one figures.
    QVariant ak_burs, ak_yurt, ak_bbucret1, ak_bbucret2;
    QVariant a_sinif_a, a_sinif_n, a_ders_a, a_ders_n, a_ogretmen_a, a_ogretmen_n, a_ogrenci_a, ak_gun,
        ak_saat1, ak_saat2, ak_buton;

    // Exam model and exam in force (filled by the exam routines).
    QVariant ak_sinif, ak_sinav, ak_sinav_id, ak_sinav_tar, ak_sinav_ad, ak_sinav_ac, ak_test, aktifsinav, aktiftar, aktifacik,
        aktifsinif, maxtest, maxders, maxpuan, havuz_ad, son_pdf, son_pdfyer, tumcevapa, tumcevapb,
        ak_ders_kod, ak_ders_ad, ak_konu_kod, ak_konu_ad, ak_soru, o_darumb, s_darumb;
    // Start and end of online entry of the exam a student sits (the student exam list).
    QVariant ak_sinav_tar1, ak_sinav_tar2;
    // The optical sheet designer: the layout row being edited (0 = none) and the margins.
    int aktifyer = 0;
    double solbosluk = 2000, ustbosluk = 2000;
    QList<QVariant> r_puanlar = QList<QVariant>(10);
    // Exam list hand-overs: the exam opened with "Git", the definition form's mode ("x" new
    // or edit, "o" online), the reader import's mode word (1 answer keys, 2 a key imported,
    // 0 sheets) and the number of columns the averages comparison put into gecici.
    QVariant zuv_sql_yer, gelen;  // TXT_CEVAP_AL stands with the reader import below
    int sectoplam = 0;
    // Item analysis: the booklet ("A".."D") and its number, the test and question in force,
    // the student list's heading pieces and the print content (topics or marks).
    QString kosul_kit = QStringLiteral("A");
    int _kitap = 1, _test = 1, _soruno = 1;
    QVariant eylem, _saysoz, _ca, baksoru;
    bool konuvar = false;
    QString konubaslik;
    // Averages comparison: the criteria captions and fields (entry 1 at index 0), their
    // count, the printed captions (15 places), the sort place in the print and the sort entry.
    QStringList kriter, dbfalan, bw;
    int toplamalan = 0, kriterno = 1, ekriter = 1;
    // Multi-exam report hub: type and tick changes since the last preparation, the number of
    // exams merged by it, and the mode the chosen-students reports open in.
    int dgs_sinav = 1, dgs_secim = 1, sinav_adet = 0;
    QString sin_islem;
    // Reports on chosen students: the class chosen, the order's caption of the averages list,
    // the number of criteria (then of average columns) and the criterion captions (1..30).
    QString secsinif, sirakriter;
    int ortadet = 0;
    QStringList ortbaslik = QStringList(31);
    // Topic success over exams: the topic, student or class of the last report, its success
    // range and range option, and the class chosen in the class box.
    QVariant aktifno, aktifisim, aktifders, aktifkonu, aktiftest;
    int aralik1 = 0, aralik2 = 100, ARALIKRENK = 2;
    QString suzisim;
    // The rest of the exam-type model (r_atama) and the question index (sorusayilari).
    // Tables by test and column are held from index 1 as the exam routines speak of them:
    // [t][1..4] a sub-lesson, [t][6] the test; row 0 and columns 0 and 5 stay unused.
    int _dogyan = 0;
    int brutsoru = 0;
    int havuz = 1;  // matching criterion of a scoring run: 1 name, 2 identity number, 3 student number
    std::array<std::array<QString, 7>, 13> r_dersler{};
    std::array<std::array<int, 7>, 13> r_ssdbf{}, r_konuno{}, r_ssgercek{};
    struct DizinaSatir {
        int test = 0;                 // column 1
        int ders = 0;                 // column 2: sub-lesson 1..4, 0 = none
        std::array<QString, 4> key;   // columns 3..6: key character of booklets A..D, or empty
    };
    std::vector<DizinaSatir> dizina;  // slot n at index n - 1

    // Results workbench, reader import and their hand-overs.
    int form_yeri = -1;              // record of cur_txt the reader import reads with
    int TXT_CEVAP_AL = 0;            // reader import: 0 results, 1 answer keys, 2 a key taken over
    QStringList l_okul, l_bolum, l_sinif;             // "Tümü", then the distinct values
    QString hangiokul = QStringLiteral("Tümü"), hangibolum = QStringLiteral("Tümü"),
            hangisinif = QStringLiteral("Tümü");
    // The three choices as the reports read them (".t." = every row); the workbench filters
    // by predicates made from hangiokul, hangibolum and hangisinif.
    QString hkosul1 = QStringLiteral(".t."), hkosul2 = QStringLiteral(".t."), hkosul3 = QStringLiteral(".t.");
    QString hkosul1s = QStringLiteral("darum"), hkosul2s = QStringLiteral("darum"), hkosul3s = QStringLiteral("darum");
    bool ikayit = true;              // nothing changed since opening or the last save started
    int kalansure = 10;              // scoring form: seconds before it closes itself
    QVariant degisen, degisenno;     // picker: the sheet's isim and ogno

    // Row writer inputs.
    QList<QPair<QString, QVariant>> alanlar;
    QVariant sql_yer;

    // Server table names.
    QString sql_ogrenci = QStringLiteral("wwogrenciler");
    QString sql_sinif = QStringLiteral("wwsinif1");
    QString sql_grup = QStringLiteral("wwgrup");
    QString sql_ogretmen = QStringLiteral("wwogretmen");
    QString sql_ders = QStringLiteral("wwders");
    QString sql_demir = QStringLiteral("wwdemirbas");
    QString sql_kart = QStringLiteral("wwhazirkart");
    QString sql_gorusme = QStringLiteral("v_gorusme");
    QString sql_muh = QStringLiteral("wwmuhasebe");
    QString sql_gg = QStringLiteral("wwgg4");
    QString sql_mplan = QStringLiteral("mplan2");
    QString sql_fatura = QStringLiteral("wwfatura");
    QString sql_mesaj34 = QStringLiteral("wwmesaj34");
    QString sql_excel = QStringLiteral("wwexcels");
    QString sql_devam = QStringLiteral("wwdevam");
    QString sql_dersprog = QStringLiteral("wwdersprog");
    QString sql_txt = QStringLiteral("wwtxtdosya");
    QString sql_konu = QStringLiteral("konular0");
    QString sql_pdf = QStringLiteral("wwpdf3");
    QString sqlmusteri = QStringLiteral("wwdershane4");
    QString sqlhareket = QStringLiteral("wwdershane_6");
    QString sql_devam7 = QStringLiteral("....");
    QString sql_odev = QStringLiteral("..");
    QString sql_konusoru = QStringLiteral("..");
    QVariant sql_sinav, sql_sele1, sql_sele2, sql_birebir, sql_birebirs, sql_sinav_12, sql_sele1_12,
        sql_sele2_12;

    // Connection pieces of the server connection string (kept apart from r_puanlar, which
    // the exam model overwrites): connect call, driver, server, instance, user key, user id,
    // password key, password, database. Index 1..9.
    QStringList baglantiParca = QStringList(10);
    std::unique_ptr<platform::Connection> baglanti;

    // Lookup lists.
    QStringList kayitgrup, odeme, devamsiz, gunler, aylar, r_sinavlar, adersler, islemler, durum, urunturu;
    QList<QPair<QString, int>> ucretgrup;

    // Colours.
    QString renkgri = QStringLiteral("rgb(211,211,211)");
    QString renkkirmizi = QStringLiteral("rgb(255,130,130)");
    QString renkbeyaz = QStringLiteral("rgb(222,222,222)");
    QString renkacmavi = QStringLiteral("rgb(0,255,255)");
    QString renksari = QStringLiteral("rgb(255,255,0)");
    int renkyesil = 12778867;

    // Report-layout helpers: the 52 spreadsheet column letters (filled by the spreadsheet
    // template form), the 140 cells of a weekly table and the cell counter of kutudeger.
    QStringList exc_alan;
    // Six counts of the per-lesson attendance report (index 1..6; 0 unused); layouts read
    // them through the function degisken(n).
    QList<QVariant> degisken = QList<QVariant>(7);
    // Label prints: the person the labels address ("Öğrenci " or "Veli") and its key.
    QString et_ifade, et_degisken;
    QStringList kutu;
    int kutucuk = 0;

    // Main form and its menu (declared again when the main form loads).
    QString xmenu = QStringLiteral(".");   // six-digit code of the entry being named or run
    bool Enter = false;                    // false: the menu only names an entry; true: runs it
    QVariant pasif;                        // list row the mouse entered last ("Text1".."Text10")
    int aktif1 = 9, aktif2 = 0, aktif3 = 0;
    QString ak_menu = QStringLiteral("shpe1");
    int maxmenu = 16;
    QStringList tummenu;                   // heading texts, index 0 = heading 1
    QVariant ogrencitur;                   // "kayitli", "aday" or "silinmis"
    QVariant ak_kurum_e;                   // negated institution number
    QVariant sinifdegisti;                 // tells the student picker to close
    QVariant odev_sqlyer;                  // homework entry being scored; 0 = new entries
    // Ledger context of the accounting screens (lives until the program ends).
    QVariant kessilad_ana, kessilad_alt, kessilad_i, kessilad_p, kessilad_c, kessilad_b, islemtur, ak_cari,
        ak_carino, ak_ana, ak_anano, ak_alt, ak_altno, ak_banka, ak_bankano, ak_pers, ak_persno, ak_kasa,
        ak_kasano;
    QVariant siralama;  // sort title of the ledger reports ("İşlem Tarihi Sıralı")
    // Day end: the day of the detail and its figures, seven rows of eight cells (the eighth
    // holds the figure), row-major.
    QVariant ak_tarih;
    QList<QVariant> a_gg = QList<QVariant>(56, 0);

    // Student register (filled when the register opens; its popups read them).
    QVariant sc_sql_yer;          // rec_no of the register settings row (kind 37)
    qint64 siradakino = -1;       // next automatic student number; below 0 = typed by hand
    QDate devraportar;            // attendance-report start date; invalid = empty date
    QVariant ogr_sql_yer;         // rec_no of the student a popup works on; 0 = new student
    QString suz_alan, suz_baslik, suz_deger;  // value filter of the page "Filtreler"

    // Customer tracking: status of the list, customer and kind in force, the provisioning
    // hand-over (control number), the list's total balance, the SMS table's mode and the
    // name of the settings table the provisioning screen creates.
    QVariant ak_renk, ak_il, ak_musterino, ak_musteriad, ak_islem, AK_KONTROL, KALANTOPLAM;
    QString ak_liste;
    QString sabitdosya = QStringLiteral("wwdemirbas");

    // Student fee account: the group hand-over between the account screen and the plan and
    // payment forms (with `ak_burs` above, which the register sets), the account's totals, the
    // plan's counts and the receipt row.
    platform::Decimal ak_toplam, ak_ode, ak_pesin;  // group debt, group paid, proposed amount
    qint64 ak_pesinyer = 0;                         // rec_no of the row to edit; 0 = new
    platform::Decimal gen_toplam, gen_odenen;       // debt and paid of the whole account
    int ak_taksit = 0;                              // instalments in force in the plan
    platform::Decimal ak_tablo;                     // the plan's table total
    int makbuzyer = 0;                              // statement row of the receipt

    // One-to-one lessons and homework.
    QVariant matbufis;     // 1 = tickets on pre-printed paper (no institution heading)
    // (odev_sqlyer, the homework entry being scored, stands with the register's hand-overs)
    QVariant ogr_sqlyer;   // the scored record's student id
    QString ts_o = QStringLiteral(".");  // teacher picked on the day-sheet picker; "." = none
    int sec_gun = 0;       // weekday (1 Monday .. 7 Sunday) of the day sheet handed to the picker

    // Exam results: the card kind and publics the card layouts read, the footer lines, the
    // bulk cards' page numbers, the result list's sort table and the globals of its list
    // layouts, and the result SMS form's edit mark.
    int _karne = 1, matbu = 0;
    QString altbilgi1 = QStringLiteral(" "), altbilgi2 = QStringLiteral(" "), altbilgi3 = QStringLiteral(" "),
            altbilgi4 = QStringLiteral(" ");
    QString xisim;
    int ilkp = 0, sonp = 0, gecp = 0;
    bool telefon = false;
    struct SiraSecim {
        QString caption;
        QString key;        // "isim", "ogno,isim", "puan10", ...
        bool descending = false;
    };
    std::vector<SiraSecim> siracombo;
    QString hangiliste, nesira, sirayon, suzokul, suzbolum, suzsinif, topalan;
    QString _numara = QStringLiteral("ogno"), _numarabaslik = QStringLiteral("No");
    bool degisti = false;
    // (hangiokul, hangibolum, hangisinif and l_okul, l_bolum, l_sinif, the workbench's
    // hand-over to the report forms, stand with the workbench's globals)

    // Main window title (the shell shows it).
    QString windowTitle;
};

Globals& g();
// Back to the start-up defaults (closes the connection). Tests call it between cases.
void resetGlobals();

// Product title of the window before a login.
QString productTitle();
// "<title><previous season right-aligned in 10> - <season>" as the titles use it.
QString seasonTitle(const QString& head, int season);

}  // namespace core
