/*
 * Makes the figure classes known to the runtime class registry, after the style classes of the
 * layer below. Registration is an explicit call, so it has to run before an archive looks up one
 * of these classes by name.
 */
#include "FigureClasses.h"
#include "CentreLineFigure.h"
#include "cfCirc.h"
#include "cfCrossWalk.h"
#include "cfEllip.h"
#include "cfMedian.h"
#include "cfPolyg.h"
#include "cfRect.h"
#include "cfRndRect.h"
#include "cfSq.h"
#include "cfWrap.h"
#include "closedFigure.h"
#include "kFigure.h"
#include "kIntersectColl.h"
#include "kIntersectCounter.h"
#include "kSingleIntersectColl.h"
#include "olArc.h"
#include "olLn.h"
#include "olOffsetArc.h"
#include "olPolyArc.h"
#include "olPolyOffsetArc.h"
#include "olWrap.h"
#include "outlineFigure.h"
#include "common/styles/StyleClasses.h"
#include "platform/base/RuntimeClassRegistry.h"

void RegisterFigureClasses()
{
    RegisterStyleClasses();
    // A new figure class that is to be found by name needs its entry here and its header above.
    // Base classes such as kFigure and closedFigure are listed beside the concrete ones.
    const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CentreLineFigure),
        RUNTIME_CLASS(cfCirc),
        RUNTIME_CLASS(cfCrossWalk),
        RUNTIME_CLASS(cfEllip),
        RUNTIME_CLASS(cfMedian),
        RUNTIME_CLASS(cfPolyg),
        RUNTIME_CLASS(cfRect),
        RUNTIME_CLASS(cfRndRect),
        RUNTIME_CLASS(cfSq),
        RUNTIME_CLASS(cfWrap),
        RUNTIME_CLASS(closedFigure),
        RUNTIME_CLASS(kFigure),
        RUNTIME_CLASS(kIntersectColl),
        RUNTIME_CLASS(kIntersectCounter),
        RUNTIME_CLASS(kSingleIntersectColl),
        RUNTIME_CLASS(olArc),
        RUNTIME_CLASS(olLn),
        RUNTIME_CLASS(olOffsetArc),
        RUNTIME_CLASS(olPolyArc),
        RUNTIME_CLASS(olPolyOffsetArc),
        RUNTIME_CLASS(olWrap),
        RUNTIME_CLASS(outlineFigure),
    };
    // The registry is handed pointers to the class descriptors; the array itself is only a local
    // list for this loop.
    for (const CRuntimeClass* cls : classes)
        RegisterRuntimeClass(cls);
}
