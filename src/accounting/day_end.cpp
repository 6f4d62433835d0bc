/*
 * Adds up the cash of a season by day and breaks one day down into its bookings. buildDayTable
 * must run first: it reads students, payments and ledger into named cursors and lets sumDays fill
 * tablo2 from them. buildDayDetail reads the same cursors for one row of tablo2, fills ayrinti and
 * leaves the day and its figures in the globals ak_tarih and a_gg; dayDetailReport prints from
 * ayrinti and a_gg. Sums and detail share kindOf and bookingDay, so they pick the same ledger
 * rows.
 */
#include "accounting/day_end.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/report/layout.h"
#include "platform/text/formats.h"

#include <QHash>
#include <map>

namespace accounting {

using platform::ColumnDef;
using platform::Decimal;
using platform::ResultSet;

namespace {

// Values of kes_sil_ad in the ledger: kOther counts as income, the other two as expense. Further
// values stay out of both the sums and the detail.
constexpr int kGeneral = 8, kOther = 9, kPersonnel = 10;

// A missing column or a null counts as zero, so the sums need no checks of their own.
Decimal num(const ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || rs.isNull(row, c)) return {};
    return rs.number(row, c);
}

QString txt(const ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || rs.isNull(row, c)) return {};
    return rs.text(row, c);
}

// Rounds to a whole number before dropping the scale. A null gives 0, which is none of the three
// kinds.
int kindOf(const ResultSet& rs, int row) { return int(num(rs, row, u"kes_sil_ad").rounded(0).raw() / Decimal::kOne); }

// Cuts the time of day off, so bookings of one date fall together. A missing value gives the empty
// date, which sumDays keeps as a day of its own.
QDate bookingDay(const ResultSet& rs, int row)
{
    const int c = rs.columnIndex(u"tarih");
    if (c < 0 || rs.isNull(row, c)) return {};
    return rs.dateTime(row, c).date();
}

// Same order as the columns of tablo2 after the date; the place in this list fixes the a_gg cell
// and the report variable. The running cash kasa2 is left out.
const char16_t* const kFigures[] = {u"GELIR1", u"GELIR2", u"GELIR3", u"GIDER1", u"GIDER2", u"GIDER3", u"kasa1"};

}  // namespace

void sumDays(const ResultSet& pay, const ResultSet& gg, ResultSet& t)
{
    t.setColumns({ColumnDef::date(QStringLiteral("TARIHd")), ColumnDef::numeric(QStringLiteral("GELIR1"), 14, 2),
                  ColumnDef::numeric(QStringLiteral("GELIR2"), 14, 2), ColumnDef::numeric(QStringLiteral("GELIR3"), 14, 2),
                  ColumnDef::numeric(QStringLiteral("GIDER1"), 14, 2), ColumnDef::numeric(QStringLiteral("GIDER2"), 14, 2),
                  ColumnDef::numeric(QStringLiteral("GIDER3"), 14, 2), ColumnDef::numeric(QStringLiteral("kasa1"), 14, 2),
                  ColumnDef::numeric(QStringLiteral("kasa2"), 14, 2)});
    struct Day {
        Decimal student, other, personnel, general;
    };
    // The empty date (an unreadable payment date) comes first: before every real day.
    auto order = [](const QDate& a, const QDate& b) {
        if (a.isValid() != b.isValid()) return !a.isValid();
        return a < b;
    };
    std::map<QDate, Day, decltype(order)> days(order);
    const int payDay = pay.columnIndex(u"TARIHd");
    for (int r = 0; r < pay.rowCount(); ++r) {
        if (pay.isRemoved(r)) continue;
        days[payDay >= 0 ? pay.date(r, payDay) : QDate()].student += num(pay, r, u"tahsil");
    }
    for (int r = 0; r < gg.rowCount(); ++r) {
        if (gg.isRemoved(r)) continue;
        const int kind = kindOf(gg, r);
        // Tested before days[] is touched, since that lookup creates the day: a booking of another
        // kind must not add a row of zeros.
        if (kind != kGeneral && kind != kOther && kind != kPersonnel) continue;
        Day& d = days[bookingDay(gg, r)];
        const Decimal paid = num(gg, r, u"odenen");
        if (kind == kGeneral) d.general += paid;
        else if (kind == kOther) d.other += paid;
        else d.personnel += paid;
    }
    Decimal running;
    std::vector<std::pair<QDate, std::array<Decimal, 8>>> rows;
    // Goes from the oldest day on, because the running cash builds on the days before. Student
    // income 500 and general expense 200 give cash 300, running 300; a next day with other income
    // 100 and personnel expense 250 gives cash -150, running 150. The eight values stand in the
    // order of the columns after the date.
    for (const auto& [day, d] : days) {
        const Decimal income = d.student + d.other, expense = d.personnel + d.general, cash = income - expense;
        running += cash;
        rows.push_back({day, {d.student, d.other, income, d.personnel, d.general, expense, cash, running}});
    }
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int o = t.appendRow();
        if (it->first.isValid()) t.setValue(o, 0, it->first);
        for (int i = 0; i < 8; ++i) t.setValue(o, i + 1, QVariant::fromValue(it->second[size_t(i)]));
    }
    t.goFirst();
}

