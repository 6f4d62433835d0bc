/*
 * Moves one student between a list row, the popup's entry and the student table, and hands out
 * automatic student numbers. A save checks the entry, draws a number where one is due, turns the
 * entry into column and value pairs and passes them to the row writer through the shared globals:
 * alanlar holds the pairs, sql_yer the row key, hata the outcome. The number is drawn only after
 * the checks have passed, and a failed write tries to put the counter back. siradakino caches the
 * next number, a negative value meaning that numbers are typed.
 */
#include "students/student_entry.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/schema.h"
#include "students/register.h"
#include "platform/text/formats.h"

#include <QHash>

using core::g;
using platform::Params;
using platform::ResultSet;

using platform::rtrim;

namespace students {

namespace {

QString textOf(const ResultSet& rs, int row, const char* column)
{
    const int col = rs.columnIndex(QString::fromLatin1(column));
    return col < 0 ? QString() : rs.text(row, col);
}

QDate dateOf(const ResultSet& rs, int row, const char* column)
{
    const int col = rs.columnIndex(QString::fromLatin1(column));
    return col < 0 ? QDate() : rs.date(row, col);
}

// Captions of the popup's fields, for the messages that name them.
QString captionOf(const QString& column)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("no"), QStringLiteral("Öğrenci No")},
        {QStringLiteral("ograd"), QStringLiteral("Öğrenci Adı")},
        {QStringLiteral("ogrsoy"), QStringLiteral("Öğrenci Soyadı")},
        {QStringLiteral("sinif"), QStringLiteral("Sınıfı")},
        {QStringLiteral("bolum"), QStringLiteral("Alan / Bölüm")},
        {QStringLiteral("okul"), QStringLiteral("Okul Kodu")},
        {QStringLiteral("kayittur"), QStringLiteral("Kayıt türü")},
        {QStringLiteral("ogrtel1"), QStringLiteral("Ev Tel")},
        {QStringLiteral("ogrtel2"), QStringLiteral("Cep Tel")},
        {QStringLiteral("ogradr1"), QStringLiteral("Adres")},
        {QStringLiteral("ogradr2"), QStringLiteral("İlçe")},
        {QStringLiteral("ogradr3"), QStringLiteral("İl")},
        {QStringLiteral("ogrmail"), QStringLiteral("E-mail")},
        {QStringLiteral("cins"), QStringLiteral("Cinsiyeti")},
        {QStringLiteral("ogrkan"), QStringLiteral("Kan Grubu")},
        {QStringLiteral("ogkimno"), QStringLiteral("T.C. Kimlik No")},
        {QStringLiteral("dogyer"), QStringLiteral("Doğum Yeri")},
        {QStringLiteral("nufil"), QStringLiteral("İli")},
        {QStringLiteral("nufilce"), QStringLiteral("İlçesi")},
        {QStringLiteral("nufmah"), QStringLiteral("Mahalle/Köy")},
        {QStringLiteral("nufcilt"), QStringLiteral("Cilt")},
        {QStringLiteral("nufsayfa"), QStringLiteral("Sayfa")},
        {QStringLiteral("nufsira"), QStringLiteral("Sıra No")},
        {QStringLiteral("veryer"), QStringLiteral("Verildiği Yer")},
        {QStringLiteral("vertar"), QStringLiteral("Verildiği Tarih")},
        {QStringLiteral("ulke"), QStringLiteral("Uyruğu")},
        {QStringLiteral("aciklama"), QStringLiteral("Açıklama")},
    };
    return captions.value(column, column);
}

}  // namespace

const QStringList& registrationKinds()
{
    // newStudentEntry takes the first item as its default, so reordering this list changes what a
    // new student starts with.
    static const QStringList k{QStringLiteral("YENİ KAYIT"), QStringLiteral("KAYIT YENİLEME")};
    return k;
}

const QStringList& sexes()
{
    static const QStringList k{QStringLiteral("ERKEK"), QStringLiteral("KIZ")};
    return k;
}

const QStringList& bloodGroups()
{
    static const QStringList k{QStringLiteral("A RH +"), QStringLiteral("A RH -"), QStringLiteral("B RH +"),
                               QStringLiteral("B RH -"), QStringLiteral("0 RH +"), QStringLiteral("0 RH -"),
                               QStringLiteral("AB RH +"), QStringLiteral("AB RH -")};
    return k;
}

