#pragma once
// What the benchmark programs share: the peak memory of a piece of work, the median of timed
// rounds and a reporter that keeps the rounds' times.

#include <QByteArray>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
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

}  // namespace bench
