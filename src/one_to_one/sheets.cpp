/*
 * Turns lesson values and timetable, teacher or student rows into the tables behind the prints,
 * lists, message hand-over and statistics, plus a CSV text. Nothing here reads the database:
 * callers pass the data in, and each table is returned with its cursor on the first row. The
 * lesson lists share lessonColumns for their layout and fillLesson for their values. For
 * statistics, statisticsMonths runs first; its result fixes the month columns of statistics and
 * the choices of criteria, and its keys have the form drillRefusal takes apart.
 */
#include "one_to_one/sheets.h"

#include "core/globals.h"
#include "platform/text/turkish.h"

#include <QHash>

#include <algorithm>
#include <map>

using platform::ColumnDef;
using platform::ResultSet;

namespace one_to_one {

namespace {

// Cuts trailing blanks only; leading ones stay.
QString trimRight(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && s.at(n - 1).isSpace()) --n;
    return s.left(n);
}

// The result is exactly width characters, cut or filled with spaces. monthlyTable relies on this
// for its fixed character positions.
QString pad(const QString& s, int width) { return s.left(width).leftJustified(width, u' '); }

// Positions run through the week in blocks of 20: 21 gives slot 1, 40 gives slot 20. The special
// case is needed because multiples of 20 leave remainder 0.
int slotOfPosition(int pos) { return pos % 20 == 0 ? 20 : pos % 20; }

// A missing column and a null both read as 0, so callers cannot tell them from a stored zero.
// Fractions are dropped.
qint64 numAt(const ResultSet& rs, int row, const QString& col)
{
    const int c = rs.columnIndex(col);
    return c < 0 || rs.isNull(row, c) ? 0 : rs.number(row, c).wholePart();
}

QString textAt(const ResultSet& rs, int row, const QString& col)
{
    const int c = rs.columnIndex(col);
    return c < 0 ? QString() : rs.text(row, c);
}

// Same rule as numAt, with the column already looked up so that a loop need not search by name for
// each row.
qint64 numIn(const ResultSet& rs, int row, int c) { return c < 0 || rs.isNull(row, c) ? 0 : rs.number(row, c).wholePart(); }

QString textIn(const ResultSet& rs, int row, int c) { return c < 0 ? QString() : rs.text(row, c); }

// Two differently written names may compare as equal here. Code that groups by exact text
// therefore cannot assume that equal order means the same name.
int compareNames(const QString& a, const QString& b) { return platform::turkishCollator().compare(a, b); }


QString dmy(QDate d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

}  // namespace

// One row per day of the month and one column per slot 1 to 12. Rows are placed by day number
// alone, so the caller must pass lessons of a single month; otherwise 5 March and 5 April would
// share a row. Days without lessons, including 29 to 31 in shorter months, stay as empty rows.
ResultSet monthlyTable(const QList<LessonRow>& rows, bool teacherTable)
{
    QList<ColumnDef> cols;
    for (int s = 1; s <= 12; ++s) cols << ColumnDef::text(QStringLiteral("asaat%1").arg(s), 60);
    ResultSet silay(cols);
    std::array<std::array<QString, 12>, 31> cells;
    // Cells start as 60 blanks because the code below reads and replaces text by position.
    for (auto& day : cells) day.fill(QString(60, u' '));
    for (const LessonRow& r : rows) {
        if (!r.derstar.isValid() || r.saat1 < 1 || r.saat1 > 12) continue;
        QString& cell = cells[size_t(r.derstar.day() - 1)][size_t(r.saat1 - 1)];
        const QString name = (teacherTable ? r.ogrenci : r.ogretmen).trimmed();
        const QString topic = r.konu.trimmed();
        // The first five characters decide whether the cell is taken. A lesson with an empty name
        // leaves it free, and the next lesson is then written as the first.
        if (cell.left(5).trimmed().isEmpty()) {
            cell = pad(name, 60);
        } else {
            bool ok = false;
            // The counter sits at characters 24 and 25, after 22 characters of name, a carriage
            // return and the bracket. After a first lesson there is normally no number there, so
            // the count is taken as 1 and the second lesson writes "( 2) "; the third reads 2 and
            // writes "( 3) ".
            int count = cell.mid(24, 2).trimmed().toInt(&ok);
            if (!ok || count <= 0) count = 1;
            // The rebuilt text keeps the first name and drops the earlier topic.
            cell = pad(cell.left(22) + u'\r' + u'(' + QStringLiteral("%1").arg(count + 1, 2) + QStringLiteral(") "), 60);
        }
        // The topic starts at character 29, just behind the counter, which leaves it 31
        // characters. With several lessons in a cell it is the topic of the last one, or none if
        // that one has no topic.
        if (!topic.isEmpty()) cell = pad(cell.left(29) + topic, 60);
    }
    for (int d = 0; d < 31; ++d) {
        const int row = silay.appendRow();
        for (int s = 0; s < 12; ++s) silay.setValue(row, s, trimRight(cells[size_t(d)][size_t(s)]));
    }
    silay.goFirst();
    return silay;
}

// Merges the day's timetable classes and one-to-one lessons into lines of 20 slots per teacher.
// Entries are collected, ordered by teacher with timetable classes first, then dropped into the
// first line of that teacher whose slot is free. A teacher with a class and two lessons in slot 3
// gets three lines, the class on the top one.
ResultSet daySheet(QDate day, const QList<LessonRow>& lessons, const ResultSet& timetableRows, const ResultSet& teachers)
{
    struct Entry {
        QString teacher, text;
        int slot = 0;
        int group = 0;  // 0 timetable, 1 lesson
        int rank = 0;   // the teacher's place in name order
    };
    QList<Entry> entries;
    std::map<qint64, QString> names;
    {
        const int recNo = teachers.columnIndex(u"rec_no"), name = teachers.columnIndex(u"adisoyadi");
        for (int p = 0; p < teachers.count(); ++p) {
            const int row = teachers.rowAt(p);
            // The first name found for an id wins; emplace ignores later duplicates.
            names.emplace(numIn(teachers, row, recNo), trimRight(textIn(teachers, row, name)));
        }
    }
    const int g = day.dayOfWeek();
    // The day's block of timetable positions: Monday is 1 to 20, Tuesday 21 to 40, Sunday 121 to
    // 140.
    const int first = (g - 1) * 20 + 1, last = (g - 1) * 20 + 20;
    {
        const int button = timetableRows.columnIndex(u"butonno"), teacher = timetableRows.columnIndex(u"ogret_id"),
                  klassCol = timetableRows.columnIndex(u"sinifadi");
        for (int p = 0; p < timetableRows.count(); ++p) {
            const int row = timetableRows.rowAt(p);
            const int pos = int(numIn(timetableRows, row, button));
            if (pos < first || pos > last) continue;
            const auto it = names.find(numIn(timetableRows, row, teacher));
            if (it == names.end() || it->second.trimmed().isEmpty()) continue;  // a line without a teacher is not shown
            Entry e;
            e.teacher = it->second;
            QString klass = textIn(timetableRows, row, klassCol).trimmed();
            // A class name of one character or none gets no suffix. Such an entry also does not
            // count towards nnn further down.
            if (klass.size() > 1) klass += QStringLiteral(" (Sınıf Dersi)");
            e.text = klass + u' ';
            e.slot = slotOfPosition(pos);
            entries << e;
        }
    }
    for (const LessonRow& r : lessons) {
        if (r.derstar != day || r.derstur >= 9) continue;
        // Closed slots may carry the marker on either side, so both names are checked.
        if (r.ogretmen.trimmed() == kKapali || r.ogrenci.trimmed() == kKapali) continue;
        Entry e;
        e.teacher = trimRight(r.ogretmen);
        if (e.teacher.trimmed().isEmpty()) continue;
        e.text = trimRight(r.ogrenci) + u' ' + r.sinif.trimmed();
        e.slot = r.saat1;
        e.group = 1;
        entries << e;
    }
    // Teachers in name order: each distinct name is compared a few times, not each entry.
    {
        // Entries get a number per name so that the big sort compares integers. The hash returns
        // its keys in no fixed order, which does no harm: names that compare as equal receive the
        // same rank.
        QHash<QString, int> distinct;
        for (const Entry& e : entries) distinct.insert(e.teacher, 0);
        QList<QString> sorted = distinct.keys();
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return compareNames(a, b) < 0; });
        int rank = 0;
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            // The rank rises only when the collator sees a difference, so three sorted names of
            // which the first two compare as equal get 0, 0 and 1.
            if (i > 0 && compareNames(sorted[i - 1], sorted[i]) != 0) ++rank;
            distinct[sorted[i]] = rank;
        }
        for (Entry& e : entries) e.rank = distinct.value(e.teacher);
    }
    // The sort must be stable: within a teacher and group the input order decides which entry
    // takes the upper line when slots collide.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.group < b.group;
    });
    struct Line {
        QString teacher;
        std::array<QString, 20> cells;
        int nnn = 0;
    };
    QList<Line> lines;
    QHash<QString, QList<int>> linesOf;  // a teacher's lines, first to last
    for (const Entry& e : entries) {
        // Slots outside 1 to 20 have no column and would index past the cell array.
        if (e.slot < 1 || e.slot > 20) continue;
        // Lines are looked up by the exact name, so two spellings of equal rank still get separate
        // lines.
        QList<int>& mine = linesOf[e.teacher];
        Line* target = nullptr;
        for (int i : mine)
            if (lines[i].cells[size_t(e.slot - 1)].isEmpty()) {
                target = &lines[i];
                break;
            }
        if (!target) {
            mine << int(lines.size());
            lines.append(Line{e.teacher, {}, 0});
            // The pointer is taken after the append, since growing the list may move its elements.
            target = &lines.last();
        }
        // A blank text trims to an empty cell, which still counts as free for the next entry.
        target->cells[size_t(e.slot - 1)] = trimRight(e.text.left(40));
        // Counts the entries on this line with more than one visible character. A line that ends
        // with 0 is left out of the sheet.
        if (e.text.trimmed().size() > 1) ++target->nnn;
    }
    QList<ColumnDef> cols{ColumnDef::text(QStringLiteral("adsoyad"), 30), ColumnDef::text(QStringLiteral("adsoyad2"), 25)};
    for (int s = 1; s <= 20; ++s) cols << ColumnDef::text(QStringLiteral("as%1").arg(s), 40);
    cols << ColumnDef::numeric(QStringLiteral("nnn"), 2);
    ResultSet silay(cols);
    // The sheet is written a column at a time; a line's empty cells stay as a new row has them.
    std::vector<int> rows;
    std::vector<QString> names1, names2;
    std::vector<std::int64_t> counts;
    std::array<std::vector<int>, 20> cellRows;
    std::array<std::vector<QString>, 20> cellTexts;
    QString previous;
    bool any = false;
    int next = 0;
    for (const Line& l : lines) {
        if (l.nnn == 0) continue;
        const int row = next++;
        rows.push_back(row);
        names1.push_back(l.teacher.left(30));
        // adsoyad2 is filled only where the teacher changes, so a teacher's follow-on lines show
        // it blank while adsoyad repeats the name.
        names2.push_back((!any || l.teacher != previous) ? l.teacher.left(25) : QString());
        for (size_t s = 0; s < 20; ++s)
            if (!l.cells[s].isEmpty()) {
                cellRows[s].push_back(row);
                cellTexts[s].push_back(l.cells[s]);
            }
        // setNumbers is handed the raw form of a Decimal, not the plain integer, so the count has
        // to be converted first.
        counts.push_back(platform::Decimal::fromInt(l.nnn).raw());
        previous = l.teacher;
        any = true;
    }
    if (next > 0) {
        silay.appendRows(next);
        silay.setTexts(0, rows, names1);
        silay.setTexts(1, rows, names2);
        // Slot columns start at 2, behind the two name columns, which puts nnn at column 22. These
        // fixed indexes must follow a change in the column list.
        for (size_t s = 0; s < 20; ++s)
            if (!cellRows[s].empty()) silay.setTexts(2 + int(s), cellRows[s], cellTexts[s]);
        silay.setNumbers(22, rows, counts);
    }
    silay.goFirst();
    return silay;
}

