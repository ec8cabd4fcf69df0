/*
 * Adds the application's own runtime class to the registry after the GDI and geometry classes, so
 * one call registers all three groups.
 */
#include "ApplicationClasses.h"
#include "kPrtSettingsDrawing.h"
#include "common/geometry/GeometryClasses.h"
#include "platform/gdi/GdiClasses.h"
#include "platform/base/RuntimeClassRegistry.h"

void RegisterApplicationClasses()
{
    RegisterGdiClasses();
    RegisterGeometryClasses();
    const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(kPrtSettingsDrawing),
    };
    for (const CRuntimeClass* cls : classes)
        RegisterRuntimeClass(cls);
}
