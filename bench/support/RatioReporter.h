#pragma once
// What the benchmarks that state a ratio against a target share: a console
// reporter that keeps every row it passes on, as a time per iteration in
// nanoseconds whatever the unit of the row, and at the end, after the table,
// calls the benchmark's own summary, which picks its times with one of the
// lookups below. The lookups differ on purpose: each benchmark has its rule
// for which row stands for a run (the median over repetitions or the one
// row, the fastest repetition, every repetition), and a failed run counts or
// not as that benchmark has it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ratiobench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    /// Whether a row of a failed run counts in a lookup.
    enum class Failed { skip, count };

    /// `summary` prints the benchmark's own lines from the times kept.
    explicit RatioReporter(std::function<void(const RatioReporter&)> summary) : m_summary(std::move(summary)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            Row row{r.benchmark_name(), r.run_name.str(), r.run_name.function_name, r.aggregate_name,
                    r.run_type == Run::RT_Aggregate, r.error_occurred,
                    r.GetAdjustedRealTime() * unitToNs(r.time_unit), {}};
            for (const auto& [key, value] : r.counters) row.counters[key] = value.value;
            m_rows.push_back(std::move(row));
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (m_summary) m_summary(*this);
    }

    /// The last row named `name` with "_median", as repetitions report it,
    /// else the last row named `name`; 0 when there is none.
    double medianOrPlain(const std::string& name) const {
        if (const Row* median = last([&](const Row& r) { return r.name == name + "_median"; })) return median->ns;
        const Row* plain = last([&](const Row& r) { return r.name == name; });
        return plain ? plain->ns : 0;
    }

    /// The fastest of the runs of `name` (the name without an aggregate's
    /// suffix) and their median, the one aggregate that is a time; 0 when
    /// there is none.
    double fastest(const std::string& runName, Failed failed = Failed::skip) const {
        double best = 0;
        bool found = false;
        for (const Row& r : m_rows) {
            if (r.runName != runName || (r.aggregate && r.aggregateName != "median")) continue;
            if (r.error && failed == Failed::skip) continue;
            best = found ? std::min(best, r.ns) : r.ns;
            found = true;
        }
        return best;
    }

    /// The fastest run of the benchmark function `function`, without
    /// aggregates and failed runs; 0 when there is none.
    double fastestRun(const std::string& function) const {
        const std::vector<double> times = runs(function);
        return times.empty() ? 0 : *std::min_element(times.begin(), times.end());
    }

    /// Every run of the benchmark function `function`, in order, without
    /// aggregates and failed runs.
    std::vector<double> runs(const std::string& function) const {
        std::vector<double> times;
        for (const Row& r : m_rows)
            if (!r.aggregate && !r.error && r.function == function) times.push_back(r.ns);
        return times;
    }

    /// The counter `key` of the last row named `name` that has it; 0 when
    /// there is none.
    double counter(const std::string& name, const std::string& key) const {
        const Row* row = last([&](const Row& r) { return r.name == name && r.counters.contains(key); });
        return row ? row->counters.at(key) : 0;
    }

private:
    struct Row {
        std::string name;          // with the parameters and an aggregate's suffix
        std::string runName;       // with the parameters, without the suffix
        std::string function;      // as registered
        std::string aggregateName; // "median", "mean", ... for an aggregate
        bool aggregate = false;
        bool error = false;
        double ns = 0;
        std::map<std::string, double> counters;
    };

    template <typename Match> const Row* last(Match match) const {
        auto it = std::find_if(m_rows.rbegin(), m_rows.rend(), match);
        return it == m_rows.rend() ? nullptr : &*it;
    }

    static double unitToNs(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1;
        }
    }

    std::function<void(const RatioReporter&)> m_summary;
    std::vector<Row> m_rows;
};

/// Runs the benchmarks that the command line selects, reported through a
/// RatioReporter that ends with `summary`. `defaults` are flags put before
/// the command line's own, so that a flag given there wins.
inline void runBenchmarks(int argc, char** argv, std::function<void(const RatioReporter&)> summary,
                          std::vector<std::string> defaults = {}) {
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, defaults.size(), nullptr);
    for (size_t i = 0; i < defaults.size(); ++i) args[1 + i] = defaults[i].data();
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter(std::move(summary));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

} // namespace ratiobench
