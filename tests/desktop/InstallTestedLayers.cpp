#include "TestMain.h"
#include "common/application/kEnvironment.h"
#include "common/engine/EngineServices.h"

// The program's tests start with the whole engine, as the program does.
void InstallTestedLayers()
{
    InstallEngineServices(kEnvironment::Module());
}