StudentEntry newStudentEntry(const QDate& today)
{
    StudentEntry e;
    e.okul = QStringLiteral("001");
    e.kayittar = today;
    e.kayittur = registrationKinds().first();
    e.ulke = QStringLiteral("Türkiye");
    return e;
}

StudentEntry studentEntryFromRow(const ResultSet& rs, int row)
{
    StudentEntry e;
    if (row < 0 || row >= rs.rowCount()) return e;
    e.no = textOf(rs, row, "no");
    e.ograd = textOf(rs, row, "ograd");
    e.ogrsoy = textOf(rs, row, "ogrsoy");
    // The split is a fallback for rows where both parts are blank; one filled part is enough to
    // keep both as stored. A full name that cannot be split leaves both empty.
    if (e.ograd.trimmed().isEmpty() && e.ogrsoy.trimmed().isEmpty())
        std::tie(e.ograd, e.ogrsoy) = splitFullName(textOf(rs, row, "adisoyadi"));
    e.sinif = textOf(rs, row, "sinif");
    if (const int c = rs.columnIndex(u"sinifid"); c >= 0) e.sinifid = rs.number(row, c).wholePart();
    if (const int c = rs.columnIndex(u"seviye"); c >= 0) e.seviye = int(rs.number(row, c).wholePart());
    e.bolum = textOf(rs, row, "bolum");
    e.okul = textOf(rs, row, "okul");
    e.kayittar = dateOf(rs, row, "kayittar");
    e.kayittur = textOf(rs, row, "kayittur");
    e.ogrtel1 = textOf(rs, row, "ogrtel1");
    e.ogrtel2 = textOf(rs, row, "ogrtel2");
    e.ogradr1 = textOf(rs, row, "ogradr1");
    e.ogradr2 = textOf(rs, row, "ogradr2");
    e.ogradr3 = textOf(rs, row, "ogradr3");
    e.ogrmail = textOf(rs, row, "ogrmail");
    e.cins = textOf(rs, row, "cins");
    e.ogrkan = textOf(rs, row, "ogrkan");
    e.ogkimno = textOf(rs, row, "ogkimno");
    e.dogyer = textOf(rs, row, "dogyer");
    e.dogtar = dateOf(rs, row, "dogtar");
    e.nufil = textOf(rs, row, "nufil");
    e.nufilce = textOf(rs, row, "nufilce");
    e.nufmah = textOf(rs, row, "nufmah");
    e.nufcilt = textOf(rs, row, "nufcilt");
    e.nufsayfa = textOf(rs, row, "nufsayfa");
    e.nufsira = textOf(rs, row, "nufsira");
    e.veryer = textOf(rs, row, "veryer");
    e.vertar = textOf(rs, row, "vertar");
    e.ulke = textOf(rs, row, "ulke");
    e.aciklama = textOf(rs, row, "aciklama");
    return e;
}

std::pair<QString, QString> splitFullName(const QString& full)
{
    const QString t = rtrim(full);
    const qsizetype blank = t.lastIndexOf(u' ');
    // "Ali Veli Kaya" has its last blank at index 8, which gives "Ali Veli" and "Kaya". A single
    // word has no blank and gives two empty parts.
    if (t.size() <= 2 || blank < 0) return {};
    return {t.left(blank), t.mid(blank + 1)};
}

QString joinFullName(const QString& ograd, const QString& ogrsoy)
{
    return ograd.trimmed() + u' ' + ogrsoy.trimmed();
}

QString saveStamp(const QVariant& name, const QDate& today)
{
    // Cutting and padding to 20 before the ten-character date gives 30 characters in all, with the
    // date starting at index 20.
    return name.toString().left(20).leftJustified(20) + today.toString(QStringLiteral("dd/MM/yyyy"));
}

QString seasonFlagColumn(int season)
{
    // Zero padding keeps two digits: 2009 % 100 is 9 and gives sezon09, 2024 gives sezon24.
    return QStringLiteral("sezon%1").arg(season % 100, 2, 10, QChar(u'0'));
}

QString dateText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("  /  /    ");
}

// 0 covers an unknown table, an unknown column and a column that is not varchar. Callers must read
// it as "no limit", not as a width of zero.
int studentColumnWidth(const QString& column)
{
    const auto* t = platform::schema::find(g().sql_ogrenci);
    if (!t) return 0;
    const auto* c = t->column(column);
    return c && c->type == platform::schema::SqlType::Varchar ? c->size : 0;
}

