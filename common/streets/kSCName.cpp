/*
 * Keeps a street's name label in two forms: a box in drawing coordinates, and a place relative to
 * the centreline, given as a fraction along and a signed distance across. PlaceLabel turns the
 * relative place into a box; after a drop, StorePositionOf works the other way and PlaceLabel then
 * sets the box again. Moves, rotations and flips change the box alone, so the two forms can differ
 * until the next placing. Draw refits the box when the measured text size differs from the cached
 * one. LabelBounds counts on the label's style being bound to the context already.
 */
#include "kSCName.h"

#include "kStrt.h"

#include "common/context/Sdc.h"
#include "common/figures/outlineFigure.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/model/ScopedStyle.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kDrawing.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"

#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_SERIAL(kSCName, kStComp, 1)

namespace {

constexpr COLORREF kNameWhite = 0xFFFFFF;
constexpr COLORREF kNoBorder = static_cast<COLORREF>(-1);
constexpr int kNameSolidFill = 1;

} // namespace

kSCName::kSCName() : m_labelBox(SRect(0, 0, 0, 0)) {}

// The fraction along keeps its default of 0.3. When the path leads to no street, the label keeps
// its style and text, but its box stays empty at the origin and its offset across stays 0.
kSCName::kSCName(const std::string& text, kDrawing& drawing, const kIndexPath& path) : kSCName()
{
    m_style.SetLineColor(kNoBorder);
    m_style.SetFill(kNameWhite, kNameSolidFill);
    std::unique_ptr<ksText> style = drawing.GetPathTextStyle(path);
    style->SetText(text);
    style->SetHAlign(Sdc::kAlignCentre);
    style->SetVAlign(Sdc::kAlignMiddle);
    style->SetTextBkColor(kNameWhite);
    // The style chain takes a copy, so the text, alignment and background must be set on the style
    // before this call; later changes to the local style would not reach the label.
    m_style.GetOrAddTextCopy(*style);
    kIndexPath at = path;
    auto* street = dynamic_cast<kStrt*>(drawing.FindByPath(at, 0, static_cast<int>(at.size())));
    if (!street)
        return;
    m_dAcrossOffset = street->LaneWidth() / 2;
    // The box is still empty here, so its corners coincide and the limit is checked against the
    // label's centre alone. The first drawing then gives the box its size.
    PlaceLabel(street->Centreline(), LimitOn(*street));
}

double kSCName::LimitOn(const kStrt& street)
{
    // The sum is taken in 64 bits so that two large widths cannot overflow, and it is halved as an
    // integer before the conversion. A lane width of 120 and a total of 480 give 300; a sum of 601
    // also gives 300.
    return static_cast<double>(
        (static_cast<long long>(street.LaneWidth()) + street.Components().GetTotalWidth()) / 2);
}

// The cached text size is left at 0 by 0, so the copy measures its text and refits its box when it
// is first drawn.
kSCName::kSCName(const kSCName& other) : kStComp(), m_dAlongFraction(other.m_dAlongFraction),
                                         m_dAcrossOffset(other.m_dAcrossOffset), m_labelBox(other.m_labelBox)
{
    m_style.CopyFrom(other.m_style);
}

kSCName::~kSCName() = default;

// --- records ---------------------------------------------------------------------------

void kSCName::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion); // every version reads the same way
    kShape::Serialize(ar);
    SerializeGeometry(ar);
}

void kSCName::SerializeGeometry(CArchive& ar)
{
    m_labelBox.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_dAlongFraction << m_dAcrossOffset;
        return;
    }
    // Both numbers go into locals first, so the members keep their old values when the check below
    // throws. The box has been read by then.
    double along = 0.0;
    double across = 0.0;
    ar >> along >> across;
    // The label is placed at this share of the centreline and moved sideways from there:
    // a share that is no number, or one that takes the place past any length, puts it on
    // no point of the line (an arc's centre, which has no way sideways). The program keeps
    // the share between 0 and 1.
    constexpr double kFarthestShare = 1e6;
    if (!std::isfinite(along) || std::fabs(along) > kFarthestShare || !std::isfinite(across))
        ar.Throw(CArchiveException::genericException);
    m_dAlongFraction = along;
    m_dAcrossOffset = across;
}

// --- geometry --------------------------------------------------------------------------

void kSCName::Transform(const Matrix& matrix)
{
    m_labelBox.Transform(matrix);
}

void kSCName::Scale(double factor)
{
    m_style.Scale(factor);
    // The offset across is a length in drawing units and must grow with the street. The fraction
    // along is a ratio, which scaling does not change.
    m_dAcrossOffset *= factor;
    m_labelBox.Scale(factor);
}