// The simpler day sheet: one row per teacher, however many entries collide. It takes teacher names
// from the timetable rows themselves, adds no class suffix and has no counter. Unlike daySheet it
// tests the closed marker on the teacher's name alone and requires a teacher id above 0.
ResultSet gridDaySheet(QDate day, const QList<LessonRow>& loaded, const ResultSet& timetableRows)
{
    struct Entry {
        QString teacher, text;
        int slot = 0;
    };
    QList<Entry> entries;
    const int g = day.dayOfWeek();
    for (int p = 0; p < timetableRows.count(); ++p) {
        const int row = timetableRows.rowAt(p);
        const int pos = int(numAt(timetableRows, row, QStringLiteral("butonno")));
        if (pos < (g - 1) * 20 + 1 || pos > (g - 1) * 20 + 20) continue;
        if (numAt(timetableRows, row, QStringLiteral("ogret_id")) <= 0) continue;
        entries << Entry{trimRight(textAt(timetableRows, row, QStringLiteral("ogretmen"))),
                         textAt(timetableRows, row, QStringLiteral("sinifadi")).trimmed() + u' ', slotOfPosition(pos)};
    }
    for (const LessonRow& r : loaded) {
        if (r.derstar != day || r.derstur >= 9 || r.ogretmen.trimmed() == kKapali || r.ogt_id <= 0) continue;
        entries << Entry{trimRight(r.ogretmen), trimRight(r.ogrenci) + u' ' + r.sinif.trimmed(), r.saat1};
    }
    // Timetable entries were added before lessons and the stable sort keeps that order within a
    // name, so a lesson overwrites a class in the same slot below, and a later lesson an earlier
    // one.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return compareNames(a.teacher, b.teacher) < 0; });
    QList<ColumnDef> cols{ColumnDef::text(QStringLiteral("ADSOYAD"), 25), ColumnDef::text(QStringLiteral("ADSOYAD2"), 25)};
    for (int s = 1; s <= 20; ++s) cols << ColumnDef::text(QStringLiteral("as%1").arg(s), 40);
    ResultSet silay(cols);
    // Serves as a lookup by exact name. The row order comes from the sorted entries, not from this
    // map.
    std::map<QString, int> rowOf;
    for (const Entry& e : entries) {
        auto it = rowOf.find(e.teacher);
        if (it == rowOf.end()) {
            const int row = silay.appendRow();
            silay.setValue(row, 0, e.teacher.left(25));
            silay.setValue(row, 1, QString());
            it = rowOf.emplace(e.teacher, row).first;
        }
        // Slot 1 goes to column 2. An entry with a slot out of range still leaves its teacher's
        // row in the sheet.
        if (e.slot >= 1 && e.slot <= 20) silay.setValue(it->second, 1 + e.slot, trimRight(e.text.left(40)));
    }
    silay.goFirst();
    return silay;
}

