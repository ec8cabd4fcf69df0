/*
 * Runs the four service installers in a fixed order: engine first, then windows, editor and bars.
 */
#include "ProgramServices.h"
#include "common/bars/kBarDialogServices.h"
#include "common/editor/QtProgressServices.h"
#include "common/engine/EngineServices.h"
#include "platform/ui/WindowServices.h"

void InstallProgramServices()
{
    InstallEngineServices();
    InstallWindowServices();
    InstallEditorServices();
    InstallBarServices();
}