void kSCName::MoveBy(const SSize& offset)
{
    m_labelBox.Offset(offset);
}

void kSCName::Rotate(double angle, const SPoint& centre)
{
    m_labelBox.Rotate(angle, centre);
}

void kSCName::FlipHAbout(int x)
{
    m_labelBox.MirrorX(x);
}

void kSCName::FlipVAbout(int y)
{
    m_labelBox.MirrorY(y);
}

// --- street position -------------------------------------------------------------------

void kSCName::StorePositionOf(const outlineFigure& centreline, const SPoint& point)
{
    const SPoint nearest = centreline.NearestPoint(point);
    const double length = centreline.GetLength();
    // A centreline without length would make this a division by zero, so its fraction is 0.
    m_dAlongFraction = length > 0.0 ? centreline.DistanceAlong(nearest) / length : 0.0;
    // The distance has no sign, so the side is found by trial: the nearest point is offset by d
    // both ways, and the candidate closer to the given point wins. With a length of 1000, a
    // nearest point 250 along and the given point 40 away on the negative side, the label stores
    // 0.25 and -40. A tie, as for a point on the line, keeps the positive sign.
    const double d = point.Distance(nearest);
    const SPoint left = centreline.OffsetPerpendicular(nearest, d);
    const SPoint right = centreline.OffsetPerpendicular(nearest, -d);
    m_dAcrossOffset = point.DistanceSquared(right) < point.DistanceSquared(left) ? -d : d;
}

void kSCName::SetFromPoint(const outlineFigure& centreline, const SPoint& point)
{
    // The box is centred from the fraction and offset just stored, not from the raw point, so it
    // shows where later layouts will put it. No limit is applied here.
    StorePositionOf(centreline, point);
    m_labelBox.MoveCentreTo(
        centreline.PointAndAngleAt(centreline.GetLength() * m_dAlongFraction, m_dAcrossOffset, nullptr));
}

void kSCName::PlaceLabel(const outlineFigure& centreline, double limit)
{
    const double along = centreline.GetLength() * m_dAlongFraction;
    m_labelBox.MoveCentreTo(centreline.PointAndAngleAt(along, m_dAcrossOffset, nullptr));
    // Starts above any distance expected on a drawing, so that the first corner replaces it. The
    // loop keeps the distance of the corner that lies closest to the centreline.
    double nearest = 2147483647.0;
    for (int i = 0; i < 4; ++i) {
        const SPoint corner = m_labelBox.GetCorner(i);
        nearest = std::min(nearest, corner.Distance(centreline.NearestPoint(corner)));
    }
    if (nearest <= limit)
        return;
    // The excess is taken off the size of the offset, whichever its sign. With a limit of 300, an
    // offset of -400 and a closest corner 350 away, the excess is 50 and the box goes to -350. The
    // member still holds -400, so a wider street lets the label move out again.
    const double excess = nearest - limit;
    const double across = m_dAcrossOffset >= 0.0 ? m_dAcrossOffset - excess : m_dAcrossOffset + excess;
    m_labelBox.MoveCentreTo(centreline.PointAndAngleAt(along, across, nullptr));
}

std::string kSCName::GetStreetName() const
{
    const ksText* text = m_style.FindText();
    return text ? text->Text() : std::string();
}

// --- drawing ---------------------------------------------------------------------------

SIZE kSCName::PaddedExtent(const SIZE& extent, int margin)
{
    if (margin <= 0)
        return extent;
    SIZE padded = extent;
    // The divisions are integer ones and drop fractions before the doubling. A text of 200 by 50
    // becomes 222 by 62: twice 10 plus 2 in width, twice 5 plus 2 in height. The width's margin
    // also depends on the text height, not on its length.
    padded.cx = extent.cx + 2 * (extent.cy * 20 / 100) + 2;
    padded.cy = extent.cy + 2 * (extent.cy * 10 / 100) + 2;
    return padded;
}

