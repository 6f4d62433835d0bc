/*
 * Loads the student register and moves around in it: settings, classes and students are read into
 * named cursors, after which orders, type-ahead, search and filters work on the student list in
 * memory. loadRegister runs first, since the later steps need the cursors and orders it prepares.
 * Errors come back as texts, with "*" meaning success. A row hidden by the filter has a negative
 * position, and the functions that pick the current row rely on this. The heading and value of the
 * active filter are kept in one shared record, which has to change together with the filter
 * itself.
 */
#include "students/register.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/connection.h"
#include "platform/text/turkish.h"
#include "platform/text/formats.h"

#include <QHash>
#include <array>

using core::g;
using platform::ColumnDef;
using platform::Decimal;
using platform::ResultSet;

using platform::rtrim;

namespace students {

namespace {

const QString kSettingsRead = QStringLiteral("Sql Bağlantı Hatası - SoruCevap Oku");
const QString kSettingsWrite = QStringLiteral("Sql Bağlantı Hatası -  SoruCevap Yaz");
const QString kClassesRead = QStringLiteral("Sql Bağlantı Hatası - Sınıf");
const QString kStudentsRead = QStringLiteral("Sql Bağlantı Hatası - Öğrenci");

// Both conditions are needed: the first is the shared institution condition, the second picks the
// register's own kind of settings row. Callers take a result below 1 as a failed read; a read that
// finds no row is recognised by the cursor's count.
int readSettingsRow()
{
    return opf::sql_oku(QString(), g().sql_demir, kSettings, QStringLiteral("rec_no"),
                        {g().ak_kosul_a, QStringLiteral("kes_sil_ad = :kind")},
                        {{QStringLiteral("kind"), kRegisterSettingsKind}});
}

// The default row of an institution without one: labels, the five numbers, nothing else
// (no id16, no season), so numbering starts as typed by hand.
bool insertDefaultSettings()
{
    platform::Connection* c = opf::db();
    if (!c) return false;
    platform::Params values{{QStringLiteral("darum_a"), g().ak_kurum_a},
                            {QStringLiteral("kes_sil_ad"), kRegisterSettingsKind}};
    // Empty texts, not NULL (a null QString binds as NULL).
    for (int i = 1; i <= 4; ++i) values.append({QStringLiteral("uu%1").arg(i), QStringLiteral("")});
    values.append({QStringLiteral("uu5"), QStringLiteral("Geldiği Okul")});
    for (int i = 11; i <= 14; ++i) values.append({QStringLiteral("uu%1").arg(i), 0});
    values.append({QStringLiteral("uu15"), 1});
    return c->insertRow(g().sql_demir, values).has_value();
}

// A negative column index reads as empty text, so callers can pass the result of columnIndex
// without testing it.
QString cell(const ResultSet& rs, int row, int col)
{
    return col < 0 ? QString() : rs.text(row, col);
}

QString capitals(const ResultSet& rs, int row, int col) { return platform::trUpper(cell(rs, row, col).trimmed()); }

// Holds up to four column indexes, the number the telephone search needs. A slot within count can
// still be -1 when the list lacks that column.
struct SearchColumns {
    std::array<int, 4> cols{-1, -1, -1, -1};
    int count = 0;
};

SearchColumns searchColumns(const ResultSet& rs, SearchField field)
{
    QStringList names;
    switch (field) {
    case SearchField::AdiSoyadi: names = {QStringLiteral("adisoyadi")}; break;
    case SearchField::Soyadi: names = {QStringLiteral("ogrsoy")}; break;
    case SearchField::No: names = {QStringLiteral("no")}; break;
    case SearchField::TcKimlik: names = {QStringLiteral("ogkimno")}; break;
    case SearchField::VeliAdi: names = {QStringLiteral("akraadi")}; break;
    case SearchField::AnneAdi: names = {QStringLiteral("anneadi")}; break;
    case SearchField::BabaAdi: names = {QStringLiteral("babaadi")}; break;
    case SearchField::Telefon:
        names = {QStringLiteral("ogrtel1"), QStringLiteral("ogrtel2"), QStringLiteral("akratel1"),
                 QStringLiteral("akratel2")};
        break;
    case SearchField::Adres:
        names = {QStringLiteral("ogradr1"), QStringLiteral("ogradr2"), QStringLiteral("ogradr3")};
        break;
    }
    SearchColumns sc;
    for (const QString& n : names) sc.cols[size_t(sc.count++)] = rs.columnIndex(n);
    return sc;
}

// Empty and missing columns still add their separator: telephones "12" and "34" followed by two
// empty ones give "12x34xx".
QString compared(const ResultSet& rs, int row, const SearchColumns& sc)
{
    QString out;
    for (int i = 0; i < sc.count; ++i) {
        if (i > 0) out += u'x';
        out += capitals(rs, row, sc.cols[size_t(i)]);
    }
    return out;
}

}  // namespace

// Returns -1 when the setting is missing, blank or not a number, which keeps "no number set" apart
// from a stored 0. Decimals are dropped, so "12.0" gives 12.
qint64 numberSetting(const QVariant& uu9)
{
    if (!uu9.isValid() || uu9.isNull()) return -1;
    const QString t = uu9.toString().trimmed();
    if (t.isEmpty()) return -1;
    const auto d = Decimal::parse(t);
    if (!d) return -1;
    return d->wholePart();
}

// Pads with blanks on the left: "123" becomes seven blanks and "123". A text longer than ten
// characters is kept whole, not cut.
QString rightAligned10(const QString& text) { return text.trimmed().rightJustified(10); }

QString loadRegisterSettings()
{
    auto& G = g();
    if (readSettingsRow() < 1) return kSettingsRead;
    ResultSet* rs = &platform::cursor(kSettings);
    // An institution without a settings row gets the default one, which is then read back, because
    // the code below needs its rec_no. If the row still does not appear, the load fails instead of
    // inserting again.
    if (rs->count() == 0) {
        if (!insertDefaultSettings()) return kSettingsWrite;
        if (readSettingsRow() < 1) return kSettingsRead;
        rs = &platform::cursor(kSettings);
        if (rs->count() == 0) return kSettingsRead;
    }
    rs->goFirst();
    const int row = rs->current();
    G.sc_sql_yer = rs->value(row, rs->columnIndex(u"rec_no"));
    // Label and number of one entry are ten apart: n = 0 reads uu1 and uu11, n = 4 reads uu5 and
    // uu15. A missing column gives an empty label or a zero.
    for (int n = 0; n < 5; ++n) {
        const int label = rs->columnIndex(QStringLiteral("uu%1").arg(n + 1));
        const int number = rs->columnIndex(QStringLiteral("uu%1").arg(n + 11));
        G.sorucevap[size_t(n)][0] = label < 0 ? QString() : rtrim(rs->text(row, label));
        G.sorucevap[size_t(n)][1] = QVariant::fromValue(number < 0 ? Decimal() : rs->number(row, number));
    }
    const int uu9 = rs->columnIndex(u"uu9");
    G.siradakino = uu9 < 0 ? -1 : numberSetting(rs->value(row, uu9));
    const int uu10 = rs->columnIndex(u"uu10");
    G.devraportar = uu10 < 0 ? QDate() : rs->date(row, uu10);
    return QStringLiteral("*");
}

QString loadRegister()
{
    auto& G = g();
    // Everything left from an earlier register is dropped before the first read, including the
    // filter record, which is static and would otherwise still name a filter the new list does not
    // have.
    platform::CursorRegistry::instance().closeAll();
    G.suz_alan.clear();
    G.suz_baslik.clear();
    G.suz_deger.clear();
    G.a_sinif_a = QString();
    G.ara = QString();
    G.kosul1 = QStringLiteral(".t.");
    registerFilter() = {};
    G.hata = QStringLiteral("*");

    const QString settings = loadRegisterSettings();
    if (settings != u"*") return G.hata = settings;

    // Both lists are read without ORDER BY: their local orders put them in order.
    if (opf::sql_oku(QString(), G.sql_sinif, kClasses, QString(), {G.ak_kosul_c}) < 1)
        return G.hata = kClassesRead;
    ResultSet& classes = platform::cursor(kClasses);
    classes.defineOrder(QStringLiteral("sinifadi"), {QStringLiteral("sinifadi")});
    classes.setOrder(QStringLiteral("sinifadi"));
    classes.goFirst();

    // The list condition is set by the menu entry; without one the register would show
    // every institution's students, so it refuses to open instead.
    if (G.ak_kosul_a_s.trimmed().isEmpty()) return G.hata = kStudentsRead;
    // When no value is set, the negated institution number is used, so institution 5 gives -5. It
    // is bound under the name ak_kurum_e for the list condition.
    const QVariant kurumE = G.ak_kurum_e.isValid() && !G.ak_kurum_e.isNull()
                                ? G.ak_kurum_e
                                : QVariant(-G.ak_kurum_a.toLongLong());
    if (opf::sql_oku(QString(), G.sql_ogrenci, kStudents, QString(), {G.ak_kosul_a_s},
                     {{QStringLiteral("ak_kurum_e"), kurumE}}) < 1)
        return G.hata = kStudentsRead;
    ResultSet& list = platform::cursor(kStudents);
    // Counting comes before any filter is set and covers the whole list that was read.
    buildClassCounts(list, platform::cursor(kClassCounts));
    // The orders must be defined before setNumberOrder puts one in force; the register opens
    // sorted by name.
    defineRegisterOrders(list);
    setNumberOrder(list, false);
    // The search's folded copies are made with the list, not on the first press.
    for (int f = 0; f <= int(SearchField::Adres); ++f) {
        // The loop runs up to Adres, so a search field declared after it would not be prepared
        // here. Columns shared by two fields would simply be requested twice.
        const SearchColumns sc = searchColumns(list, SearchField(f));
        for (int i = 0; i < sc.count; ++i)
            if (sc.cols[size_t(i)] >= 0) list.prepareFolded(sc.cols[size_t(i)]);
    }
    // Goes to the first row only now, so that it is the first in name order; setNumberOrder by
    // itself keeps the row that was current.
    list.goFirst();
    G.hata = QStringLiteral("*");
    return G.hata;
}

QString registerTitle(int season, const QString& listTitle)
{
    return core::seasonTitle(QString(), season) + QStringLiteral("     ") + listTitle;
}

// Makes one row per class name with the number of its students, in a single pass. Only the column
// sinif is counted, while the class filter also looks into sinif1 to sinif5, so a filtered list
// can be longer than the count shown for its class.
void buildClassCounts(const ResultSet& students, ResultSet& out)
{
    out.setColumns({ColumnDef::text(QStringLiteral("sinifadi"), 15), ColumnDef::integer(QStringLiteral("sinifadet"))});
    const int col = students.columnIndex(u"sinif");
    // Without the class column the result keeps its two columns but gets no rows and no order.
    if (col < 0) return;
    QHash<QString, int> rowOf;
    for (int r = 0; r < students.rowCount(); ++r) {
        if (students.isRemoved(r)) continue;
        const QString name = students.text(r, col).trimmed();
        if (name.isEmpty()) continue;  // no class: no entry to filter on
        auto it = rowOf.find(name);
        if (it == rowOf.end()) {
            const int nr = out.appendRow();
            out.setValue(nr, 0, name);
            out.setValue(nr, 1, 1);
            // Remembers the result row of the name, so the next student of the class raises that
            // count without a search. The row numbers stay valid because rows are only appended
            // during the loop.
            rowOf.insert(name, nr);
        } else {
            out.setValue(*it, 1, qlonglong(out.number(*it, 1).wholePart() + 1));
        }
    }
    out.defineOrder(QStringLiteral("sinifadi"), {QStringLiteral("sinifadi")});
    out.setOrder(QStringLiteral("sinifadi"));
    out.goFirst();
}

// Returns 0 when there is no current row, no rec_no column, or the current row is hidden by the
// filter. Callers can treat 0 as "no student", as saveParents also refuses keys below 1.
qint64 currentRecNo(const ResultSet& rs)
{
    if (!rs.hasCurrent()) return 0;
    const int col = rs.columnIndex(u"rec_no");
    if (col < 0 || rs.positionOf(rs.current()) < 0) return 0;
    return rs.number(rs.current(), col).wholePart();
}

bool goToRecNo(ResultSet& rs, qint64 recNo)
{
    const int col = rs.columnIndex(u"rec_no");
    if (col < 0) return false;
    // Walks the stored rows rather than the visible ones, so it also finds a student whom the
    // filter hides. When nothing matches, the current row stays where it was.
    for (int r = 0; r < rs.rowCount(); ++r) {
        if (!rs.isRemoved(r) && rs.number(r, col).wholePart() == recNo) {
            rs.setCurrent(r);
            return true;
        }
    }
    return false;
}

void defineRegisterOrders(ResultSet& rs)
{
    rs.defineOrder(kNameOrder, {QStringLiteral("adisoyadi")});
    rs.defineOrder(kNumberOrder, {QStringLiteral("no")});
}

// The type-ahead's index of the order is built with the order, not on the first keystroke.
void setNumberOrder(ResultSet& rs, bool byNumber)
{
    // The same student stays current when the order changes: the row number is saved first and set
    // again after the new order and its index are ready.
    const int keep = rs.current();
    rs.setOrder(byNumber ? kNumberOrder : kNameOrder);
    rs.prepareSeek();
    rs.setCurrent(keep);
}

TypeKey classifyKey(int qtKey, const QString& text)
{
    // Escape and Backspace are tested by key code first, because their text can be a single
    // control character that the tests below would turn into Other.
    if (qtKey == Qt::Key_Escape) return TypeKey::Escape;
    if (qtKey == Qt::Key_Backspace) return TypeKey::Backspace;
    if (text.size() != 1) return TypeKey::Other;
    const QChar c = text.at(0);
    if (c == u' ') return TypeKey::Char;
    // Codes up to 64 are left out, so digits and most punctuation do not start a type-ahead: "5"
    // is 53 and gives Other, "A" is 65 and gives Char. Letters such as "ş" lie above the limit;
    // the blank is let in separately above.
    if (c.unicode() > 64 && c.unicode() != 127 && c.isPrint()) return TypeKey::Char;
    return TypeKey::Other;
}

bool typeAheadStep(ResultSet& rs, QString& ara, TypeKey key, QChar c)
{
    if (key == TypeKey::Backspace) {
        if (!ara.isEmpty()) ara.chop(1);
    } else if (key == TypeKey::Char) {
        ara += c;
    } else {
        // Escape and other keys leave both the typed text and the current row alone.
        return false;
    }
    if (rs.seek(ara)) return true;
    // Without a match the typed text is thrown away and the list returns to its first row, so the
    // next key starts a new word. In an empty list there is no current row, which is what -1
    // stands for.
    ara.clear();
    if (!rs.goFirst()) rs.setCurrent(-1);
    return false;
}

const QStringList& searchFieldNames()
{
    static const QStringList names{
        QStringLiteral("ADI SOYADI"), QStringLiteral("SOYADI"),   QStringLiteral("NO"),
        QStringLiteral("TC KİMLİK"),  QStringLiteral("VELİ ADI"), QStringLiteral("ANNE ADI"),
        QStringLiteral("BABA ADI"),   QStringLiteral("TELEFON"),  QStringLiteral("ADRES")};
    return names;
}

// Gives the joined text of one row; searchNext does not use it and looks through the columns one
// by one.
QString comparedText(const ResultSet& rs, int row, SearchField field)
{
    return compared(rs, row, searchColumns(rs, field));
}

// The compared text of a field joins its columns with a lower-case "x", which no text in
// capitals holds: a match never spans two columns, so each column is searched on its own, in
// the set's folded copy. A match's distance from the current row in the order in force
// decides which one is next.
SearchResult searchNext(ResultSet& rs, SearchField field, const QString& typed)
{
    const QString want = platform::trUpper(typed.trimmed());
    // The length is tested after trimming, so two letters with blanks around them are still too
    // short.
    if (want.size() < 3) return SearchResult::TooShort;
    const SearchColumns sc = searchColumns(rs, field);
    const int n = rs.count();
    if (n == 0) return SearchResult::NotFound;
    const int start = rs.positionOf(rs.current());  // -1: the first row is tried first
    // A real step lies between 0 and n - 1, so starting at n lets the first visible match win.
    int bestRow = -1, bestStep = n;
    for (int i = 0; i < sc.count; ++i) {
        const int col = sc.cols[size_t(i)];
        if (col < 0) continue;
        for (int row : rs.rowsContaining(col, want)) {
            const int pos = rs.positionOf(row);
            // The folded copy covers hidden rows too; a match without a position in the present
            // view is passed over.
            if (pos < 0) continue;
            // Counts the rows from the one after the current to the match, wrapping at the end.
            // With n = 5 and start = 3, position 4 gives 0 and position 1 gives 2. The current row
            // itself gives 4, so it is found again only when nothing else matches. The added n is
            // needed because % keeps the minus sign.
            const int step = ((pos - start - 1) % n + n) % n;
            if (step < bestStep) {
                bestStep = step;
                bestRow = row;
            }
        }
    }
    if (bestRow < 0) return SearchResult::NotFound;
    rs.setCurrent(bestRow);
    return SearchResult::Found;
}

// A student belongs to a class when one of the six class columns holds its name. setClassFilter
// applies the same test to the list, so a change to the columns here must be made there as well.
bool inClass(const ResultSet& rs, int row, const QString& className)
{
    const QString want = className.trimmed();
    for (const char* name : {"sinif", "sinif1", "sinif2", "sinif3", "sinif4", "sinif5"}) {
        const int col = rs.columnIndex(QString::fromLatin1(name));
        if (col >= 0 && rs.textIs(row, col, want, true)) return true;
    }
    return false;
}

// One record for the whole program, created on first use and returned by reference so that callers
// can assign to it.
RegisterFilter& registerFilter()
{
    static RegisterFilter f;
    return f;
}

void setValueFilter(ResultSet& rs, const QString& heading, const QString& value, ResultSet::RowPredicate keep)
{
    rs.setFilter(std::move(keep));
    registerFilter() = {heading, value};
    // The current student is kept if the new filter still shows it; otherwise the first visible
    // row is taken, or none when the filter leaves nothing. The filter must already be set, since
    // positionOf answers for the view in force.
    if (rs.positionOf(rs.current()) < 0 && !rs.goFirst()) rs.setCurrent(-1);
}

void setClassFilter(ResultSet& rs, const QString& className)
{
    const QString want = className.trimmed();
    // The columns are looked up once, not for each row. The predicate captures them and the name
    // by value, because it is used after this function has returned.
    std::array<int, 6> cols{};
    int i = 0;
    for (const char* name : {"sinif", "sinif1", "sinif2", "sinif3", "sinif4", "sinif5"})
        cols[size_t(i++)] = rs.columnIndex(QString::fromLatin1(name));
    setValueFilter(rs, kClassFilterHeading, want, [cols, want](const ResultSet& set, int row) {
        for (int col : cols)
            if (col >= 0 && set.textIs(row, col, want, true)) return true;
        return false;
    });
}

void clearRegisterFilter(ResultSet& rs)
{
    rs.clearFilter();
    registerFilter() = {};
    // Goes to the first row even when the current one is still visible, unlike setValueFilter,
    // which tries to keep it.
    if (!rs.goFirst()) rs.setCurrent(-1);
}

}  // namespace students
