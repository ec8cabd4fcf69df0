/*
 * Hands the runtime classes of the drawable shapes to the runtime class registry, the street
 * classes first through their own function and then the ones listed here.
 */
#include "ShapeClasses.h"
#include "kBM.h"
#include "kCallout.h"
#include "kCfTxt.h"
#include "kCfWrap.h"
#include "kCmdBtn.h"
#include "kLnDimLine.h"
#include "kLnParking.h"
#include "kIcon.h"
#include "kLnShadow.h"
#include "kLnSymb.h"
#include "kLnTp.h"
#include "kLnWrap.h"
#include "kRSymb.h"
#include "common/streets/StreetClasses.h"
#include "platform/base/RuntimeClassRegistry.h"

void RegisterShapeClasses()
{
    RegisterStreetClasses();
    // A further shape class gets registered by an entry in this table and its header among the
    // includes; the loop takes its length from the array.
    const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(kBM),
        RUNTIME_CLASS(kCallout),
        RUNTIME_CLASS(kCfTxt),
        RUNTIME_CLASS(kCfWrap),
        RUNTIME_CLASS(kCmdBtn),
        RUNTIME_CLASS(kLnDimLine),
        RUNTIME_CLASS(kLnParking),
        RUNTIME_CLASS(kIcon),
        RUNTIME_CLASS(kLnShadow),
        RUNTIME_CLASS(kLnSymb),
        RUNTIME_CLASS(kLnTp),
        RUNTIME_CLASS(kLnWrap),
        RUNTIME_CLASS(kRSymb),
    };
    for (const CRuntimeClass* cls : classes)
        RegisterRuntimeClass(cls);
}
