#include "TestMain.h"
#include "common/application/kEnvironment.h"
#include "common/engine/EngineServices.h"

// The control carries the whole engine, as the program does.
void InstallTestedLayers()
{
    InstallEngineServices(kEnvironment::Module());
}
