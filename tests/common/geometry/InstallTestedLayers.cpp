#include "TestMain.h"
#include "common/geometry/GeometryClasses.h"

// These tests start with the geometry values they read back.
void InstallTestedLayers()
{
    RegisterGeometryClasses();
}
