#include "TestMain.h"
#include "common/styles/StyleClasses.h"

// These tests start with the styles and the classes below them.
void InstallTestedLayers()
{
    RegisterStyleClasses();
}
