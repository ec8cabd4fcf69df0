#pragma once
// The main of a benchmark of the engine: settings read from a folder of the run's own
// (never the user's), no display needed, the engine installed as the program installs
// it, then every benchmark run with the ratios against the baseline.
#include "RatioReporter.h"

#include "common/application/kEnvironment.h"
#include "common/engine/EngineServices.h"

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline int RunEngineBenchmarks(int argc, char** argv, const std::string& name)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("corvane-bench-" + name + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    setenv("CORVANE_SYSTEM_DIR", folder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    {
        QGuiApplication application(argc, argv);
        InstallEngineServices(kEnvironment::Module());
        InitializeInterleaved(argc, argv);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
