#pragma once
// Prints the usual table, then each benchmark's time over the baseline's measured in the
// same run (the machines are shared and absolute times wander). A benchmark run with
// arguments ("BM_Save/1000") is set against the baseline of the same arguments
// ("BM_Baseline/1000") when there is one; a benchmark may also be given a baseline of its
// own by name (an edit window's repaint against the render to a bitmap). With repetitions a benchmark's time is the mean
// of all its repetitions; the spread rows the library adds (mean, median, deviation) are
// its own and give no ratio. Benchmarks named as compared by medians (a fresh process
// a run, whose time swings with the load of its moment far more than the work does)
// take the median of their repetitions instead, as does their baseline, and print the
// range of their runs beside the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Reads the command line as benchmark::Initialize does, but by default runs every
// benchmark five times, the baseline's and the measured work's runs taking turns in
// random order: the machines are shared, and a load that comes and goes then weighs on
// both sides alike instead of on whichever happened to run during it. Options given on
// the command line come later and win.
inline void InitializeInterleaved(int argc, char** argv)
{
    static std::string repetitions = "--benchmark_repetitions=5";
    static std::string interleaving = "--benchmark_enable_random_interleaving=true";
    static std::vector<char*> arguments;
    arguments.assign(argv, argv + argc);
    arguments.insert(arguments.begin() + (arguments.empty() ? 0 : 1), {repetitions.data(), interleaving.data()});
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
}

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(std::string baseline = "BM_Baseline", std::map<std::string, std::string> own = {},
                           std::set<std::string> byMedians = {})
        : m_baseline(std::move(baseline)), m_own(std::move(own)), m_byMedians(std::move(byMedians))
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            Times& times = m_times[run.run_name.str()];
            // A benchmark that times itself (a child process's run) counts its own time.
            times.runs.push_back(run.run_name.time_type == "manual_time" ? run.GetAdjustedRealTime()
                                                                         : run.GetAdjustedCPUTime());
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, times] : m_times) {
            const std::string baseline = BaselineOf(name);
            const auto found = m_times.find(baseline);
            if (name == baseline || found == m_times.end())
                continue;
            const bool medians = m_byMedians.count(name.substr(0, name.find('/'))) != 0;
            const double base = medians ? found->second.Median() : found->second.Mean();
            if (base <= 0.0)
                continue;
            const double time = medians ? times.Median() : times.Mean();
            std::printf("%-28s %10.2f x baseline", name.c_str(), time / base);
            if (medians)
                std::printf("  (medians of %zu and %zu runs; runs %.4g-%.4g against %.4g-%.4g)", times.runs.size(),
                            found->second.runs.size(), times.Least(), times.Most(), found->second.Least(),
                            found->second.Most());
            else if (times.runs.size() > 1 || found->second.runs.size() > 1)
                std::printf("  (means of %zu and %zu runs)", times.runs.size(), found->second.runs.size());
            std::printf("\n");
        }
    }

private:
    struct Times
    {
        std::vector<double> runs;
        double Mean() const
        {
            return runs.empty() ? 0.0 : std::accumulate(runs.begin(), runs.end(), 0.0) / static_cast<double>(runs.size());
        }
        double Median() const
        {
            if (runs.empty())
                return 0.0;
            std::vector<double> sorted = runs;
            std::sort(sorted.begin(), sorted.end());
            const size_t half = sorted.size() / 2;
            return sorted.size() % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2.0;
        }
        double Least() const { return runs.empty() ? 0.0 : *std::min_element(runs.begin(), runs.end()); }
        double Most() const { return runs.empty() ? 0.0 : *std::max_element(runs.begin(), runs.end()); }
    };

    std::string BaselineOf(const std::string& name) const
    {
        const size_t slash = name.find('/');
        if (const auto own = m_own.find(name.substr(0, slash)); own != m_own.end())
            return own->second + (slash != std::string::npos ? name.substr(slash) : std::string());
        if (slash != std::string::npos) {
            std::string withArguments = m_baseline + name.substr(slash);
            if (m_times.count(withArguments))
                return withArguments;
        }
        return m_baseline;
    }

    std::string m_baseline;
    std::map<std::string, std::string> m_own;
    std::set<std::string> m_byMedians;
    std::map<std::string, Times> m_times;
};
