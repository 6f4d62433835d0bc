// The student register on 100,000 students with all their columns: opening the list into
// cur_ogrenci (orders and class counts included) followed by a type-ahead and two searches,
// against the same work the plain way through SQLite's own interface: the rows into plain
// structs, ordered by name under the Turkish collation (a sort key a row), the type-ahead and
// the searches as scans.
// Ends with "RATIO register <ours / bare>" and "RATIO register_memory <bytes of the set over
// one UTF-8 buffer of its texts>", beside the timings of the steps a user waits for (open,
// close, order switch, type-ahead keystroke, search press) and the peak memory.

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/text/turkish.h"
#include "students/register.h"
#include "support.h"

#include <QCollatorSortKey>
#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int kStudents = 100000;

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

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Bytes the allocator has handed out and not had back.
double heapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

struct RegisterRun {
    int rows = 0;  // the students shown
    std::string found;  // the name the name search found, folded
    double seconds = 0;                          // open, type-ahead and the two searches
    double openMs = 0, closeMs = 0;
    double firstKeyMs = 0, nextKeyMs = 0;        // first keystroke, slowest of the others
    double firstSearchMs = 0, nextSearchMs = 0;  // first press of a field, slowest press again
    double firstSwitchMs = 0, nextSwitchMs = 0;  // first use of the number order, slowest switch after
    double setBytes = 0, setBytesUsed = 0, textBytes = 0;
};

// The register: opening, then a type-ahead of three letters and a miss, two searches (one
// found at the far end, one that finds nothing and scans every row), each pressed twice;
// then the order switches and closing, timed on their own.
RegisterRun registerRun()
{
    core::resetGlobals();
    auto& G = core::g();
    G.ak_kurum_a = 1;
    G.ak_sezon = 2023;
    G.ak_kosul_a = QStringLiteral("darum_a = :ak_kurum_a");
    opf::sezonislem();
    G.ak_kosul_a_s = QStringLiteral("darum_a = :ak_kurum_a AND kes_sil_ad = 0 AND sezon = :ak_sezon");
    G.baglanti = open();
    RegisterRun out;
    const double heap0 = heapBytes();
    const auto t0 = Clock::now();
    if (students::loadRegister() != u"*") std::fprintf(stderr, "register failed: %s\n", qPrintable(G.hata));
    out.openMs = msSince(t0);
    platform::ResultSet& rs = platform::cursor(students::kStudents);
    QString ara;
    int key = 0;
    for (QChar c : QStringLiteral("ŞULX")) {
        const auto k0 = Clock::now();
        students::typeAheadStep(rs, ara, students::TypeKey::Char, c);
        const double ms = msSince(k0);
        if (key++ == 0) out.firstKeyMs = ms;
        else out.nextKeyMs = std::max(out.nextKeyMs, ms);
    }
    const std::pair<students::SearchField, QString> searches[] = {
        {students::SearchField::AdiSoyadi, QString::number(kStudents - 1)},
        {students::SearchField::Telefon, QStringLiteral("yok yok")},
    };
    for (int press = 0; press < 2; ++press)
        for (const auto& [field, text] : searches) {
            const auto s0 = Clock::now();
            const bool hit = students::searchNext(rs, field, text) == students::SearchResult::Found;
            const double ms = msSince(s0);
            if (hit && press == 0 && field == students::SearchField::AdiSoyadi)
                out.found = platform::trUpper(rs.text(rs.current(), rs.columnIndex(u"adisoyadi")).trimmed()).toStdString();
            if (press == 0) out.firstSearchMs = std::max(out.firstSearchMs, ms);
            else out.nextSearchMs = std::max(out.nextSearchMs, ms);
        }
    benchmark::DoNotOptimize(rs.count());
    out.seconds = std::chrono::duration<double>(Clock::now() - t0).count();

    for (int i = 0; i < 5; ++i) {
        const auto o0 = Clock::now();
        students::setNumberOrder(rs, i % 2 == 0);
        benchmark::DoNotOptimize(rs.count());
        const double ms = msSince(o0);
        if (i == 0) out.firstSwitchMs = ms;
        else out.nextSwitchMs = std::max(out.nextSwitchMs, ms);
    }
    out.rows = rs.count();
    out.setBytes = heapBytes() - heap0;
    out.setBytesUsed = double(rs.memoryUsed());
    for (int c = 0; c < rs.columnCount(); ++c) {
        const auto type = rs.column(c).type;
        if (type != platform::ColumnType::Text && type != platform::ColumnType::Memo) continue;
        for (int r = 0; r < rs.rowCount(); ++r) out.textBytes += double(rs.text(r, c).toUtf8().size());
    }

    const auto c0 = Clock::now();
    platform::CursorRegistry::instance().closeAll();
    out.closeMs = msSince(c0);
    core::resetGlobals();
    return out;
}