SRect kSCName::LabelBounds(Sdc& dc) const
{
    const ksText* style = m_style.FindText();
    if (!style)
        return SRect(0, 0, 0, 0);
    const std::string& text = style->Text();
    // An empty text is measured as a single X, so that the rectangle keeps the height of a line
    // and does not shrink to nothing.
    const SIZE size = PaddedExtent(dc.GetTextExtent(text.empty() ? std::string("X") : text), style->GetMargin());
    const SRect current = m_labelBox.GetBounds();
    // The new rectangle is first centred on the old box, then shifted so that the aligned edge
    // stays put. If the box runs from 100 to 200 and the text needs 140, centring gives 80 to 220,
    // and left alignment shifts this by 20 to 100 to 240. Centred text needs no shift.
    cfRect box(current.Center(), size.cx, size.cy, 0.0);
    SRect bounds = box.GetBounds();
    SSize shift(0, 0);
    if (dc.m_nHAlign == Sdc::kAlignLeft)
        shift.dx = current.left - bounds.left;
    else if (dc.m_nHAlign == Sdc::kAlignRight)
        shift.dx = current.right - bounds.right;
    if (dc.m_nVAlign == Sdc::kAlignTop)
        shift.dy = current.top - bounds.top;
    else if (dc.m_nVAlign == Sdc::kAlignBottom)
        shift.dy = current.bottom - bounds.bottom;
    box.Offset(shift);
    return box.GetBounds();
}

void kSCName::Draw(Sdc& dc)
{
    ksText* style = m_style.FindText();
    if (!style || style->Text().empty())
        return;
    // The style must be bound before the text is measured, since both the extent and the
    // alignments that LabelBounds reads come from the context.
    ScopedStyle scope(dc, m_style);
    const SIZE extent = dc.GetTextExtent(style->Text());
    if (extent.cx != m_nCachedTextWidth || extent.cy != m_nCachedTextHeight) {
        m_labelBox.Assign(cfRect(LabelBounds(dc)));
        m_nCachedTextWidth = extent.cx;
        m_nCachedTextHeight = extent.cy;
    }
    const double angle = m_labelBox.GetAngle();
    if (angle == 0.0) {
        style->DrawInRect(dc, m_labelBox.GetBounds(), 0.0);
        return;
    }
    // For turned text the style gets an upright rectangle around the frame's centre and the angle
    // separately. The bounds would not do, as those of a turned box are larger than the box. The
    // halves are rounded up, so an odd width of 101 gives 51 on each side.
    const SPoint centre = m_labelBox.GetFrameCentre();
    // In 64 bits: a label box as large as the coordinates reach still gives a rectangle.
    const int halfWidth = static_cast<int>((static_cast<long long>(m_labelBox.GetWidth()) + 1) / 2);
    const int halfHeight = static_cast<int>((static_cast<long long>(m_labelBox.GetHeight()) + 1) / 2);
    style->DrawInRect(dc, SRect(centre, halfWidth, halfHeight), angle);
}

void kSCName::DrawOverlay(Sdc& dc)
{
    m_labelBox.DrawConstruction(dc);
}

void kSCName::DrawDragImage(Sdc& dc)
{
    m_labelBox.DrawOutline(dc);
}

// --- dragging --------------------------------------------------------------------------

void kSCName::EndDrag(kMouseEvent& event, kCmdGroup& group)
{
    // The base step comes first, because the street position below is read from the box as the
    // drag leaves it.
    kShape::EndDrag(event, group);
    // On a street the label keeps where it was dropped in street terms.
    kDrawing* drawing = group.GetDrawing();
    const kIndexPath& path = group.GetPathStack();
    if (!drawing || path.empty())
        return;
    kIndexPath parent = path;
    // The search stops one level short of the whole path, at the shape that holds the label. If
    // that is no street, the label simply stays where it was dropped.
    auto* street = dynamic_cast<kStrt*>(drawing->FindByPath(parent, 0, static_cast<int>(parent.size()) - 1));
    if (!street)
        return;
    StorePositionOf(street->Centreline(), m_labelBox.GetFrameCentre());
    PlaceLabel(street->Centreline(), LimitOn(*street));
}

// --- bounds and hits -------------------------------------------------------------------

void kSCName::GetBounds(SRect& bounds) const
{
    bounds = m_labelBox.GetBounds();
}

void kSCName::GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles)
{
    if (!withHandles) {
        bounds = m_labelBox.GetDrawBounds(dc, FALSE);
        return;
    }
    ScopedStyle scope(dc, m_style);
    bounds = LabelBounds(dc);
}

bool kSCName::HitTest(const SPoint& point, double tolerance) const
{
    if (m_labelBox.IsInside(point))
        return true;
    // At least half the line width plus one counts as a hit, even with a smaller tolerance. The
    // grown bounds then turn away distant points before the outline is tested; rounding up keeps
    // them from cutting off a point within reach.
    const double t = std::max(tolerance, static_cast<double>(LineWidth() / 2 + 1));
    SRect reach = m_labelBox.GetBounds();
    const int grow = static_cast<int>(std::ceil(t));
    reach.Inflate(grow, grow);
    if (!reach.Contains(point))
        return false;
    return m_labelBox.HitTest(point, t);
}

double kSCName::Distance(const SPoint& point) const
{
    return m_labelBox.Distance(point);
}
