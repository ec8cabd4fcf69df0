/*
 * Passes the runtime class of each drawing class listed here to the shared registry, one call per
 * class.
 */
#include "GdiClasses.h"
#include "CBitmap.h"
#include "CBrush.h"
#include "CDC.h"
#include "CFont.h"
#include "CGdiObject.h"
#include "CMetaFileDC.h"
#include "CPen.h"
#include "CPrinterDC.h"
#include "CRgn.h"
#include "platform/base/RuntimeClassRegistry.h"

void RegisterGdiClasses()
{
    // A new class that archives must find by name needs its own entry here, or this function will
    // not register it.
    const CRuntimeClass* const classes[] = {
        RUNTIME_CLASS(CBitmap),
        RUNTIME_CLASS(CBrush),
        RUNTIME_CLASS(CDC),
        RUNTIME_CLASS(CFont),
        RUNTIME_CLASS(CGdiObject),
        RUNTIME_CLASS(CMetaFileDC),
        RUNTIME_CLASS(CPen),
        RUNTIME_CLASS(CPrinterDC),
        RUNTIME_CLASS(CRgn),
    };
    for (const CRuntimeClass* cls : classes)
        RegisterRuntimeClass(cls);
}
