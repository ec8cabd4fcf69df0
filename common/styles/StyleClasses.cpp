/*
 * Puts the runtime classes of the drawing styles into the class registry, after those of the
 * application layer.
 */
#include "StyleClasses.h"
#include "kBaseStyle.h"
#include "ksAnnot.h"
#include "ksCmd.h"
#include "ksDragTracker.h"
#include "ksDrawTracker.h"
#include "ksDrwMod.h"
#include "ksFill.h"
#include "ksHandleCache.h"
#include "ksLn.h"
#include "ksText.h"
#include "common/application/ApplicationClasses.h"
#include "platform/base/RuntimeClassRegistry.h"

void RegisterStyleClasses()
{
    RegisterApplicationClasses();
    // A style class missing from this table is not registered by the loop below; RUNTIME_CLASS
    // needs the full class declaration, hence one include per row.
    const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(kBaseStyle),
        RUNTIME_CLASS(ksAnnot),
        RUNTIME_CLASS(ksCmd),
        RUNTIME_CLASS(ksDragTracker),
        RUNTIME_CLASS(ksDrawTracker),
        RUNTIME_CLASS(ksDrwMod),
        RUNTIME_CLASS(ksFill),
        RUNTIME_CLASS(ksHandleCache),
        RUNTIME_CLASS(ksLn),
        RUNTIME_CLASS(ksText),
    };
    for (const CRuntimeClass* cls : classes)
        RegisterRuntimeClass(cls);
}
