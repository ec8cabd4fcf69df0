// The desktop program: installs the engine and the window side of its services, then
// runs the start-up sequence and the event loop.
#include "desktop/CCommandLineInfo.h"
#include "common/application/kEnvironment.h"
#include "desktop/CDesktopProgram.h"
#include "desktop/CUserInstallation.h"
#include "common/shell/ProgramServices.h"
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The window system's message bus keeps a buffer for the life of the process; that is no
// leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

// Qt ends the process when it finds no display: say why first, in words.
bool HasDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string(platform).rfind("xcb", 0) != 0 &&
        std::string(platform).rfind("wayland", 0) != 0)
        return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    // /Unregister shows no window: it works without a display too.
    CCommandLineInfo info;
    info.ParseCommandLine(arguments);
    if (info.m_nShellCommand == CCommandLineInfo::AppUnregister) {
        QCoreApplication application(argc, argv);
        std::vector<std::string> problems;
        const bool removed = CUserInstallation::Unregister(problems);
        for (const std::string& problem : problems)
            std::fprintf(stderr, "corvane: %s\n", problem.c_str());
        return removed ? 0 : 1;
    }
    // A print that lacks its file or queue is refused at once, before any window.
    if (const std::string mistake = info.PrintMistake(); !mistake.empty()) {
        std::fputs(mistake.c_str(), stderr);
        return CCommandLineInfo::kUsageExitCode;
    }
    // /p and /pt show no window: they always print on the platform that draws off the
    // screen, whatever display the environment names (none, one that cannot be opened, or
    // one whose platform is not installed), from a service or a remote shell alike.
    const bool prints = info.m_nShellCommand == CCommandLineInfo::FilePrint ||
                        info.m_nShellCommand == CCommandLineInfo::FilePrintTo;
    if (prints) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!HasDisplay()) {
        std::fprintf(stderr, "corvane: no display to show the editor on (DISPLAY is not set).\n");
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("Corvane Draw");
    InstallProgramServices(kEnvironment::Module());

    int result = 1;
    {
        CDesktopProgram program(kEnvironment::Module());
        if (program.InitInstance(arguments)) {
            // Started for a container or an automation client without a drawing to open,
            // and serving none over a session bus: nothing can reach the program later, so
            // it ends at once.
            const CCommandLineInfo& info = program.GetCommandLineInfo();
            const bool idle = (info.RunEmbedded() || info.RunAutomated()) && !info.OpensEmbeddedItem() &&
                              !program.ServesDrawings();
            result = idle ? 0 : QApplication::exec();
        } else {
            // A print from the command line ends the program at start-up: whether it was
            // printed is the program's answer.
            result = program.GetShellExitCode();
        }
        const int exitCode = program.ExitInstance();
        if (result == 0)
            result = exitCode;
    }
    return result;
}
