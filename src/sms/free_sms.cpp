/*
 * Builds the message batch for teachers and for typed numbers, apart from any window. Both
 * builders meet in addRow, which writes to the shared cursor cur_mesaj34, and bos_mesaj34 must
 * succeed before a row is added. The teacher path also needs loadTeacherList first, as it reads
 * ticks, names and phones from ogretmenm. An Ok check with zero rows is possible, so callers have
 * to look at both fields of FreeBatch.
 */
#include "sms/free_sms.h"

#include "core/globals.h"
#include "core/opf.h"
#include "core/sms.h"
#include "sms/common.h"

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace sms {

namespace {

void addRow(const QString& number, const QString& text, const QString& kind, const QString& whom)
{
    ResultSet& batch = platform::cursor(QStringLiteral("cur_mesaj34"));
    const int b = batch.appendRow();
    putText(batch, b, u"m_telefon", number);
    putText(batch, b, u"m_mesaj1", text);
    putText(batch, b, u"mesajtur", kind);
    putText(batch, b, u"gonderilen", whom);
    put(batch, b, u"dbfyer", 0);
    put(batch, b, u"sqlyer", 0);
}

}  // namespace

int loadTeacherList()
{
    auto& G = g();
    G.mesajkim = QStringLiteral("*");
    ResultSet& list = platform::cursor(kOgretmenm);
    list.setColumns({ColumnDef::numeric(QStringLiteral("secim"), 1), ColumnDef::text(QStringLiteral("ADiSOYADi"), 30),
                     ColumnDef::text(QStringLiteral("brans"), 20), ColumnDef::text(QStringLiteral("ogrtel1"), 15)});
    const QString read = QStringLiteral("cur_ogretmen");
    const int rc = opf::sql_oku(QString(), G.sql_ogretmen, read, QStringLiteral("adisoyadi"), {G.ak_kosul_c});
    // No rows are copied on a code below 1, but ogretmenm has its columns by now, so a grid can
    // still be bound to it.
    if (rc < 1) return rc;
    const ResultSet& teachers = platform::cursor(read);
    for (int t : teachers.view()) {
        const int r = list.appendRow();
        put(list, r, u"secim", 0);
        putText(list, r, u"ADiSOYADi", cellText(teachers, t, u"adisoyadi"));
        putText(list, r, u"brans", cellText(teachers, t, u"brans"));
        putText(list, r, u"ogrtel1", cellText(teachers, t, u"ogrtel1"));
    }
    list.goFirst();
    return rc;
}

void tickAllTeachers(bool on)
{
    ResultSet& list = platform::cursor(kOgretmenm);
    for (int r : list.view()) put(list, r, u"secim", on ? 1 : 0);
}

QStringList typedNumbers(const QString& box)
{
    QStringList out;
    QString digits;
    // The added line end closes the last number, which would otherwise be lost.
    const QString text = box.trimmed() + u'\n';
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            // Blanks and punctuation do not separate: two numbers on one line run together into a
            // single string of digits.
            digits += c;
        } else if (c == u'\r' || c == u'\n') {
            if (digits.size() >= 10) {
                const QString n = mobileInWideRange(digits);
                if (!n.isEmpty()) out << n;
            }
            digits.clear();
        }
    }
    return out;
}

QString teacherNumber(const QString& stored) { return mobileInWideRange(leadingDigits(stored)); }

FreeBatch teacherBatch(const QString& text)
{
    FreeBatch r;
    // Comes before the text test, so bos_mesaj34 has been called even when NoText is returned;
    // typedBatch returns before that call.
    if (opf::bos_mesaj34() < 1) {
        r.check = FreeCheck::NoConnection;
        return r;
    }
    if (text.trimmed().isEmpty()) {
        r.check = FreeCheck::NoText;
        return r;
    }
    const ResultSet& list = platform::cursor(kOgretmenm);
    for (int t : list.view()) {
        if (cellNumber(list, t, u"secim").wholePart() != 1) continue;
        const QString number = teacherNumber(cellText(list, t, u"ogrtel1"));
        // A ticked teacher without an accepted number is passed over: five ticks with two such
        // numbers give rows = 3.
        if (number.isEmpty()) continue;
        addRow(number, text, QStringLiteral("Öğretmen Mesaj"), cellText(list, t, u"ADiSOYADi"));
        ++r.rows;
    }
    return r;
}

FreeBatch typedBatch(const QString& numbers, const QString& text)
{
    FreeBatch r;
    if (text.trimmed().isEmpty()) {
        r.check = FreeCheck::NoText;
        return r;
    }
    if (opf::bos_mesaj34() < 1) {
        r.check = FreeCheck::NoConnection;
        return r;
    }
    // A number typed twice gives two rows, since duplicates are kept.
    for (const QString& n : typedNumbers(numbers)) {
        addRow(n, text, QStringLiteral("Serbest Mesaj"), QString());
        ++r.rows;
    }
    return r;
}

}  // namespace sms
