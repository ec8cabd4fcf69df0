#include "TestMain.h"
#include "common/figures/FigureClasses.h"

// These tests start with the figures and the classes below them.
void InstallTestedLayers()
{
    RegisterFigureClasses();
}