bool buildDayTable(QString* failure)
{
    auto& G = core::g();
    // Closing the old cursors first keeps a failed read from leaving an earlier table behind, or
    // an ayrinti that belongs to it.
    for (const char* n : {"cur_ogrenci", "ogrtum2", "ggtum2", "tablo2", "ayrinti"})
        platform::CursorRegistry::instance().close(QString::fromLatin1(n));
    if (opf::sql_oku(QStringLiteral("rec_no, adisoyadi, sinif, no, akraadi"), G.sql_ogrenci, QStringLiteral("cur_ogrenci"),
                     QStringLiteral("rec_no"), {G.ak_kosul_a}) < 1) {
        *failure = QStringLiteral("Öğrenci");
        return false;
    }
    if (opf::sql_oku(QString(), G.sql_muh, QStringLiteral("ogrtum2x"), QStringLiteral("rec_no"),
                     {QStringLiteral("islem = :islem"), G.ak_kosul_c}, {{QStringLiteral("islem"), QStringLiteral("ODEME")}}) < 1) {
        *failure = QStringLiteral("Muhasebe");
        return false;
    }
    // ogrtum2: the payments with their day.
    ResultSet& raw = platform::cursor(QStringLiteral("ogrtum2x"));
    ResultSet& pay = platform::cursor(QStringLiteral("ogrtum2"));
    QList<ColumnDef> cols = raw.columns();
    cols << ColumnDef::date(QStringLiteral("TARIHd"));
    pay.setColumns(cols);
    for (int r = 0; r < raw.rowCount(); ++r) {
        const int o = pay.appendRow();
        for (int c = 0; c < raw.columnCount(); ++c) pay.setValue(o, c, raw.value(r, c));
        const QDate d = platform::parseDateText(txt(raw, r, u"tarih"));
        // The day column is the last one, so its place equals the column count of raw. An
        // unreadable date leaves it unset, and sumDays puts the payment under the empty date.
        if (d.isValid()) pay.setValue(o, raw.columnCount(), d);
    }
    // raw refers to this cursor and must not be used past this point.
    platform::CursorRegistry::instance().close(QStringLiteral("ogrtum2x"));
    if (opf::sql_oku(QString(), G.sql_gg, QStringLiteral("ggtum2"), QStringLiteral("rec_no"), {G.ak_kosul_c}) < 1) {
        *failure = QStringLiteral("GiderGelir");
        return false;
    }
    sumDays(pay, platform::cursor(QStringLiteral("ggtum2")), platform::cursor(QStringLiteral("tablo2")));
    return true;
}

