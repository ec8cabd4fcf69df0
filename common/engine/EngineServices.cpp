#include "EngineServices.h"
#include "common/measure/MeasureClasses.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kRenderCopyServices.h"
#include "common/shapes/kShapeServices.h"
#include "common/streets/kStreetToolShapes.h"
#include "resources/ProgramResources.h"

void InstallEngineServices()
{
    LoadProgramResources();
    RegisterMeasureClasses();
    InstallDocumentReaders();
    InstallRenderCopyServices();
    InstallStreetToolShapes();
    InstallMeasureToolShapes();
    InstallShapeServices();
}
