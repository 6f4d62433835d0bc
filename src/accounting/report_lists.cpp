/*
 * Works on the detail list sil2 once it is built: it offers its classes, totals it, narrows it by
 * class, date or payment kind, and copies the chosen rows in print order into another cursor. The
 * print functions then open a layout on a cursor by name, so the cursor must be filled before the
 * print is asked for. For collections the order is fillPaymentDates, chooseCollections,
 * collectionsReport, the first two with the same class. Removed rows are skipped throughout, and a
 * missing column reads as empty.
 */
#include "accounting/report_lists.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/report/layout.h"
#include "platform/text/formats.h"
#include "platform/text/turkish.h"

#include <QSet>
#include <algorithm>

namespace accounting {

using platform::ColumnDef;
using platform::Decimal;
using platform::ResultSet;

namespace {

QString cell(const ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || rs.isNull(row, c)) return {};
    return rs.text(row, c);
}

Decimal number(const ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || rs.isNull(row, c)) return {};
    return rs.number(row, c);
}

// The renderer is given the name of a cursor and no rows, so callers leave their rows in that
// cursor. The title is baslik1, or baslik when baslik1 is empty. A layout that does not open gives
// nullptr, with the reason left in error by Layout::open.
std::unique_ptr<platform::report::Renderer> report(const QString& layout, const QString& source, QString* error)
{
    auto l = platform::report::Layout::open(core::workdir(), layout, error);
    if (!l) return nullptr;
    auto r = std::make_unique<platform::report::Renderer>(std::move(*l));
    r->setDataSource(source);
    r->setBasePath(core::workdir());
    r->setTitle(core::g().baslik1.toString().isEmpty() ? core::g().baslik.toString() : core::g().baslik1.toString());
    return r;
}

// Copy of all rows of `from` in the given order of physical rows.
void copyRows(const ResultSet& from, const std::vector<int>& rows, ResultSet& to)
{
    to.setColumns(from.columns());
    to.reserve(int(rows.size()));
    for (int r : rows) {
        const int o = to.appendRow();
        for (int c = 0; c < from.columnCount(); ++c) to.setValue(o, c, from.value(r, c));
    }
    to.goFirst();
}

}  // namespace

// A row without a class adds an empty entry to the choices, and inClass takes an empty class as no
// limit at all.
QStringList classChoices(const ResultSet& sil2)
{
    QSet<QString> seen;
    QStringList out;
    for (int r = 0; r < sil2.rowCount(); ++r) {
        if (sil2.isRemoved(r)) continue;
        const QString s = cell(sil2, r, u"sinif").trimmed();
        if (!seen.contains(s)) {
            seen.insert(s);
            out << s;
        }
    }
    const QCollator& coll = platform::turkishCollator();
    std::sort(out.begin(), out.end(), [&](const QString& a, const QString& b) { return coll.compare(a, b) < 0; });
    return out;
}

bool inClass(const ResultSet& sil2, int row, const QString& sinif)
{
    return sinif.isEmpty() || cell(sil2, row, u"sinif").trimmed() == sinif;
}

// The outer index is the list kind, so its entry 0 is a filler. Kind 2 for example fills the
// second total alone, from tahsil, and leaves the others nullopt. A column the kind names but sil2
// lacks gives a total of zero, not nullopt.
std::array<std::optional<Decimal>, 4> detailTotals(int listKind, const ResultSet& sil2)
{
    std::array<std::optional<Decimal>, 4> t;
    if (sil2.count() == 0) return t;
    static const char16_t* const columns[5][4] = {{},
                                                  {u"toplam", u"odenen", u"kalan", u"geciken"},
                                                  {nullptr, u"tahsil", nullptr, nullptr},
                                                  {u"miktar", u"odenen2", u"kalan", u"geciken"},
                                                  {nullptr, nullptr, nullptr, u"geciken"}};
    if (listKind < 1 || listKind > 4) return t;
    for (int i = 0; i < 4; ++i) {
        const char16_t* c = columns[listKind][i];
        if (!c) continue;
        Decimal sum;
        for (int r = 0; r < sil2.rowCount(); ++r)
            if (!sil2.isRemoved(r)) sum += number(sil2, r, c);
        t[size_t(i)] = sum;
    }
    return t;
}

void makeOverdueHandOff(const ResultSet& sil2, const QString& sinif, bool forSheet, ResultSet& sil3)
{
    QList<ColumnDef> cols;
    if (!forSheet) cols << ColumnDef::numeric(QStringLiteral("SECIM"), 1);
    cols << ColumnDef::text(QStringLiteral("OGRENCI"), 30) << ColumnDef::date(QStringLiteral("VADETAR"))
         << ColumnDef::text(QStringLiteral("TAKSIT"), 10) << ColumnDef::numeric(QStringLiteral("kalan"), 14, 2)
         << ColumnDef::text(QStringLiteral("odemetur"), 10) << ColumnDef::text(QStringLiteral("akraadi"), 30);
    for (const char* n : {"ogrtel2", "akratel2", "babatel2", "annetel2"}) cols << ColumnDef::text(QString::fromLatin1(n), 15);
    cols << ColumnDef::text(QStringLiteral("sinif"), 15) << ColumnDef::text(QStringLiteral("no"), 12)
         << ColumnDef::text(QStringLiteral("ucret_grup"), 20);
    if (!forSheet) cols << ColumnDef::numeric(QStringLiteral("rec_ogr"), 10);
    sil3.setColumns(cols);
    // Every row of the list in its order, whatever class the screen shows; the class given
    // narrows the SMS hand-off only.
    for (int r = 0; r < sil2.rowCount(); ++r) {
        if (sil2.isRemoved(r)) continue;
        if (!forSheet && (!inClass(sil2, r, sinif) || number(sil2, r, u"geciken") <= Decimal())) continue;
        const int o = sil3.appendRow();
        // setField names no row and so relies on appendRow having made the new row the current
        // one.
        if (!forSheet) sil3.setField(u"SECIM", 0);
        sil3.setField(u"OGRENCI", cell(sil2, r, u"adisoyadi"));
        // A date text that cannot be parsed leaves VADETAR unset; the row is handed over all the
        // same.
        const QDate due = platform::parseDateText(cell(sil2, r, u"tarih"));
        if (due.isValid()) sil3.setField(u"VADETAR", due);
        sil3.setField(u"TAKSIT", QString(10, u' '));
        sil3.setField(u"kalan", QVariant::fromValue(number(sil2, r, u"geciken")));
        sil3.setField(u"odemetur", QString(10, u' '));
        for (const char16_t* n : {u"akraadi", u"ogrtel2", u"akratel2", u"babatel2", u"annetel2", u"sinif", u"no", u"ucret_grup"})
            sil3.setField(n, cell(sil2, r, n));
        if (!forSheet) sil3.setValue(o, sil3.columnIndex(u"rec_ogr"), QVariant::fromValue(number(sil2, r, u"rec_ogr")));
    }
    sil3.goFirst();
}