void buildDayDetail(int row)
{
    auto& G = core::g();
    const ResultSet& t = platform::cursor(QStringLiteral("tablo2"));
    ResultSet& a = platform::cursor(QStringLiteral("ayrinti"));
    a.setColumns({ColumnDef::numeric(QStringLiteral("miktar"), 14, 2), ColumnDef::text(QStringLiteral("odemetur"), 15),
                  ColumnDef::text(QStringLiteral("aciklama"), 200), ColumnDef::text(QStringLiteral("islem"), 20),
                  ColumnDef::numeric(QStringLiteral("islemn"), 1), ColumnDef::numeric(QStringLiteral("rec_no"), 10),
                  ColumnDef::text(QStringLiteral("aa2"), 200)});
    // The columns are set by now, so a row out of range leaves an empty ayrinti; ak_tarih and a_gg
    // keep their former values.
    if (row < 0 || row >= t.rowCount()) return;
    const QDate day = t.date(row, 0);
    G.ak_tarih = day;
    // Seven figures in blocks of eight cells make 56; a figure sits in the last cell of its block,
    // so GELIR1 is at 7 and kasa1 at 55.
    G.a_gg = QList<QVariant>(56, 0);
    for (int i = 0; i < 7; ++i) G.a_gg[i * 8 + 7] = QVariant::fromValue(num(t, row, kFigures[i]));

    const ResultSet& students = platform::cursor(QStringLiteral("cur_ogrenci"));
    QHash<qint64, int> byKey;
    for (int r = 0; r < students.rowCount(); ++r)
        byKey.insert(num(students, r, u"rec_no").rounded(0).raw() / Decimal::kOne, r);
    auto add = [&](Decimal amount, const QString& kind, const QString& text, const QString& islem, int n, qint64 rec,
                   const QString& note) {
        const int o = a.appendRow();
        a.setValue(o, 0, QVariant::fromValue(amount));
        a.setValue(o, 1, kind.trimmed());
        a.setValue(o, 2, text.left(200));
        a.setValue(o, 3, islem);
        a.setValue(o, 4, n);
        a.setValue(o, 5, rec);
        a.setValue(o, 6, note.left(200));
    };
    const ResultSet& pay = platform::cursor(QStringLiteral("ogrtum2"));
    const int payDay = pay.columnIndex(u"TARIHd");
    for (int r = 0; r < pay.rowCount(); ++r) {
        // The same day test as in sumDays, so the listed payments add up to GELIR1 of the row.
        if (pay.isRemoved(r) || (payDay >= 0 ? pay.date(r, payDay) : QDate()) != day) continue;
        const qint64 ogr = num(pay, r, u"rec_ogr").rounded(0).raw() / Decimal::kOne;
        const QString note = txt(pay, r, u"aciklama");
        QString text;
        // A payment whose student is not in cur_ogrenci is still listed, with empty text, so that
        // the amounts stay complete.
        if (const auto s = byKey.constFind(ogr); s != byKey.constEnd())
            text = txt(students, *s, u"adisoyadi").trimmed() + QStringLiteral(" No:") + txt(students, *s, u"no").trimmed() +
                   QStringLiteral(" Sınıf:") + txt(students, *s, u"sinif").trimmed() + QStringLiteral(" Veli:") +
                   txt(students, *s, u"akraadi").trimmed() + QStringLiteral("  ") + note;
        add(num(pay, r, u"tahsil"), txt(pay, r, u"borctur"), text, QStringLiteral("Öğrenci Geliri"), 1, ogr, note);
    }
    const ResultSet& gg = platform::cursor(QStringLiteral("ggtum2"));
    // The order of the entries is the order of the blocks in ayrinti; n is what goes into islemn,
    // where payments have 1.
    const struct {
        int kind, n;
        const char16_t* name;
    } kinds[] = {{kGeneral, 3, u"Genel Gider"}, {kOther, 2, u"Diğer Gelir"}, {kPersonnel, 4, u"Personel Gideri"}};
    for (const auto& k : kinds)
        for (int r = 0; r < gg.rowCount(); ++r) {
            if (gg.isRemoved(r) || kindOf(gg, r) != k.kind || bookingDay(gg, r) != day) continue;
            const QString note = txt(gg, r, u"aciklama");
            add(num(gg, r, u"odenen"), txt(gg, r, u"odemetur"),
                txt(gg, r, u"urun").trimmed() + QStringLiteral(" - ") + txt(gg, r, u"urun2").trimmed() + QStringLiteral("  ") + note,
                QString::fromUtf16(k.name), k.n, 0, note);
        }
    a.goFirst();
}

// Needs buildDayDetail to have run, which fills ayrinti and a_gg. value() yields an empty variable
// where a_gg is too short, and a layout that does not open gives a null pointer.
std::unique_ptr<platform::report::Renderer> dayDetailReport(QString* error)
{
    auto l = platform::report::Layout::open(core::workdir(), QStringLiteral("webyazici1\\muh_gunson"), error);
    if (!l) return nullptr;
    auto r = std::make_unique<platform::report::Renderer>(std::move(*l));
    r->setDataSource(QStringLiteral("ayrinti"));
    r->setBasePath(core::workdir());
    r->setTitle(QStringLiteral("Günlük Kasa İşlemleri"));
    const auto& G = core::g();
    for (int i = 0; i < 7; ++i) r->setVariable(QStringLiteral("a_gg%1").arg(i + 1), G.a_gg.value(i * 8 + 7));
    return r;
}

}  // namespace accounting
