/*
 * Converts classes, teachers, lessons and definition cards between database rows and the input
 * records of their screens, and loads, orders and removes the rows. A load function fills a named
 * cursor through the shared reader and then sorts it in memory by Turkish rules. The FromRow
 * functions turn a cursor row into an input record, and the Fields functions turn a record into
 * column values for saving, so a column changed in one needs the same change in the other. Table
 * names and institution filters come from the globals, which must be set first. Pushing class
 * levels to the students works on the class cursor, so loadClasses() has to run before it.
 */
#include "definitions/definitions.h"

#include "core/globals.h"
#include "core/opf.h"
#include "core/passwords.h"
#include "platform/text/formats.h"
#include "platform/text/turkish.h"

#include <algorithm>
#include <numeric>

using core::g;
using platform::ResultSet;

namespace definitions {

namespace {

// Text of a column of `row`; empty when the column is missing or null.
QString textOf(const ResultSet& rs, int row, const QString& column)
{
    const int c = rs.columnIndex(column);
    // The row is checked against rowCount(), so -1 for "no current row" reads as empty instead of
    // reaching the result set.
    if (c < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, c)) return {};
    return rs.text(row, c);
}

// Whole number of a numeric column; nullopt when missing or null.
std::optional<qint64> numberOf(const ResultSet& rs, int row, const QString& column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, c)) return std::nullopt;
    // The same field may arrive as a number or as text. Text must be a whole number in full: "12x"
    // gives nullopt here, whereas leadingNumber() would give 12.
    if (rs.column(c).isNumeric()) return rs.number(row, c).wholePart();
    bool ok = false;
    const qint64 v = rs.text(row, c).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// The leading whole number of a text ("  12" gives 12, "12x" 12, "x" 0).
qint64 leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    // The sign is stepped over but kept in the text converted below, so "-5" gives -5. Digits are
    // counted from after it, up to 18, which keeps the value within qint64.
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    int start = i;
    while (i < t.size() && t[i].isDigit() && i - start < 18) ++i;
    return t.left(i).toLongLong();
}

}  // namespace

// ---------------------------------------------------------------- classes and groups

QString ClassMode::table() const { return group ? g().sql_grup : g().sql_sinif; }

// Only "GRUP", in either case and with blanks around it, selects the group table; an empty or
// unknown value falls back to classes.
ClassMode classModeFromGlobals()
{
    ClassMode m;
    m.group = platform::trUpper(g().snfgrp.toString().trimmed()) == u"GRUP";
    return m;
}

const QStringList& fieldCodes()
{
    static const QStringList codes{QString(),          QStringLiteral("SAY"),   QStringLiteral("E. A."),
                                   QStringLiteral("SÖZEL"), QStringLiteral("LGS"),   QStringLiteral("MESLK"),
                                   QStringLiteral("BLGSY"), QStringLiteral("SAĞLK"), QStringLiteral("SBS"),
                                   QStringLiteral("DİL"),   QStringLiteral("MEZUN"), QStringLiteral("YDT"),
                                   QStringLiteral("YDS"),   QStringLiteral("YÖK")};
    return codes;
}

const QStringList& timesOfDay()
{
    static const QStringList times{QString(), QStringLiteral("SABAH"), QStringLiteral("ÖĞLE"),
                                   QStringLiteral("AKŞAM")};
    return times;
}

const QStringList& dayCaptions()
{
    static const QStringList days{QStringLiteral("P.tesi"), QStringLiteral("Salı"),   QStringLiteral("Çarş."),
                                  QStringLiteral("Perş."),  QStringLiteral("Cuma"),   QStringLiteral("C.tesi"),
                                  QStringLiteral("Pazar")};
    return days;
}

