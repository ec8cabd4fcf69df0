#include "TestMain.h"
#include "common/application/kEnvironment.h"
#include "common/engine/EngineServices.h"

// The sets are built the way the generator builds them: on the whole engine.
void InstallTestedLayers()
{
    InstallEngineServices(kEnvironment::Module());
}
