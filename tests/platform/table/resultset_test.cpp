/*
 * Checks the in-memory result set, the registry of named cursors and the table file that stores a
 * set. Small cases build a set with students() and compare the visible names, or the found row,
 * with a list worked out by hand. The bulk cases follow another plan: two equal sets get the same
 * change, one through a bulk call and one cell by cell, after bulk::warm has made them build their
 * orders, seek indexes and folded copies. bulk::expectSame then compares them by reading cells,
 * views, seeks and searches, so anything kept that a write failed to drop shows up as a
 * difference.
 */
#include "platform/table/resultset.h"
#include "platform/table/table_file.h"
#include "platform/text/turkish.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <numeric>
#include <random>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Rows 0 to 7 hold Zeynep, Çağla, ilker, Ömer, Işık, Can, İpek and Şule. Later tests address them
// by these numbers. The other three columns are not written and stay blank, which is not the same
// as null.
ResultSet students()
{
    ResultSet rs({ColumnDef::text(QStringLiteral("adi"), 30), ColumnDef::numeric(QStringLiteral("borc"), 10, 2),
                  ColumnDef::date(QStringLiteral("dogum")), ColumnDef::logical(QStringLiteral("secim"))});
    for (const char* n : {"Zeynep", "Çağla", "ilker", "Ömer", "Işık", "Can", "İpek", "Şule"}) {
        int r = rs.appendRow();
        rs.setValue(r, 0, QString::fromUtf8(n));
    }
    return rs;
}

// Goes through view(), so the list has the order in force and leaves out removed and filtered
// rows.
QStringList names(const ResultSet& rs)
{
    QStringList out;
    for (int row : rs.view()) out << rs.text(row, 0);
    return out;
}

TEST(ResultSet, TurkishOrderAndRemovedRowsHidden)
{
    ResultSet rs = students();
    rs.defineOrder(QStringLiteral("ad"), {QStringLiteral("adi")});
    ASSERT_TRUE(rs.setOrder(QStringLiteral("ad")));
    EXPECT_EQ(names(rs).join(u','), QStringLiteral("Can,Çağla,Işık,ilker,İpek,Ömer,Şule,Zeynep"));
    rs.removeRow(1);
    EXPECT_EQ(rs.count(), 7);
    EXPECT_FALSE(names(rs).contains(QStringLiteral("Çağla")));
    // The filter adds to the removal and the order instead of replacing them: ilker and Zeynep are
    // too long, Çağla is already removed, and the five left keep their order.
    rs.setFilter([](const ResultSet& r, int row) { return r.text(row, 0).size() <= 4; });
    EXPECT_EQ(names(rs).join(u','), QStringLiteral("Can,Işık,İpek,Ömer,Şule"));
    ASSERT_TRUE(rs.goFirst());
    EXPECT_EQ(rs.field(u"adi").toString(), QStringLiteral("Can"));
    // An order that was not defined is refused with false.
    EXPECT_FALSE(rs.setOrder(QStringLiteral("yok")));
}