namespace {

QList<ColumnDef> lessonColumns()
{
    return {ColumnDef::dateTime(QStringLiteral("derstar")), ColumnDef::text(QStringLiteral("ogretmen"), 25),
            ColumnDef::text(QStringLiteral("ogrenci"), 25), ColumnDef::numeric(QStringLiteral("saat1"), 2),
            ColumnDef::text(QStringLiteral("saat2"), 5),    ColumnDef::text(QStringLiteral("ders"), 20),
            ColumnDef::text(QStringLiteral("konu"), 50),    ColumnDef::text(QStringLiteral("aciklama"), 30),
            ColumnDef::text(QStringLiteral("mekan"), 20),   ColumnDef::numeric(QStringLiteral("sonuc"), 1),
            ColumnDef::text(QStringLiteral("sinif"), 15),   ColumnDef::text(QStringLiteral("ogno"), 10)};
}

// Columns are found by name and skipped when the table lacks them, so one routine fills the short
// lists as well as the message list with its ids and keys. Renaming a column in a list therefore
// leaves it unfilled without an error.
void fillLesson(ResultSet& rs, int row, const LessonRow& r)
{

    auto set = [&](const char* c, const QVariant& v) {
        const int i = rs.columnIndex(QString::fromLatin1(c));
        if (i >= 0) rs.setValue(row, i, v);
    };
    set("derstar", r.derstar.isValid() ? QVariant(r.derstar.startOfDay()) : QVariant());
    set("ogretmen", r.ogretmen);
    set("ogrenci", r.ogrenci);
    set("saat1", r.saat1);
    set("saat2", r.saat2);
    set("ders", r.ders);
    set("konu", r.konu);
    set("aciklama", r.aciklama);
    set("mekan", r.mekan);
    // A missing held flag stays null; writing 0 would turn it into "not held".
    if (r.sonucNull) {
        const int i = rs.columnIndex(u"sonuc");
        if (i >= 0) rs.setNull(row, i);
    } else {
        set("sonuc", r.sonuc);
    }
    set("sinif", r.sinif);
    set("ogno", r.ogno);
    set("smsid1", r.smsid1);
    set("ogr_id", r.ogr_id);
    set("ogt_id", r.ogt_id);
    set("sqlyer", r.rec_no);
}

}  // namespace

