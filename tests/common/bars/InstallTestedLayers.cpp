#include "TestMain.h"
#include "common/application/kEnvironment.h"
#include "common/bars/kBarDialogServices.h"
#include "common/engine/EngineServices.h"

// These tests start with the whole engine and the bars' windows, as the program does.
void InstallTestedLayers()
{
    InstallEngineServices(kEnvironment::Module());
    InstallBarServices(kEnvironment::Module());
}