ClassInput classFromRow(const ResultSet& rs, int row)
{
    ClassInput c;
    c.name = textOf(rs, row, QStringLiteral("sinifadi"));
    c.timeOfDay = textOf(rs, row, QStringLiteral("sbh_aks"));
    c.fieldCode = textOf(rs, row, QStringLiteral("bolum"));
    c.room = textOf(rs, row, QStringLiteral("derslik"));
    if (auto lv = numberOf(rs, row, QStringLiteral("seviye"))) c.level = int(std::clamp<qint64>(*lv, 0, limits::kLevelMax));
    // The teacher's name is taken only together with an id. A row with a name but no id yields no
    // teacher, so the two cannot disagree in the record.
    if (auto id = numberOf(rs, row, QStringLiteral("ogretmenid"))) {
        c.teacherId = *id;
        c.teacherName = textOf(rs, row, QStringLiteral("ogretmen"));
    }
    for (int i = 0; i < 3; ++i) c.lessons[size_t(i)] = textOf(rs, row, QStringLiteral("rez%1").arg(i + 1));
    c.start = platform::parseDateText(textOf(rs, row, QStringLiteral("bastar")));
    c.end = platform::parseDateText(textOf(rs, row, QStringLiteral("bittar")));
    c.exam = platform::parseDateText(textOf(rs, row, QStringLiteral("sintar")));
    // Hours are stored as text right-aligned in three characters, so "  8" has to be parsed, then
    // held between 0 and kClassHours.
    c.hours = int(std::clamp<qint64>(leadingNumber(textOf(rs, row, QStringLiteral("saat"))), 0, limits::kClassHours));
    const QString days = textOf(rs, row, QStringLiteral("dersgun"));
    // Each character stands for one day: "1010000" sets the first and third. A text shorter than
    // seven leaves the remaining days off.
    for (int i = 0; i < 7; ++i) c.days[size_t(i)] = i < days.size() && days[i] == u'1';
    return c;
}

// The reverse of classFromRow(): dates, hours and days go back to their text forms, while level
// and teacher id stay numeric.
Fields classFields(const ClassInput& c)
{
    QString days;
    for (bool d : c.days) days += d ? u'1' : u'0';
    return {
        {QStringLiteral("sinifadi"), c.name},
        {QStringLiteral("seviye"), c.level},
        {QStringLiteral("bolum"), c.fieldCode},
        {QStringLiteral("sbh_aks"), c.timeOfDay},
        {QStringLiteral("ogretmen"), c.teacherName},
        {QStringLiteral("derslik"), c.room},
        {QStringLiteral("bastar"), platform::dateText(c.start)},
        {QStringLiteral("bittar"), platform::dateText(c.end)},
        {QStringLiteral("saat"), platform::rightAligned(qint64(c.hours), 3)},
        {QStringLiteral("sintar"), platform::dateText(c.exam)},
        {QStringLiteral("dersgun"), days},
        {QStringLiteral("ogretmenid"), c.teacherId},
        {QStringLiteral("rez1"), c.lessons[0]},
        {QStringLiteral("rez2"), c.lessons[1]},
        {QStringLiteral("rez3"), c.lessons[2]},
    };
}

int loadClasses(const ClassMode& mode)
{
    const int rc = opf::sql_oku(QString(), mode.table(), kCurSinif, QStringLiteral("sinifadi"), {g().ak_kosul_c});
    // The database's own collation may order Turkish letters differently, so the rows are sorted
    // again here. A result of 0 or less skips the sort and is passed to the caller.
    if (rc > 0) orderRowsBy(platform::cursor(kCurSinif), QStringLiteral("sinifadi"));
    return rc;
}

