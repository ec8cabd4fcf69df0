/*
 * Enters the runtime classes of streets, stripes, patterns and zones in the runtime class
 * registry. The model's classes are registered first, then each entry of one local table is handed
 * to RegisterRuntimeClass.
 */
#include "StreetClasses.h"
#include "kBorderIntersectColl.h"
#include "kBorderManager.h"
#include "kCrbRet.h"
#include "kFrStrp.h"
#include "kInnerStripeIntersectColl.h"
#include "kSCDiv.h"
#include "kSCInt.h"
#include "kSCLane.h"
#include "kSCName.h"
#include "kSCRgn.h"
#include "kSCShldr.h"
#include "kSCStrp.h"
#include "kStComp.h"
#include "kStrt.h"
#include "kStrtLayer.h"
#include "kSPArray.h"
#include "kStrpPtrn.h"
#include "kZone.h"
#include "olStrp.h"
#include "common/model/ModelClasses.h"
#include "platform/base/RuntimeClassRegistry.h"

void RegisterStreetClasses()
{
    RegisterModelClasses();
    // The table holds only pointers to the classes' static descriptions, so it may go when the
    // function returns. A further class that archives must find by name needs an entry here.
    const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(kAxisExtensionIntersectColl),
        RUNTIME_CLASS(kBorderIntersectColl),
        RUNTIME_CLASS(kBorderManager),
        RUNTIME_CLASS(kCrbRet),
        RUNTIME_CLASS(kFrStrp),
        RUNTIME_CLASS(kInnerStripeIntersectColl),
        RUNTIME_CLASS(kSCDiv),
        RUNTIME_CLASS(kSCInt),
        RUNTIME_CLASS(kSCLane),
        RUNTIME_CLASS(kSCName),
        RUNTIME_CLASS(kSCRgn),
        RUNTIME_CLASS(kSCShldr),
        RUNTIME_CLASS(kSCStrp),
        RUNTIME_CLASS(kSPArray),
        RUNTIME_CLASS(kStComp),
        RUNTIME_CLASS(kStrt),
        RUNTIME_CLASS(kStrtLayer),
        RUNTIME_CLASS(kStrpPtrn),
        RUNTIME_CLASS(kZone),
        RUNTIME_CLASS(olStrp),
    };
    for (const CRuntimeClass* cls : classes)
        RegisterRuntimeClass(cls);
}
