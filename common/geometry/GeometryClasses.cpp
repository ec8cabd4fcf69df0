/*
 * Enters the array classes in the runtime class registry; a new class stored by name needs a line
 * in the table.
 */
#include "GeometryClasses.h"
#include "CDoubleArray.h"
#include "CPointArray.h"
#include "SPointArray.h"
#include "platform/base/RuntimeClassRegistry.h"

void RegisterGeometryClasses()
{
    const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CDoubleArray),
        RUNTIME_CLASS(CPointArray),
        RUNTIME_CLASS(SPointArray),
    };
    for (const CRuntimeClass* cls : classes)
        RegisterRuntimeClass(cls);
}
