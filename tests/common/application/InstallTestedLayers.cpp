#include "TestMain.h"
#include "common/application/ApplicationClasses.h"

// These tests start with the classes they read back.
void InstallTestedLayers()
{
    RegisterApplicationClasses();
}