TEST(ResultSet, SeekFindsThePrefixInTheCurrentOrder)
{
    ResultSet rs = students();
    rs.defineOrder(QStringLiteral("ad"), {QStringLiteral("adi")});
    rs.setOrder(QStringLiteral("ad"));
    // Letters match without regard to case, by Turkish rules: "I" finds Işık and not ilker, since
    // the two letters stay apart. "i" fits both ilker and İpek, and ilker is first in the order.
    struct Case { const char* prefix; const char* found; } cases[] = {
        {"ç", "Çağla"}, {"I", "Işık"}, {"i", "ilker"}, {"İP", "İpek"}, {"ş", "Şule"}, {"ze", "Zeynep"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(rs.seek(QString::fromUtf8(c.prefix))) << c.prefix;
        EXPECT_EQ(rs.field(u"adi").toString(), QString::fromUtf8(c.found)) << c.prefix;
    }
    // The row is set to a known value first, so that the check after the failed seek means
    // something.
    rs.setCurrent(0);
    EXPECT_FALSE(rs.seek(u"x"));
    EXPECT_EQ(rs.current(), 0);  // no match keeps the row
}

TEST(ResultSet, WalksThatChangeTheCurrentRowVisitEveryRow)
{
    // Each walk changes the row it stands on so that the row leaves the view or moves in it;
    // the walk must still reach every row once.
    struct Case {
        const char* what;
        const char* order;  // "" = physical order
        bool filtered;      // only rows with secim set
        std::function<void(ResultSet&, int row)> change;
    } cases[] = {
        {"remove, physical order", "", false, [](ResultSet& r, int row) { r.removeRow(row); }},
        {"remove, by name", "ad", false, [](ResultSet& r, int row) { r.removeRow(row); }},
        {"leave the filter, by name", "ad", true, [](ResultSet& r, int row) { r.setValue(row, 3, false); }},
        {"leave the filter, descending", "geri", true, [](ResultSet& r, int row) { r.setValue(row, 3, false); }},
        {"write another column, by name", "ad", false, [](ResultSet& r, int row) { r.setValue(row, 1, 5); }},
    };
    for (const auto& c : cases) {
        ResultSet rs = students();
        // With secim set in all eight rows, the filtered cases start from the full list and lose a
        // row only through their own change.
        for (int r = 0; r < rs.rowCount(); ++r) rs.setValue(r, 3, true);
        rs.defineOrder(QStringLiteral("ad"), {QStringLiteral("adi")});
        rs.defineOrder(QStringLiteral("geri"), {QStringLiteral("adi")}, true);
        rs.setOrder(QString::fromLatin1(c.order));
        if (c.filtered) rs.setFilter([](const ResultSet& r, int row) { return r.logical(row, 3); });
        // The expected list has to be taken before the walk, because the changes alter the view it
        // is read from.
        const QStringList expected = names(rs);
        QStringList visited;
        // goNext is called when the current row may already have left the view. It has to carry on
        // from the place that row had; starting over or counting positions in the shrunken view
        // would repeat or skip names.
        for (bool more = rs.goFirst(); more; more = rs.goNext()) {
            visited << rs.text(rs.current(), 0);
            c.change(rs, rs.current());
        }
        EXPECT_EQ(visited.join(u',').toStdString(), expected.join(u',').toStdString()) << c.what;
    }
}

TEST(ResultSet, SeekOnANumberKeyFindsTheFirstInOrder)
{
    ResultSet rs({ColumnDef::numeric(QStringLiteral("no"), 5)});
    for (int n : {120, 12, 100, 5}) rs.setValue(rs.appendRow(), 0, n);
    rs.defineOrder(QStringLiteral("no"), {QStringLiteral("no")});
    rs.setOrder(QStringLiteral("no"));
    // By number the order is 5, 12, 100, 120. The value 120 also begins with the digits 12 and
    // stands first physically, in row 0, so a search that ignored the order would stop there.
    ASSERT_TRUE(rs.seek(u"12"));
    EXPECT_EQ(rs.text(rs.current(), 0).toStdString(), "12");
}

TEST(ResultSet, NullApartFromEmptyAndValuesTakeTheColumnType)
{
    ResultSet rs = students();
    int r = rs.appendRow();
    EXPECT_FALSE(rs.isNull(r, 0));
    rs.setValue(r, 0, QVariant());
    EXPECT_TRUE(rs.isNull(r, 0));
    // The comma is read as the decimal sign. The column keeps two decimals, so 12.345 is rounded
    // to 12.35, and the text is given back with a point.
    rs.setValue(r, 1, QStringLiteral("12,345"));
    EXPECT_EQ(rs.text(r, 1), QStringLiteral("12.35"));
    // The day comes first: 5 March, not 3 May.
    rs.setValue(r, 2, QStringLiteral("05/03/2023"));
    EXPECT_EQ(rs.date(r, 2), QDate(2023, 3, 5));
    rs.setValue(r, 2, QStringLiteral("  /  /    "));
    // An empty date mask, with just its separators, leaves the cell without a valid date but does
    // not make it null.
    EXPECT_FALSE(rs.date(r, 2).isValid());
    EXPECT_FALSE(rs.isNull(r, 2));
    rs.setValue(r, 3, QVariant::fromValue(Decimal::fromInt(1)));  // a flag copied from a number column
    EXPECT_TRUE(rs.logical(r, 3));
}

// Texts share one buffer a column: every write, in place, at the end or after the column was
// packed, must read back exactly as written, next to cells that were not touched.
TEST(ResultSet, TextsReadBackAsWrittenThroughRewrites)
{
    // Besides plain texts there are lengths from 0 to 20000, a surrogate pair, half of a pair on
    // its own, a zero character in the middle and blanks at both ends. These would be changed by
    // code that stops at a zero, trims, or passes the text through a strict encoding.
    const QString samples[] = {
        QString(), QStringLiteral("a"), QStringLiteral("Çağla Işık İpek"), QString(200, u'ş'),
        QString(20000, u'x'), QString::fromUtf16(u"\U0001F600 gül"), QString(QChar(0xD800)) + QStringLiteral("yarım"),
        QStringLiteral("sıfır\u0000sonra"), QStringLiteral("  boşluklu  "),
    };
    const int n = int(std::size(samples));
    ResultSet rs({ColumnDef::text(QStringLiteral("t"), 0), ColumnDef::memo(QStringLiteral("m"))});
    // A plain copy of what each cell should hold. It starts with empty strings, as appended rows
    // start blank and not null.
    std::vector<QVariant> model[2];
    for (int r = 0; r < 300; ++r) {
        rs.appendRow();
        for (auto& m : model) m.push_back(QString());
    }
    // The seed is fixed, so a failure comes back with the same writes.
    std::mt19937 rnd(7);
    for (int i = 0; i < 20000; ++i) {
        // There are nine samples and pick runs from 0 to 9, so about one write in ten makes the
        // cell null. The 20000 writes fall on 600 cells, about 33 on each, so texts are replaced
        // by longer and shorter ones many times over.
        const int row = int(rnd() % 300), col = int(rnd() % 2), pick = int(rnd() % (n + 1));
        const QVariant v = pick == n ? QVariant() : QVariant(samples[pick]);
        rs.setValue(row, col, v);
        model[col][size_t(row)] = v;
    }
    for (int col = 0; col < 2; ++col)
        for (int row = 0; row < 300; ++row) {
            const QVariant& want = model[col][size_t(row)];
            // Null is compared apart from the text, because an invalid QVariant and an empty
            // string both give an empty text.
            ASSERT_EQ(rs.isNull(row, col), !want.isValid()) << row << ' ' << col;
            ASSERT_EQ(rs.text(row, col), want.toString()) << row << ' ' << col;
        }
    // A copy and an emptied set keep nothing of each other.
    ResultSet copy = rs;
    rs.clear();
    // The copy is read after the original was cleared: with a buffer shared between the two, the
    // text would be gone or wrong.
    EXPECT_EQ(copy.text(5, 0), model[0][5].toString());
    EXPECT_EQ(rs.rowCount(), 0);
}

TEST(ResultSet, FoldedTextIsTurkishCapitals)
{
    ResultSet rs({ColumnDef::text(QStringLiteral("t"), 0), ColumnDef::numeric(QStringLiteral("n"), 6, 2)});
    const char* texts[] = {"istanbul ılık", "çğöşü âîû", "Straße", "ÿµ", "i\xcc\x87", "αβγ", "àé", "", "Kadıköy 5"};
    for (const char* t : texts) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, QString::fromUtf8(t));
        rs.setValue(r, 1, 12.5);
    }
    for (int r = 0; r < rs.rowCount(); ++r) {
        // The expected text comes from trUpper itself, so the folded copy must agree with it also
        // on letters outside the Turkish alphabet and on an i with a combining dot.
        EXPECT_EQ(rs.folded(r, 0), trUpper(rs.text(r, 0))) << texts[r];
        // A number is folded as its text, with the column's two decimals: 12.5 gives "12.50".
        EXPECT_EQ(rs.folded(r, 1), QStringLiteral("12.50"));
    }
    rs.setValue(0, 0, QStringLiteral("yeni"));  // a write drops the folded copy
    EXPECT_EQ(rs.folded(0, 0), QStringLiteral("YENİ"));

    ResultSet two({ColumnDef::text(QStringLiteral("t"), 0)});
    for (const char* t : {"AB", "CD", "xbcx", "BC"}) two.setValue(two.appendRow(), 0, QString::fromLatin1(t));
    // The first two rows would read ABCD if they were searched as one run, and BC would be found
    // across the join. "xbcx" in row 2 matches because its folded text is searched.
    EXPECT_EQ(two.rowsContaining(0, u"BC"), (std::vector<int>{2, 3}));  // never across two rows
    EXPECT_TRUE(two.rowsContaining(0, u"DX").empty());
}