PushResult pushClassLevels()
{
    PushResult r;
    ResultSet& rs = platform::cursor(kCurSinif);
    platform::Connection* c = opf::db();
    // The students' class column is compared without trailing blanks because the name bound to
    // :sinif is trimmed. The parentheses keep an OR inside the institution filter from escaping
    // the class condition.
    const QString sql = QStringLiteral("UPDATE %1 SET seviye = :seviye, bolum = :bolum WHERE (%2) AND RTRIM(sinif) = :sinif")
                            .arg(c ? c->dialect().quote(g().sql_ogrenci) : g().sql_ogrenci, g().ak_kosul_c);
    const auto& view = rs.view();
    // Walks a copy of the visible row numbers, so the loop does not depend on the cursor's view
    // staying unchanged during the updates.
    const std::vector<int> rows(view.begin(), view.end());
    for (int row : rows) {
        const QString name = textOf(rs, row, QStringLiteral("sinifadi")).trimmed();
        platform::Params p{{QStringLiteral("seviye"), numberOf(rs, row, QStringLiteral("seviye")).value_or(0)},
                           {QStringLiteral("bolum"), textOf(rs, row, QStringLiteral("bolum")).trimmed()},
                           {QStringLiteral("sinif"), name}};
        // The filter text pasted into the statement can name global parameters, so their values
        // are bound along with the three above.
        p.append(opf::globalParams());
        // Stops at the first class whose update does not report at least 1. No transaction is
        // opened here, so the classes already counted in classesDone are not undone by this
        // function.
        if (!c || c->exec(sql, p) < 1) {
            r.ok = false;
            r.failedClass = name;
            return r;
        }
        ++r.classesDone;
    }
    return r;
}

QString pushFailureText(const PushResult& r)
{
    return QStringLiteral("Güncelleme hatası ") + r.failedClass;
}

// ---------------------------------------------------------------- teachers

TeacherInput newTeacher()
{
    TeacherInput t;
    // A new teacher starts with every level ticked, unlike a stored row without a mask, which
    // teacherFromRow() reads as none ticked.
    t.levels.fill(true);
    return t;
}

QString branchName(int position)
{
    const QStringList& names = g().adersler;
    // Positions count from 1, so 1 is names[0] and 0 means no branch.
    return position >= 1 && position <= names.size() ? names[position - 1] : QString();
}

int branchPosition(const QVariant& stored)
{
    if (!stored.isValid() || stored.isNull()) return 0;
    const qint64 v = platform::Decimal::fromVariant(stored).wholePart();
    // A position beyond the present list becomes 0, so a record read from a row cannot hold a
    // branch that has no name at that moment.
    return v >= 1 && v <= g().adersler.size() ? int(v) : 0;
}

TeacherInput teacherFromRow(const ResultSet& rs, int row)
{
    TeacherInput t;
    t.name = textOf(rs, row, QStringLiteral("adisoyadi"));
    t.identityNo = textOf(rs, row, QStringLiteral("ogkimno"));
    const char* branchCols[] = {"nbrans", "nbrans2", "nbrans3", "nbrans4"};
    for (int i = 0; i < 4; ++i) {
        const int c = rs.columnIndex(QString::fromLatin1(branchCols[i]));
        // The raw value is passed on instead of a number because branchPosition() itself turns
        // null into 0.
        t.branches[size_t(i)] = c >= 0 && row >= 0 && row < rs.rowCount() ? branchPosition(rs.value(row, c)) : 0;
    }
    t.sex = textOf(rs, row, QStringLiteral("cins"));
    t.mobile = textOf(rs, row, QStringLiteral("ogrtel1"));
    t.address1 = textOf(rs, row, QStringLiteral("ogradr1"));
    t.address2 = textOf(rs, row, QStringLiteral("ogradr2"));
    t.city = textOf(rs, row, QStringLiteral("ogradr3"));
    t.mail = textOf(rs, row, QStringLiteral("ogrmail"));
    t.school = textOf(rs, row, QStringLiteral("gelokul"));
    // Fees outside 0 to kFeeMax are pulled to the nearer limit on reading, so saving the record
    // again stores the limited amount.
    t.fee1 = std::clamp<qint64>(numberOf(rs, row, QStringLiteral("ucret1")).value_or(0), 0, limits::kFeeMax);
    t.fee2 = std::clamp<qint64>(numberOf(rs, row, QStringLiteral("ucret2")).value_or(0), 0, limits::kFeeMax);
    t.fee3 = std::clamp<qint64>(numberOf(rs, row, QStringLiteral("ucret3")).value_or(0), 0, limits::kFeeMax);
    const QString mask = textOf(rs, row, QStringLiteral("girsinif"));
    for (int i = 0; i < kLevelCount; ++i) t.levels[size_t(i)] = i < mask.size() && mask[i] == u'1';
    return t;
}

