#pragma once
// Prints the usual table, then each benchmark's time over the baseline's measured in the
// same run (the machines are shared and absolute times wander).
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
        const auto baseline = m_times.find(m_baseline);
        if (baseline == m_times.end() || baseline->second <= 0.0)
            return;
        for (const auto& [name, time] : m_times) {
            if (name != m_baseline)
                std::printf("%-28s %10.2f x baseline\n", name.c_str(), time / baseline->second);
        }
    }

private:
    std::string m_baseline;
    std::map<std::string, double> m_times;
};
