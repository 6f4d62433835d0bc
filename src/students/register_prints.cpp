/*
 * Prepares the named local result sets and shared globals that the register's reports, messages,
 * same-name check, prints, export and fee account work from. Database reads go through
 * opf::sql_oku into a named cursor, which the functions then extend, number or thin out. Prints,
 * documents, export and fee account instead copy rows from the register's list and leave the login
 * columns behind. Cursor names and the degisken globals are shared, so a later call replaces what
 * an earlier one left there. The one write, of the one-to-one figures, goes through opf::sql_yaz.
 */
#include "students/register_prints.h"

#include "core/install_settings.h"
#include "students/cells.h"

#include "core/attendance_kinds.h"
#include "core/globals.h"
#include "core/opf.h"
#include "core/text_routines.h"
#include "platform/text/formats.h"
#include "students/parents.h"
#include "students/register.h"

#include <algorithm>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace students {

namespace {

// The same rows with further columns at the end (blank values).
void addColumns(ResultSet& rs, const QList<ColumnDef>& extra)
{
    // The set is rebuilt: removed rows are left out, so row numbers taken before the call no
    // longer hold, and orders have to be defined after it.
    QList<ColumnDef> defs = rs.columns();
    defs.append(extra);
    ResultSet out(defs);
    out.reserve(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        if (rs.isRemoved(r)) continue;
        const int n = out.appendRow();
        for (int c = 0; c < rs.columnCount(); ++c) out.setValue(n, c, rs.value(r, c));
    }
    rs = std::move(out);
}

// Null cells of kind and lesson columns of hours 1..hours as empty texts.
void emptyHours(ResultSet& rs, int hours)
{
    // With hours = 12 this visits dev1, ders1 up to dev12, ders12; columns the set does not have
    // are skipped.
    for (int h = 1; h <= hours; ++h) {
        for (const QString& name : {QStringLiteral("dev%1").arg(h), QStringLiteral("ders%1").arg(h)}) {
            const int c = rs.columnIndex(name);
            if (c < 0) continue;
            for (int r = 0; r < rs.rowCount(); ++r)
                if (rs.isNull(r, c)) rs.setValue(r, c, QString());
        }
    }
}

// An empty set gets -1 as its current row, so no earlier pointer is left standing.
void firstOrNone(ResultSet& rs)
{
    if (!rs.goFirst()) rs.setCurrent(-1);
}

}  // namespace

// ---- attendance ----------------------------------------------------------------------

bool buildLessonAttendanceReport(qint64 recNo, const QDate& from)
{
    auto& G = g();
    if (recNo <= 0) return false;
    const int rc = opf::sql_oku(QString(), G.sql_devam, kLessonAttendance, QStringLiteral("derstar"),
                                {QStringLiteral("ogr_id = :ogr")}, {{QStringLiteral("ogr"), recNo}});
    if (rc < 1) return false;
    ResultSet& rs = platform::cursor(kLessonAttendance);
    addColumns(rs, {ColumnDef::numeric(QStringLiteral("sira"), 3)});
    const int dc = rs.columnIndex(u"derstar");
    // Rows without a date go too, while the start day itself stays. The loop counts upwards while
    // removing, so it relies on removed rows keeping their index.
    if (from.isValid() && dc >= 0) {
        for (int r = 0; r < rs.rowCount(); ++r)
            if (!rs.isRemoved(r) && (rs.isNull(r, dc) || rs.dateTime(r, dc).date() < from)) rs.removeRow(r);
    }
    // Numbering comes after removal and ordering, so sira runs without gaps in date order. With
    // lessons on the 5th, 3rd and 9th and from on the 4th, the 3rd is gone, the 5th gets 1 and the
    // 9th gets 2.
    rs.defineOrder(QStringLiteral("derstar"), {QStringLiteral("derstar")});
    rs.setOrder(QStringLiteral("derstar"));
    const int sc = rs.columnIndex(u"sira");
    for (int pos = 0; pos < rs.count(); ++pos) rs.setValue(rs.rowAt(pos), sc, pos + 1);
    emptyHours(rs, 12);
    const std::array<int, 7> n = core::attendanceCounts(rs, 12);
    // Counts 1 to 6 go to the same indices of degisken; slot 0 of the seven is not handed over.
    for (int i = 1; i <= 6; ++i) G.degisken[i] = n[size_t(i)];
    firstOrNone(rs);
    return true;
}

