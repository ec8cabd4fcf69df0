#include "TestMain.h"
#include "platform/gdi/GdiClasses.h"

// These tests start with the drawing-object classes.
void InstallTestedLayers()
{
    RegisterGdiClasses();
}
