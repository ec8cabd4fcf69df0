/*
 * Runs the start-up installation in a fixed order: program resources first, then the classes known
 * by name, then the readers, services and tool shapes that are put into the given environment.
 */
#include "EngineServices.h"
#include "common/measure/MeasureClasses.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kRenderCopyServices.h"
#include "common/shapes/kShapeServices.h"
#include "common/streets/kStreetToolShapes.h"
#include "resources/ProgramResources.h"

void InstallEngineServices(kEnvironment& environment)
{
    LoadProgramResources();
    RegisterMeasureClasses();
    InstallDocumentReaders(environment);
    InstallRenderCopyServices(environment);
    InstallStreetToolShapes(environment);
    InstallMeasureToolShapes(environment);
    InstallShapeServices(environment);
}