// Accents that the collation weighs after the letters put texts with the same capitals apart
// from each other in the order; seek must still find the first match in the order.
TEST(ResultSet, SeekFindsTheFirstMatchWhereverTheCollationPutsIt)
{
    ResultSet rs({ColumnDef::text(QStringLiteral("ad"), 30), ColumnDef::logical(QStringLiteral("f"))});
    const char* names[] = {"KÂZIM B", "KAZIM", "kâzık", "KAZIK", "Kazım", "ali", "ALİ", "Âli", "", "K"};
    for (const char* t : names) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, QString::fromUtf8(t));
        // Rows 0, 3, 6 and 9 get false, so the filter hides "KÂZIM B", "KAZIK", "ALİ" and "K". The
        // first match in the full order may then be a hidden row, and seek has to go on to the
        // next visible one.
        rs.setValue(r, 1, r % 3 != 0);
    }
    rs.defineOrder(QStringLiteral("ad"), {QStringLiteral("ad")});
    rs.defineOrder(QStringLiteral("geri"), {QStringLiteral("ad")}, true);
    for (const char* order : {"ad", "geri"})
        for (bool filtered : {false, true}) {
            rs.setOrder(QString::fromLatin1(order));
            if (filtered) rs.setFilter([](const ResultSet& r, int row) { return r.logical(row, 1); });
            else rs.clearFilter();
            for (const char* p : {"K", "KA", "kâ", "KAZI", "KÂZIM", "Kazım", "ALİ", "ali", "Â", "Z", "KAZIMM"}) {
                const QString want = trUpper(QString::fromUtf8(p));
                int expected = -1;
                // The answer is found the slow way, by walking the view and comparing capitals.
                // seek may use an index but has to stop at the same row, in both directions and
                // with the filter on or off.
                for (int row : rs.view())
                    if (trUpper(rs.text(row, 0)).startsWith(want)) { expected = row; break; }
                // With no current row to begin with, a seek that finds nothing leaves -1, which is
                // also the value of expected when the walk finds no match.
                rs.setCurrent(-1);
                EXPECT_EQ(rs.seek(QString::fromUtf8(p)), expected >= 0) << order << filtered << p;
                EXPECT_EQ(rs.current(), expected) << order << filtered << p;
            }
        }
}

// Built orders are kept for switching back, and a write or a new row puts them right again.
TEST(ResultSet, OrdersFollowWritesAfterBeingBuilt)
{
    ResultSet rs = students();
    rs.defineOrder(QStringLiteral("ad"), {QStringLiteral("adi")});
    rs.defineOrder(QStringLiteral("borc"), {QStringLiteral("borc"), QStringLiteral("adi")}, true);
    for (int r = 0; r < rs.rowCount(); ++r) rs.setValue(r, 1, r % 2);
    rs.setOrder(QStringLiteral("borc"));
    // Odd rows owe 1 and even rows 0. Both keys run backwards: the four with a debt come first,
    // from Şule down to Can, then the four without, from Zeynep down to Işık.
    EXPECT_EQ(names(rs).join(u','), QStringLiteral("Şule,Ömer,Çağla,Can,Zeynep,İpek,ilker,Işık"));
    rs.setOrder(QStringLiteral("ad"));
    EXPECT_EQ(names(rs).join(u','), QStringLiteral("Can,Çağla,Işık,ilker,İpek,Ömer,Şule,Zeynep"));
    rs.setValue(0, 0, QStringLiteral("Ayla"));  // Zeynep becomes Ayla
    // "ad" is in force while the debt changes. The order by debt was already built and has to
    // notice the write although it is not the one in use.
    rs.setValue(3, 1, 0);                       // Ömer's debt, seen by the other order only
    EXPECT_EQ(names(rs).join(u','), QStringLiteral("Ayla,Can,Çağla,Işık,ilker,İpek,Ömer,Şule"));
    rs.setOrder(QStringLiteral("borc"));
    // Ömer has moved to the rows with no debt, and Ayla, once Zeynep, is now the last name among
    // them because the names run backwards.
    EXPECT_EQ(names(rs).join(u','), QStringLiteral("Şule,Çağla,Can,Ömer,İpek,ilker,Işık,Ayla"));
    // Ece's debt is not written. The new row and the null name are added while "borc" is in force,
    // so "ad" has to take in both when it is switched back on.
    rs.setValue(rs.appendRow(), 0, QStringLiteral("Ece"));
    rs.setNull(2, 0);  // ilker: null comes before every text
    rs.setOrder(QStringLiteral("ad"));
    // The null name reads as an empty text, so the joined list starts with a comma.
    EXPECT_EQ(names(rs).join(u','), QStringLiteral(",Ayla,Can,Çağla,Ece,Işık,İpek,Ömer,Şule"));
}

// Date-time cells keep the wall time they were given, whatever form it came in; the texts the
// databases hand back are read without a time zone in between.
TEST(ResultSet, DateTimeCellsKeepTheirWallTime)
{
    ResultSet rs({ColumnDef::dateTime(QStringLiteral("t")), ColumnDef::date(QStringLiteral("d"))});
    const QDateTime local(QDate(2023, 3, 5), QTime(9, 7, 3, 25));
    // Each case gives the value as it comes in and the local wall time it has to read as. Missing
    // seconds or a missing time count as zero, and the time just before 1970 checks moments that
    // lie before the epoch.
    struct Case { QVariant in; QDateTime want; } cases[] = {
        {QStringLiteral("2023-03-05 09:07:03.025"), local},
        {QStringLiteral("2023-03-05T09:07:03.025"), local},
        {QStringLiteral("2023-03-05 09:07:03"), QDateTime(QDate(2023, 3, 5), QTime(9, 7, 3))},
        {QStringLiteral("2023-03-05 09:07"), QDateTime(QDate(2023, 3, 5), QTime(9, 7))},
        {QStringLiteral("2023-03-05"), QDateTime(QDate(2023, 3, 5), QTime(0, 0))},
        {QStringLiteral("1969-12-31 23:59:59.999"), QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 999))},
        {QStringLiteral("2023-02-30 10:00:00"), QDateTime()},  // no such day
        {local, local},
        {local.toUTC(), local},  // the same moment, shown in local time as before
        {QDate(2023, 3, 5), QDateTime(QDate(2023, 3, 5), QTime(0, 0))},
    };
    for (const auto& c : cases) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, c.in);
        // The same value goes into the plain date column, which must keep the day and drop the
        // time.
        rs.setValue(r, 1, c.in);
        EXPECT_EQ(rs.dateTime(r, 0), c.want) << c.in.toString().toStdString();
        EXPECT_EQ(rs.date(r, 0), c.want.date()) << c.in.toString().toStdString();
        // The text stops at seconds, so the 25 milliseconds of the first case are kept in the cell
        // but not shown. A cell without a valid time gives an empty text.
        EXPECT_EQ(rs.text(r, 0), c.want.isValid() ? c.want.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString())
            << c.in.toString().toStdString();
        EXPECT_EQ(rs.date(r, 1), c.want.date()) << c.in.toString().toStdString();
    }
    // Ordered by their wall times, the day before 1970 first.
    rs.defineOrder(QStringLiteral("t"), {QStringLiteral("t")});
    rs.setOrder(QStringLiteral("t"));
    QDateTime last;
    for (int p = 0; p < rs.count(); ++p) {
        // rowAt turns a position in the view into a row number; reading row p directly would check
        // the physical order.
        const QDateTime t = rs.dateTime(rs.rowAt(p), 0);
        // The impossible day left a cell without a valid time. It is passed over, and each valid
        // time is compared with the valid one before it.
        if (!t.isValid()) continue;
        if (last.isValid()) {
            EXPECT_LE(last, t);
        }
        last = t;
    }
}

