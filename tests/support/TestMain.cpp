#include "TestMain.h"
#include "RunUserFolders.h"
#include "resources/ProgramResources.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <cstdlib>

// A test program of the platform needs nothing more than the resources.
__attribute__((weak)) void InstallTestedLayers() {}

// Text measuring and painting need a QGuiApplication; tests never need a display.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const RunUserFolders userFolders;
    QGuiApplication app(argc, argv);
    // Every test sees the program's own texts and cursors; a test may still replace one.
    LoadProgramResources();
    InstallTestedLayers();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
