/*
 * Loads the institution's two settings rows into one record for the constants screen and writes
 * single columns back. Loading fills the cursor curdemir, picks one row of each kind and turns
 * stored text into numbers and dates, with defaults for unusable values. Writing takes the rec_no
 * found by the load and relies on the same cursor, so that the copy in memory follows the
 * database. Both directions work through the shared globals, where the row writer also leaves its
 * error text.
 */
#include "definitions/constants.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/table/resultset.h"
#include "platform/text/formats.h"

#include <algorithm>
#include <optional>

using core::g;
using platform::ResultSet;

namespace definitions {

namespace {

QString text(const ResultSet& rs, int row, const char* col)
{
    const int c = rs.columnIndex(QString::fromLatin1(col));
    return c < 0 || rs.isNull(row, c) ? QString() : rs.text(row, c);
}

// An absent value stays distinct from a stored 0, so that callers pick their own default with
// value_or().
std::optional<qint64> number(const ResultSet& rs, int row, const char* col)
{
    const int c = rs.columnIndex(QString::fromLatin1(col));
    if (c < 0 || rs.isNull(row, c)) return std::nullopt;
    return rs.number(row, c).wholePart();
}

qint64 leadingNumber(const QString& s)
{
    const QString t = s.trimmed();
    // Stopping at 18 digits keeps the value within qint64. Signs are not accepted, so "12x" gives
    // 12 and "-5" gives 0.
    int i = 0;
    while (i < t.size() && t[i].isDigit() && i < 18) ++i;
    return t.left(i).toLongLong();
}

}  // namespace

Constants loadConstants()
{
    Constants k;
    const int rc = opf::sql_oku(QString(), g().sql_demir, kCurDemir, QStringLiteral("rec_no"),
                                {g().ak_kosul_a, QStringLiteral("kes_sil_ad = :kind10 OR kes_sil_ad = :kind37")},
                                {{QStringLiteral("kind10"), kInstitutionKind}, {QStringLiteral("kind37"), kRegisterKind}});
    // The defaults go back unchanged here: manual numbering, next invoice 1, no row numbers. With
    // rec10 and rec37 at 0, a later writeSetting() answers NoRow.
    if (rc < 1) return k;
    k.readOk = true;
    ResultSet& rs = platform::cursor(kCurDemir);
    int row10 = -1, row37 = -1;
    for (int pos = 0; pos < rs.count(); ++pos) {
        const int row = rs.rowAt(pos);
        const qint64 kind = number(rs, row, "kes_sil_ad").value_or(0);
        // The test for a negative index lets the first row of a kind win; later duplicates are
        // ignored.
        if (kind == kInstitutionKind && row10 < 0) row10 = row;
        if (kind == kRegisterKind && row37 < 0) row37 = row;
    }
    if (row10 >= 0) {
        k.rec10 = number(rs, row10, "rec_no").value_or(0);
        k.titles = {text(rs, row10, "uu3"), text(rs, row10, "uu4"), text(rs, row10, "uu5")};
        const qint64 t = number(rs, row10, "uu13").value_or(0);
        k.titleInForce = t >= 1 && t <= 3 ? int(t) : 0;
        k.smsUser = text(rs, row10, "uu1");
        k.title1 = k.titles[0];
        k.title2 = k.titles[1];
        k.address = text(rs, row10, "uu9");
    }
    if (row37 >= 0) {
        k.rec37 = number(rs, row37, "rec_no").value_or(0);
        const QString numbering = text(rs, row37, "uu9").trimmed();
        k.manualNumbering = numbering.isEmpty() || numbering == u"-1";
        // A stored "        42" gives 42, while eleven digits such as 12345678901 are cut to
        // 9999999999, the largest number that fits the ten-character stored form.
        if (!k.manualNumbering) k.nextStudentNo = std::min(leadingNumber(numbering), kStudentNoMax);
        const qint64 inv = number(rs, row37, "uu18").value_or(0);
        // A missing, zero or negative number starts the invoices at 1.
        k.nextInvoiceNo = inv < 1 ? 1 : inv;
        k.reportStart = platform::parseDateText(text(rs, row37, "uu10"));
    }
    return k;
}

WriteOutcome writeSetting(qint64 recNo, const QString& column, const QVariant& value)
{
    if (recNo == 0) return WriteOutcome::NoRow;
    ResultSet& rs = platform::cursor(kCurDemir);
    // The mirror takes the change on its current row: make that the row written.
    const int key = rs.columnIndex(u"rec_no");
    if (key >= 0)
        for (int pos = 0; pos < rs.count(); ++pos)
            if (!rs.isNull(rs.rowAt(pos), key) && rs.number(rs.rowAt(pos), key).wholePart() == recNo) {
                rs.setCurrent(rs.rowAt(pos));
                break;
            }
    // Checked again because the search may have found nothing and left another row current. In
    // that case the writer gets an empty cursor name, so the change cannot land on the wrong row
    // in memory.
    const bool mirror = key >= 0 && rs.hasCurrent() && rs.number(rs.current(), key).wholePart() == recNo;
    // The writer takes its column values and row number from these globals, so both must be set
    // before the call.
    g().alanlar = {{column, value}};
    g().sql_yer = recNo;
    opf::sql_yaz(g().sql_demir, mirror ? QVariant(kCurDemir) : QVariant());
    return g().hata == u"0" ? WriteOutcome::Written : WriteOutcome::Failed;
}

QString numberingValue(bool manual, qint64 next)
{
    return manual ? QStringLiteral("-1") : platform::rightAligned(next, 10);
}

bool titleUsable(const QString& title) { return title.trimmed().size() > 2; }

bool accessCodeMatches(const QString& typed)
{
    // The one rule of every access code: a positive number, compared as a number.
    return core::accessCodeMatches(core::installSettings().constantsAccessCode, typed);
}

QDate singleDateMarker() { return QDate(2080, 11, 11); }

}  // namespace definitions
