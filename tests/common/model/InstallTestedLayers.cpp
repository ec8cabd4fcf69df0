#include "StreetsLayerStandIn.h"
#include "TestMain.h"
#include "common/application/kEnvironment.h"
#include "common/model/DocumentFiles.h"
#include "common/model/ModelClasses.h"
#include "common/model/kRenderCopyServices.h"
#include "platform/base/RuntimeClassRegistry.h"

// These tests stand in for the shapes above the model by their class names (text boxes,
// pictures, symbols), so they start with the layers up to the model as the program
// installs them, without the shapes themselves; the streets layer by a stand-in too.
void InstallTestedLayers()
{
    RegisterModelClasses();
    RegisterRuntimeClass(&StreetsLayerStandIn::classRecord);
    InstallDocumentReaders(kEnvironment::Module());
    InstallRenderCopyServices(kEnvironment::Module());
}