bool handOverLessonAttendance(const ResultSet& list, int row)
{
    auto& G = g();
    const qint64 recNo = wholeOf(list, row, u"rec_no");
    if (recNo <= 0) return false;
    // Set before the read, so these three name the new student even when the read fails.
    G.ak_oad = cell(list, row, u"adisoyadi");
    G.ak_ono = cell(list, row, u"no");
    G.ak_osin = cell(list, row, u"sinif");
    const int rc = opf::sql_oku(QString(), G.sql_devam, kLessonAttendance, QString(), {QStringLiteral("ogr_id = :ogr")},
                                {{QStringLiteral("ogr"), recNo}});
    if (rc < 1) return false;
    ResultSet& rs = platform::cursor(kLessonAttendance);
    addColumns(rs, {ColumnDef::numeric(QStringLiteral("sira"), 3)});
    const int sc = rs.columnIndex(u"sira");
    for (int pos = 0; pos < rs.count(); ++pos) rs.setValue(rs.rowAt(pos), sc, pos + 1);
    // maxsaat is capped at 20: 8 covers dev1 to dev8, 25 covers dev1 to dev20.
    emptyHours(rs, std::min(G.maxsaat, 20));
    firstOrNone(rs);
    return true;
}

bool buildDailyAttendanceReport(qint64 recNo)
{
    auto& G = g();
    G.ogr_sql_yer = recNo;
    const int rc = opf::sql_oku(QString(), G.sql_devam7, kDailyAttendance, QString(), {QStringLiteral("rec_ogr = :ogr")},
                                {{QStringLiteral("ogr"), recNo}});
    if (rc < 1) return false;
    ResultSet& rs = platform::cursor(kDailyAttendance);
    addColumns(rs, {ColumnDef::numeric(QStringLiteral("ogr_id"), 10)});
    const int oc = rs.columnIndex(u"ogr_id");
    // The read matches on rec_ogr; ogr_id repeats that number on each row. addColumns has just
    // dropped removed rows, so plain indices are enough here.
    for (int r = 0; r < rs.rowCount(); ++r) rs.setValue(r, oc, recNo);
    firstOrNone(rs);
    return true;
}

// ---- one-to-one ----------------------------------------------------------------------

bool buildOneToOneList(qint64 recNo)
{
    auto& G = g();
    if (recNo <= 0) return false;
    const int rc = opf::sql_oku(
        QStringLiteral("derstar, ogretmen, ogrenci, saat1, saat2, ders, konu, aciklama, mekan, sonuc, sinif, ogno"),
        G.sql_birebir.toString(), kOneToOne, QStringLiteral("derstar, saat1"),
        {G.ak_kosul_c, QStringLiteral("ogr_id = :ogr"), QStringLiteral("ogr_id > 0"), QStringLiteral("ogt_id > 0")},
        {{QStringLiteral("ogr"), recNo}});
    if (rc < 1) {
        G.hata = QStringLiteral("Sql Bağlantı Hatası - birebir");
        return false;
    }
    G.degisken1 = QStringLiteral("ogrenci");
    firstOrNone(platform::cursor(kOneToOne));
    return true;
}

QString checkOneToOneFigures(const QString& b1, const QString& b2)
{
    for (const QString& b : {b1, b2}) {
        const QString t = b.trimmed();
        // A blank box passes and is later stored as 0, which is what toInt gives for an empty
        // text.
        if (t.isEmpty()) continue;
        bool ok = false;
        const int v = t.toInt(&ok);
        // Length is tested on the text, not the value: 0012 passes, 00012 fails although it is
        // also 12. Texts such as -5 and 3a fail too.
        if (!ok || v < 0 || t.size() > kFigureDigits)
            return QStringLiteral("Ders saati sayısı en çok 4 rakamlı bir sayı olmalıdır");
    }
    return {};
}

