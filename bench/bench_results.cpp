// The exam results road at its sizes. "RATIO reader": a 200,000-line reader file of a TYT
// exam read, cut into its fields and transferred into the result rows, against a plain loop
// that reads the same file and cuts the same fields into std::string arrays. "RATIO
// save_results": 200,000 new result rows through the write pass in its batch and loaded
// again as the save form shows them, against SQLite's own prepared inserts of the same values
// in one transaction and a select of the exam's rows read into memory, ordered by name and
// numbered. "RATIO save_all_refused": the same save when the database refuses every row,
// against the clean one.

#include "core/globals.h"
#include "core/opf.h"
#include "exams/model.h"
#include "exams/reader_file.h"
#include "exams/results_save.h"
#include "exams/scoring.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QCollator>
#include <QCollatorSortKey>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <QStringDecoder>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 200000;
int saveRows()
{
    static const int n = qEnvironmentVariableIntValue("KURUM_BENCH_SAVE_ROWS") > 0
                             ? qEnvironmentVariableIntValue("KURUM_BENCH_SAVE_ROWS")
                             : 200000;
    return n;
}



double since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void useTyt()
{
    core::resetGlobals();
    core::g().ak_kurum_a = 1;
    core::g().ak_sinav = 2;
    core::g().ak_sinif = 12;
    core::g().ak_sinav_id = 57;
    core::g().sql_sele1 = QStringLiteral("sele_1_2023");
    sinav::r_atama();
}

QList<platform::ColumnDef> resultColumns()
{
    QList<platform::ColumnDef> cols{platform::ColumnDef::numeric(QStringLiteral("sira"), 5)};
    for (const auto& c : platform::schema::find(QStringLiteral("sele_1_2023"))->columns)
        cols << platform::schema::localColumn(c);
    return cols;
}