TEST(CursorRegistry, AClosedSetStaysUsableByWhoeverStillHoldsIt)
{
    auto& reg = CursorRegistry::instance();
    // cursor() hands out a reference that the code here keeps across closeAll. The registry
    // therefore has to empty the set in place and not destroy it, or the reads of held below would
    // touch freed memory.
    ResultSet& held = cursor(QStringLiteral("cur_Tut"));  // a grid of an open form keeps this
    held = students();
    reg.closeAll();
    EXPECT_FALSE(reg.exists(QStringLiteral("cur_tut")));
    EXPECT_FALSE(reg.names().contains(QStringLiteral("cur_tut")));
    // Closing took away both the rows and the columns.
    EXPECT_EQ(held.count(), 0);
    EXPECT_EQ(held.columnCount(), 0);
    // The addresses are compared: asking again, in another case, must give the very same set, so
    // that old and new holders see the same data. Asking also makes the name exist again.
    EXPECT_EQ(&cursor(QStringLiteral("CUR_TUT")), &held);
    EXPECT_TRUE(reg.exists(QStringLiteral("cur_tut")));
    // The registry is one instance shared by the whole test program, so the name is closed again
    // and not left behind for other tests.
    reg.close(QStringLiteral("cur_tut"));
}

TEST(TableFile, RoundTripKeepsTypesNullsAndRemovals)
{
    QTemporaryDir dir;
    ResultSet rs = students();
    // One cell of each non-text kind is filled in row 0, a null is put in row 1, and row 2 is
    // removed, so that the file has to carry values, null marks and removal marks.
    rs.setValue(0, 1, QVariant::fromValue(*Decimal::parse(u"1250.75")));
    rs.setValue(0, 2, QDate(2010, 2, 28));
    rs.setValue(0, 3, true);
    rs.setNull(1, 1);
    rs.removeRow(2);
    QDir(dir.path()).mkpath(QStringLiteral("WebYazici1"));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("WebYazici1/Liste.ktb"));
    ASSERT_TRUE(saveTableFile(rs, path));
    // The path is asked for in lower case, with a backslash and without the extension, and has to
    // come out as the file really is on disk. The load below does the same with other capitals.
    EXPECT_EQ(resolveTablePath(dir.path(), QStringLiteral("webyazici1\\liste")), path);

    auto back = loadTableFile(resolveTablePath(dir.path(), QStringLiteral("webyazici1\\LISTE")));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->columns(), rs.columns());
    // The removed row is stored too: both sets have eight rows and a count of seven. Dropping it
    // on saving would shift the numbers of the rows behind it.
    EXPECT_EQ(back->rowCount(), rs.rowCount());
    EXPECT_EQ(back->count(), rs.count());
    EXPECT_EQ(back->text(0, 1), QStringLiteral("1250.75"));
    EXPECT_EQ(back->date(0, 2), QDate(2010, 2, 28));
    EXPECT_TRUE(back->logical(0, 3));
    EXPECT_TRUE(back->isNull(1, 1));
    EXPECT_EQ(back->text(1, 0), QStringLiteral("Çağla"));
}