QString saveOneToOneFigures(qint64 recNo, const QString& b1, const QString& b2)
{
    auto& G = g();
    if (recNo <= 0) return G.hata = QStringLiteral("Eksik veri girişi (101)");
    // The conversion below does not look for errors and relies on this check; toInt would turn a
    // bad text into 0 unnoticed.
    const QString check = checkOneToOneFigures(b1, b2);
    if (!check.isEmpty()) return G.hata = check;
    // alanlar (columns and values) and sql_yer (the record) are the writer's input, so both must
    // be set before sql_yaz runs.
    G.alanlar = {{QStringLiteral("bbucret1"), b1.trimmed().toInt()}, {QStringLiteral("bbucret2"), b2.trimmed().toInt()}};
    G.sql_yer = recNo;
    opf::sql_yaz(G.sql_ogrenci, kStudents);
    return G.hata;
}

// ---- messages ------------------------------------------------------------------------

void keepMessagesTo(ResultSet& messages, const QStringList& phones)
{
    const int tc = messages.columnIndex(u"m_telefon");
    const int mc = messages.columnIndex(u"dbfyer");
    for (int r = 0; r < messages.rowCount(); ++r) {
        if (messages.isRemoved(r)) continue;
        // Without an m_telefon column each phone reads as empty and no row is kept. The comparison
        // is exact, so phones must hold numbers in the form the messages store.
        const QString phone = tc >= 0 ? messages.text(r, tc).trimmed() : QString();
        const bool keep = !phone.isEmpty() && phones.contains(phone);
        if (mc >= 0) messages.setValue(r, mc, keep ? 1 : 0);
        if (!keep) messages.removeRow(r);
    }
}

bool buildStudentMessages(const ResultSet& list, int row, const MessageTicks& ticks)
{
    auto& G = g();
    if (wholeOf(list, row, u"rec_no") <= 0) return false;
    const QString name = cell(list, row, u"adisoyadi");
    // Messages are matched by this name, not by record number, so students of the same name share
    // them. degisken1 stays set even when the read fails.
    G.degisken1 = name;
    const QString own = opf::TELNOYAP(cell(list, row, u"ogrtel2"));
    const QString mother = opf::TELNOYAP(cell(list, row, u"annetel2"));
    const QString father = opf::TELNOYAP(cell(list, row, u"babatel2"));
    const QString guardian = opf::TELNOYAP(cell(list, row, u"akratel2"));
    const int rc = opf::sql_oku(QStringLiteral("m_tarih, m_saat, m_telefon, gonderilen, mesajtur, websonuc, m_mesaj1, "
                                               "m_mesaj2, kime, m_baslik, mmm1, mmm2, mmm3, rec_no, id16, sezon"),
                                G.sql_mesaj34, kSentMessages, QString(),
                                {QStringLiteral("gonderilen = :ad"), QStringLiteral("darum_a = :ak_kurum_a")},
                                {{QStringLiteral("ad"), name}});
    if (rc < 1) return false;
    ResultSet& rs = platform::cursor(kSentMessages);
    addColumns(rs, {ColumnDef::numeric(QStringLiteral("dbfyer"), 10)});
    if (const int dc = rs.columnIndex(u"dbfyer"); dc >= 0)
        for (int r = 0; r < rs.rowCount(); ++r) rs.setValue(r, dc, 0);
    // With all four ticks on there is no phone filter, so messages to numbers not in the student's
    // row stay listed too. Once a tick is off, only the ticked persons' numbers count; with all
    // four off, phones is empty and each row is removed.
    if (!(ticks.ogrenci && ticks.anne && ticks.baba && ticks.veli)) {
        QStringList phones;
        auto add = [&phones](bool on, const QString& p) {
            // Only a real mobile number marks rows.
            if (on && p.size() == 10 && p.startsWith(u'5')) phones << p;
        };
        // A number shared by two persons keeps its rows when either of them is ticked.
        add(ticks.ogrenci, own);
        add(ticks.anne, mother);
        add(ticks.baba, father);
        add(ticks.veli, guardian);
        keepMessagesTo(rs, phones);
    }
    firstOrNone(rs);
    G.degisken2 = QStringLiteral("ogrencivar");
    return true;
}