QString detailLayout(int listKind)
{
    switch (listKind) {
    case 1: return QStringLiteral("webyazici1\\muh_genborc");
    case 3: return QStringLiteral("webyazici1\\muh_genborc3");
    case 4: return QStringLiteral("webyazici1\\muh_genborc4");
    default: return QStringLiteral("webyazici1\\muh_genborc2");
    }
}

// The print must not disturb the order of the list on screen, so the rows are sorted as a list of
// row numbers and copied to sil2xx. Equal names keep the order they have in sil2.
std::unique_ptr<platform::report::Renderer> detailReport(int listKind, QString* error)
{
    const ResultSet& sil2 = platform::cursor(QStringLiteral("sil2"));
    std::vector<int> rows;
    for (int r = 0; r < sil2.rowCount(); ++r)
        if (!sil2.isRemoved(r)) rows.push_back(r);
    const QCollator& coll = platform::turkishCollator();
    std::stable_sort(rows.begin(), rows.end(),
                     [&](int a, int b) { return coll.compare(cell(sil2, a, u"adisoyadi"), cell(sil2, b, u"adisoyadi")) < 0; });
    copyRows(sil2, rows, platform::cursor(QStringLiteral("sil2xx")));
    return report(detailLayout(listKind), QStringLiteral("sil2xx"), error);
}

// Rows of other classes keep whatever dtarih they had, so chooseCollections has to be called with
// the same class afterwards. A text that is no date makes the cell null, which clears a date of an
// earlier call.
void fillPaymentDates(ResultSet& sil2, const QString& sinif)
{
    const int d = sil2.columnIndex(u"dtarih");
    if (d < 0) return;
    for (int r = 0; r < sil2.rowCount(); ++r) {
        if (sil2.isRemoved(r) || !inClass(sil2, r, sinif)) continue;
        const QDate date = platform::parseDateText(cell(sil2, r, u"tarih"));
        if (date.isValid()) sil2.setValue(r, d, date);
        else sil2.setNull(r, d);
    }
}

// Both bounds are inclusive. A row without a date passes as long as neither bound is set; one
// bound is enough to leave it out. Kinds are compared without their trailing blanks.
void chooseCollections(const ResultSet& sil2, const QDate& start, const QDate& end, const QString& kind,
                       const QString& sinif, ResultSet& sonyaz)
{
    const int d = sil2.columnIndex(u"dtarih");
    std::vector<int> rows;
    for (int r = 0; r < sil2.rowCount(); ++r) {
        if (sil2.isRemoved(r) || !inClass(sil2, r, sinif)) continue;
        const QDate date = d >= 0 ? sil2.date(r, d) : QDate();
        if (start.isValid() && (!date.isValid() || date < start)) continue;
        if (end.isValid() && (!date.isValid() || date > end)) continue;
        if (!kind.isEmpty() && platform::rtrim(cell(sil2, r, u"borctur")) != platform::rtrim(kind)) continue;
        rows.push_back(r);
    }
    // Undated rows come first, then the dates ascending; payments of one day keep their order in
    // the list.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const QDate x = sil2.date(a, d), y = sil2.date(b, d);
        if (x.isValid() != y.isValid()) return !x.isValid();
        return x < y;
    });
    copyRows(sil2, rows, sonyaz);
}

std::unique_ptr<platform::report::Renderer> collectionsReport(QString* error)
{
    return report(QStringLiteral("webyazici1\\muh_genborc2"), QStringLiteral("sonyaz"), error);
}

std::unique_ptr<platform::report::Renderer> withoutAccountReport(QString* error)
{
    return report(QStringLiteral("webyazici1\\muhasebesiz"), QStringLiteral("sil3"), error);
}

// With today 10 March, a date of 10 March and days 1 give 11 March, which is brought back to 9
// March; days 0 and 15 March give 10 March. An empty date starts as today, so days 1 turns it into
// yesterday. Negative days are not limited.
QDate collectionStart(const QDate& date, int days, const QDate& today)
{
    QDate d = date.isValid() ? date.addDays(days) : today;
    if (days > 0 && d >= today) d = today.addDays(-1);
    if (days == 0 && d.isValid() && d >= today) d = today;
    return d;
}

// Unlike the start, the end may lie after today.
QDate collectionEnd(const QDate& date, int days, const QDate& today)
{
    return date.isValid() ? date.addDays(days) : today;
}

}  // namespace accounting
