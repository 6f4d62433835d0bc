/*
 * Gathers the birthdays of students and their parents into one list, narrows it to a given day,
 * and turns that day's entries into message rows. A group number from 1 to 5 ties the parts
 * together: it picks the caption, the greeting held in the globals, the stored row and the slot in
 * the five-element arrays. loadBirthdays must fill the kBirthdays cursor before the day is shown,
 * counted or batched. The greetings must have been read or stored before birthdayBatch, which
 * copies them from the globals.
 */
#include "sms/birthdays.h"

#include "core/globals.h"
#include "core/opf.h"
#include "core/sms.h"
#include "platform/text/formats.h"
#include "sms/common.h"

#include <algorithm>
#include <vector>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace sms {

namespace {

const QString kCurOgrenci = QStringLiteral("cur_ogrenci");
const QString kGreetingRow = QStringLiteral("cur_dogmes");

}  // namespace

QString defaultGreeting(int n)
{
    // Groups 2, 3 and 4 share the guardian text, as does a number outside 1 to 5.
    switch (n) {
    case 1: return QStringLiteral("Değerli Öğrencimiz, Doğum Gününüzü kutlar, sağlıklı, mutlu ve başarılı günler dileriz.");
    case 5: return QStringLiteral("Değerli Öğretmenimiz, Doğum Gününüzü kutlar, sağlıklı, mutlu ve huzurlu günler dileriz.");
    default: return QStringLiteral("Değerli Velimiz, Doğum Gününüzü kutlar, sağlıklı, mutlu ve huzurlu günler dileriz.");
    }
}

QString greetingCaption(int n)
{
    static const QStringList c{QStringLiteral("Öğrenci"), QStringLiteral("Anne"), QStringLiteral("Baba"),
                               QStringLiteral("Veli Diğer"), QStringLiteral("Öğretmen")};
    // An n outside 1 to 5 gives an empty string. The first three captions must stay equal to the
    // role texts written by loadBirthdays, because counting and batching find the group by
    // comparing them.
    return c.value(n - 1);
}

// Returns a reference into the globals, so assigning to the result changes the greeting for all
// later readers. Numbers outside 1 to 4 land on the fifth text.
QString& greeting(int n)
{
    auto& G = g();
    switch (n) {
    case 1: return G.DOGMES1;
    case 2: return G.DOGMES2;
    case 3: return G.DOGMES3;
    case 4: return G.DOGMES4;
    default: return G.DOGMES5;
    }
}

void readGreetings()
{
    g().mesajkim = QStringLiteral("DOGUMGUNU");
    for (int n = 1; n <= 5; ++n) {
        opf::demirdenal(kGreetingRow, 100 + n);
        const ResultSet& rs = platform::cursor(kGreetingRow);
        QString text;
        if (rs.hasCurrent() || rs.count() > 0) {
            const int row = rs.hasCurrent() ? rs.current() : rs.rowAt(0);
            // The first two parts are padded back to 50 characters so that a space falling at a
            // cut survives even if the stored part comes back shorter; without it two words would
            // run together. The last part needs no padding, as the end is trimmed anyway.
            text = (cellText(rs, row, u"uu1").leftJustified(50, u' ', true) +
                    cellText(rs, row, u"uu2").leftJustified(50, u' ', true) + cellText(rs, row, u"uu3"))
                       .trimmed();
        }
        // A text starting with a dot counts as unset, so saving "." brings the default back at the
        // next read.
        if (text.isEmpty() || text.startsWith(u'.')) text = defaultGreeting(n);
        greeting(n) = text;
    }
}

QString birthdayKey(const QDate& d)
{
    // Month and day are space-padded to two places: 5 March gives " 3 5", 12 November "1112". A
    // space sorts before the digits, so plain string order is calendar order, and the year plays
    // no part.
    return QStringLiteral("%1%2").arg(d.month(), 2, 10, QChar(u' ')).arg(d.day(), 2, 10, QChar(u' '));
}

