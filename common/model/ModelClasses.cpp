/*
 * Hands the runtime class descriptors of the model's types to the runtime class registry, once the
 * figure classes have been registered by their own function. RUNTIME_CLASS needs the complete
 * class, which is why every class in the table has its header included here.
 */
#include "ModelClasses.h"
#include "CCorvaneDoc.h"
#include "kCmd.h"
#include "kCmdAddShape.h"
#include "kCmdBringToFront.h"
#include "kCmdDelete.h"
#include "kCmdDrag.h"
#include "kCmdEditShape.h"
#include "kCmdEditStyle.h"
#include "kCmdEditText.h"
#include "kCmdGlobalTextAdjust.h"
#include "kCmdMorphPosition.h"
#include "kCmdMorphShape.h"
#include "kCmdOffset.h"
#include "kCmdPrintSettings.h"
#include "kCmdRecalcStreets.h"
#include "kCmdRotate.h"
#include "kCmdSelectShape.h"
#include "kCmdSelectTemplate.h"
#include "kCmdSendToBack.h"
#include "kCmdSettingsChange.h"
#include "kCmdTransform.h"
#include "kConn.h"
#include "kDrawing.h"
#include "kFMPt.h"
#include "kIconLayer.h"
#include "kIconLayerEx.h"
#include "kLayer.h"
#include "kLnConn.h"
#include "kMultiFigWrap.h"
#include "kMultiShapeWrap.h"
#include "kShape.h"
#include "kStationLn.h"
#include "kStationPt.h"
#include "kWrkBk.h"
#include "common/figures/FigureClasses.h"
#include "platform/base/RuntimeClassRegistry.h"

// Keeps no flag of having run: a second call passes the same descriptors again and relies on
// RegisterRuntimeClass accepting them.
void RegisterModelClasses()
{
    RegisterFigureClasses();
    // A class left out here still compiles; the gap shows only when its name is looked up. The
    // array itself is gone after the return, but its entries point to descriptors with static
    // storage, so the registry can go on using them.
    const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CCorvaneDoc),
        RUNTIME_CLASS(kCmd),
        RUNTIME_CLASS(kCmdAddShape),
        RUNTIME_CLASS(kCmdBringToFront),
        RUNTIME_CLASS(kCmdDelete),
        RUNTIME_CLASS(kCmdDrag),
        RUNTIME_CLASS(kCmdEditShape),
        RUNTIME_CLASS(kCmdEditStyle),
        RUNTIME_CLASS(kCmdEditText),
        RUNTIME_CLASS(kCmdGlobalTextAdjust),
        RUNTIME_CLASS(kCmdMorphPosition),
        RUNTIME_CLASS(kCmdMorphShape),
        RUNTIME_CLASS(kCmdOffset),
        RUNTIME_CLASS(kCmdPrintSettings),
        RUNTIME_CLASS(kCmdRecalcStreets),
        RUNTIME_CLASS(kCmdRotate),
        RUNTIME_CLASS(kCmdSelectShape),
        RUNTIME_CLASS(kCmdSelectTemplate),
        RUNTIME_CLASS(kCmdSendToBack),
        RUNTIME_CLASS(kCmdSettingsChange),
        RUNTIME_CLASS(kCmdTransform),
        RUNTIME_CLASS(kConn),
        RUNTIME_CLASS(kDrawing),
        RUNTIME_CLASS(kFMPt),
        RUNTIME_CLASS(kIconLayer),
        RUNTIME_CLASS(kIconLayerEx),
        RUNTIME_CLASS(kLayer),
        RUNTIME_CLASS(kLnConn),
        RUNTIME_CLASS(kMultiFigWrap),
        RUNTIME_CLASS(kMultiShapeWrap),
        RUNTIME_CLASS(kShape),
        RUNTIME_CLASS(kStationLn),
        RUNTIME_CLASS(kStationPt),
        RUNTIME_CLASS(kWrkBk),
    };
    for (const CRuntimeClass* cls : classes)
        RegisterRuntimeClass(cls);
}