QString levelMask(const std::array<bool, kLevelCount>& levels)
{
    QString m;
    for (bool b : levels) m += b ? u'1' : u'0';
    return m;
}

Fields teacherFields(const TeacherInput& t)
{
    std::array<int, 4> pos{};
    std::array<QString, 4> names;
    for (int i = 0; i < 4; ++i) {
        names[size_t(i)] = branchName(t.branches[size_t(i)]);
        // Each branch is saved twice, as name and as position, and this keeps the pair in step.
        // With five names in the list, position 7 gives an empty name and is stored as 0.
        pos[size_t(i)] = names[size_t(i)].isEmpty() ? 0 : t.branches[size_t(i)];
    }
    Fields f{
        {QStringLiteral("adisoyadi"), t.name.value()},
        {QStringLiteral("girsinif"), levelMask(t.levels)},
        {QStringLiteral("ucret1"), t.fee1},
        {QStringLiteral("ogkimno"), t.identityNo},
        {QStringLiteral("brans"), names[0]},
        {QStringLiteral("brans2"), names[1]},
        {QStringLiteral("brans3"), names[2]},
        {QStringLiteral("brans4"), names[3]},
        {QStringLiteral("cins"), t.sex},
        {QStringLiteral("ogrtel1"), t.mobile},
        {QStringLiteral("gelokul"), t.school},
        {QStringLiteral("ogradr1"), t.address1},
        {QStringLiteral("ogradr2"), t.address2},
        {QStringLiteral("ogradr3"), t.city},
        {QStringLiteral("ogrmail"), t.mail},
        {QStringLiteral("nbrans"), pos[0]},
        {QStringLiteral("nbrans2"), pos[1]},
        {QStringLiteral("nbrans3"), pos[2]},
        {QStringLiteral("nbrans4"), pos[3]},
    };
    // Three cases: without a new password the column is left out and the stored hash stays; a
    // blank one clears it; any other is trimmed and hashed. A password check must trim the typed
    // text too, or blanks at the ends would make it fail.
    if (t.newPassword) {
        const QString plain = t.newPassword->trimmed();
        f.append({QStringLiteral("darum_s"), plain.isEmpty() ? QString() : core::hashPassword(plain)});
    }
    f.append({QStringLiteral("ucret2"), t.fee2});
    f.append({QStringLiteral("ucret3"), t.fee3});
    return f;
}

int loadTeachers()
{
    const int rc =
        opf::sql_oku(QString(), g().sql_ogretmen, kCurOgretmen, QStringLiteral("adisoyadi"), {g().ak_kosul_c});
    if (rc > 0) orderRowsBy(platform::cursor(kCurOgretmen), QStringLiteral("adisoyadi"));
    return rc;
}

ResultSet teacherListForPrint()
{
    const ResultSet& src = platform::cursor(kCurOgretmen);
    QList<platform::ColumnDef> cols;
    QList<int> from;
    for (int i = 0; i < src.columnCount(); ++i) {
        // The password hash column is left out of the printed copy. Skipping it shifts later
        // columns, so `from` keeps each one's source index: if the hash is column 3, output column
        // 3 reads source column 4.
        if (src.column(i).name.compare(u"darum_s", Qt::CaseInsensitive) == 0) continue;
        cols << src.column(i);
        from << i;
    }
    ResultSet out(cols);
    // Goes through view positions, not raw rows, so the copy has the order of the list and leaves
    // out rows removed from it.
    for (int pos = 0; pos < src.count(); ++pos) {
        const int row = src.rowAt(pos);
        const int to = out.appendRow();
        for (int i = 0; i < from.size(); ++i) out.setValue(to, i, src.value(row, from[i]));
    }
    out.goFirst();
    return out;
}

// ---------------------------------------------------------------- lessons

Fields lessonFields(const QString& name, const QString& shortName)
{
    return {{QStringLiteral("dersadi"), name}, {QStringLiteral("derskisaad"), shortName}};
}