TEST(TableFile, UnsafeNamesFromData)
{
    // The list has the empty name, the parent folder, both kinds of path separator and a drive
    // colon: forms that would lead out of the folder a name is joined to, or name no file at all.
    for (const char* bad : {"", "..", "../x", "a/b", "a\\b", "c:x"})
        EXPECT_FALSE(isSafeFileName(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(isSafeFileName(QStringLiteral("1234.jpg")));
}

}  // namespace

namespace bulk {

// The empty string is in the list on purpose, since it has to stay apart from null. The names also
// mix capitals with small letters, and dotted with dotless i.
const QString kNames[] = {QStringLiteral("Zeynep"), QStringLiteral("Çağla"), QStringLiteral("ilker"),
                          QStringLiteral("Işık"),   QStringLiteral("İpek"),  QStringLiteral("Şule"),
                          QStringLiteral("Ömer"),   QString(),               QStringLiteral("can")};
// warm and expectSame go through these names, and fixture has to define an order for each one but
// the first, which stands for the physical order.
const QStringList kOrders{QString(), QStringLiteral("ad"), QStringLiteral("borc"), QStringLiteral("adet")};

// Makes 120 rows. Names are null in rows divisible by 7 and debts in rows divisible by 5, and the
// narrow value ranges give many equal keys, so that the handling of ties matters. The logical and
// the date column are not written. The seed is fixed, so each call gives the same set.
ResultSet fixture()
{
    ResultSet rs({ColumnDef::text(QStringLiteral("adi"), 20), ColumnDef::numeric(QStringLiteral("borc"), 10, 2),
                  ColumnDef::integer(QStringLiteral("adet")), ColumnDef::logical(QStringLiteral("secim")),
                  ColumnDef::date(QStringLiteral("dogum"))});
    std::mt19937 rnd(11);
    for (int r = 0; r < 120; ++r) {
        rs.appendRow();
        if (r % 7) rs.setValue(r, 0, kNames[rnd() % std::size(kNames)]);
        else rs.setNull(r, 0);
        if (r % 5) rs.setValue(r, 1, int(rnd() % 9));
        else rs.setNull(r, 1);
        rs.setValue(r, 2, int(rnd() % 4));
    }
    rs.defineOrder(QStringLiteral("ad"), {QStringLiteral("adi")});
    rs.defineOrder(QStringLiteral("borc"), {QStringLiteral("borc"), QStringLiteral("adi")}, true);
    rs.defineOrder(QStringLiteral("adet"), {QStringLiteral("adet")});
    // Decided by two written columns, so kept answers go stale when either is written.
    rs.setFilter([](const ResultSet& s, int row) {
        // A raw value of 10000 passes; 0 and 20000 do not, unless the name begins with Ç. Writing
        // either column can therefore bring a row into the view or take it out.
        return s.number(row, 1).raw() % 20000 != 0 || s.text(row, 0).startsWith(u'Ç');
    });
    return rs;
}

// Builds every order, seek index and folded copy, so that later writes must drop them.
void warm(ResultSet& rs)
{
    // The set is left in the last order of the list, so a write that follows meets one order in
    // force and the others built but idle.
    for (const QString& o : kOrders) {
        rs.setOrder(o);
        rs.view();
        rs.prepareSeek();
    }
    // These are the two columns whose folded texts expectSame reads: one of text and one of
    // numbers.
    rs.prepareFolded(0);
    rs.prepareFolded(1);
}

// The same cells, and the same views, seeks, folded texts and searches in every order.
void expectSame(ResultSet& a, ResultSet& b, const char* where)
{
    // Puts the caller's label on each failure. An ASSERT in here leaves just this function, so the
    // calling test goes on with its next step.
    SCOPED_TRACE(where);
    ASSERT_EQ(a.rowCount(), b.rowCount());
    for (int r = 0; r < a.rowCount(); ++r)
        for (int c = 0; c < a.columnCount(); ++c) {
            ASSERT_EQ(a.isNull(r, c), b.isNull(r, c)) << r << ' ' << c;
            ASSERT_EQ(a.text(r, c), b.text(r, c)) << r << ' ' << c;
            ASSERT_EQ(a.number(r, c).raw(), b.number(r, c).raw()) << r << ' ' << c;
        }
    for (const QString& o : kOrders) {
        // Both sets are changed by the comparison: they end in the same order, with the current
        // row where the last seek left it.
        a.setOrder(o);
        b.setOrder(o);
        ASSERT_EQ(a.view(), b.view()) << o.toStdString();
        for (const char16_t* prefix : {u"i", u"ı", u"ç", u"ş", u"3", u"c", u"x"}) {
            // Without the reset a failed seek would keep the row of the prefix before it, and one
            // mistake would be reported again for the prefixes that follow.
            a.setCurrent(-1);
            b.setCurrent(-1);
            ASSERT_EQ(a.seek(prefix), b.seek(prefix)) << o.toStdString();
            ASSERT_EQ(a.current(), b.current()) << o.toStdString();
        }
    }
    for (int c : {0, 1}) {
        for (int r = 0; r < a.rowCount(); ++r) ASSERT_EQ(a.folded(r, c), b.folded(r, c)) << r << ' ' << c;
        for (const char16_t* part : {u"İ", u"I", u"Ş", u"5", u"00"})
            ASSERT_EQ(a.rowsContaining(c, part), b.rowsContaining(c, part)) << c;
    }
}

}  // namespace bulk

// Bulk writes against the same writes made cell by cell on a twin, both with every order,
// seek index and folded copy built beforehand; and against a fresh copy that builds them anew.
TEST(ResultSet, BulkWritesMatchCellByCellWrites)
{
    ResultSet bulkSet = bulk::fixture();
    ResultSet cells = bulkSet;
    int calls = 0;
    // Set after the twin was copied, so that the count is about the bulk set's own calls. The cell
    // writes on the twin are not meant to be counted.
    bulkSet.setChangeListener([&] { ++calls; });
    std::mt19937 rnd(5);
    const std::int64_t numbers[] = {0, 10000, 12345, -12355, 25000, 35000, 40000, 1234500, 20000};
    const QString texts[] = {QStringLiteral("12,345"), QStringLiteral("7"), QString(), QStringLiteral("abc")};
    for (int round = 0; round < 40; ++round) {
        // Warming is repeated in each round. The write about to come then meets freshly built
        // orders and copies, whatever the round before dropped.
        bulk::warm(bulkSet);
        bulk::warm(cells);
        std::vector<int> rows;
        // Takes about a third of the rows, in rising order. Each fourth round then repeats the
        // first of them at the end, or takes row 0 if none was picked.
        for (int r = 0; r < bulkSet.rowCount(); ++r)
            if (rnd() % 3 == 0) rows.push_back(r);
        if (round % 4 == 0) rows.push_back(rows.empty() ? 0 : rows.front());  // a row twice: the last wins
        const int col = int(rnd() % 5);
        const int kind = int(rnd() % 3);
        const int before = calls;
        if (kind == 0 && col == 0) {
            std::vector<QString> v;
            for (size_t i = 0; i < rows.size(); ++i) v.push_back(bulk::kNames[rnd() % std::size(bulk::kNames)]);
            bulkSet.setTexts(col, rows, v);
            // The twin gets its writes in the order of the list, so for a row given twice the
            // later value stands, and the bulk call has to end the same way.
            for (size_t i = 0; i < rows.size(); ++i) cells.setValue(rows[i], col, v[i]);
        } else if (kind == 0) {  // texts into a column of another type: converted as setValue does
            std::vector<QString> v;
            for (size_t i = 0; i < rows.size(); ++i) v.push_back(texts[rnd() % std::size(texts)]);
            bulkSet.setTexts(col, rows, v);
            for (size_t i = 0; i < rows.size(); ++i) cells.setValue(rows[i], col, v[i]);
        } else if (kind == 1) {
            std::vector<std::int64_t> v;
            for (size_t i = 0; i < rows.size(); ++i) v.push_back(numbers[rnd() % std::size(numbers)]);
            // setNumbers takes raw values. The twin gets the same ones wrapped by
            // Decimal::fromRaw, so the rounding and conversion to the column's type must match
            // what setValue does, also in the text, logical and date columns.
            bulkSet.setNumbers(col, rows, v);
            for (size_t i = 0; i < rows.size(); ++i)
                cells.setValue(rows[i], col, QVariant::fromValue(Decimal::fromRaw(v[i])));
        } else {
            const std::int64_t v = numbers[rnd() % std::size(numbers)];
            // The form with a single value writes it to each row in the list.
            bulkSet.setNumbers(col, rows, v);
            for (int r : rows) cells.setValue(r, col, QVariant::fromValue(Decimal::fromRaw(v)));
        }
        // One call of the listener for the whole write, however many rows it covers, and none when
        // the list is empty.
        EXPECT_EQ(calls - before, rows.empty() ? 0 : 1);
        bulk::expectSame(bulkSet, cells, "against cell by cell");
        ResultSet fresh = bulkSet;
        bulk::expectSame(bulkSet, fresh, "against a fresh copy");
        // Some cells back to null, so that writes must clear the mark again.
        for (int k = 0; k < 10; ++k) {
            // The same cells are made null in both sets, so they are equal again when the next
            // round starts.
            const int r = int(rnd() % unsigned(bulkSet.rowCount())), c = int(rnd() % 5);
            bulkSet.setNull(r, c);
            cells.setNull(r, c);
        }
    }
}

TEST(ResultSet, BulkReadsGiveWhatCellReadsGive)
{
    ResultSet rs = bulk::fixture();
    rs.setValue(3, 4, QDate(2024, 2, 29));
    rs.setValue(4, 0, QStringLiteral("12,5"));
    std::vector<int> rows;
    // The rows run backwards in steps of two, from 119 down to 1. The answers have to follow the
    // order of this list and not that of the rows in the set.
    for (int r = rs.rowCount() - 1; r >= 0; r -= 2) rows.push_back(r);
    for (int c = 0; c < rs.columnCount(); ++c) {
        std::vector<std::uint8_t> nulls, textNulls;
        const auto n = rs.numbers(c, rows, &nulls);
        const auto t = rs.texts(c, rows, &textNulls);
        ASSERT_EQ(n.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            // Each column is read both as numbers and as texts, whatever its type, so the bulk
            // reads must convert as the single reads do.
            EXPECT_EQ(n[i], rs.number(rows[i], c).raw()) << rows[i] << ' ' << c;
            EXPECT_EQ(t[i], rs.text(rows[i], c)) << rows[i] << ' ' << c;
            EXPECT_EQ(nulls[i], rs.isNull(rows[i], c) ? 1 : 0) << rows[i] << ' ' << c;
            EXPECT_EQ(textNulls[i], nulls[i]);
        }
    }
    // An empty list gives an empty answer, and the argument for the null marks may be left out.
    EXPECT_EQ(rs.numbers(1, {}).size(), 0u);
}

// Rows appended in bulk against the same rows appended one at a time on a twin whose orders,
// seek indexes, folded copies and filter answers were built beforehand; then written to and
// nulled in bulk, so that every structure must take the new rows in.
TEST(ResultSet, BulkAppendAndNullsMatchRowByRow)
{
    ResultSet bulkSet = bulk::fixture();
    ResultSet rows = bulkSet;
    int calls = 0;
    bulkSet.setChangeListener([&] { ++calls; });
    std::mt19937 rnd(7);
    for (int round = 0; round < 6; ++round) {
        bulk::warm(bulkSet);
        bulk::warm(rows);
        // Round 2 appends nothing, which must count as no change; the others append 1 to 40 rows.
        const int k = round == 2 ? 0 : int(rnd() % 40) + 1;
        const int before = calls, count = bulkSet.rowCount(), current = bulkSet.current();
        // The result is the number of the first new row. That equals the old row count, also when
        // nothing is appended.
        EXPECT_EQ(bulkSet.appendRows(k), count);
        EXPECT_EQ(calls - before, k == 0 ? 0 : 1);
        for (int i = 0; i < k; ++i) rows.appendRow();
        // The last appended row becomes the current one, as repeated appendRow calls would leave
        // it: 5 rows added to 120 give 124. Appending none keeps the current row.
        EXPECT_EQ(bulkSet.current(), k == 0 ? current : count + k - 1);
        bulk::expectSame(bulkSet, rows, "appended");
        std::vector<int> added(static_cast<size_t>(k)), some;
        for (int i = 0; i < k; ++i) added[size_t(i)] = count + i;
        std::vector<QString> names;
        for (int i = 0; i < k; ++i) names.push_back(bulk::kNames[rnd() % std::size(bulk::kNames)]);
        // The names go into rows that the built orders have only just taken in, right after the
        // comparison above has used them.
        bulkSet.setTexts(0, added, names);
        for (int i = 0; i < k; ++i) rows.setValue(count + i, 0, names[size_t(i)]);
        // A quarter of the rows, old and new alike, is made null next. The list may cover rows
        // where the chosen column has not been written.
        for (int r = 0; r < bulkSet.rowCount(); ++r)
            if (rnd() % 4 == 0) some.push_back(r);
        const int col = int(rnd() % 5);
        const int beforeNulls = calls;
        bulkSet.setNulls(col, some);
        EXPECT_EQ(calls - beforeNulls, some.empty() ? 0 : 1);
        for (int r : some) rows.setNull(r, col);
        bulk::expectSame(bulkSet, rows, "written");
    }
    // Texts copied from another set, cut to a length, against the same texts read and written.
    ResultSet src({ColumnDef::text(QStringLiteral("t"), 0), ColumnDef::integer(QStringLiteral("i"))});
    const QString words[] = {QStringLiteral("ÇAĞLA IŞIK"), QStringLiteral("abc"), QString(), QStringLiteral("İ")};
    src.appendRows(9);
    for (int r = 0; r < 8; ++r) src.setValue(r, 0, words[r % 4]);
    // A null among the source rows: it has to arrive in the target just as setTexts leaves the
    // text that texts() reads for it.
    src.setNull(8, 0);
    // Row 3 is the last one written in the integer column, so the copy also reads numbers as texts
    // and meets rows past that column's last write.
    src.setValue(3, 1, 42);
    std::vector<int> from(9), to(9);
    // The source runs backwards from 8 to 0 and the targets lie 13 rows apart, 0 to 104. There are
    // at least 120 rows, so the remainder does not make two targets meet.
    for (int i = 0; i < 9; ++i) from[size_t(i)] = 8 - i, to[size_t(i)] = i * 13 % bulkSet.rowCount();
    for (int srcCol : {0, 1})
        for (int len : {0, 1, 3, 4, 40}) {
            // Both start from a new copy for each length, so no case builds on the texts of the
            // one before.
            ResultSet viaCopy = bulkSet, viaTexts = bulkSet;
            viaCopy.copyTexts(0, to, src, srcCol, from, len);
            std::vector<QString> t = src.texts(srcCol, from);
            // A length of 0 means no cut. Otherwise the first len characters stay, so "ÇAĞLA IŞIK"
            // becomes "ÇAĞ" for 3, counted in characters and not in bytes.
            for (QString& s : t) s = len > 0 ? s.left(len) : s;
            viaTexts.setTexts(0, to, t);
            bulk::expectSame(viaCopy, viaTexts, "copied");
        }
    // UTF-8 texts, well-formed or not, against the texts QString::fromUtf8 reads from them.
    const std::string_view utf8[] = {"Ça\xC4\x9Fla", "", "abc", "\xF0\x9F\x98\x80 four bytes", "\xED\xA0\x80",
                                     "\xE0\x80\x80", "\xC0\xAF", "cut \xC4", "\xE2\x82", "\x80", "12",
                                     "\xEF\xBF\xBD"};
    std::vector<int> at;
    std::vector<QString> read;
    for (size_t i = 0; i < std::size(utf8); ++i) {
        at.push_back(int(i * 7 % size_t(bulkSet.rowCount())));
        // Qt's own decoder sets the answer for broken sequences, so setTextsUtf8 has to put in the
        // same replacement characters, and the same number of them.
        read.push_back(QString::fromUtf8(utf8[i].data(), qsizetype(utf8[i].size())));
    }
    // Column 0 takes the texts as they are; column 2 holds integers, so there the decoded text has
    // to be converted as setTexts converts it.
    for (int c : {0, 2}) {
        ResultSet viaUtf8 = bulkSet, viaTexts = bulkSet;
        viaUtf8.setTextsUtf8(c, at, utf8);
        viaTexts.setTexts(c, at, read);
        bulk::expectSame(viaUtf8, viaTexts, "utf-8");
    }
    // Every kind of column starts blank, not null, as appendRow leaves it.
    const QList<ColumnDef> kinds{ColumnDef::text(QStringLiteral("t"), 5), ColumnDef::memo(QStringLiteral("m")),
                                 ColumnDef::numeric(QStringLiteral("n"), 8, 2), ColumnDef::integer(QStringLiteral("i")),
                                 ColumnDef::date(QStringLiteral("d")), ColumnDef::dateTime(QStringLiteral("dt")),
                                 ColumnDef::logical(QStringLiteral("l")), ColumnDef::blob(QStringLiteral("b"))};
    ResultSet one(kinds), many(kinds);
    one.appendRow();
    one.appendRow();
    many.appendRows(2);
    ASSERT_EQ(many.rowCount(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < kinds.size(); ++c) {
            EXPECT_FALSE(many.isNull(r, c)) << c;
            EXPECT_EQ(many.value(r, c), one.value(r, c)) << c;
            EXPECT_FALSE(many.isRemoved(r));
        }
}

// Bulk nulls against setNull on a twin, and the bulk null read against isNull, over rows past
// a column's last write, cells already null, a row given twice, with every order, folded
// copy and filter answer built beforehand, for text and number columns.
TEST(ResultSet, BulkNullsMatchCellByCellNulls)
{
    struct Case {
        const char* name;
        int col;
        // Picks the rows to make null. The second argument is the number of rows before the last
        // append, that is, the first row for which no column holds cells yet.
        std::function<std::vector<int>(const ResultSet&, int past)> rows;
    };
    // The list is worked out later, from the set it is given, so the column is captured by value.
    // The returned function takes the second argument only to fit the type in Case.
    const auto nullRows = [](int col) {
        return [col](const ResultSet& rs, int) {
            std::vector<int> out;
            for (int r = 0; r < rs.rowCount(); ++r)
                if (rs.isNull(r, col)) out.push_back(r);
            return out;
        };
    };
    const auto pastAndBefore = [](const ResultSet& rs, int past) {
        std::vector<int> out;
        // With past at 120 and 132 rows this gives 131 down to 115: twelve rows without cells and
        // five with them, crossing the boundary in one call.
        for (int r = rs.rowCount() - 1; r >= past - 5; --r) out.push_back(r);
        out.push_back(rs.rowCount() - 1);  // twice
        return out;
    };
    const Case cases[] = {
        {"text, already null", 0, nullRows(0)},
        {"numeric, already null", 1, nullRows(1)},
        {"text, past the last write", 0, pastAndBefore},
        {"numeric, past the last write", 1, pastAndBefore},
        {"integer, past the last write", 2, pastAndBefore},
        {"logical, every other row", 3,
         [](const ResultSet& rs, int) {
             std::vector<int> out;
             for (int r = 0; r < rs.rowCount(); r += 2) out.push_back(r);
             return out;
         }},
        {"date, past the last write", 4, pastAndBefore},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ResultSet bulkSet = bulk::fixture();
        const int past = bulkSet.rowCount();
        bulkSet.appendRows(12);  // no column holds cells for these yet
        // The twin is copied before warming, and then each set builds its own orders and copies.
        ResultSet cells = bulkSet;
        bulk::warm(bulkSet);
        bulk::warm(cells);
        const std::vector<int> rows = k.rows(bulkSet, past);
        ASSERT_FALSE(rows.empty());
        for (int c = 0; c < bulkSet.columnCount(); ++c) {
            // Reads the marks of the whole list at once, before the write and for each column.
            // There is one mark for each entry, so a row given twice has two.
            const std::vector<std::uint8_t> marks = bulkSet.nulls(c, rows);
            ASSERT_EQ(marks.size(), rows.size());
            for (size_t i = 0; i < rows.size(); ++i)
                ASSERT_EQ(marks[i], bulkSet.isNull(rows[i], c) ? 1 : 0) << rows[i] << ' ' << c;
        }
        int calls = 0;
        bulkSet.setChangeListener([&] { ++calls; });
        bulkSet.setNulls(k.col, rows);
        // One call is expected even in the cases where the listed cells were null already.
        EXPECT_EQ(calls, 1);
        for (int r : rows) cells.setNull(r, k.col);
        bulk::expectSame(bulkSet, cells, "against cell by cell");
        // Each row is asked for by itself this time, so the mark is checked without neighbours in
        // the list.
        for (int r : rows) ASSERT_EQ(bulkSet.nulls(k.col, std::vector<int>{r}), std::vector<std::uint8_t>{1});
        ResultSet fresh = bulkSet;
        bulk::expectSame(bulkSet, fresh, "against a fresh copy");
    }
    // Memo and blob columns, and a null read over rows no column has cells for.
    const QList<ColumnDef> kinds{ColumnDef::memo(QStringLiteral("m")), ColumnDef::blob(QStringLiteral("b"))};
    ResultSet bulkSet(kinds);
    bulkSet.appendRows(3);
    bulkSet.setValue(0, 0, QStringLiteral("not"));
    bulkSet.setValue(0, 1, QByteArray("xy"));
    // Only row 0 has been written, so rows 4 and 5 lie past the last write of both columns. Rows 0
    // to 5 exist.
    bulkSet.appendRows(3);
    ResultSet cells = bulkSet;
    const std::vector<int> rows{5, 0, 4, 0};
    for (int c = 0; c < 2; ++c) {
        // Blank is not null, also for rows that have no cells yet. Row 0 is asked for twice and
        // gets two marks.
        EXPECT_EQ(bulkSet.nulls(c, rows), (std::vector<std::uint8_t>{0, 0, 0, 0}));
        bulkSet.setNulls(c, rows);
        for (int r : rows) cells.setNull(r, c);
        for (int r = 0; r < bulkSet.rowCount(); ++r) {
            // The whole set is compared, so rows 1 to 3, which were not listed, must have stayed
            // as they were.
            EXPECT_EQ(bulkSet.isNull(r, c), cells.isNull(r, c)) << r << ' ' << c;
            EXPECT_EQ(bulkSet.value(r, c), cells.value(r, c)) << r << ' ' << c;
        }
        EXPECT_EQ(bulkSet.nulls(c, rows), (std::vector<std::uint8_t>{1, 1, 1, 1}));
    }
}

// A column keeps cells only for the rows up to its last write; the rows after them read as
// appendRow leaves a row, through every read, in the set and in its copy, and cost nothing.
TEST(ResultSet, RowsPastAColumnsLastWriteReadBlankAndTakeNoMemory)
{
    const QList<ColumnDef> kinds{ColumnDef::text(QStringLiteral("t"), 5), ColumnDef::memo(QStringLiteral("m")),
                                 ColumnDef::numeric(QStringLiteral("n"), 8, 2), ColumnDef::integer(QStringLiteral("i")),
                                 ColumnDef::date(QStringLiteral("d")), ColumnDef::dateTime(QStringLiteral("dt")),
                                 ColumnDef::logical(QStringLiteral("l")), ColumnDef::blob(QStringLiteral("b"))};
    const QVariant blank[] = {QStringLiteral(""), QStringLiteral(""), QVariant::fromValue(Decimal()), qlonglong(0),
                              QDate(), QDateTime(), false, QByteArray()};
    const QVariant written[] = {QStringLiteral("ab"), QStringLiteral("not"), QVariant::fromValue(*Decimal::parse(u"1.5")),
                                qlonglong(7), QDate(2024, 2, 29), QDateTime(QDate(2024, 3, 1), QTime(9, 30)), true,
                                QByteArray("x")};
    ResultSet rs(kinds);
    // Room for four rows is asked for and eight are made, so the set also grows past what was
    // reserved.
    rs.reserve(4);
    rs.appendRows(3);
    // Writing row 1 while rows 0 to 2 exist leaves a blank before it and one after it. The second
    // write, in row 4, has to fill the gap of rows 2 and 3 with blanks.
    for (int c = 0; c < kinds.size(); ++c) rs.setValue(1, c, written[c]);
    rs.appendRows(2);
    rs.appendRow();
    for (int c = 0; c < kinds.size(); ++c) rs.setValue(4, c, written[c]);
    rs.appendRows(2);
    // Making row 6 null counts as a write, so row 5 gets blank cells in passing.
    for (int c = 0; c < kinds.size(); ++c) rs.setNull(6, c);  // row 7 stays past the last write
    rs.defineOrder(QStringLiteral("n"), {QStringLiteral("n")});
    ResultSet copy = rs;
    std::vector<int> all(size_t(rs.rowCount()));
    std::iota(all.begin(), all.end(), 0);
    // The copy goes through the same reads: it must not lose the blanks or turn them into nulls.
    for (ResultSet* set : {&rs, &copy})
        for (int c = 0; c < kinds.size(); ++c) {
            const auto numbers = set->numbers(c, all);
            const auto texts = set->texts(c, all);
            const auto run = set->textRun(c, all);
            for (int r = 0; r < set->rowCount(); ++r) {
                SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
                EXPECT_EQ(set->isNull(r, c), r == 6);
                // Row 6 is left out because its value is null; its number, texts and folded text
                // are still compared below.
                if (r != 6) {
                    EXPECT_EQ(set->value(r, c), r == 1 || r == 4 ? written[c] : blank[c]);
                }
                EXPECT_EQ(numbers[size_t(r)], set->number(r, c).raw());
                EXPECT_EQ(texts[size_t(r)], set->text(r, c));
                EXPECT_EQ(run[size_t(r)], set->text(r, c));
                EXPECT_EQ(set->folded(r, c), trUpper(set->text(r, c)));
            }
        }
    rs.setOrder(QStringLiteral("n"));
    // Rows with equal numbers keep their physical order: 0, 2, 3, 5, 7 among the zeros, and 1
    // before 4.
    EXPECT_EQ(rs.view(), (std::vector<int>{6, 0, 2, 3, 5, 7, 1, 4}));  // null, the blank zeros, 1.5
    // Copied from a column that was never written: empty texts, not nulls.
    ResultSet to({ColumnDef::text(QStringLiteral("t"), 5)});
    to.appendRows(2);
    // One target row starts as null and the other blank, so copying an empty text has to clear the
    // mark.
    to.setNull(0, 0);
    ResultSet unwritten(kinds);
    unwritten.appendRows(2);
    to.copyTexts(0, std::vector<int>{0, 1}, unwritten, 0, std::vector<int>{0, 1});
    EXPECT_FALSE(to.isNull(0, 0));
    EXPECT_EQ(to.text(0, 0), QString());

    ResultSet wide;
    QList<ColumnDef> cols;
    for (int c = 0; c < 200; ++c) cols << ColumnDef::numeric(QStringLiteral("n%1").arg(c), 8, 2);
    wide.setColumns(cols);
    // Neither reserving nor appending may set cells aside. At eight bytes a number, 200 columns of
    // 100000 rows would take 160 million bytes, against a limit of 1048576.
    wide.reserve(100000);
    wide.appendRows(100000);
    const std::size_t before = wide.memoryUsed();
    EXPECT_LT(before, std::size_t(1) << 20);  // the removal marks, not 200 columns of cells
    wide.setNumbers(7, std::vector<int>{99999}, 10000);
    // Writing the last row makes column 7 hold cells for all 100000 rows, so at least 900000 bytes
    // are added. This also shows that memoryUsed does count cells, without which the small figure
    // above would mean little.
    EXPECT_GE(wide.memoryUsed() - before, std::size_t(100000) * 9);
    EXPECT_EQ(wide.number(99999, 7).raw(), 10000);
    // The rows before the written one read as zero, and so does the next column, which still has
    // no cells.
    EXPECT_EQ(wide.number(99998, 7).raw(), 0);
    EXPECT_EQ(wide.number(99999, 8).raw(), 0);
}

// textIs answers what comparing text() (trimmed or not) answers, for every kind of cell.
TEST(ResultSet, TextIsComparesAsTheCellsTextDoes)
{
    ResultSet rs({ColumnDef::text(QStringLiteral("t"), 0), ColumnDef::numeric(QStringLiteral("n"), 6, 2)});
    const QString cells[] = {
        QStringLiteral("10-A"), QStringLiteral(" 10-A  "), QStringLiteral("\t10-A\n"),
        QString::fromUtf8("\u00a010-A\u3000"),           // blanks outside ASCII
        QString::fromUtf8("ŞUBE Ç"), QString::fromUtf8(" ŞUBE Ç "), QString::fromUtf8("ŞUBE Ç\u2003"),
        QStringLiteral("10-AB"), QStringLiteral("10-"), QStringLiteral("1 0-A"), QString(), QStringLiteral("   "),
        QString::fromUtf16(u"\U0001F600 x"),               // a surrogate pair
    };
    for (const QString& c : cells) rs.setValue(rs.appendRow(), 0, c);
    // The thirteen texts fill rows 0 to 12, and row 13 is null. A null reads as an empty text, so
    // it must match the empty wanted text just as an empty cell does.
    rs.setNull(rs.appendRow(), 0);
    // "10-AB" and "1" are a longer and a shorter relative of "10-A", so a comparison that stops at
    // the shorter length would give a false match.
    const QString wanted[] = {QStringLiteral("10-A"), QString::fromUtf8("ŞUBE Ç"), QString(),
                              QStringLiteral("10-AB"), QString::fromUtf16(u"\U0001F600 x"), QStringLiteral("1")};
    for (int r = 0; r < rs.rowCount(); ++r)
        for (const QString& w : wanted)
            for (bool trimmed : {false, true}) {
                const QString t = rs.text(r, 0);
                // Trimming applies to the cell and not to the wanted text. With it " 10-A  "
                // equals "10-A", while "1 0-A" stays different because the blank is inside.
                // QString::trimmed also drops blanks outside ASCII, so textIs has to know those
                // too.
                EXPECT_EQ(rs.textIs(r, 0, w, trimmed), (trimmed ? t.trimmed() : t) == w)
                    << "row " << r << " [" << qPrintable(t) << "] against [" << qPrintable(w) << "] trimmed " << trimmed;
            }
    rs.setValue(0, 1, QStringLiteral("1.5"));
    // A number is compared by the text it shows, and that text is taken from the set itself.
    EXPECT_TRUE(rs.textIs(0, 1, rs.text(0, 1)));
    EXPECT_FALSE(rs.textIs(0, 1, QStringLiteral("1.5x")));
}