// ---- Kontrol -------------------------------------------------------------------------

bool readSameName(const QString& name, QList<CheckLine>& lines)
{
    auto& G = g();
    // Cleared first, so a failed read leaves no lines of an earlier name.
    lines.clear();
    const int rc = opf::sql_oku(QString(), G.sql_ogrenci, kSameName, QString(), {QStringLiteral("adisoyadi = :ad")},
                                {{QStringLiteral("ad"), name}});
    if (rc < 1) return false;
    // readFeeRows fills the same tek_ogrenci, so whatever is needed later has to be in lines, not
    // in the cursor.
    ResultSet rs = platform::cursor(kSameName);
    for (int pos = 0; pos < rs.count() && lines.size() < kCheckLines; ++pos) {
        const int r = rs.rowAt(pos);
        CheckLine l;
        l.recNo = wholeOf(rs, r, u"rec_no");
        l.group = int(wholeOf(rs, r, u"kes_sil_ad"));
        l.season = int(wholeOf(rs, r, u"sezon"));
        l.institution = int(wholeOf(rs, r, u"darum_a"));
        lines << l;
    }
    platform::Connection* c = opf::db();
    for (CheckLine& l : lines) {
        if (l.recNo <= 0) continue;
        // A table name cannot be a bound value, so it goes in as a quoted identifier, while the
        // record number is bound. Without a connection or a result feeRows becomes -1; 0 means no
        // fee rows, or a line without a record number.
        const auto n = c ? c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE rec_ogr = :ogr").arg(c->dialect().quote(G.sql_muh)),
                                     {{QStringLiteral("ogr"), l.recNo}})
                         : std::nullopt;
        l.feeRows = n ? n->toInt() : -1;
    }
    return true;
}

bool readFeeRows(qint64 recNo, ResultSet& out)
{
    const int rc = opf::sql_oku(QString(), g().sql_muh, kSameName, QString(), {QStringLiteral("rec_ogr = :ogr")},
                                {{QStringLiteral("ogr"), recNo}});
    if (rc < 1) return false;
    // A copy, so later reads into tek_ogrenci do not change it. After a failed read out is left as
    // it was.
    out = platform::cursor(kSameName);
    firstOrNone(out);
    return true;
}

bool mayOpenCheckedRecord(const QString& typedCode, const QString& configuredCode, qint64 recNo)
{
    // accessCodeMatches takes the configured code first, while this function takes the typed one
    // first; keep the order when changing either.
    return recNo > 0 && core::accessCodeMatches(configuredCode, typedCode);
}

// ---- list prints, documents, export --------------------------------------------------

const ListPrintInfo& listPrintInfo(ListPrint p)
{
    // Entries are picked by int(p), so they must stay in the order of ListPrint: GeldigiOkul is 6
    // and takes the seventh. Each order column must be among the print's columns, because sorting
    // runs on the copied rows; an empty column list brings them along.
    static const QList<ListPrintInfo> infos{
        {QStringLiteral("İsim Listesi"),
         {"no", "sinif", "adisoyadi", "bolum", "okul", "sinif1", "sinif2", "sinif3", "sinif4", "sinif5"},
         {"adisoyadi"},
         QStringLiteral("webyazici1\\sinifliste")},
        {QStringLiteral("İsim Listesi - 2"),
         {"no", "sinif", "adisoyadi", "bolum", "okul", "gelokul2", "hax1", "hax2", "hax3"},
         {"adisoyadi"},
         QStringLiteral("webyazici1\\sinifliste2")},
        {QStringLiteral("Adres - Tel Listesi"), {}, {"adisoyadi"}, QStringLiteral("webyazici1\\ROGRENCI3")},
        {QStringLiteral("Fotoğraflı Öğr. List.-1"), {}, {"adisoyadi"}, QStringLiteral("webyazici1\\ROGRENCI4")},
        {QStringLiteral("Sınıf Listesi - Çizelge"), {"no", "sinif", "adisoyadi"}, {"adisoyadi"},
         QStringLiteral("webyazici1\\sinifnot")},
        {QStringLiteral("Aylık Yoklama Listesi"), {"no", "sinif", "adisoyadi"}, {"adisoyadi"},
         QStringLiteral("webyazici1\\sinif_31")},
        {QStringLiteral("Geldiği Okul Listesi"), {"no", "seviye", "sinif", "gelokul2", "adisoyadi"}, {"seviye", "adisoyadi"},
         QStringLiteral("webyazici1\\sinifokul")},
    };
    return infos[int(p)];
}