double registerSeconds() { return registerRun().seconds; }

// The same work the plain way through SQLite's own interface: the rows read into plain
// structs (texts as UTF-8, numbers by column), put in name order under the Turkish
// collation with a sort key a row, the type-ahead as a scan for the folded prefix in that
// order, and the two searches as scans of folded copies of the searched columns made once.
struct PlainStudent {
    std::vector<std::string> texts;
    std::vector<qint64> numbers;
};

double bareHeapBytes = 0;
std::string bareOutput;

double bareSeconds()
{
    bench::Sqlite c(db().file);
    const double heap0 = heapBytes();
    const auto t0 = Clock::now();
    sqlite3_stmt* q = c.prepare("SELECT * FROM wwogrenciler WHERE darum_a = ? AND kes_sil_ad = 0 AND sezon = ?");
    sqlite3_bind_int(q, 1, 1);
    sqlite3_bind_int(q, 2, 2023);
    const int n = sqlite3_column_count(q);
    std::vector<bool> isText;
    int name = -1;
    std::vector<int> phones;
    for (int i = 0; i < n; ++i) {
        const QString field = QString::fromUtf8(sqlite3_column_name(q, i));
        const auto* col = students().column(field);
        const bool text = col && col->type == platform::schema::SqlType::Varchar;
        const int at = int(std::count(isText.begin(), isText.end(), true));
        if (text && field == u"adisoyadi") name = at;
        if (text && (field == u"ogrtel1" || field == u"ogrtel2" || field == u"akratel1" || field == u"akratel2")) phones.push_back(at);
        isText.push_back(text);
    }
    std::vector<PlainStudent> rows;
    rows.reserve(kStudents);
    while (sqlite3_step(q) == SQLITE_ROW) {
        PlainStudent s;
        s.texts.reserve(isText.size());
        s.numbers.reserve(isText.size());
        for (int i = 0; i < n; ++i) {
            if (isText[size_t(i)]) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, i));
                s.texts.emplace_back(t ? t : "", t ? size_t(sqlite3_column_bytes(q, i)) : 0);
            } else {
                s.numbers.push_back(sqlite3_column_int64(q, i));
            }
        }
        rows.push_back(std::move(s));
    }
    sqlite3_finalize(q);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (const PlainStudent& s : rows) keys.push_back(platform::turkishCollator().sortKey(QString::fromStdString(s.texts[size_t(name)])));
    std::vector<int> byName(rows.size());
    for (size_t i = 0; i < byName.size(); ++i) byName[i] = int(i);
    std::stable_sort(byName.begin(), byName.end(),
                     [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    // Folded (Turkish capitals, trimmed) copies of the name and of the phones joined by "x".
    auto fold = [](const std::string& t) { return platform::trUpper(QString::fromStdString(t).trimmed()).toStdString(); };
    std::vector<std::string> names(rows.size()), phoneTexts(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        names[r] = fold(rows[r].texts[size_t(name)]);
        for (size_t k = 0; k < phones.size(); ++k) phoneTexts[r] += (k ? "x" : "") + fold(rows[r].texts[size_t(phones[k])]);
    }
    // The type-ahead: the first row in name order whose name begins with the text typed.
    int current = byName.empty() ? -1 : 0;
    std::string typed;
    for (const char* key : {"Ş", "U", "L", "X"}) {
        typed += key;
        auto it = std::find_if(byName.begin(), byName.end(), [&](int r) { return names[size_t(r)].starts_with(typed); });
        if (it == byName.end()) {
            typed.clear();
            current = byName.empty() ? -1 : 0;
        } else {
            current = int(it - byName.begin());
        }
    }
    // The searches, each pressed twice: from the row after the current one, wrapping.
    std::string found;
    auto search = [&](const std::vector<std::string>& texts, const std::string& what) {
        const int count = int(byName.size());
        for (int step = 1; step <= count; ++step) {
            const int at = (current + step) % count;
            if (texts[size_t(byName[size_t(at)])].find(what) != std::string::npos) {
                current = at;
                return true;
            }
        }
        return false;
    };
    for (int press = 0; press < 2; ++press) {
        if (search(names, std::to_string(kStudents - 1)) && press == 0) found = names[size_t(byName[size_t(current)])];
        search(phoneTexts, platform::trUpper(QStringLiteral("yok yok")).toStdString());
    }
    const auto t1 = Clock::now();
    bareHeapBytes = std::max(bareHeapBytes, heapBytes() - heap0);
    bareOutput = std::to_string(rows.size()) + " students, found " + found;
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

BENCHMARK(BM_Register)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRead)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db();
    RegisterRun worst;
    // Both sides give the number of students they show and the name the name search finds.
    bench::compare(
        "register", 3,
        [&] {
            const RegisterRun r = registerRun();
            worst.openMs = std::max(worst.openMs, r.openMs);
            worst.closeMs = std::max(worst.closeMs, r.closeMs);
            worst.firstKeyMs = std::max(worst.firstKeyMs, r.firstKeyMs);
            worst.nextKeyMs = std::max(worst.nextKeyMs, r.nextKeyMs);
            worst.firstSearchMs = std::max(worst.firstSearchMs, r.firstSearchMs);
            worst.nextSearchMs = std::max(worst.nextSearchMs, r.nextSearchMs);
            worst.firstSwitchMs = std::max(worst.firstSwitchMs, r.firstSwitchMs);
            worst.nextSwitchMs = std::max(worst.nextSwitchMs, r.nextSwitchMs);
            worst.setBytes = std::max(worst.setBytes, r.setBytes);
            worst.setBytesUsed = std::max(worst.setBytesUsed, r.setBytesUsed);
            worst.textBytes = r.textBytes;
            return bench::Run{r.seconds, std::to_string(r.rows) + " students, found " + r.found};
        },
        [] {
            const double b = bareSeconds();
            return bench::Run{b, bareOutput};
        });
    constexpr double MiB = 1024.0 * 1024.0;
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("register at %d students, slowest of 3 runs (ms): open %.0f, close %.1f, "
                "keystroke first %.1f then %.2f, search press first %.1f then %.1f, "
                "order switch first %.1f then %.2f\n",
                kStudents, worst.openMs, worst.closeMs, worst.firstKeyMs, worst.nextKeyMs, worst.firstSearchMs,
                worst.nextSearchMs, worst.firstSwitchMs, worst.nextSwitchMs);
    std::printf("memory: set %.1f MiB (heap; %.1f MiB by its own count), its texts as UTF-8 %.1f MiB, "
                "bare structs %.1f MiB, peak RSS %.1f MiB\n",
                worst.setBytes / MiB, worst.setBytesUsed / MiB, worst.textBytes / MiB, bareHeapBytes / MiB,
                double(ru.ru_maxrss) / 1024.0);
    std::printf("RATIO register_memory %.3f\n", worst.setBytes / worst.textBytes);
    return bench::exitCode();
}
