#include "TestMain.h"
#include "common/application/kEnvironment.h"
#include "common/engine/EngineServices.h"

// The content is written and used by the whole engine, as the program has it.
void InstallTestedLayers()
{
    InstallEngineServices(kEnvironment::Module());
}

// Under a real X server the window system's message bus keeps a buffer for the life of
// the process; that is no leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}
