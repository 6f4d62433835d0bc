/*
 * Works on the shared cursor sil3: chooses its instalments by tick, gathers the ticked ones per
 * student, and prints the list. Ticks live in the SECIM column, so openOverdueList, applyWindow
 * and tickAllOverdue change the same state, and the latest call decides for the rows it touches.
 * prepareOverdueSms reads those ticks and leaves its result in the cursor sill and the globals,
 * while the report takes sil3 itself. sil3 must be filled beforehand.
 */
#include "sms/overdue.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/report/layout.h"
#include "platform/text/formats.h"
#include "sms/common.h"

#include <QHash>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace sms {

namespace {

// An invalid date stands for no due date, whether the column is absent or the cell null, so
// callers test isValid. The column may hold a date, a date with time, or text.
QDate dueDate(const ResultSet& rs, int row)
{
    const int c = rs.columnIndex(u"VADETAR");
    if (c < 0 || rs.isNull(row, c)) return {};
    switch (rs.column(c).type) {
    case platform::ColumnType::Date: return rs.date(row, c);
    case platform::ColumnType::DateTime: {
        const QDateTime dt = rs.dateTime(row, c);
        return dt.isValid() ? dt.date() : QDate();
    }
    default: return platform::parseDateText(rs.text(row, c).trimmed());
    }
}

bool hasAmount(const ResultSet& rs, int row) { return cellNumber(rs, row, u"kalan") > platform::Decimal(); }

void setTick(ResultSet& rs, int row, bool on) { put(rs, row, u"SECIM", on ? 1 : 0); }

}  // namespace

bool isTicked(const ResultSet& sil3, int row) { return cellNumber(sil3, row, u"SECIM").wholePart() == 1; }

QDate openOverdueList(const QDate& today)
{
    ResultSet& rs = platform::cursor(kSil3);
    QDate earliest = today;
    // With today 15 March the limit is 8 March: an instalment due on the 8th can be ticked, one
    // due on the 9th cannot.
    const QDate limit = today.addDays(-7);
    for (int row : rs.view()) {
        const QDate d = dueDate(rs, row);
        // The amount is not looked at here, so the earliest date may belong to a row that stays
        // unticked.
        if (d.isValid() && d < earliest) earliest = d;
        setTick(rs, row, d.isValid() && d <= limit && hasAmount(rs, row));
    }
    g().ilktar = earliest;
    rs.goFirst();
    return earliest;
}

QDate windowEndAtOpening(const QDate& today) { return today.addDays(-7); }

QDate windowDate(const QDate& date, int days, const QDate& today)
{
    if (!date.isValid()) return date;
    const QDate d = date.addDays(days);
    // Example: today 10 May, date 9 May and days 1 give 10 May, which is pulled back to 9 May.
    return d >= today ? today.addDays(-1) : d;
}

void applyWindow(const QDate& start, const QDate& end)
{
    ResultSet& rs = platform::cursor(kSil3);
    for (int row : rs.view()) {
        const QDate d = dueDate(rs, row);
        if (!d.isValid()) continue;
        // An invalid start or end, or a start after the end, unticks each dated row.
        setTick(rs, row, start.isValid() && end.isValid() && start <= d && d <= end && hasAmount(rs, row));
    }
}

void tickAllOverdue(bool on)
{
    ResultSet& rs = platform::cursor(kSil3);
    for (int row : rs.view()) setTick(rs, row, on);
}

void prepareOverdueSms()
{
    auto& G = g();
    G.mesajkim = QStringLiteral("muhasebe");
    G.baslik = QStringLiteral("GECİKMİŞ ÖDEMELER");
    const ResultSet& rs = platform::cursor(kSil3);
    // Takes the column's width from sil3 so that copied text fits; the fallback serves when the
    // column is missing or not text.
    auto textDef = [&](const char* from, const char* name, int fallback) {
        const int c = rs.columnIndex(QString::fromLatin1(from));
        const int w = c >= 0 && rs.column(c).type == platform::ColumnType::Text ? rs.column(c).width : fallback;
        return ColumnDef::text(QLatin1String(name), w);
    };
    ResultSet& sill = platform::cursor(QStringLiteral("sill"));
    sill.setColumns({textDef("OGRENCI", "ogrenci", 30), textDef("ogrtel2", "ogrtel2", 20),
                     textDef("akratel2", "akratel2", 20), textDef("babatel2", "babatel2", 20),
                     textDef("annetel2", "annetel2", 20), ColumnDef::numeric(QStringLiteral("taksit"), 5),
                     ColumnDef::numeric(QStringLiteral("kalan"), 14, 2), ColumnDef::numeric(QStringLiteral("rec_ogr"), 10)});
    // Maps a group's key to its row in sill. rec_ogr is part of the key, so students with the same
    // name and numbers stay apart.
    QHash<QString, int> groups;
    const char* const keys[] = {"OGRENCI", "ogrtel2", "akratel2", "babatel2", "annetel2"};
    for (int row : rs.view()) {
        if (!isTicked(rs, row)) continue;
        QStringList parts;
        // Right-trimmed, so that trailing blanks alone do not split a group.
        for (const char* k : keys) parts << platform::rtrim(cellText(rs, row, QLatin1String(k)));
        parts << cellNumber(rs, row, u"rec_ogr").toString();
        // The separator keeps neighbouring fields apart: without it "AB" + "C" and "A" + "BC"
        // would give the same key.
        const QString key = parts.join(QChar(u'\x1f'));
        auto it = groups.find(key);
        if (it == groups.end()) {
            const int r = sill.appendRow();
            putText(sill, r, u"ogrenci", cellText(rs, row, u"OGRENCI"));
            putText(sill, r, u"ogrtel2", cellText(rs, row, u"ogrtel2"));
            putText(sill, r, u"akratel2", cellText(rs, row, u"akratel2"));
            putText(sill, r, u"babatel2", cellText(rs, row, u"babatel2"));
            putText(sill, r, u"annetel2", cellText(rs, row, u"annetel2"));
            // Count and sum start at zero because the lines after this branch add each ticked row,
            // the group's first included: instalments of 100 and 150 end as taksit 2 and kalan
            // 250.
            put(sill, r, u"taksit", 0);
            put(sill, r, u"kalan", QVariant::fromValue(platform::Decimal()));
            put(sill, r, u"rec_ogr", cellNumber(rs, row, u"rec_ogr").wholePart());
            it = groups.insert(key, r);
        }
        const int r = *it;
        put(sill, r, u"taksit", cellNumber(sill, r, u"taksit").wholePart() + 1);
        put(sill, r, u"kalan", QVariant::fromValue(cellNumber(sill, r, u"kalan") + cellNumber(rs, row, u"kalan")));
    }
    // The order is set before goFirst, so the list starts at the first name and not at the first
    // row appended.
    sill.defineOrder(QStringLiteral("ogrenci"), {QStringLiteral("ogrenci")});
    sill.setOrder(QStringLiteral("ogrenci"));
    sill.goFirst();
}

std::unique_ptr<platform::report::Renderer> overdueReport(QString* error)
{
    auto layout = platform::report::Layout::open(core::workdir(), kOverdueLayout, error);
    if (!layout) return nullptr;
    auto r = std::make_unique<platform::report::Renderer>(std::move(*layout));
    r->setDataSource(kSil3);
    r->setBasePath(core::workdir());
    r->setTitle(QStringLiteral("GECİKMİŞ ÖDEMELER"));
    return r;
}

bool overduePdf(const QString& path, QString* error)
{
    auto r = overdueReport(error);
    return r && r->renderToPdf(path, error);
}

}  // namespace sms
