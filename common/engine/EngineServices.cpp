#include "EngineServices.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kRenderCopyServices.h"
#include "common/shapes/ShapeClasses.h"
#include "common/shapes/kShapeServices.h"
#include "common/streets/kStreetToolShapes.h"
#include "resources/ProgramResources.h"

void InstallEngineServices()
{
    LoadProgramResources();
    RegisterShapeClasses();
    InstallDocumentReaders();
    InstallRenderCopyServices();
    InstallStreetToolShapes();
    InstallShapeServices();
}
