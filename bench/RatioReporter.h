#pragma once
// Prints the usual table, then each benchmark's time over the baseline's measured in the
// same run (the machines are shared and absolute times wander). A benchmark run with
// arguments ("BM_Save/1000") is set against the baseline of the same arguments
// ("BM_Baseline/1000") when there is one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(std::string baseline = "BM_Baseline") : m_baseline(std::move(baseline)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            m_times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const auto& [name, time] : m_times) {
            const std::string baseline = BaselineOf(name);
            const auto found = m_times.find(baseline);
            if (name == baseline || found == m_times.end() || found->second <= 0.0)
                continue;
            std::printf("%-28s %10.2f x baseline\n", name.c_str(), time / found->second);
        }
    }

private:
    std::string BaselineOf(const std::string& name) const
    {
        const size_t slash = name.find('/');
        if (slash != std::string::npos) {
            std::string withArguments = m_baseline + name.substr(slash);
            if (m_times.count(withArguments))
                return withArguments;
        }
        return m_baseline;
    }

    std::string m_baseline;
    std::map<std::string, double> m_times;
};
