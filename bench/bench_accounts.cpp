// The account report muh_rapor1 over 5,000 students, each with a down payment, 12
// instalments and 10 payments in one fee group (115,000 rows) on the embedded database:
// reading the season's rows and the students, the oldest-first allocation into muh0 and the
// general table, against a plain query into structs and a loop doing the same allocation
// and sums. Runs alternate; ends with "RATIO accounts <ours / plain>" and the peak memory.

#include "accounting/reports.h"
#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/table/decimal.h"
#include "platform/text/formats.h"
#include "support.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kStudents = 5000;
using platform::Decimal;

struct Db {
    QTemporaryDir dir;
    QString file;
    Db()
    {
        file = QDir(dir.path()).filePath(QStringLiteral("accounts.db"));
        auto c = platform::Connection::openSqlite(file);
        for (const char* t : {"wwogrenciler", "wwmuhasebe", "wwdemirbas"})
            c->createTable(*platform::schema::find(QString::fromLatin1(t)), QString::fromLatin1(t));
        QSqlDatabase raw = c->database();
        raw.transaction();
        QSqlQuery s(raw), m(raw);
        s.prepare(QStringLiteral("INSERT INTO wwogrenciler (adisoyadi, no, sinif, kes_sil_ad, darum_a, sezon, ogrtel2, ogradr1) "
                                 "VALUES (?, ?, ?, 0, 1, 2023, '05321112233', 'Cad. 1')"));
        m.prepare(QStringLiteral("INSERT INTO wwmuhasebe (rec_ogr, tarih, islem, miktar, tahsil, ucret_id, darum_a, sezon) "
                                 "VALUES (?, ?, ?, ?, ?, '1', 1, 2023)"));
        for (int i = 1; i <= kStudents; ++i) {
            s.addBindValue(QStringLiteral("ÖĞRENCİ %1").arg(i));
            s.addBindValue(QString::number(i));
            s.addBindValue(QStringLiteral("10-%1").arg(QChar(u'A' + i % 5)));
            s.exec();
            auto row = [&](const QDate& d, const char* kind, double miktar, double tahsil) {
                m.addBindValue(i);
                m.addBindValue(platform::dateText(d));
                m.addBindValue(QString::fromLatin1(kind));
                m.addBindValue(miktar);
                m.addBindValue(tahsil);
                m.exec();
            };
            const QDate start(2023, 9, 1 + i % 20);
            row(start, "PESIN", 2000, 0);
            for (int k = 1; k <= 12; ++k) row(start.addMonths(k), "TAXIT", 1000 + (i % 7) * 10.5, 0);
            for (int k = 0; k < 10; ++k) row(start.addMonths(k), "ODEME", 0, 950 + (i % 3) * 100);
        }
        raw.commit();
    }
};

Db& db()
{
    static Db d;
    return d;
}

using Clock = std::chrono::steady_clock;
const QDate kToday(2024, 6, 15);

void setUp()
{
    core::resetGlobals();
    auto& G = core::g();
    G.ak_kurum_a = 1;
    G.ak_sezon = 2023;
    G.ak_kosul_a = QStringLiteral("darum_a = :ak_kurum_a");
    G.ak_kosul_c = QStringLiteral("darum_a = :ak_kurum_a AND sezon = :ak_sezon");
    opf::sezonislem();
    G.baglanti = platform::Connection::openSqlite(db().file);
}

double oursSeconds(Decimal* overdue)
{
    setUp();
    const auto t0 = Clock::now();
    if (!accounting::loadAccountReport(0, 1, kToday)) std::fprintf(stderr, "report failed: %s\n", qPrintable(core::g().hata));
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    const auto& t = platform::cursor(QStringLiteral("geneltablo"));
    *overdue = t.rowCount() ? t.number(0, t.columnIndex(u"geciken")) : Decimal();
    platform::CursorRegistry::instance().closeAll();
    core::g().baglanti.reset();
    return s;
}

// The same work the plain way: one query a table into structs, a sort by date and rec_no,
// pools by student, the allocation and the overdue sum.
double plainSeconds(Decimal* overdue)
{
    auto c = platform::Connection::openSqlite(db().file);
    const auto t0 = Clock::now();
    struct Row {
        qint64 rec, ogr;
        QString key;
        QDate due;
        QString kind;
        Decimal miktar, tahsil;
    };
    QSqlQuery st(c->database());
    st.exec(QStringLiteral("SELECT rec_no FROM wwogrenciler WHERE darum_a = 1 AND kes_sil_ad <> 6 AND kes_sil_ad <> 8"));
    QSet<qint64> students;
    while (st.next()) students.insert(st.value(0).toLongLong());
    QSqlQuery q(c->database());
    q.exec(QStringLiteral("SELECT rec_no, rec_ogr, tarih, islem, miktar, tahsil FROM wwmuhasebe WHERE darum_a = 1 AND sezon = 2023"));
    std::vector<Row> rows;
    while (q.next()) {
        Row r{q.value(0).toLongLong(), q.value(1).toLongLong(), {}, {}, q.value(3).toString(),
              Decimal::fromVariant(q.value(4)), Decimal::fromVariant(q.value(5))};
        if (!students.contains(r.ogr) || (r.miktar.isZero() && r.tahsil.isZero())) continue;
        const QString t = q.value(2).toString();
        r.key = t.mid(6, 4) + t.mid(3, 2) + t.mid(0, 2);
        r.due = platform::parseDateText(t);
        rows.push_back(std::move(r));
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key != b.key ? a.key < b.key : a.rec < b.rec; });
    QHash<qint64, Decimal> pool;
    for (const Row& r : rows) pool[r.ogr] += r.tahsil;
    Decimal late;
    for (const Row& r : rows) {
        if (r.miktar.isZero()) continue;
        Decimal& p = pool[r.ogr];
        const Decimal covered = std::min(p, r.miktar);
        p -= covered;
        const Decimal left = (r.miktar - covered.rounded(0)).rounded(0);
        if (left > Decimal() && r.due.isValid() && r.due < kToday) late += left;
    }
    *overdue = late;
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_Accounts(benchmark::State& state)
{
    Decimal d;
    for (auto _ : state) benchmark::DoNotOptimize(oursSeconds(&d));
}
void BM_Plain(benchmark::State& state)
{
    Decimal d;
    for (auto _ : state) benchmark::DoNotOptimize(plainSeconds(&d));
}
BENCHMARK(BM_Accounts)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db();
    // Both sides give the overdue total of every account.
    auto side = [](double (*run)(Decimal*)) {
        return [run] {
            Decimal overdue;
            const double seconds = run(&overdue);
            return bench::Run{seconds, overdue.toString(2).toStdString()};
        };
    };
    bench::compare("accounts", 3, side(oursSeconds), side(plainSeconds));
    return bench::exitCode();
}