// The reader file: name, number, class, school, department, identity, phone, booklet and
// four answer strings of 50, in code page 1254, CR LF after each line; the names numbered
// from `first`.
QString makeReaderFile(const QString& dir, int count = kLines, int first = 0)
{
    const QString path = QDir(dir).filePath(QStringLiteral("tyt.txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    const char* letters = "ABCDE ";
    QByteArray line;
    for (int i = 0; i < count; ++i) {
        line.clear();
        QByteArray name = QByteArray("\xDE\x45VVAL YILMAZ ") + QByteArray::number(first + i);
        line += name.leftJustified(20, ' ', true);
        line += QByteArray::number(i % 100000).rightJustified(5, '0');
        line += QByteArray("12-") + char('A' + i % 6) + ' ';
        line += QByteArray::number(i % 7).leftJustified(3, ' ');
        line += "SAY";
        line += QByteArray("1234567").append(QByteArray::number(i % 10000).rightJustified(4, '0'));
        line += "5321234567 ";
        line += char('A' + i % 4);
        for (int k = 0; k < 200; ++k) line += letters[(i * 7 + k * 3) % 6];
        line += "\r\n";
        f.write(line);
    }
    return path;
}

bench::Run ourReader(const QString& path)
{
    useTyt();
    const auto t0 = std::chrono::steady_clock::now();
    const sinav::ReadFields fields = sinav::readFields(sinav::defaultReaderLayout());
    platform::ResultSet lines;
    QString error;
    if (!sinav::readLines(path, fields, lines, &error)) std::fprintf(stderr, "%s\n", qPrintable(error));
    const int tick = lines.columnIndex(u"secim");
    std::vector<int> all(size_t(lines.rowCount()));
    for (int r = 0; r < lines.rowCount(); ++r) all[size_t(r)] = r;
    lines.setNumbers(tick, all, 1);  // "Tümü İşaretli"
    platform::ResultSet sele1(resultColumns());
    const int added = sinav::transferLines(lines, fields, sele1);
    const double seconds = since(t0);
    if (added != kLines) std::fprintf(stderr, "reader: %d lines transferred\n", added);
    // Both sides give each line's name and last answers, cut as the layout cuts them.
    const int isim = sele1.columnIndex(u"isim"), cev = sele1.columnIndex(u"testcev4");
    std::string out = std::to_string(sele1.rowCount()) + '\n';
    for (int r = 0; r < sele1.rowCount(); r += 997)
        out += sele1.text(r, isim).trimmed().toStdString() + '|' + sele1.text(r, cev).trimmed().toStdString() + '\n';
    return {seconds, out};
}

bench::Run plainReader(const QString& path)
{
    const auto t0 = std::chrono::steady_clock::now();
    static const int widths[] = {20, 5, 5, 3, 3, 11, 11, 1, 50, 50, 50, 50};
    constexpr int kFields = 12;
    std::vector<std::string> columns[kFields];
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t at = 0;
        for (int i = 0; i < kFields; ++i) {
            columns[i].push_back(at < line.size() ? line.substr(at, widths[i]) : std::string());
            at += widths[i];
        }
    }
    const double seconds = since(t0);
    std::string out = std::to_string(columns[0].size()) + '\n';
    auto trimmed = [](const std::string& s) {
        const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    for (size_t r = 0; r < columns[0].size(); r += 997) {
        const QString name = QStringDecoder("windows-1254").decode(QByteArray::fromStdString(columns[0][r]));
        out += trimmed(name.toStdString()) + '|' + trimmed(columns[11][r]) + '\n';
    }
    return {seconds, out};
}

struct Db {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<platform::Connection> c;
    Db()
    {
        file = QDir(dir.path()).filePath(QStringLiteral("b.db"));
        c = platform::Connection::openSqlite(file);
        c->createTable(*platform::schema::find(QStringLiteral("sele_1_2023")), QStringLiteral("sele_1_2023"));
    }
};

// Scored rows as the write pass finds them after a scoring run. With `refused` every name is
// too long for its column, so the database refuses every row.
void fillScored(platform::ResultSet& rs, bool refused = false)
{
    rs.setColumns(resultColumns());
    const int n = saveRows();
    rs.reserve(n);
    const int skayit = rs.columnIndex(u"skayit"), isim = rs.columnIndex(u"isim"), cev = rs.columnIndex(u"testcev1"),
              net = rs.columnIndex(u"testnet1"), puan = rs.columnIndex(u"puan10"), ogno = rs.columnIndex(u"ogno");
    const QString pad = refused ? QString(60, u'X') : QString();
    for (int i = 0; i < n; ++i) {
        const int r = rs.appendRow();
        rs.setValue(r, isim, QStringLiteral("ÖĞRENCİ %1").arg(i) + pad);
        rs.setValue(r, ogno, QString::number(i));
        rs.setValue(r, cev, QStringLiteral("ABCDEABCDEABCDEABCDEABCDEABCDEABCDEABCDEABCDEABCDE"));
        rs.setValue(r, net, QVariant::fromValue(platform::Decimal::fromRaw(123456)));
        rs.setValue(r, puan, QVariant::fromValue(platform::Decimal::fromRaw(3125000)));
        rs.setValue(r, skayit, 1);
    }
}

// What both sides compare: the stored rows (every column but the random id16) and the rows
// shown again, by their number, name and key.
const std::string kStored = "SELECT * FROM sele_1_2023 ORDER BY rec_no";

std::string storedRows(const QString& file)
{
    bench::Sqlite raw(file);
    std::string out;
    sqlite3_stmt* st = raw.prepare(kStored);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            if (std::strcmp(sqlite3_column_name(st, i), "id16") == 0) continue;
            const unsigned char* t = sqlite3_column_text(st, i);
            out += t ? reinterpret_cast<const char*>(t) : "<null>";
            out += '\t';
        }
        out += '\n';
    }
    sqlite3_finalize(st);
    return out;
}

struct Shown {
    std::string text;
    void add(long long sira, const std::string& isim, long long recNo)
    {
        text += std::to_string(sira) + ' ' + isim + ' ' + std::to_string(recNo) + '\n';
    }
};

bench::Run ourSave(bool refused)
{
    Db db;
    useTyt();
    core::g().baglanti = std::move(db.c);
    platform::ResultSet rs;
    fillScored(rs, refused);
    bench::Stopwatch clock;
    const sinav::SaveOutcome out = sinav::writeResults(rs);
    const bool shown = sinav::showAfterSave(rs, out, {});
    const double seconds = clock.seconds();
    if (out.counts.succeeded != (refused ? 0 : saveRows()) || !shown)
        std::fprintf(stderr, "save: %d rows stored\n", out.counts.succeeded);
    Shown show;
    const int sira = rs.columnIndex(u"sira"), isim = rs.columnIndex(u"isim"), recNo = rs.columnIndex(u"rec_no");
    for (int r : rs.view())
        show.add(rs.number(r, sira).wholePart(), rs.text(r, isim).toStdString(), rs.number(r, recNo).wholePart());
    core::resetGlobals();
    return {seconds, refused ? std::string() : storedRows(db.file) + show.text};
}

