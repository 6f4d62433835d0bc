// The student register on 10,000 students with all their columns: opening the list into
// cur_ogrenci (orders and class counts included) followed by a type-ahead and two searches,
// against reading the same rows with a bare query into plain structs.
// Ends with "RATIO register <ours / bare>".

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "students/register.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int kStudents = 10000;

const QStringList kFirst{"AYŞE", "MEHMET", "ÇAĞLA", "İSMAİL", "ŞULE", "ÖMER", "ÜMİT", "IŞIL", "ZEYNEP", "CAN", "GÜL", "EMRE"};
const QStringList kLast{"YILMAZ", "ÖZTÜRK", "ŞAHİN", "ÇELİK", "DEMİR", "KAYA", "AK", "İNCE", "GÜNEŞ", "ARSLAN"};

const platform::schema::Table& students()
{
    return *platform::schema::find(u"wwogrenciler");
}

// One value a column, of the column's type and within its width.
QVariant valueFor(const platform::schema::Column& c, int i)
{
    using platform::schema::SqlType;
    const QString n = c.name.toLower();
    if (n == u"adisoyadi") return kFirst[i % kFirst.size()] + u' ' + kLast[(i / 7) % kLast.size()] + u' ' + QString::number(i);
    if (n == u"no") return QString::number(i + 1).rightJustified(10);
    if (n == u"sinif") return QStringLiteral("%1-%2").arg(9 + i % 4).arg(QChar(u'A' + i % 5));
    if (n == u"darum_a") return 1;
    if (n == u"sezon") return 2023;
    if (n == u"kes_sil_ad") return 0;
    if (n.startsWith(u"sezon")) return 1;
    switch (c.type) {
    case SqlType::Varchar: {
        const QString t = QStringLiteral("Değer %1 %2").arg(n).arg(i);
        return t.left(c.size);
    }
    case SqlType::Numeric: return (i % 9) % (c.size > 1 ? 10 : 2);
    default: return QVariant();
    }
}

struct Db {
    QTemporaryDir dir;
    QString file;
    Db()
    {
        file = QDir(dir.path()).filePath(QStringLiteral("register.db"));
        auto c = platform::Connection::openSqlite(file);
        for (const char* t : {"wwogrenciler", "wwdemirbas", "wwsinif1"})
            c->createTable(*platform::schema::find(QString::fromLatin1(t)), QString::fromLatin1(t));
        QStringList cols, marks;
        QList<const platform::schema::Column*> decl;
        for (const auto& col : students().columns) {
            if (col.type == platform::schema::SqlType::Identity) continue;
            cols << col.name;
            marks << QStringLiteral("?");
            decl << &col;
        }
        QSqlDatabase raw = c->database();
        raw.transaction();
        QSqlQuery q(raw);
        q.prepare(QStringLiteral("INSERT INTO wwogrenciler (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u',')));
        for (int i = 0; i < kStudents; ++i) {
            for (int k = 0; k < decl.size(); ++k) q.bindValue(k, valueFor(*decl[k], i));
            q.exec();
        }
        raw.commit();
    }
};

Db& db()
{
    static Db d;
    return d;
}

std::unique_ptr<platform::Connection> open() { return platform::Connection::openSqlite(db().file); }

// The register: opening, then a type-ahead of three letters and two searches (one found at
// the far end, one that finds nothing and scans every row).
double registerSeconds()
{
    core::resetGlobals();
    auto& G = core::g();
    G.ak_kurum_a = 1;
    G.ak_sezon = 2023;
    G.ak_kosul_a = QStringLiteral("darum_a = :ak_kurum_a");
    opf::sezonislem();
    G.ak_kosul_a_s = QStringLiteral("darum_a = :ak_kurum_a AND kes_sil_ad = 0 AND sezon = :ak_sezon");
    G.baglanti = open();
    const auto t0 = std::chrono::steady_clock::now();
    if (students::loadRegister() != u"*") std::fprintf(stderr, "register failed: %s\n", qPrintable(G.hata));
    platform::ResultSet& rs = platform::cursor(students::kStudents);
    QString ara;
    for (QChar c : QStringLiteral("ŞUL")) students::typeAheadStep(rs, ara, students::TypeKey::Char, c);
    students::typeAheadStep(rs, ara, students::TypeKey::Char, u'X');
    students::searchNext(rs, students::SearchField::AdiSoyadi, QStringLiteral("%1").arg(kStudents - 1));
    students::searchNext(rs, students::SearchField::Telefon, QStringLiteral("yok yok"));
    benchmark::DoNotOptimize(rs.count());
    const auto t1 = std::chrono::steady_clock::now();
    platform::CursorRegistry::instance().closeAll();
    core::resetGlobals();
    return std::chrono::duration<double>(t1 - t0).count();
}

// The same rows read with a bare query into plain structs: texts and numbers by column.
struct PlainStudent {
    std::vector<QString> texts;
    std::vector<qint64> numbers;
};

double bareSeconds()
{
    auto c = open();
    const auto t0 = std::chrono::steady_clock::now();
    QSqlQuery q(c->database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT * FROM wwogrenciler WHERE darum_a = ? AND kes_sil_ad = 0 AND sezon = ? ORDER BY adisoyadi"));
    q.bindValue(0, 1);
    q.bindValue(1, 2023);
    q.exec();
    const QSqlRecord rec = q.record();
    std::vector<bool> isText;
    for (int i = 0; i < rec.count(); ++i) {
        const auto* col = students().column(rec.fieldName(i));
        isText.push_back(col && col->type == platform::schema::SqlType::Varchar);
    }
    std::vector<PlainStudent> rows;
    rows.reserve(kStudents);
    while (q.next()) {
        PlainStudent s;
        s.texts.reserve(isText.size());
        s.numbers.reserve(isText.size());
        for (int i = 0; i < int(isText.size()); ++i) {
            if (isText[size_t(i)]) s.texts.push_back(q.value(i).toString());
            else s.numbers.push_back(q.value(i).toLongLong());
        }
        rows.push_back(std::move(s));
    }
    benchmark::DoNotOptimize(rows.size());
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_Register(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(registerSeconds());
}
void BM_BareRead(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(bareSeconds());
}

BENCHMARK(BM_Register)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRead)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The ratio over three alternating runs, so a passing disturbance does not decide it.
    double ours = 0, bare = 0;
    for (int i = 0; i < 3; ++i) {
        ours += registerSeconds();
        bare += bareSeconds();
    }
    std::printf("RATIO register %.3f\n", ours / bare);
    return 0;
}