const QList<DocumentInfo>& documentPrints()
{
    static const QList<DocumentInfo> docs{
        {QStringLiteral("Öğrenim Belgesi"), QStringLiteral("webyazici1\\belge_ogrenim")},
        {QStringLiteral("Boş Kayıt Formu"), QStringLiteral("webyazici1\\kayit_form")},
        {QStringLiteral("Kayıt Zarfı"), QStringLiteral("webyazici1\\kayit_zarf")},
        {QStringLiteral("Öğrenci Bilgi Formu"), QStringLiteral("webyazici1\\kayit_zarfdolu")},
        {QStringLiteral("Yurt Belgesi"), QStringLiteral("webyazici1\\belge_yurt")},
        {QStringLiteral("Kayıt Silme Dilekçesi"), QStringLiteral("webyazici1\\belge_sil")},
        {QStringLiteral("Ayrılma Dilekçesi (Yurt)"), QStringLiteral("webyazici1\\belge_yurt2")},
    };
    return docs;
}

bool isLoginColumn(QStringView column)
{
    return column.compare(u"hihs", Qt::CaseInsensitive) == 0 || column.compare(u"sbh_aks", Qt::CaseInsensitive) == 0;
}

namespace {

void copyRows(const ResultSet& list, const QList<int>& rows, const QStringList& columns, ResultSet& out)
{
    // defs and src grow together: src[i] is the source column of output column i, so skipped
    // columns leave no gap.
    QList<ColumnDef> defs;
    QList<int> src;
    if (columns.isEmpty()) {
        for (int c = 0; c < list.columnCount(); ++c) {
            if (isLoginColumn(list.column(c).name)) continue;
            defs << list.column(c);
            src << c;
        }
    } else {
        for (const QString& name : columns) {
            const int c = list.columnIndex(name);
            // A column the list lacks is dropped without a message, and a login column stays out
            // even when asked for by name.
            if (c < 0 || isLoginColumn(name)) continue;
            defs << list.column(c);
            src << c;
        }
    }
    // out gets its new columns before the cells are read from list, so the two must be different
    // sets.
    out.setColumns(defs);
    out.reserve(int(rows.size()));
    for (int r : rows) {
        const int n = out.appendRow();
        for (int i = 0; i < src.size(); ++i) out.setValue(n, i, list.value(r, src[i]));
    }
}

QList<int> viewRows(const ResultSet& list)
{
    // Turns view positions into stored row numbers, which carries the list's filter and order into
    // the copy.
    QList<int> rows;
    rows.reserve(list.count());
    for (int pos = 0; pos < list.count(); ++pos) rows << list.rowAt(pos);
    return rows;
}

}  // namespace

void copyListRows(const ResultSet& list, const QStringList& columns, ResultSet& out)
{
    copyRows(list, viewRows(list), columns, out);
}

void buildListPrint(const ResultSet& list, ListPrint p)
{
    const ListPrintInfo& info = listPrintInfo(p);
    // degisken1 may still hold a text from another page, such as the name set by
    // buildStudentMessages; this print starts from 0.
    if (p == ListPrint::Fotografli) g().degisken1 = 0;
    ResultSet& out = platform::cursor(kPrintRows);
    copyListRows(list, info.columns, out);
    out.defineOrder(QStringLiteral("baski"), info.order);
    out.setOrder(QStringLiteral("baski"));
    firstOrNone(out);
}

