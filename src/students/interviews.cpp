/*
 * Carries one student's interviews and notes from the register's list to the database and back,
 * with the shared globals as the link. handOverInterviews copies the student, the contact person
 * and the kind into them, so it has to run before the header is built, the entries are loaded or
 * one is saved. Loading fills the cur_gorusme cursor, an entry is made new or from one of its
 * rows, and saving checks that entry, splits its text and passes the fields to the row writer.
 */
#include "students/interviews.h"

#include "core/globals.h"
#include "core/opf.h"
#include "core/text_routines.h"
#include "platform/text/formats.h"
#include "students/register.h"

using platform::ResultSet;

namespace students {

namespace {

// A missing column, a negative row and a null all read as an empty string.
QString cell(const ResultSet& rs, int row, const char* column)
{
    const int c = rs.columnIndex(QString::fromLatin1(column));
    return c >= 0 && row >= 0 && !rs.isNull(row, c) ? rs.text(row, c) : QString();
}

QString trimmedCell(const ResultSet& rs, int row, const char* column) { return cell(rs, row, column).trimmed(); }

}  // namespace

// The tests come before the first assignment, so a refused row, such as a removed one, leaves the
// globals of the previous student as they were.
bool handOverInterviews(const ResultSet& list, int row, InterviewKind kind)
{
    const int recCol = list.columnIndex(u"rec_no");
    if (row < 0 || recCol < 0 || list.isRemoved(row)) return false;
    const qint64 rec = list.number(row, recCol).wholePart();
    if (rec <= 0) return false;
    auto& G = core::g();
    G.degisken5 = kind == InterviewKind::Note ? QStringLiteral("2") : QStringLiteral("1");
    G.ak_oid = rec;
    G.ak_oad = trimmedCell(list, row, "adisoyadi");
    G.ak_ono = trimmedCell(list, row, "no");
    G.ak_osin = trimmedCell(list, row, "sinif");
    G.ak_otc = trimmedCell(list, row, "ogkimno");
    G.ak_otel = trimmedCell(list, row, "ogrtel2");
    const int vk = list.columnIndex(u"velikim");
    // Null must be kept apart from 0: a stored 0 or 1 chooses the father, 2 the mother, while
    // null, a missing column or 3 and above fall to the relative.
    const bool known = vk >= 0 && !list.isNull(row, vk);
    const qint64 velikim = known ? list.number(row, vk).wholePart() : 0;
    if (known && velikim == 2) {
        G.ak_vid = 2;
        G.ak_vad = trimmedCell(list, row, "anneadi");
        G.ak_vtc = trimmedCell(list, row, "annetc");
        G.ak_vtel = trimmedCell(list, row, "annetel2");
    } else if (known && velikim < 2) {
        G.ak_vid = 1;
        G.ak_vad = trimmedCell(list, row, "babaadi");
        G.ak_vtc = trimmedCell(list, row, "babatc");
        G.ak_vtel = trimmedCell(list, row, "babatel2");
    } else {
        G.ak_vid = 3;
        G.ak_vad = trimmedCell(list, row, "akraadi");
        G.ak_vtc = trimmedCell(list, row, "akratc");
        G.ak_vtel = trimmedCell(list, row, "akratel2");
    }
    return true;
}

InterviewKind interviewKind()
{
    return core::g().degisken5.toString().trimmed() == u"2" ? InterviewKind::Note : InterviewKind::Interview;
}

QString interviewHeader()
{
    const auto& G = core::g();
    const QString gap = QStringLiteral("   ");
    return G.ak_ono.toString() + gap + G.ak_oad.toString() + gap + G.ak_osin.toString();
}

bool loadInterviews()
{
    const auto& G = core::g();
    // The kind is compared as the enum's number, 1 or 2, the same value saveInterview stores in
    // kes_sil_ad.
    const int rc = opf::sql_oku(QString(), G.sql_gorusme, kInterviewList, QString(),
                                {G.ak_kosul_c, QStringLiteral("ogrenci_id = :ak_oid"), QStringLiteral("kes_sil_ad = :tur")},
                                {{QStringLiteral("tur"), int(interviewKind())}});
    if (rc < 1) return false;
    ResultSet& rs = platform::cursor(kInterviewList);
    // A student without entries is still a successful read; the cursor is then left on no row.
    if (!rs.goFirst()) rs.setCurrent(-1);
    return true;
}

InterviewEntry newInterviewEntry(const QDate& today)
{
    InterviewEntry e;
    e.date = today;
    return e;
}

InterviewEntry interviewEntryFromRow(const ResultSet& rs, int row)
{
    InterviewEntry e;
    e.date = platform::parseDateText(cell(rs, row, "tarih"));
    // Texts as stored, blanks and all: an entry saved untouched goes back unchanged. The
    // first part is kept whole when the text runs on: a blank at its end is part of the text.
    e.text = cell(rs, row, "aciklama");
    const QString second = cell(rs, row, "aciklama2");
    // Padding to 250 puts the second part back where the save splits. A first part stored with 248
    // characters gets two blanks, so "abc" starts at position 250 again and returns to aciklama2.
    if (!second.isEmpty()) e.text = e.text.leftJustified(kInterviewPartWidth, u' ', true) + second;
    e.gorusulen = cell(rs, row, "gorusulen");
    e.yakin = cell(rs, row, "yakin");
    e.telefon = cell(rs, row, "telefon");
    return e;
}

QString checkInterviewEntry(const InterviewEntry& e)
{
    QString message;
    if (e.text.trimmed().isEmpty()) message = QStringLiteral("Açıklama bölümünü boş geçemezsiniz !");
    // Tested last, so the date message replaces the text message when both are wrong.
    if (!e.date.isValid()) message = QStringLiteral("Tarih alanını boş geçemezsiniz !");
    return message;
}

QString saveInterview(const InterviewEntry& e, InterviewKind kind, const QDateTime& now)
{
    auto& G = core::g();
    const QString check = checkInterviewEntry(e);
    if (!check.isEmpty()) {
        G.hata = check;
        return G.hata;
    }
    ResultSet& list = platform::cursor(kInterviewList);
    const qint64 key = G.sql_yer.toLongLong();
    // When updating, the cursor must stand on the record in sql_yer, since the save is mirrored
    // into it. If that record cannot be found, no row is current, rather than a wrong one.
    if (key != 0 && currentRecNo(list) != key && !goToRecNo(list, key)) list.setCurrent(-1);

    const QString date = platform::dateText(e.date);
    const QString writer = G.mf_adsoy.toString().trimmed().left(30);
    QString bilgi = date + QChar(13) + writer;
    if (kind == InterviewKind::Interview) bilgi += QChar(13) + e.gorusulen;
    // Cut to 500 first, then split at 250: 600 typed characters are stored as 250 + 250, and 300
    // as 250 + 50.
    const QString text = e.text.left(kInterviewTextLimit);

    auto& a = G.alanlar;
    // The field list is shared, so fields left by an earlier save would otherwise be written with
    // this entry.
    a.clear();
    a.append({QStringLiteral("tarih"), date});
    a.append({QStringLiteral("saat"), platform::timeText(now.time())});
    a.append({QStringLiteral("gorusen"), writer});
    a.append({QStringLiteral("aciklama"), text.left(kInterviewPartWidth)});
    a.append({QStringLiteral("ogrenci"), G.ak_oad.toString()});
    a.append({QStringLiteral("sinif"), G.ak_osin.toString()});
    a.append({QStringLiteral("no"), G.ak_ono.toString()});
    a.append({QStringLiteral("ogrenci_id"), G.ak_oid});
    a.append({QStringLiteral("kes_sil_ad"), int(kind)});
    // With a ten-character date and a writer of 30, the first two lines and their breaks take 42
    // characters, which leaves 33 for gorusulen.
    a.append({QStringLiteral("bilgi"), bilgi.left(75)});
    if (kind == InterviewKind::Interview) {
        a.append({QStringLiteral("gorusulen"), e.gorusulen.left(30)});
        a.append({QStringLiteral("yakin"), e.yakin.left(kInterviewRelationLimit)});
        a.append({QStringLiteral("telefon"), e.telefon.left(15)});
    }
    a.append({QStringLiteral("aciklama2"), text.mid(kInterviewPartWidth)});
    opf::sql_yaz(G.sql_gorusme, kInterviewList);
    return G.hata;
}

InterviewContact parentContact(const ResultSet& list, int row, bool mother)
{
    InterviewContact c;
    // Trimmed a second time because the cut at the limit can leave a blank at the end.
    c.name = trimmedCell(list, row, mother ? "anneadi" : "babaadi").left(kInterviewPersonLimit).trimmed();
    const QString phone = opf::TELNOYAP(cell(list, row, mother ? "annetel2" : "babatel2"));
    // Only ten characters beginning with 5 count as a mobile number; for anything else the phone
    // stays empty.
    if (phone.size() == 10 && phone.at(0) == u'5') c.phone = phone;
    return c;
}

}  // namespace students
