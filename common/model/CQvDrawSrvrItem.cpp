/*
 * Serves an embedded drawing to its container: storage, activation, size and picture. OnGetExtent
 * and OnDraw both go through RenderMetafile, so the size reported and the picture played come from
 * the same print rectangle. Each call renders a new metafile, which the calling method must
 * delete.
 */
#include "CQvDrawSrvrItem.h"
#include "CCorvaneDoc.h"
#include "kDrawing.h"
#include "kWrkBk.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"
#include "platform/gdi/MetafilePlayer.h"

CQvDrawSrvrItem::CQvDrawSrvrItem(CCorvaneDoc* document) : COleServerItem(document), m_pDocument(document) {}

void CQvDrawSrvrItem::Serialize(CArchive& ar)
{
    if (!IsLinkedItem() && m_pDocument)
        m_pDocument->Serialize(ar);
}

bool CQvDrawSrvrItem::OnDoVerb(LONG verb)
{
    // Nothing is edited in the container's window: every activation opens the drawing.
    if (verb == OLEIVERB_PRIMARY || verb == OLEIVERB_SHOW)
        verb = OLEIVERB_OPEN;
    return COleServerItem::OnDoVerb(verb);
}

bool CQvDrawSrvrItem::RenderMetafile(METAFILEPICT& picture)
{
    // Cleared before any early return, so a failure for want of a drawing never leaves the caller
    // a stale handle.
    picture = METAFILEPICT{};
    kWrkBk* workbook = m_pDocument ? m_pDocument->GetWrkBk() : nullptr;
    kDrawing* drawing = workbook ? workbook->GetDrawingAt(0) : nullptr;
    if (!drawing)
        return false;
    int width = 0, height = 0, margin = 0;
    drawing->Environment().App().GetServerPrintRect(drawing->Environment().Settings(), width, height, margin);
    return drawing->RenderToMetafile(picture, width, height, margin) != 0;
}

bool CQvDrawSrvrItem::OnGetExtent(DVASPECT aspect, SIZE& size)
{
    if (aspect != DVASPECT_CONTENT)
        return COleServerItem::OnGetExtent(aspect, size);
    METAFILEPICT picture;
    if (RenderMetafile(picture)) {
        size = SIZE{picture.xExt, picture.yExt};
        // The extents were copied out first, so the metafile can go.
        DeleteMetaFile(picture.hMF);
    } else {
        size = SIZE{kEmptyExtent, kEmptyExtent};
    }
    return true;
}

bool CQvDrawSrvrItem::OnDraw(CDC* dc, SIZE& size)
{
    METAFILEPICT picture;
    if (RenderMetafile(picture)) {
        PlayMetaFile(dc, picture.hMF);
        size = SIZE{picture.xExt, picture.yExt};
        DeleteMetaFile(picture.hMF);
    }
    // True even with no picture, in which case the size keeps the value the caller passed in.
    return true;
}
