#include "StreetClasses.h"
#include "kFrStrp.h"
#include "kSPArray.h"
#include "kStrpPtrn.h"
#include "kZone.h"
#include "olStrp.h"
#include "common/model/ModelClasses.h"
#include "platform/base/RuntimeClassRegistry.h"

void RegisterStreetClasses()
{
    RegisterModelClasses();
    const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(kFrStrp),
        RUNTIME_CLASS(kSPArray),
        RUNTIME_CLASS(kStrpPtrn),
        RUNTIME_CLASS(kZone),
        RUNTIME_CLASS(olStrp),
    };
    for (const CRuntimeClass* cls : classes)
        RegisterRuntimeClass(cls);
}