QString birthdayCaption(const QDate& today)
{
    const QStringList& months = g().aylar;
    return QStringLiteral("%1").arg(today.day(), 2, 10, QChar(u' ')) + u' ' + months.value(today.month() - 1) +
           QStringLiteral(" Doğum Günü SMS işlemleri");
}

int loadBirthdays()
{
    auto& G = g();
    ResultSet& list = platform::cursor(kBirthdays);
    list.setColumns({ColumnDef::date(QStringLiteral("dogtar")), ColumnDef::text(QStringLiteral("adsoyad"), 25),
                     ColumnDef::text(QStringLiteral("telefon"), 15), ColumnDef::text(QStringLiteral("yakinlik"), 8),
                     ColumnDef::text(QStringLiteral("ogrenci"), 25), ColumnDef::text(QStringLiteral("sinif"), 10),
                     ColumnDef::text(QStringLiteral("no"), 10), ColumnDef::text(QStringLiteral("smsid1"), 35),
                     ColumnDef::numeric(QStringLiteral("dbfyer"), 4), ColumnDef::text(QStringLiteral("d_aygun"), 4),
                     ColumnDef::numeric(QStringLiteral("ogr_id"), 10)});
    const int rc = opf::sql_oku(QString(), G.sql_ogrenci, kCurOgrenci, QStringLiteral("adisoyadi"), {G.ak_kosul_a_s});
    if (rc < 1) return rc;
    const ResultSet& students = platform::cursor(kCurOgrenci);

    // student is the row in the student cursor, kept so that the pupil's own name, class and
    // number can be fetched after sorting.
    struct Entry {
        QDate date;
        QString key, name, phone, role;
        int student;
    };
    std::vector<Entry> entries;
    for (int s : students.view()) {
        const struct {
            const char* date;
            const char* phone;
            const char* name;
            const char16_t* role;
        } people[] = {{"dogtar", "ogrtel2", "adisoyadi", u"Öğrenci"},
                      {"annedt", "annetel2", "anneadi", u"Anne"},
                      {"babadt", "babatel2", "babaadi", u"Baba"}};
        for (const auto& p : people) {
            const QDate d = platform::parseDateText(cellText(students, s, QLatin1String(p.date)).trimmed());
            // Dates that do not parse are dropped, as are years up to 1920; 1921 is the earliest
            // accepted.
            if (!d.isValid() || d.year() <= 1920) continue;
            entries.push_back({d, birthdayKey(d), cellText(students, s, QLatin1String(p.name)),
                               cellText(students, s, QLatin1String(p.phone)), QString::fromUtf16(p.role), s});
        }
    }
    // Stability keeps people with the same day in student order, and within one student in the
    // order pupil, mother, father.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    for (const Entry& e : entries) {
        const int r = list.appendRow();
        put(list, r, u"dogtar", e.date);
        putText(list, r, u"adsoyad", e.name);
        putText(list, r, u"telefon", e.phone);
        putText(list, r, u"yakinlik", e.role);
        putText(list, r, u"ogrenci", cellText(students, e.student, u"adisoyadi"));
        putText(list, r, u"sinif", cellText(students, e.student, u"sinif"));
        putText(list, r, u"no", cellText(students, e.student, u"no"));
        putText(list, r, u"d_aygun", e.key);
    }
    list.goFirst();
    // This is the query's result, not the length of the list: one student can add from zero to
    // three entries.
    return rc;
}

void showToday(bool todayOnly, const QDate& today)
{
    const QString key = birthdayKey(today);
    g().degisken2 = key;
    ResultSet& list = platform::cursor(kBirthdays);
    // The filter holds its own copy of the key because it is still used after this function has
    // returned.
    if (todayOnly)
        list.setFilter([key](const ResultSet& rs, int row) { return cellText(rs, row, u"d_aygun") == key; });
    else list.clearFilter();
    list.goFirst();
}

