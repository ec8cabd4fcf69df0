#include "EngineServices.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kRenderCopyServices.h"
#include "common/streets/StreetClasses.h"
#include "common/streets/kStreetToolShapes.h"
#include "resources/ProgramResources.h"

void InstallEngineServices()
{
    LoadProgramResources();
    RegisterStreetClasses();
    InstallDocumentReaders();
    InstallRenderCopyServices();
    InstallStreetToolShapes();
}
