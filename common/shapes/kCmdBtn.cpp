/*
 * Paints a button in two passes, which differ only in the frame they lay down first; the figure
 * and text follow, over that frame.
 */
#include "kCmdBtn.h"
#include "common/context/Sdc.h"
#include "common/figures/cfRect.h"
#include "common/geometry/ArchiveVersion.h"

IMPLEMENT_SERIAL(kCmdBtn, kCfWrap, 1)

kCmdBtn::kCmdBtn(const SRect& rect) : kCfWrap(new cfRect(rect), kShapeBarId)
{
    m_style.SetLineColor(kNoColor);
    m_style.SetFill(kFace, 1);
}

void kCmdBtn::Serialize(CArchive& ar)
{
    // Loading and saving share this order, so moving the version would misread existing records.
    ArchiveVersion(ar, kVersion);
    kCfWrap::Serialize(ar);
}

void kCmdBtn::Draw(Sdc& dc)
{
    SRect bounds;
    GetBounds(bounds);
    dc.DrawSunkenFrame(bounds);
    DrawFigureAndText(dc);
}

void kCmdBtn::DrawOverlay(Sdc& dc)
{
    SRect bounds;
    GetBounds(bounds);
    dc.DrawRaisedFrame(bounds);
    DrawFigureAndText(dc);
}

kShape* kCmdBtn::Clone() const
{
    return new kCmdBtn(*this);
}