// Rows stay in the order of the input. The two orders are defined for callers to switch on, but
// none is active on return; ticketRows depends on this.
ResultSet lessonList(const QList<LessonRow>& rows)
{
    ResultSet rs(lessonColumns());
    for (const LessonRow& r : rows) {
        const int row = rs.appendRow();
        rs.setCurrent(row);
        fillLesson(rs, row, r);
    }
    rs.defineOrder(QStringLiteral("bbogren"), {QStringLiteral("ogrenci")});
    rs.defineOrder(QStringLiteral("bbogret"), {QStringLiteral("ogretmen")});
    rs.goFirst();
    return rs;
}

// The lesson columns framed by a selection column in front and the ids and keys behind. Each row
// starts with secim at 1, and dbfyer is the row's own number counted from 1.
ResultSet smsLessonList(const QList<LessonRow>& rows)
{
    QList<ColumnDef> cols{ColumnDef::numeric(QStringLiteral("secim"), 1)};
    cols << lessonColumns();
    cols << ColumnDef::text(QStringLiteral("smsid1"), 25) << ColumnDef::numeric(QStringLiteral("ogr_id"), 10)
         << ColumnDef::numeric(QStringLiteral("ogt_id"), 10) << ColumnDef::numeric(QStringLiteral("sqlyer"), 10)
         << ColumnDef::numeric(QStringLiteral("dbfyer"), 6);
    ResultSet rs(cols);
    for (const LessonRow& r : rows) {
        const int row = rs.appendRow();
        rs.setCurrent(row);
        fillLesson(rs, row, r);
        rs.setValue(row, 0, 1);
        rs.setValue(row, rs.columnIndex(u"dbfyer"), row + 1);
    }
    rs.goFirst();
    return rs;
}