// The reference: the columns of the write pass bound straight to one prepared insert (texts
// as UTF-8, numbers as integers where they are whole), one transaction, then the exam's rows
// selected back into memory, ordered by name under the Turkish collation and numbered.
bench::Run referenceSave()
{
    Db db;
    useTyt();
    platform::ResultSet rs;
    fillScored(rs);
    const auto pairs0 = sinav::resultPairs(rs, 0);
    std::string cols, marks;
    std::vector<int> from;  // column of the set, -1 for the exam's own numbers
    std::vector<std::int64_t> fixed;
    std::vector<platform::ColumnType> type;
    for (const auto& p : pairs0) {
        cols += p.first.toStdString() + ',';
        marks += "?,";
        const bool isFixed = p.first == u"sinav_id" || p.first == u"ak_sinav_" || p.first == u"ak_sinif_";
        const int c = isFixed ? -1 : rs.columnIndex(p.first);
        from.push_back(c);
        fixed.push_back(isFixed ? p.second.toLongLong() : 0);
        type.push_back(c >= 0 ? rs.column(c).type : platform::ColumnType::Integer);
    }
    cols += "id16,darum_a,sezon";
    marks += "?,?,?";
    const qint64 exam = core::g().ak_sinav_id.toLongLong();
    db.c.reset();
    const int n = saveRows();
    // The values as the write pass would take them from the set, made before the clock starts
    // on both sides (ours reads them from the same set).
    std::vector<std::vector<std::int64_t>> numbers(from.size());
    std::vector<std::vector<std::string>> texts(from.size());
    std::vector<std::vector<std::uint8_t>> nulls(from.size());
    std::vector<int> rows(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) rows[size_t(r)] = r;
    for (size_t k = 0; k < from.size(); ++k) {
        if (from[k] < 0) continue;
        if (type[k] == platform::ColumnType::Text || type[k] == platform::ColumnType::Memo) {
            for (const QString& t : rs.texts(from[k], rows, &nulls[k])) texts[k].push_back(t.toStdString());
        } else {
            numbers[k] = rs.numbers(from[k], rows);
        }
    }
    const bool textOnly[] = {false, true, true, true, true, true, true, true};
    bench::Sqlite raw(db.file);
    bench::Stopwatch clock;
    sqlite3_stmt* st = raw.prepare("INSERT INTO sele_1_2023 (" + cols + ") VALUES (" + marks + ")");
    raw.exec("BEGIN");
    for (int r = 0; r < n; ++r) {
        int i = 1;
        for (size_t k = 0; k < from.size(); ++k, ++i) {
            if (from[k] < 0) {
                sqlite3_bind_int64(st, i, fixed[k]);
            } else if (!texts[k].empty()) {
                const std::string& t = texts[k][size_t(r)];
                // A null cell is a blank, but in the columns that take the row's text only.
                const bool blank = nulls[k][size_t(r)] && !(k < std::size(textOnly) && textOnly[k]);
                sqlite3_bind_text(st, i, blank ? " " : t.data(), blank ? 1 : int(t.size()), SQLITE_STATIC);
            } else {
                const std::int64_t v = numbers[k][size_t(r)];
                if (v % 10000 == 0) sqlite3_bind_int64(st, i, v / 10000);
                else sqlite3_bind_double(st, i, double(v) / 10000.0);
            }
        }
        sqlite3_bind_text(st, i++, " 5 323A09:07:03", 15, SQLITE_STATIC);
        sqlite3_bind_int(st, i++, 1);
        sqlite3_bind_int(st, i++, 2023);
        if (sqlite3_step(st) != SQLITE_DONE) std::fprintf(stderr, "reference: %s\n", sqlite3_errmsg(raw.db()));
        sqlite3_reset(st);
    }
    raw.exec("COMMIT");
    sqlite3_finalize(st);
    // Shown again: every column of the exam's rows read into memory, texts decoded.
    sqlite3_stmt* q = raw.prepare("SELECT * FROM sele_1_2023 WHERE sinav_id = ?");
    sqlite3_bind_int64(q, 1, exam);
    const int ncols = sqlite3_column_count(q);
    int isim = 0, recNo = 0;
    for (int c = 0; c < ncols; ++c) {
        if (std::strcmp(sqlite3_column_name(q, c), "isim") == 0) isim = c;
        if (std::strcmp(sqlite3_column_name(q, c), "rec_no") == 0) recNo = c;
    }
    std::vector<std::vector<QString>> textCells(static_cast<size_t>(ncols));
    std::vector<std::vector<double>> numberCells(static_cast<size_t>(ncols));
    while (sqlite3_step(q) == SQLITE_ROW)
        for (int c = 0; c < ncols; ++c) {
            if (sqlite3_column_type(q, c) == SQLITE_TEXT)
                textCells[size_t(c)].push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, c)),
                                                                 sqlite3_column_bytes(q, c)));
            else
                numberCells[size_t(c)].push_back(sqlite3_column_double(q, c));
        }
    sqlite3_finalize(q);
    const auto& names = textCells[size_t(isim)];
    const auto& keys = numberCells[size_t(recNo)];
    QCollator collator(QLocale(QLocale::Turkish, QLocale::Turkey));
    std::vector<QCollatorSortKey> sortKeys;
    sortKeys.reserve(names.size());
    for (const QString& t : names) sortKeys.push_back(collator.sortKey(t));
    std::vector<int> order(names.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return sortKeys[size_t(a)].compare(sortKeys[size_t(b)]) < 0; });
    const double seconds = clock.seconds();
    Shown show;
    for (size_t i = 0; i < order.size(); ++i)
        show.add(qint64(i + 1), names[size_t(order[i])].toStdString(), (long long)keys[size_t(order[i])]);
    core::resetGlobals();
    return {seconds, storedRows(db.file) + show.text};
}

