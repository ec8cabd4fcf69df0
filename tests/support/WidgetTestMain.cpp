#include "TestMain.h"
#include "resources/ProgramResources.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <cstdlib>

// A test program of the platform's windows needs nothing more than the resources.
__attribute__((weak)) void InstallTestedLayers() {}

// Windows need a QApplication; tests never need a display.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    LoadProgramResources();
    InstallTestedLayers();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