// Copies the rows that keep accepts, or all of them when keep is empty, and adds the addressee's
// name as adisoyadi. The active order is name, date, slot, which puts the lessons of one name
// together in time order.
ResultSet smsHandOver(const ResultSet& list, bool byStudent, const std::function<bool(const ResultSet&, int)>& keep)
{
    QList<ColumnDef> cols = list.columns();
    cols << ColumnDef::text(QStringLiteral("adisoyadi"), 30);
    ResultSet sill(cols);
    const QString source = byStudent ? QStringLiteral("ogrenci") : QStringLiteral("ogretmen");
    for (int p = 0; p < list.count(); ++p) {
        const int row = list.rowAt(p);
        if (keep && !keep(list, row)) continue;
        const int to = sill.appendRow();
        // Null values are not copied, so they stay as a new row has them.
        for (int c = 0; c < list.columnCount(); ++c)
            if (!list.isNull(row, c)) sill.setValue(to, c, list.value(row, c));
        sill.setValue(to, list.columnCount(), textAt(list, row, source));
    }
    sill.defineOrder(QStringLiteral("kim"), {QStringLiteral("adisoyadi"), QStringLiteral("derstar"), QStringLiteral("saat1")});
    sill.setOrder(QStringLiteral("kim"));
    sill.goFirst();
    return sill;
}

// Both ends are inclusive. An invalid bound or one before 2020 counts as not set: from 01/01/1900
// to 31/05/2024 limits only the end.
bool inDateRange(QDate d, QDate from, QDate to)
{
    if (from.isValid() && from.year() >= 2020 && d < from) return false;
    if (to.isValid() && to.year() >= 2020 && d > to) return false;
    return true;
}

