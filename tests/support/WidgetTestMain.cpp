#include "resources/ProgramResources.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <cstdlib>

// Windows need a QApplication; tests never need a display.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    LoadProgramResources();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