int loadLessons()
{
    // Lessons are read without an institution filter, unlike classes, teachers and cards.
    const int rc = opf::sql_oku(QString(), g().sql_ders, kCurDers, QStringLiteral("dersadi"), {});
    if (rc > 0) orderRowsBy(platform::cursor(kCurDers), QStringLiteral("dersadi"));
    return rc;
}

// ---------------------------------------------------------------- definition cards

int cardKindFromGlobals()
{
    const int kind = g().kart_no.toInt();
    // An unset or non-numeric kart_no converts to 0 and so opens the study hall cards.
    return kind >= 1 ? kind : kCardStudyHall;
}

Fields cardFields(const platform::Entered& name, qint64 capacity, int kind)
{
    return {{QStringLiteral("sqlc1"), name.value()},
            {QStringLiteral("sqln1"), capacity},
            {QStringLiteral("kessilad"), kind}};
}

int loadCards(int kind)
{
    // The cards of different kinds share one table, so kessilad must be part of the filter here
    // and among the values cardFields() saves.
    const int rc = opf::sql_oku(QString(), g().sql_kart, kCurKart, QStringLiteral("sqlc1"),
                                {g().ak_kosul_a, QStringLiteral("kessilad = :kart_no")},
                                {{QStringLiteral("kart_no"), kind}});
    if (rc > 0) orderRowsBy(platform::cursor(kCurKart), QStringLiteral("sqlc1"));
    return rc;
}

// ---------------------------------------------------------------- shared

bool softDelete(const QString& table, qint64 recNo, const QVariant& darumA)
{
    platform::Connection* c = opf::db();
    if (!c) return false;
    // A row added while the list is open carries no darum_a in the list (the writer does not
    // mirror its stamps; the appended row holds 0): it is the institution in force.
    qint64 own = platform::Decimal::fromVariant(darumA).wholePart();
    if (own == 0) own = platform::Decimal::fromVariant(g().ak_kurum_a).wholePart();
    // Deleting only flips the sign: a row of institution 12 gets darum_a -12 and keeps its other
    // data. The caller must pass the positive number, since -12 would be written back as 12.
    const qint64 negated = -own;
    return c->exec(QStringLiteral("UPDATE %1 SET darum_a = :darum_a WHERE rec_no = :rec_no").arg(c->dialect().quote(table)),
                   {{QStringLiteral("darum_a"), negated}, {QStringLiteral("rec_no"), recNo}}) > 0;
}

void removeCurrentRow(ResultSet& rs)
{
    if (!rs.hasCurrent()) return;
    // The position must be read before the removal, while the row is still in the view. The next
    // row then moves into it: of three rows, removing position 1 makes the former position 2
    // current, and removing the last leaves no current row.
    const int pos = rs.positionOf(rs.current());
    rs.removeRow(rs.current());
    if (pos >= 0 && pos < rs.count()) rs.setCurrent(rs.rowAt(pos));
    else rs.setCurrent(-1);
}

// Rebuilds the result set in sorted order, so row numbers taken before the call no longer point to
// the same rows. With fewer than two rows or an unknown column the order stays and only the first
// row is made current.
void orderRowsBy(ResultSet& rs, const QString& column)
{
    const int col = rs.columnIndex(column);
    if (col < 0 || rs.rowCount() < 2) {
        rs.goFirst();
        return;
    }
    std::vector<int> rows(size_t(rs.rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    // Sorting row numbers avoids moving whole rows, and the stable sort keeps equal texts in the
    // order the reader delivered.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        return platform::trCompare(rs.text(a, col), rs.text(b, col)) < 0;
    });
    ResultSet sorted(rs.columns());
    sorted.reserve(rs.rowCount());
    for (int row : rows) {
        const int to = sorted.appendRow();
        for (int c = 0; c < rs.columnCount(); ++c) sorted.setValue(to, c, rs.value(row, c));
        // Removed rows are carried along and marked again, otherwise sorting would bring them back
        // into the list.
        if (rs.isRemoved(row)) sorted.removeRow(to);
    }
    rs = sorted;
    rs.goFirst();
}

}  // namespace definitions
