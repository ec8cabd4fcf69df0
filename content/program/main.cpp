// The content generator: writes every file the program ships, and the profile naming
// them, into the folder given on the command line, and the program's picture into the
// program's folder when one is given after it.
#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"
#include "common/engine/EngineServices.h"
#include "content/ProgramPicture.h"
#include "content/SystemContent.h"
#include "platform/profile/AppProfile.h"
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// The window system's libraries keep buffers for the life of the process; no leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: corvane_content_generator FOLDER [PROGRAM-FOLDER]\n");
        return 2;
    }
    // Pictures and texts are drawn without a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication application(argc, argv);
    kEnvironment& environment = kEnvironment::Module();
    InstallEngineServices(environment);
    SetDeliverable(Deliverable::DesktopProgram);
    CQvDrawApp app;
    app.m_nCoordinateMax = 10000;
    kEnvironment::Module().SetApp(&app);

    // The writers are given the folder's absolute path; what they write names it only
    // through the profile's own folder.
    std::string folder = std::filesystem::absolute(argv[1]).lexically_normal().string();
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string error;
    const bool written = WriteSystemContent(environment, folder, error);
    kEnvironment::Module().SetApp(nullptr);
    if (!written) {
        std::fprintf(stderr, "corvane_content_generator: %s\n", error.c_str());
        return 1;
    }
    if (argc == 3) {
        const std::string picture = std::filesystem::absolute(argv[2]).lexically_normal().string() + "/splash256.bmp";
        if (!WriteProgramPicture(picture)) {
            std::fprintf(stderr, "corvane_content_generator: the program's picture could not be written to %s\n",
                         picture.c_str());
            return 1;
        }
    }
    return 0;
}
