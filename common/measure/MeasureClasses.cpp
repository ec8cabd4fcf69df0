#include "MeasureClasses.h"
#include "kTrigBase.h"
#include "kTrigLegs.h"
#include "common/shapes/ShapeClasses.h"
#include "platform/base/RuntimeClassRegistry.h"

void RegisterMeasureClasses()
{
    RegisterShapeClasses();
    const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(kTrigBase),
        RUNTIME_CLASS(kTrigLegs),
    };
    for (const CRuntimeClass* cls : classes)
        RegisterRuntimeClass(cls);
}