bool passes(const LessonRow& r, const ListFilter& f, bool withNoteAndClass)
{
    if (!inDateRange(r.derstar, f.from, f.to)) return false;
    if (withNoteAndClass) {
        const QString note = f.note.trimmed();
        // The note matches as a beginning, with case respected, not anywhere in the text.
        if (!note.isEmpty() && !r.aciklama.startsWith(note)) return false;
        if (!f.className.isEmpty() && r.sinif.trimmed() != f.className.trimmed()) return false;
    }
    // Both boxes ticked lets lessons without a held flag through too; this is why the test comes
    // before the null check. One box passes just its own value, and with neither box nothing
    // passes.
    if (f.held && f.notHeld) return true;
    if (r.sonucNull) return false;
    if (f.held) return r.sonuc == 1;
    if (f.notHeld) return r.sonuc == 0;
    return false;
}

// One line per lesson, without a heading line, separated by semicolons. Text fields are quoted and
// inner quotes doubled, so 5"A becomes "5""A" and a semicolon in a topic does not split the field.
// Date and numbers go unquoted, and a missing held flag gives an empty last field.
QByteArray csvFile(const QList<LessonRow>& rows)
{
    auto q = [](const QString& s) { return u'"' + trimRight(s).replace(u'"', QStringLiteral("\"\"")) + u'"'; };
    QString out;
    for (const LessonRow& r : rows) {
        const QStringList f{dmy(r.derstar),
                            QString::number(r.saat1),
                            q(r.saat2),
                            q(r.ogno),
                            q(r.sinif),
                            q(r.ogrenci),
                            q(r.ogretmen),
                            q(r.ders),
                            q(r.konu),
                            r.sonucNull ? QString() : QString::number(r.sonuc)};
        out += f.join(u';') + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

// The same ten fields in the same order as csvFile, so both exports line up; a change to one
// belongs in the other.
ResultSet exportRows(const QList<LessonRow>& rows)
{
    ResultSet rs({ColumnDef::dateTime(QStringLiteral("derstar")), ColumnDef::numeric(QStringLiteral("saat1"), 2),
                  ColumnDef::text(QStringLiteral("saat2"), 5), ColumnDef::text(QStringLiteral("ogno"), 10),
                  ColumnDef::text(QStringLiteral("sinif"), 15), ColumnDef::text(QStringLiteral("ogrenci"), 25),
                  ColumnDef::text(QStringLiteral("ogretmen"), 25), ColumnDef::text(QStringLiteral("ders"), 20),
                  ColumnDef::text(QStringLiteral("konu"), 50), ColumnDef::numeric(QStringLiteral("sonuc"), 1)});
    for (const LessonRow& r : rows) {
        const int row = rs.appendRow();
        fillLesson(rs, row, r);
    }
    rs.goFirst();
    return rs;
}

// Lists the students whose anne_id is not blank, with the period worked out from that text.
// Characters 0 to 9 hold the first day and the next ten a number of days: "01/03/2024" followed by
// 7 gives ceza1 1 March and ceza2 8 March. A day count that is no number is taken as 0, so both
// dates are equal.
ResultSet penaltyList(const ResultSet& students, bool byDate)
{
    ResultSet rs({ColumnDef::text(QStringLiteral("no"), 12), ColumnDef::text(QStringLiteral("sinif"), 15),
                  ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::date(QStringLiteral("ceza1")),
                  ColumnDef::date(QStringLiteral("ceza2")), ColumnDef::text(QStringLiteral("anne_id"), 20)});
    for (int p = 0; p < students.count(); ++p) {
        const int row = students.rowAt(p);
        const QString pen = textAt(students, row, QStringLiteral("anne_id"));
        if (pen.trimmed().isEmpty()) continue;
        const QDate first = QDate::fromString(pen.left(10).trimmed(), QStringLiteral("dd/MM/yyyy"));
        const int days = pen.mid(10, 10).trimmed().toInt();
        const int to = rs.appendRow();
        rs.setValue(to, 0, textAt(students, row, QStringLiteral("no")));
        rs.setValue(to, 1, textAt(students, row, QStringLiteral("sinif")));
        rs.setValue(to, 2, textAt(students, row, QStringLiteral("adisoyadi")));
        // With an unreadable date the student is still listed, with both dates left unset; the raw
        // text in the last column shows why.
        if (first.isValid()) {
            rs.setValue(to, 3, first);
            rs.setValue(to, 4, first.addDays(days));
        }
        rs.setValue(to, 5, pen);
    }
    rs.defineOrder(QStringLiteral("sira"), {byDate ? QStringLiteral("ceza1") : QStringLiteral("adisoyadi")});
    rs.setOrder(QStringLiteral("sira"));
    rs.goFirst();
    return rs;
}

// Collects the distinct months that have lessons, sorts them by year then month and keeps the
// latest 12. Months without lessons do not appear, so neighbouring columns may be further than a
// month apart.
Months statisticsMonths(const QList<LessonRow>& lessons)
{
    QList<QPair<int, int>> all;
    for (const LessonRow& r : lessons)
        if (r.isLesson() && r.derstar.isValid()) {
            const QPair<int, int> ym{r.derstar.year(), r.derstar.month()};
            if (!all.contains(ym)) all << ym;
        }
    std::sort(all.begin(), all.end());
    while (all.size() > 12) all.removeFirst();
    Months m;
    m.yearMonth = all;
    const QStringList& aylar = core::g().aylar;
    for (const auto& ym : all) {
        m.captions << QString::number(ym.first) + u' ' + aylar.value(ym.second - 1);
        // The month is two wide, so March 2024 becomes "2024  3" with two spaces. drillRefusal
        // cuts the key at fixed positions and needs this form.
        m.keys << QString::number(ym.first) + u' ' + QStringLiteral("%1").arg(ym.second, 2);
    }
    return m;
}

// The position in this list plus one is the criterion number that statistics expects: 1 name, 2
// total, 3 average, 4 the first month.
QStringList criteria(const Months& m)
{
    QStringList out{QStringLiteral("İsim sıralı liste"), QStringLiteral("Toplam birebir sıralı liste"),
                    QStringLiteral("Ortalama birebir liste")};
    for (const QString& c : m.captions) out << c + QStringLiteral(" sıralı liste");
    return out;
}

// Counts lessons per person and month, one row per student or teacher. m must hold no more than 12
// months, as statisticsMonths ensures, because its position indexes a fixed array.
ResultSet statistics(const QList<LessonRow>& lessons, const Months& m, bool students, int criterion)
{
    QList<ColumnDef> cols{ColumnDef::numeric(QStringLiteral("sirano"), 4), ColumnDef::text(QStringLiteral("xno"), 6),
                          ColumnDef::text(QStringLiteral("xisim"), 25),   ColumnDef::text(QStringLiteral("xsinif"), 10),
                          ColumnDef::numeric(QStringLiteral("xtoplam"), 4), ColumnDef::numeric(QStringLiteral("xort"), 6, 2)};
    for (int i = 1; i <= 12; ++i) cols << ColumnDef::numeric(QStringLiteral("xaylar%1").arg(i), 3);
    cols << ColumnDef::numeric(QStringLiteral("xog_id"), 5);
    struct Person {
        QString no, name, klass;
        qint64 id = 0;
        std::array<int, 12> months{};
        int total = 0;
        platform::Decimal avgExact;
    };
    QList<Person> people;
    // Maps an id to a position in people, not to a pointer, since the list moves its elements as
    // it grows.
    std::map<qint64, int> index;
    for (const LessonRow& r : lessons) {
        if (!r.isLesson()) continue;
        const qint64 id = students ? r.ogr_id : r.ogt_id;
        auto it = index.find(id);
        if (it == index.end()) {
            Person p;
            p.id = id;
            // Name, number and class come from the person's first lesson in the input; later
            // differences are ignored.
            p.name = (students ? r.ogrenci : r.ogretmen).left(25);
            p.no = students ? r.ogno.left(6) : QString();
            p.klass = (students ? r.sinif : r.ders).left(10);
            people << p;
            it = index.emplace(id, int(people.size()) - 1).first;
        }
        // A lesson outside the listed months is not counted, but its person stays in the table,
        // possibly with zeros throughout.
        const int pos = int(m.yearMonth.indexOf(QPair<int, int>{r.derstar.year(), r.derstar.month()}));
        if (pos >= 0) ++people[it->second].months[size_t(pos)];
    }
    for (Person& p : people) {
        int n = 0, t = 0;
        for (int c : p.months)
            if (c > 0) {
                ++n;
                t += c;
            }
        if (n > 0) {
            p.total = t;
            // The average runs over months that have lessons: 4, 0 and 2 give 6 / 2 = 3.00, not
            // 2.00.
            p.avgExact = (platform::Decimal::fromInt(t) / platform::Decimal::fromInt(n)).rounded(2);
        }
    }
    // Names sort upwards, figures from high to low. Ties, and any criterion without a month, keep
    // the order of first appearance.
    std::stable_sort(people.begin(), people.end(), [&](const Person& a, const Person& b) {
        if (criterion == 1) return compareNames(a.name, b.name) < 0;
        if (criterion == 2) return a.total > b.total;
        if (criterion == 3) return b.avgExact < a.avgExact;
        const int k = criterion - 4;
        if (k >= 0 && k < 12) return a.months[size_t(k)] > b.months[size_t(k)];
        return false;
    });
    ResultSet rs(cols);
    for (const Person& p : people) {
        const int row = rs.appendRow();
        rs.setValue(row, 0, 0);
        rs.setValue(row, 1, p.no);
        rs.setValue(row, 2, p.name);
        rs.setValue(row, 3, p.klass);
        rs.setValue(row, 4, p.total);
        rs.setValue(row, 5, QVariant::fromValue(p.avgExact));
        for (int i = 0; i < 12; ++i) rs.setValue(row, 6 + i, p.months[size_t(i)]);
        rs.setValue(row, 18, p.id);
    }
    rs.goFirst();
    return rs;
}

// The lessons behind one figure of the statistics: one person, and either one month or, with month
// 0, all of them. The latest date comes first, while slots within a day run upwards.
ResultSet drillDown(const QList<LessonRow>& lessons, bool students, qint64 id, int year, int month)
{
    QList<LessonRow> mine;
    for (const LessonRow& r : lessons) {
        if (!r.isLesson() || (students ? r.ogr_id : r.ogt_id) != id) continue;
        if (month > 0 && (r.derstar.year() != year || r.derstar.month() != month)) continue;
        mine << r;
    }
    std::stable_sort(mine.begin(), mine.end(), [](const LessonRow& a, const LessonRow& b) {
        if (a.derstar != b.derstar) return a.derstar > b.derstar;
        return a.saat1 < b.saat1;
    });
    QList<ColumnDef> cols{ColumnDef::numeric(QStringLiteral("sirano"), 4)};
    cols << lessonColumns();
    ResultSet rs(cols);
    for (const LessonRow& r : mine) {
        const int row = rs.appendRow();
        fillLesson(rs, row, r);
        // Numbered after sorting, so 1 is the top row.
        rs.setValue(row, 0, row + 1);
    }
    rs.goFirst();
    return rs;
}

// An empty result means the drill-down may go ahead. Later checks replace earlier messages, so a
// wrong month is reported before a wrong year, and either before a missing person. An empty key
// skips the month checks.
QString drillRefusal(qint64 id, const QString& monthKey)
{
    QString message;
    if (id == 0) message = QStringLiteral("Öğrenci veya öğretmen seçimmi yapılmadı");
    if (!monthKey.isEmpty()) {
        const int year = monthKey.left(4).toInt();
        // For "2024  3" the part from character 5 is " 3", which trims to 3.
        const int month = monthKey.mid(5).trimmed().toInt();
        if (year < 2020) message = QStringLiteral("Hatalı YIL ");
        if (month < 1 || month > 12) message = QStringLiteral("Hatalı AY ");
    }
    return message;
}

// ks_saat1 is read as a number of days: 10 March with "5" gives 15 March. Text that is no number
// adds 0 days, and an invalid start gives an invalid date.
QDate homeworkEnd(QDate start, const QString& ks_saat1)
{
    if (!start.isValid()) return {};
    return start.addDays(ks_saat1.trimmed().toInt());
}

}  // namespace one_to_one