// KURUM_BENCH_ROAD_PHASES=1: the resident memory and its high-water mark after each phase
// of the road, on stderr.
// With a set, its bytes and its columns that hold no value in any row.
void phase(const char* what, const platform::ResultSet* set = nullptr)
{
    if (!qEnvironmentVariableIntValue("KURUM_BENCH_ROAD_PHASES")) return;
    if (set) {
        std::vector<int> rows(size_t(set->rowCount()));
        for (size_t r = 0; r < rows.size(); ++r) rows[r] = int(r);
        int empty = 0;
        for (int c = 0; c < set->columnCount(); ++c) {
            const auto nulls = set->nulls(c, rows);
            empty += std::all_of(nulls.begin(), nulls.end(), [](std::uint8_t n) { return n != 0; });
        }
        std::fprintf(stderr, "road %-24s set %.1f MiB, %d columns, %d of them null in every row\n", what,
                     double(set->memoryUsed()) / (1 << 20), set->columnCount(), empty);
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return;
    QByteArray rss, hwm;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) rss = line.mid(6).trimmed();
        if (line.startsWith("VmHWM:")) hwm = line.mid(6).trimmed();
    }
    std::fprintf(stderr, "road %-24s rss %s, peak %s\n", what, rss.constData(), hwm.constData());
}

// The whole exam road of `sheets` reader lines, as the exam day runs it: the files read and
// cut, the lines transferred into one result set, scored, saved and shown again. A reader
// file stays under 64 MB (the reader refuses a larger one), so a larger day comes as reader
// files of 200,000 sheets each, as the readers write them a batch at a time.
struct Road {
    double mib = -1;      // peak memory
    int files = 0, part = 0;
    int held = 0, scored = 0, stored = 0, shown = 0;  // rows of the one set at each stage
    bool whole(int sheets) const { return held == sheets && scored == sheets && stored == sheets && shown == sheets; }
};

