#include "TestMain.h"
#include "common/model/DocumentFiles.h"
#include "common/model/ModelClasses.h"
#include "common/model/kRenderCopyServices.h"

// These tests stand in for the shapes above the model by their class names (text boxes,
// pictures, symbols), so they start with the layers up to the model as the program
// installs them, without the shapes themselves.
void InstallTestedLayers()
{
    RegisterModelClasses();
    InstallDocumentReaders();
    InstallRenderCopyServices();
}