bool buildDocument(const ResultSet& list, int row)
{
    if (wholeOf(list, row, u"rec_no") <= 0) return false;
    ResultSet& out = platform::cursor(kPrintRows);
    // Uses the same sill as the list prints, so each replaces the other's rows.
    copyRows(list, {row}, {}, out);
    firstOrNone(out);
    return true;
}

ResultSet exportRows(const ResultSet& list)
{
    // A set of its own, not a named cursor, so exporting leaves a print prepared in sill alone.
    ResultSet out;
    copyListRows(list, {}, out);
    return out;
}

// ---- fee account ---------------------------------------------------------------------

bool handOverToAccounts(const ResultSet& list, int row)
{
    auto& G = g();
    const qint64 recNo = wholeOf(list, row, u"rec_no");
    // ak_oid and ak_burs change even without a student; curmeb and the remaining globals then keep
    // their old content.
    G.ak_oid = recNo;
    G.ak_burs = wholeOf(list, row, u"bursoran");
    if (recNo <= 0) return false;

    ResultSet& meb = platform::cursor(kFeeAccount);
    copyRows(list, {row}, {}, meb);
    QList<ColumnDef> extra;
    for (const char* side : {"a", "b"})
        for (int i = 1; i <= 9; ++i) extra << ColumnDef::numeric(QStringLiteral("uc%1%2").arg(i).arg(QLatin1String(side)), 5);
    addColumns(meb, extra);
    // addColumns leaves uc1a to uc9a and uc1b to uc9b blank; they start at 0 in the one copied
    // row.
    for (const ColumnDef& d : extra) meb.setValue(0, meb.columnIndex(d.name), 0);
    firstOrNone(meb);

    auto t = [&](QStringView c) { return cell(list, row, c); };
    G.ak_oad = t(u"adisoyadi");
    G.ak_ono = t(u"no");
    G.ak_osin = t(u"sinif");
    G.ak_otc = t(u"ogkimno");
    G.ak_otel = t(u"ogrtel2");
    G.ak_bbucret1 = wholeOf(list, row, u"bbucret1");
    G.ak_bbucret2 = wholeOf(list, row, u"bbucret2");
    G.ak_yurt = t(u"yurtblok") + QStringLiteral("  ") + t(u"yurtkat") + QStringLiteral("  ") + t(u"yurtoda");
    // Trailing blanks of each part are cut, but an empty part still leaves its separating space.
    // The address does not depend on who pays.
    G.ak_vadr = platform::rtrim(t(u"ogradr1")) + u' ' + platform::rtrim(t(u"ogradr2")) + u' ' + platform::rtrim(t(u"ogradr3"));

    const int kc = list.columnIndex(u"akrayakin");
    // A missing column or null cell goes on as an empty QVariant, which keeps it apart from a
    // stored empty text.
    const QVariant relation = kc >= 0 && !list.isNull(row, kc) ? QVariant(list.text(row, kc)) : QVariant();
    // The prefix picks the columns: anne reads anneadi, annetc and annetel2.
    const auto payer = [&](const char* p) {
        const QString prefix = QLatin1String(p);
        G.ak_vad = t(prefix + QStringLiteral("adi"));
        G.ak_vtc = t(prefix + QStringLiteral("tc"));
        G.ak_vtel = t(prefix + QStringLiteral("tel2"));
    };
    switch (kinFromStored(relation)) {
    case Kin::Anne:
        G.ak_vid = 2;
        payer("anne");
        break;
    case Kin::Baba:
        G.ak_vid = 1;
        payer("baba");
        break;
    case Kin::Diger:
        G.ak_vid = 3;
        // With akraadi blank the baba columns supply the payer, while ak_vid stays 3.
        payer(t(u"akraadi").trimmed().isEmpty() ? "baba" : "akra");
        break;
    }
    return true;
}

}  // namespace students