Road runRoad(int sheets)
{
    Road road;
    road.part = std::min(sheets, 200000);
    QTemporaryDir dir;
    std::vector<QString> paths;
    for (int first = 0; first < sheets; first += road.part) {
        QDir(dir.path()).mkdir(QString::number(first));
        paths.push_back(makeReaderFile(QDir(dir.path()).filePath(QString::number(first)), road.part, first));
    }
    road.files = int(paths.size());
    Db db;
    useTyt();
    core::g().baglanti = std::move(db.c);
    road.mib = bench::peakMiB([&] {
        phase("start");
        platform::ResultSet sele1(resultColumns());
        for (const QString& path : paths) {
            const sinav::ReadFields fields = sinav::readFields(sinav::defaultReaderLayout());
            platform::ResultSet lines;
            QString error;
            if (!sinav::readLines(path, fields, lines, &error)) std::fprintf(stderr, "%s\n", qPrintable(error));
            std::vector<int> all(size_t(lines.rowCount()));
            for (int r = 0; r < lines.rowCount(); ++r) all[size_t(r)] = r;
            lines.setNumbers(lines.columnIndex(u"secim"), all, 1);
            phase("read and cut");
            sinav::transferLines(lines, fields, sele1);
            phase("transferred");
        }
        road.held = sele1.count();
        phase("lines let go");
        using platform::ColumnDef;
        platform::ResultSet students({ColumnDef::numeric(QStringLiteral("rec_no"), 10, 0), ColumnDef::text(QStringLiteral("no"), 10),
                                      ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("sinif"), 15),
                                      ColumnDef::text(QStringLiteral("okul"), 8), ColumnDef::text(QStringLiteral("bolum"), 5),
                                      ColumnDef::text(QStringLiteral("ogkimno"), 12), ColumnDef::numeric(QStringLiteral("girmedi"), 1, 0)});
        sinav::hesapla(sele1, students, sinav::Setup::fromGlobals(), sinav::ByName);
        road.scored = sele1.count();
        phase("scored", &sele1);
        const sinav::SaveOutcome out = sinav::writeResults(sele1);
        road.stored = out.counts.succeeded;
        phase("saved");
        if (sinav::showAfterSave(sele1, out, {})) road.shown = sele1.count();
        phase("shown again", &sele1);
    });
    core::resetGlobals();
    return road;
}

void reportRoad(int sheets, double boundMiB)
{
    const Road r = runRoad(sheets);
    auto n = [](int v) {
        QString t = QString::number(v);
        for (qsizetype at = t.size() - 3; at > 0; at -= 3) t.insert(at, u',');
        return t.toStdString();
    };
    const std::string read = r.files == 1 ? "one reader file of " + n(r.part) + " sheets read"
                                          : "read as " + std::to_string(r.files) + " reader files of " + n(r.part) +
                                                " (a reader file stays under 64 MB)";
    bench::memory("exam_road_" + std::to_string(sheets), r.mib, boundMiB,
                  read + ", cut, scored, saved and shown again in one set of " + n(r.shown) + " rows");
    if (!r.whole(sheets)) {
        std::fprintf(stderr, "exam road: of %d sheets %d held, %d scored, %d stored, %d shown again\n", sheets, r.held,
                     r.scored, r.stored, r.shown);
        ++bench::disagreements();
    }
}

// The exam road's memory: 200,000 sheets within 1 GiB, a million (about a minute and a half;
// KURUM_BENCH_ROAD_MILLION=0 leaves it out) within 2.5 GiB. "bench_results road" runs it alone.
int road()
{
    reportRoad(200000, 1024);
    bool set = false;
    const int million = qEnvironmentVariableIntValue("KURUM_BENCH_ROAD_MILLION", &set);
    if (!set || million != 0) reportRoad(1000000, 2560);
    return bench::exitCode();
}

// The road in a process of its own, so that its figure is the road's alone and not what the
// benchmarks before it left resident in this one.
int roadApart()
{
    std::fflush(stdout);
    return QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("road")});
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool onlySave = argc > 1 && std::strcmp(argv[1], "save") == 0;
    if (argc > 1 && std::strcmp(argv[1], "road") == 0) return road();
    if (!onlySave) {
        QTemporaryDir dir;
        const QString path = makeReaderFile(dir.path());
        bench::compare("reader", 3, [&] { return ourReader(path); }, [&] { return plainReader(path); },
                       std::to_string(kLines) + " lines");
    }
    const std::string rows = std::to_string(saveRows()) + " rows";
    bench::compare("save_results", 3, [] { return ourSave(false); }, [] { return referenceSave(); },
                   rows + ", written and shown again");
    bench::compare("save_all_refused", 2, [] { return ourSave(true); },
                   [] { return bench::Run{ourSave(false).seconds, {}}; }, rows + ": all refused against all stored");
    const int roadCode = onlySave ? 0 : roadApart();
    return roadCode != 0 ? 1 : bench::exitCode();
}