std::array<int, 5> todayCounts(const QDate& today)
{
    std::array<int, 5> counts{};
    const QString key = birthdayKey(today);
    const ResultSet& list = platform::cursor(kBirthdays);
    // Walks the raw rows instead of the view, so the counts do not depend on the filter showToday
    // left behind; removed rows must therefore be skipped by hand. Slots 3 and 4 stay zero, since
    // the list holds no such roles.
    for (int r = 0; r < list.rowCount(); ++r) {
        if (list.isRemoved(r) || cellText(list, r, u"d_aygun") != key) continue;
        const QString role = platform::rtrim(cellText(list, r, u"yakinlik"));
        for (int n = 1; n <= 3; ++n)
            if (role == greetingCaption(n)) ++counts[size_t(n - 1)];
    }
    return counts;
}

QStringList storeGreetings(const std::array<QString, 5>& texts)
{
    auto& G = g();
    QStringList failed;
    for (int n = 1; n <= 5; ++n) {
        // The limit is three columns of 50 characters; a 70-character text is stored as 50, 20 and
        // none.
        const QString t = texts[size_t(n - 1)].trimmed().left(150);
        // The global changes before the database is tried, so a group reported as failed still
        // uses the new text until the greetings are read again.
        greeting(n) = t;
        platform::Connection* c = opf::db();
        int rc = -1;
        if (c) {
            rc = c->exec(QStringLiteral("UPDATE %1 SET uu1 = :p1, uu2 = :p2, uu3 = :p3 WHERE darum_a = :ak_kurum_a AND "
                                        "kes_sil_ad = :kind")
                             .arg(c->dialect().quote(G.sql_demir)),
                         {{QStringLiteral("p1"), t.left(50)},
                          {QStringLiteral("p2"), t.mid(50, 50)},
                          {QStringLiteral("p3"), t.mid(100, 50)},
                          {QStringLiteral("ak_kurum_a"), G.ak_kurum_a},
                          {QStringLiteral("kind"), 100 + n}});
            // An update that matches no row also counts as failed, since nothing was stored.
            if (rc >= 1 && c->rowsAffected() < 1) rc = -1;
        }
        if (rc < 1) failed << greetingCaption(n);
    }
    return failed;
}

BirthdayBatch birthdayBatch(const std::array<bool, 5>& ticked, const QDate& today)
{
    BirthdayBatch result;
    if (opf::bos_mesaj34() < 1) return result;
    // Tells a batch that opened but got no rows from one that could not be opened.
    result.opened = true;
    // The loop below relies on this filter, and it stays on the list afterwards.
    showToday(true, today);
    const ResultSet& list = platform::cursor(kBirthdays);
    ResultSet& batch = platform::cursor(QStringLiteral("cur_mesaj34"));
    static const char* const roles[] = {"KENDISI", "ANNE", "BABA"};
    for (int r : list.view()) {
        const QString role = platform::rtrim(cellText(list, r, u"yakinlik"));
        int n = 0;
        for (int k = 1; k <= 3; ++k)
            if (role == greetingCaption(k)) n = k;
        if (n == 0 || !ticked[size_t(n - 1)]) continue;
        const QString phone = cellText(list, r, u"telefon");
        // People without a phone get no row, so the batch can be smaller than todayCounts
        // suggests.
        if (phone.trimmed().isEmpty()) continue;
        const int b = batch.appendRow();
        putText(batch, b, u"m_telefon", phone);
        putText(batch, b, u"m_mesaj1", greeting(n));
        // gonderilen takes the pupil's name even when a parent is greeted; the person's own name
        // goes into mmm1.
        putText(batch, b, u"gonderilen", cellText(list, r, u"ogrenci"));
        putText(batch, b, u"kime", QLatin1String(roles[n - 1]));
        putText(batch, b, u"mesajtur", QStringLiteral("DOGUMGUNU"));
        putText(batch, b, u"mmm1", cellText(list, r, u"adsoyad"));
        put(batch, b, u"dbfyer", 0);
        put(batch, b, u"sqlyer", 0);
        ++result.rows;
    }
    batch.goFirst();
    return result;
}

}  // namespace sms
