#include "ShapeClasses.h"
#include "kCallout.h"
#include "common/streets/StreetClasses.h"
#include "platform/base/RuntimeClassRegistry.h"

void RegisterShapeClasses()
{
    RegisterStreetClasses();
    const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(kCallout),
    };
    for (const CRuntimeClass* cls : classes)
        RegisterRuntimeClass(cls);
}