// adisoyadi is derived here from the two name parts, so a save writes all three in step. Dates go
// out as text, while seviye, sinifid and the flags stay numbers, which checkStudentEntry skips.
Params studentColumns(const StudentEntry& e, bool isNew, int season, const QString& stamp)
{
    Params p;
    auto put = [&p](const char* column, const QVariant& v) { p.append({QString::fromLatin1(column), v}); };
    put("ograd", e.ograd);
    put("ogrsoy", e.ogrsoy);
    put("adisoyadi", joinFullName(e.ograd, e.ogrsoy));
    put("no", rightAligned10(e.no));
    put("sinif", e.sinif);
    put("seviye", e.seviye);
    put("bolum", e.bolum);
    put("ogrtel1", e.ogrtel1);
    put("ogrtel2", e.ogrtel2);
    put("ulke", e.ulke);
    put("ogradr1", e.ogradr1);
    put("ogradr2", e.ogradr2);
    put("ogradr3", e.ogradr3);
    put("ogrmail", e.ogrmail);
    put("cins", e.cins);
    put("ogrkan", e.ogrkan);
    put("ogkimno", e.ogkimno);
    put("dogyer", e.dogyer);
    put("dogtar", dateText(e.dogtar));
    put("nufil", e.nufil);
    put("nufilce", e.nufilce);
    put("nufmah", e.nufmah);
    put("nufcilt", e.nufcilt);
    put("nufsayfa", e.nufsayfa);
    put("nufsira", e.nufsira);
    put("veryer", e.veryer);
    put("vertar", e.vertar);
    put("sinifid", e.sinifid);
    // Left out for an edit, because a 0 here would move the student back into group 0.
    if (isNew) put("kes_sil_ad", 0);
    put("okul", e.okul);
    // Only the flag of the given season is in the list, so a save does not clear the flags of
    // earlier seasons.
    p.append({seasonFlagColumn(season), 1});
    put("kayitalan", stamp);
    put("kayittur", e.kayittur);
    put("kayittar", dateText(e.kayittar));
    put("aciklama", e.aciklama);
    return p;
}

QString checkStudentEntry(const StudentEntry& e)
{
    const int full = studentColumnWidth(QStringLiteral("adisoyadi"));
    // The joined name is tested first with its own message, since captionOf has no caption for
    // adisoyadi. Two parts that fit singly can be too long together: for a width of 30, 15 and 15
    // characters plus the blank make 31.
    if (full > 0 && joinFullName(e.ograd, e.ogrsoy).size() > full)
        return QStringLiteral("Öğrenci adı ve soyadı birlikte en fazla %1 karakter olabilir").arg(full);
    // The values are measured in the form a save writes, so no is tested after rightAligned10.
    // Passing true only adds kes_sil_ad, a number the loop skips, so edits are judged alike.
    const Params cols = studentColumns(e, true, g().ak_sezon, QString());
    for (const auto& [column, value] : cols) {
        if (value.metaType().id() != QMetaType::QString) continue;
        const int width = studentColumnWidth(column);
        if (width > 0 && value.toString().size() > width)
            return QStringLiteral("\"%1\" en fazla %2 karakter olabilir").arg(captionOf(column)).arg(width);
    }
    return {};
}

// The UPDATE repeats in its WHERE the text that was just read. If another station changed the
// counter in between, no row matches, rowsAffected is 0 and the loop reads again, up to
// maxAttempts times. Running out of attempts, a missing settings row and a database error all
// return the default claim, whose status is Failed.
NumberClaim claimStudentNumber(platform::Connection& c, const QString& table, const QVariant& institution,
                               int maxAttempts)
{
    const QString t = c.dialect().quote(table);
    const auto* decl = platform::schema::find(table);
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        ResultSet rs;
        const int rc = c.query(QStringLiteral("SELECT rec_no, uu9 FROM %1 WHERE darum_a = :kurum AND "
                                              "kes_sil_ad = :kind ORDER BY rec_no")
                                   .arg(t),
                               {{QStringLiteral("kurum"), institution}, {QStringLiteral("kind"), kRegisterSettingsKind}},
                               rs, decl);
        if (rc < 1 || rs.count() == 0) return {};
        const int row = rs.rowAt(0);
        NumberClaim claim;
        claim.settingsRecNo = rs.number(row, rs.columnIndex(u"rec_no")).wholePart();
        const QVariant stored = rs.value(row, rs.columnIndex(u"uu9"));
        qint64 n = numberSetting(stored);
        if (n < 0) {
            claim.status = NumberClaim::Manual;
            return claim;
        }
        // A stored 41 gives number 41 and newText 42; a stored 0 gives number 1 and newText 2.
        // oldText keeps the text as stored instead of rebuilding it from n, because the comparison
        // in the UPDATE needs the stored form.
        if (n == 0) n = 1;
        claim.number = n;
        claim.oldText = stored.toString();
        claim.newText = rightAligned10(QString::number(n + 1));
        if (c.exec(QStringLiteral("UPDATE %1 SET uu9 = :next WHERE rec_no = :rec AND uu9 = :old").arg(t),
                   {{QStringLiteral("next"), claim.newText},
                    {QStringLiteral("rec"), claim.settingsRecNo},
                    {QStringLiteral("old"), claim.oldText}}) < 1)
            return {};
        if (c.rowsAffected() == 1) {
            claim.status = NumberClaim::Claimed;
            return claim;
        }
        // Another station drew a number in between: read the counter again.
    }
    return {};
}

