#pragma once
// What the benchmark programs share: the peak memory of a piece of work, the median of timed
// rounds, a reporter that keeps the rounds' times, and `compare`, which every program's ratio
// goes through: both sides run in interleaved rounds, their outputs must agree, and it prints
// "RATIO <name> <ours / reference>" and "MEMORY <name> ..." with each side's peak.

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <malloc.h>
#include <vector>

namespace bench {

// Peak resident memory of the process while `work` runs, in MiB: the kernel's high-water mark
// is set back to the current size first (Linux). -1 where that is not possible.
inline double peakMiB(const std::function<void()>& work)
{
    malloc_trim(0);  // what earlier work freed is given back, so that it is not counted here
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) return -1;
    }
    work();
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

inline double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A console reporter that keeps each side's time of every round, by benchmark name without its
// arguments. No colours, so that a RATIO line printed after it stands alone at the start of
// its line.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : benchmark::ConsoleReporter(OO_Tabular) {}
    std::map<std::string, std::vector<double>> times;  // by side, one a round
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            times[name.substr(0, name.find('/'))].push_back(r.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// The references' road to the database: SQLite's own interface, with the durability the
// program's connection has (WAL, synchronous=FULL).
class Sqlite {
public:
    explicit Sqlite(const QString& file)
    {
        sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        exec("PRAGMA busy_timeout=10000");
    }
    ~Sqlite() { sqlite3_close_v2(db_); }
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;
    sqlite3* db() const { return db_; }
    bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    sqlite3_stmt* prepare(const std::string& sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &st, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "prepare: %s\n", sqlite3_errmsg(db_));
        return st;
    }
    // Every row of `sql` as text, a tab between cells and a new line after each row: what a
    // side left in the database, for comparing both sides.
    std::string dump(const std::string& sql)
    {
        std::string out;
        sqlite3_stmt* st = prepare(sql);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (i) out += '\t';
                const unsigned char* t = sqlite3_column_text(st, i);
                out += t ? reinterpret_cast<const char*>(t) : "<null>";
            }
            out += '\n';
        }
        sqlite3_finalize(st);
        return out;
    }

private:
    sqlite3* db_ = nullptr;
};

// One timed run of a side: the seconds of the work itself (preparation left out) and what the
// work produced, as a text both sides can make (counts, sums, the rows themselves).
struct Run {
    double seconds = 0;
    std::string output;
};

// Times the work between start() and stop(); what it produced goes into `output`.
class Stopwatch {
public:
    Stopwatch() : t0_(std::chrono::steady_clock::now()) {}
    void restart() { t0_ = std::chrono::steady_clock::now(); }
    double seconds() const
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0_).count();
    }
    Run run(std::string output) const { return {seconds(), std::move(output)}; }

private:
    std::chrono::steady_clock::time_point t0_;
};

struct Comparison {
    double ratio = 0;
    double ours = 0, reference = 0;        // best seconds of each side
    double oursMiB = -1, referenceMiB = -1;  // peak of each side's first run
    bool agree = false;
};

inline int& disagreements()
{
    static int n = 0;
    return n;
}

// Runs `ours` and `reference` in `rounds` interleaved rounds (the first round of each also
// measures its peak memory), checks that every run of both produced the same output, and
// prints the ratio of the best times and both peaks. `what` describes the size of the work.
// A disagreement is printed and counted; exitCode() then makes the program fail.
inline Comparison compare(const std::string& name, int rounds, const std::function<Run()>& ours,
                          const std::function<Run()>& reference, const std::string& what = {})
{
    Comparison c;
    c.ours = c.reference = 1e300;
    std::string expected;
    bool first = true, agree = true;
    auto take = [&](const Run& r, double& best, const char* side) {
        best = std::min(best, r.seconds);
        if (first) {
            expected = r.output;
            first = false;
        } else if (r.output != expected) {
            if (agree) {
                std::fprintf(stderr, "DISAGREE %s: %s gave \"%.200s\", expected \"%.200s\"\n", name.c_str(), side,
                             r.output.c_str(), expected.c_str());
                // KURUM_BENCH_DIFF=folder keeps both outputs whole there, for a diff.
                if (const QString dir = qEnvironmentVariable("KURUM_BENCH_DIFF"); !dir.isEmpty())
                    for (const auto& [suffix, text] : {std::pair<const char*, const std::string*>{"expected", &expected}, {side, &r.output}}) {
                        QFile f(dir + u'/' + QString::fromStdString(name) + u'_' + QString::fromUtf8(suffix) + QStringLiteral(".txt"));
                        if (f.open(QIODevice::WriteOnly)) f.write(text->data(), qint64(text->size()));
                    }
            }
            agree = false;
        }
    };
    for (int i = 0; i < std::max(rounds, 1); ++i) {
        Run o, r;
        if (i == 0) {
            c.oursMiB = peakMiB([&] { o = ours(); });
            c.referenceMiB = peakMiB([&] { r = reference(); });
        } else {
            o = ours();
            r = reference();
        }
        take(r, c.reference, "the reference");
        take(o, c.ours, "ours");
    }
    c.agree = agree;
    c.ratio = c.reference > 0 ? c.ours / c.reference : 0;
    if (!agree) ++disagreements();
    std::printf("RATIO %s %.3f  (%s%s%.1f ms against %.1f ms%s)\n", name.c_str(), c.ratio, what.c_str(),
                what.empty() ? "" : ": ", c.ours * 1e3, c.reference * 1e3, agree ? "" : "; OUTPUTS DIFFER");
    std::printf("MEMORY %s peak MiB: ours %.1f, reference %.1f\n", name.c_str(), c.oursMiB, c.referenceMiB);
    std::fflush(stdout);
    return c;
}

// A memory figure of the program alone, against a bound when it has one (0: none).
inline void memory(const std::string& name, double mib, double boundMiB = 0, const std::string& what = {})
{
    if (boundMiB > 0)
        std::printf("MEMORY %s %.1f MiB (bound %.0f MiB%s%s)%s\n", name.c_str(), mib, boundMiB, what.empty() ? "" : "; ",
                    what.c_str(), mib <= boundMiB ? "" : "  OVER");
    else
        std::printf("MEMORY %s %.1f MiB%s%s\n", name.c_str(), mib, what.empty() ? "" : "  ", what.c_str());
    std::fflush(stdout);
}

// The pages of a PDF file as its page objects count them: what two PDFs of the same report
// must agree on.
inline std::string pdfPages(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "no file";
    const QByteArray all = f.readAll();
    int pages = 0;
    for (qsizetype at = all.indexOf("/Type /Page"); at >= 0; at = all.indexOf("/Type /Page", at + 1))
        if (at + 11 >= all.size() || all[at + 11] != 's') ++pages;
    return std::to_string(pages) + " pages";
}

// What main returns: 1 when any comparison's outputs differed.
// A 64-bit FNV-1a digest of what is fed to it, for comparing two sides' outputs without
// holding both.
struct Digest {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* p, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
    }
    void text(std::string_view s)
    {
        add(s.data(), s.size());
        add("\t", 1);
    }
    void number(std::int64_t v) { add(&v, sizeof v); }
};

inline int exitCode() { return disagreements() ? 1 : 0; }

}  // namespace bench
