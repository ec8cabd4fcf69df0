/*
 * Keeps a small mark as one logical position plus two style numbers, and works out its size only
 * when a drawing context is at hand. Moving, scaling and turning change the position alone, so the
 * mark itself stays upright and keeps its size. GetBoundsEx turns the context's pixel size into a
 * square, and DrawMarker fits both frame and mark into that same square, so the extent and the
 * picture change together. Queries without a context work from the bare position.
 */
#include "kFMPt.h"
#include "ScopedStyle.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/context/Sdc.h"
#include "common/context/kSquareHandle.h"
#include "platform/base/CArchive.h"
#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_SERIAL(kFMPt, kShape, 1)

namespace {

constexpr int kGripPriority = 3;

} // namespace

kFMPt::kFMPt() = default;

kFMPt::kFMPt(const SPoint& position, int markStyle, int frameStyle)
    : m_position(position), m_nMarkStyle(markStyle), m_nFrameStyle(frameStyle)
{
}

void kFMPt::Serialize(CArchive& ar)
{
    // Reading must follow the order of writing: version, shape part, style bytes if the version
    // has them, then the position.
    const BYTE version = ArchiveVersion(ar, kVersion);
    kShape::Serialize(ar);
    if (ar.IsStoring()) {
        // Only the low byte of each style is kept.
        ar << static_cast<BYTE>(m_nMarkStyle) << static_cast<BYTE>(m_nFrameStyle);
    } else if (version >= 2) {
        BYTE mark = 0, frame = 0;
        ar >> mark >> frame;
        m_nMarkStyle = mark;
        m_nFrameStyle = frame;
    } else {
        m_nMarkStyle = kMarkPlus;
        m_nFrameStyle = kFrameNone;
    }
    SerializeGeometry(ar);
}

void kFMPt::SerializeGeometry(CArchive& ar)
{
    if (ar.IsStoring())
        m_position.Store(ar);
    else
        m_position.Load(ar);
}

void kFMPt::Transform(const Matrix& matrix)
{
    m_position.Transform(matrix);
}

void kFMPt::Scale(double factor)
{
    m_position.Scale(factor);
}

void kFMPt::MoveBy(const SSize& offset)
{
    m_position.Offset(offset);
}

void kFMPt::Rotate(double angle, const SPoint& centre)
{
    m_position.Rotate(angle, centre);
}

void kFMPt::GetBoundsEx(SRect& bounds, Sdc& dc)
{
    // At 2.5 logical units a pixel, 7.5 rounds up to 8 and the half side is 24. The product is
    // formed in 64 bits, so a huge value is limited by SaturateToInt instead of overflowing.
    const int half = SaturateToInt(3LL * RoundToInt(std::ceil(3.0 * dc.m_dLogUnitsPerPixel)));
    bounds = SRect(m_position, half, half);
}

void kFMPt::GetBounds(SRect& bounds) const
{
    bounds.SetToPoint(m_position);
}

void kFMPt::GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool)
{
    GetBoundsEx(bounds, dc);
}

void kFMPt::CreateHandles(Sdc& dc, kHandleList& handles)
{
    handles.push_back(std::make_unique<kSquareHandle>(m_position, m_position, 0, IDC_CROSS, kGripPriority, 0, dc));
}

bool kFMPt::HitTest(const SPoint& point, double tolerance) const
{
    // The drawn size plays no part here. With tolerance 2 and line width 10 the reach is 6.
    const double reach = std::max(tolerance, static_cast<double>(LineWidth() / 2 + 1));
    const int half = RoundToInt(std::ceil(reach));
    return SRect(m_position, half, half).Contains(point);
}

double kFMPt::Distance(const SPoint& point) const
{
    return m_position.Distance(point);
}

kShape* kFMPt::Clone() const
{
    return new kFMPt(m_position, m_nMarkStyle, m_nFrameStyle);
}

void kFMPt::Draw(Sdc& dc)
{
    ScopedStyle scope(dc, m_style);
    DrawMarker(dc);
}

void kFMPt::DrawOverlay(Sdc& dc)
{
    Draw(dc);
}

void kFMPt::DrawDragImage(Sdc& dc)
{
    DrawMarker(dc);
}

void kFMPt::DrawMarker(Sdc& dc)
{
    SRect r;
    GetBoundsEx(r, dc);
    // The frame goes under the mark.
    if (m_nFrameStyle == kFrameSquare || m_nFrameStyle == kFrameSquareAndCircle)
        dc.Rectangle(r);
    if (m_nFrameStyle == kFrameCircle || m_nFrameStyle == kFrameSquareAndCircle)
        dc.Ellipse(r);
    const int x = m_position.x;
    const int y = m_position.y;
    switch (m_nMarkStyle) {
    case kMarkDot:
        // The dot is black whatever pen the style selected.
        dc.CDC::SetPixel(x, y, RGB(0, 0, 0));
        break;
    case kMarkPlus:
        dc.MoveToXY(x, r.top);
        dc.LineToXY(x, r.bottom);
        dc.MoveToXY(r.left, y);
        dc.LineToXY(r.right, y);
        break;
    case kMarkCross:
        dc.MoveToXY(r.left, r.top);
        dc.LineToXY(r.right, r.bottom);
        dc.MoveToXY(r.right, r.top);
        dc.LineToXY(r.left, r.bottom);
        break;
    // No mark, or a style number unknown here, leaves just the frame, if there is one.
    default:
        break;
    }
}