// Matching on newText protects later draws: once 41 and then 42 have been drawn, the counter holds
// 43, no row matches, the result is false and 41 stays a gap.
bool giveBackStudentNumber(platform::Connection& c, const QString& table, const NumberClaim& claim)
{
    if (claim.status != NumberClaim::Claimed) return false;
    const int rc = c.exec(QStringLiteral("UPDATE %1 SET uu9 = :old WHERE rec_no = :rec AND uu9 = :next")
                              .arg(c.dialect().quote(table)),
                          {{QStringLiteral("old"), claim.oldText},
                           {QStringLiteral("rec"), claim.settingsRecNo},
                           {QStringLiteral("next"), claim.newText}});
    return rc == 1 && c.rowsAffected() == 1;
}

QString saveStudent(StudentEntry& e, const QDate& today)
{
    auto& G = g();
    G.hata = QStringLiteral("0");
    const qint64 key = G.ogr_sql_yer.toLongLong();
    const bool isNew = key == 0;

    // Refusals come first, so that a refused save never moves the counter.
    const QString tooLong = checkStudentEntry(e);
    if (!tooLong.isEmpty()) return G.hata = tooLong;
    if (e.ograd.trimmed().size() < 2) return G.hata = QStringLiteral("Eksik veri girişi (101)");

    NumberClaim claim;
    // A default claim is Failed; Manual stands for edits and typed numbers, which leave the
    // counter alone below.
    claim.status = NumberClaim::Manual;
    if (isNew && G.siradakino >= 0) {
        platform::Connection* c = opf::db();
        if (!c) return G.hata = kNumberReadFailed;
        claim = claimStudentNumber(*c, G.sql_demir, G.ak_kurum_a);
        if (claim.status == NumberClaim::Failed) return G.hata = kNumberReadFailed;
        if (claim.status == NumberClaim::Claimed) {
            G.siradakino = claim.number;
            e.no = rightAligned10(QString::number(claim.number));
        } else {
            G.siradakino = -1;  // switched to typed numbers meanwhile: the number as typed
        }
    }

    ResultSet& list = platform::cursor(kStudents);
    // The mirror only ever takes the values into the row that was written.
    const bool mirrored = isNew || currentRecNo(list) == key || goToRecNo(list, key);
    G.alanlar = studentColumns(e, isNew, G.ak_sezon, saveStamp(G.mf_adsoy, today));
    G.sql_yer = key;
    opf::sql_yaz(G.sql_ogrenci, mirrored ? QVariant(kStudents) : QVariant(), true);
    if (G.hata != u"0") {
        // The number was drawn but no student carries it: the counter is put back so that the
        // number can be used again, and siradakino returns to it.
        if (claim.status == NumberClaim::Claimed && opf::db()) {
            giveBackStudentNumber(*opf::db(), G.sql_demir, claim);
            G.siradakino = claim.number;
        }
        return G.hata;
    }
    if (isNew) {
        // Read right after the insert, before another statement can change the last key. With it
        // set, key is no longer 0 on the next save, which then updates the row and draws no second
        // number.
        G.ogr_sql_yer = opf::lastInsertKey();
        G.sql_yer = G.ogr_sql_yer;
    }
    if (claim.status == NumberClaim::Claimed) G.siradakino = claim.number + 1;
    return G.hata;
}

}  // namespace students
