/*
 * Keeps a QRegion in a table object and offers shapes, combinations and queries on it. The
 * creating methods and CombineRgn all store their result through SetRegion, which overwrites a
 * region already attached and otherwise enters a new object. The creating methods refuse an
 * attached handle themselves, because SetRegion would replace its region.
 */
#include "CRgn.h"
#include "GdiDefs.h"
#include "GdiObjectData.h"
#include "GdiObjectTable.h"
#include <QPolygon>
#include <QRegion>
#include <algorithm>

IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

// Accepts corners in either order and leaves out the right and bottom edges. With left 10, right
// 4, top 0 and bottom 6 the result covers columns 4 to 9 and rows 0 to 5; a rectangle without
// width or height becomes empty.
QRect Normalised(int left, int top, int right, int bottom)
{
    const int l = std::min(left, right);
    const int r = std::max(left, right);
    const int t = std::min(top, bottom);
    const int b = std::max(top, bottom);
    if (l == r || t == b)
        return QRect();
    return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
}

} // namespace

CRgn::CRgn() = default;

int CRgn::RegionKind(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL CRgn::SetRegion(const QRegion& region)
{
    if (std::shared_ptr<GdiObjectData> data = Data()) {
        if (data->type != OBJ_REGION)
            return FALSE;
        // Written in place, so the handle stays and other wrappers of it see the new region.
        data->region = region;
        return TRUE;
    }
    // A handle whose object is gone also gets here; AttachNew then refuses, as the handle is still
    // set.
    auto data = GdiObjectTable::NewObject();
    data->type = OBJ_REGION;
    data->region = region;
    return AttachNew(std::move(data));
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    if (m_hObject)
        return FALSE;
    return SetRegion(QRegion(Normalised(left, top, right, bottom)));
}

BOOL CRgn::CreateEllipticRgn(int left, int top, int right, int bottom)
{
    if (m_hObject)
        return FALSE;
    return SetRegion(QRegion(Normalised(left, top, right, bottom), QRegion::Ellipse));
}

BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode)
{
    if (m_hObject || !points || count < 0 || (fillMode != ALTERNATE && fillMode != WINDING))
        return FALSE;
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon.append(QPoint(points[i].x, points[i].y));
    const Qt::FillRule rule = fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    // Fewer than three points enclose no area, so this succeeds with an empty region.
    return SetRegion(count < 3 ? QRegion() : QRegion(polygon, rule));
}

BOOL CRgn::CreateEmptyRgn()
{
    if (m_hObject)
        return FALSE;
    return SetRegion(QRegion());
}

int CRgn::CombineRgn(const CRgn* first, const CRgn* second, int mode)
{
    std::shared_ptr<GdiObjectData> a = first ? first->Data() : nullptr;
    std::shared_ptr<GdiObjectData> b = second ? second->Data() : nullptr;
    // The first region is needed in each mode, the second in all but RGN_COPY, which is why
    // CopyRgn can pass null for it.
    if (!a || a->type != OBJ_REGION)
        return RGN_ERROR;
    if (mode != RGN_COPY && (!b || b->type != OBJ_REGION))
        return RGN_ERROR;
    // Built apart from the operands, so this region may itself be one of them.
    QRegion result;
    switch (mode) {
    case RGN_AND:
        result = a->region.intersected(b->region);
        break;
    case RGN_OR:
        result = a->region.united(b->region);
        break;
    case RGN_XOR:
        result = a->region.xored(b->region);
        break;
    case RGN_DIFF:
        result = a->region.subtracted(b->region);
        break;
    case RGN_COPY:
        result = a->region;
        break;
    default:
        return RGN_ERROR;
    }
    // Fails when this wrapper holds an object that is not a region, or a handle whose object is
    // gone.
    if (!SetRegion(result))
        return RGN_ERROR;
    return RegionKind(result);
}

int CRgn::CopyRgn(const CRgn* source)
{
    return CombineRgn(source, nullptr, RGN_COPY);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    std::shared_ptr<GdiObjectData> data = Data();
    return data && data->type == OBJ_REGION && data->region.contains(QPoint(x, y));
}

int CRgn::GetRgnBox(RECT* rect) const
{
    std::shared_ptr<GdiObjectData> data = Data();
    if (!rect || !data || data->type != OBJ_REGION)
        return RGN_ERROR;
    // The box's right and bottom are its last pixels, so one is added to get edges that are left
    // out: columns 4 to 9 give left 4 and right 10.
    const QRect box = data->region.boundingRect();
    if (box.isEmpty())
        *rect = RECT{};
    else
        *rect = RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return RegionKind(data->region);
}
