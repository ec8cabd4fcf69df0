/*
 * Keeps a set of parts laid out along a path and handles them as one shape. Most geometry changes
 * go to the path through the base class and end in Layout, which makes the parts follow the
 * figure, rebuilds their bounds and empties the draw bounds and label place. Draw and PlaceText
 * fill those two again on the context at hand, and HitTest uses the draw bounds to reject distant
 * points. Key and menu changes to the parts run through SymbolStep, which saves the old state
 * first and records it in the command group.
 */
#include "kLnSymb.h"
#include "ShapeSteps.h"
#include "kCfTxt.h"
#include "kLnShadow.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kKeyEvent.h"
#include "common/context/kMouseEvent.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/kCmdAddShape.h"
#include "common/model/kCmdDelete.h"
#include "common/model/kCmdEditStyle.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdMorphShape.h"
#include "common/model/RepeatedPart.h"
#include "common/model/kDrawing.h"
#include "common/model/kRepeatedWrap.h"
#include "common/styles/kStyleScope.h"
#include "common/styles/ksAnnot.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

IMPLEMENT_SERIAL(kLnSymb, kLnWrap, 1)

namespace {

constexpr UINT kSymbolKeyF3 = 0x72;
constexpr UINT kSymbolKeyF4 = 0x73;
// A point this far to the side gives the label's direction: at 1000 units, a rounding error of one
// unit turns the angle by only about 0.001 radian.
constexpr double kSideways = 1000.0;

// The repeated parts: a figure or a shape along the path.
template <class Visit>
void ForEachPart(kShapeList& parts, Visit visit)
{
    for (const auto& member : parts.GetMembers())
        visit(*member);
}

} // namespace

kLnSymb::kLnSymb() = default;

kLnSymb::kLnSymb(std::vector<kShape*>& parts, outlineFigure* path) : kLnWrap(path)
{
    for (kShape* part : parts)
        m_parts.AddTail(part);
    // The list holds the pointers now, so the caller's vector must not keep them as well.
    parts.clear();
    Layout();
}

kLnSymb::kLnSymb(const kLnSymb& other) : kLnWrap(other)
{
    m_parts.CopyFrom(other.m_parts);
    Layout();
}

kShape* kLnSymb::Clone() const
{
    return new kLnSymb(*this);
}

// --- layout --------------------------------------------------------------------------

void kLnSymb::Layout()
{
    // Parts other than the two kinds tested here keep their place, though they still count in the
    // bounds.
    const outlineFigure& path = GetFigure();
    ForEachPart(m_parts, [&](kShape& part) {
        if (auto* repeated = dynamic_cast<kRepeatedWrap*>(&part))
            repeated->Layout(path);
        else if (auto* shadow = dynamic_cast<kLnShadow*>(&part))
            shadow->Follow(path);
    });
    SRect own;
    // The base version is named because this class's GetBounds returns m_partsBounds, the value
    // being rebuilt here.
    kLnWrap::GetBounds(own);
    m_partsBounds = m_parts.IsEmpty() ? own : m_parts.GetBounds();
    m_partsBounds.Union(own);
    // A null rectangle means not measured yet. Both depend on where the parts lie, so the next
    // Draw or PlaceText has to measure them again.
    m_drawBounds = SRect();
    m_textRect = SRect();
}

void kLnSymb::FlipSides()
{
    // Only the side stored in each part changes here; the figures stay where they are until the
    // caller runs Layout.
    ForEachPart(m_parts, [](kShape& part) {
        if (auto* repeated = dynamic_cast<kRepeatedWrap*>(&part))
            repeated->FlipSide();
        else if (auto* shadow = dynamic_cast<kLnShadow*>(&part))
            shadow->NegateOffset();
    });
}

// --- record --------------------------------------------------------------------------

void kLnSymb::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion);
    kLnWrap::Serialize(ar);
    m_parts.Serialize(ar);
    // The bounds are not in the record, and the parts must match the path just read.
    if (ar.IsLoading())
        Layout();
}

void kLnSymb::SerializeGeometry(CArchive& ar)
{
    kLnWrap::SerializeGeometry(ar);
    m_parts.Serialize(ar);
    if (ar.IsLoading())
        Layout();
}

// --- geometry ------------------------------------------------------------------------

void kLnSymb::Transform(const Matrix& matrix)
{
    // A point left of the path tells whether the transform turns the page over.
    const SPoint start = GetStartPoint();
    const SPoint end = GetEndPoint();
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double chord = std::hypot(dx, dy);
    SPoint reference = GetMidPoint();
    // The reference lies one path length to the left of the chord, farther than a curve can bulge.
    // From (0,0) to (100,0) it is (50,100); mirrored about the x axis it becomes (50,-100), now on
    // the right, so the sides flip. With equal end points there is no direction, and the midpoint
    // serves.
    if (chord > 0.0) {
        const double length = GetFigure().GetLength();
        reference = SPoint(RoundToInt(reference.x - dy / chord * length), RoundToInt(reference.y + dx / chord * length));
    }
    // The side must be taken before the base class moves the path, because the end points are read
    // again afterwards.
    const bool leftBefore = IsStrictlyLeft(start, end, reference);
    kLnWrap::Transform(matrix);
    reference.Transform(matrix);
    // A rotation leaves the reference on the same side; only a mirroring matrix puts it across the
    // path.
    if (IsStrictlyLeft(GetStartPoint(), GetEndPoint(), reference) != leftBefore)
        FlipSides();
    Layout();
}

void kLnSymb::Scale(double factor)
{
    kLnWrap::Scale(factor);
    // Sizes and offsets of the parts scale on their own; Layout then places them on the scaled
    // path.
    m_parts.ScaleAll(factor);
    Layout();
}

void kLnSymb::MoveBy(const SSize& offset)
{
    kLnWrap::MoveBy(offset);
    m_parts.MoveAll(offset);
    // Path and parts shift by the same amount, so the measured rectangles stay valid when shifted
    // too. A null one must stay null, or it would pass for a measured place.
    m_partsBounds.Offset(offset);
    if (!m_drawBounds.IsNull())
        m_drawBounds.Offset(offset);
    if (!m_textRect.IsNull())
        m_textRect.Offset(offset);
}

void kLnSymb::Rotate(double angle, const SPoint& centre)
{
    kLnWrap::Rotate(angle, centre);
    Layout();
}

void kLnSymb::FlipHAbout(int x)
{
    kLnWrap::FlipHAbout(x);
    // A mirror image always swaps left and right of the path, so no test as in Transform is
    // needed.
    FlipSides();
    Layout();
}

void kLnSymb::FlipVAbout(int y)
{
    kLnWrap::FlipVAbout(y);
    FlipSides();
    Layout();
}

void kLnSymb::EndDrag(kMouseEvent& event, kCmdGroup& group)
{
    kLnWrap::EndDrag(event, group);
    Layout();
}

int kLnSymb::CreateStep(kMouseEvent& event)
{
    const int result = kLnWrap::CreateStep(event);
    // Until the last step the path is still being drawn, and the parts wait for its final figure.
    if (result == kCreateDone)
        Layout();
    return result;
}

void kLnSymb::DiscardCaches()
{
    kShape::DiscardCaches();
    // m_partsBounds is kept: it is measured without a context and changes only with the layout or
    // a move.
    m_drawBounds = SRect();
    m_textRect = SRect();
}

void kLnSymb::PushStyleToChildren()
{
    m_parts.ApplyStyleAll(m_style);
    Layout();
}

void kLnSymb::ApplyStyle(const kStyleHead& chain)
{
    // The parts get the incoming chain with the symbol's own style appended. It is put together
    // before MergeFrom changes that style.
    kStyleHead combined(chain);
    m_style.AppendTo(combined);
    m_style.MergeFrom(chain);
    m_parts.ApplyStyleAll(combined);
    Layout();
}

bool kLnSymb::GetHintText(std::string& text)
{
    text = LoadString(kHintId);
    return true;
}

// --- drawing, bounds and hits --------------------------------------------------------

SRect kLnSymb::PathDrawBounds(Sdc& dc) const
{
    SRect bounds = GetFigure().GetDrawBounds(dc, TRUE);
    bounds.Inflate(StrokeReach(), StrokeReach());
    return bounds;
}

void kLnSymb::Draw(Sdc& dc)
{
    kStyleScope scope;
    scope.Apply(dc, m_style);
    m_parts.DrawAll(dc);
    // The path counts even when parts exist, so the area also covers a path that reaches beyond
    // them.
    m_drawBounds = m_parts.IsEmpty() ? PathDrawBounds(dc) : m_parts.GetBoundsEx(dc, false);
    m_drawBounds.Union(PathDrawBounds(dc));
    if (ksText* text = LabelText(dc.m_scale, dc.Settings())) {
        // A cached place may come from another context or scale; clearing it makes PlaceText
        // measure on this one.
        m_textRect = SRect();
        SRect rect;
        double angle = 0.0;
        if (PlaceText(dc, rect, angle)) {
            text->DrawInRect(dc, rect, angle);
            // Without the label's corners HitTest would reject points on a label that reaches
            // outside the parts.
            if (text->Layout())
                m_drawBounds.Union(text->Layout()->corners.Bounds());
        }
    }
    scope.Restore();
}

bool kLnSymb::PlaceText(Sdc& dc, SRect& rect, double& angle)
{
    // The cached place is good until Layout, Draw or DiscardCaches empties it; the work below
    // copies the whole symbol.
    if (!m_textRect.IsNull()) {
        rect = m_textRect;
        angle = m_dTextAngle;
        return true;
    }
    const ksText* text = m_style.FindText();
    if (!text || text->Text().empty())
        return false;
    LabelPlace place = MeasureLabel(dc, *text);
    // In a copy turned so that the label's side points up, the label must clear the
    // highest part under it.
    kLnSymb turned(*this);
    // r is the point of the path beside the label and q a point far out on the label's side.
    // Turning the copy about r leaves r in place, so r.y is the height of the path there.
    const SPoint r = turned.GetFigure().PointAtDistance(place.along);
    const SPoint q = turned.GetFigure().PointAndAngleAt(place.along, place.offset < 0 ? -kSideways : kSideways, nullptr);
    turned.Rotate(DirectionAngle(r, q) + kPiOver2, r);
    SRect upright;
    double uprightAngle = 0.0;
    turned.LabelAt(turned.MeasureLabel(dc, *text), upright, uprightAngle);
    // Starts below ordinary coordinates, so the label keeps its offset when no part is found under
    // it.
    long long top = -2147483647LL;
    ForEachPart(turned.m_parts, [&](kShape& part) {
        int reported = 0;
        bool found = false;
        if (auto* repeated = dynamic_cast<kRepeatedWrap*>(&part)) {
            found = repeated->GetTopInRange(upright.left, upright.right, reported) != 0;
        } else if (auto* shadow = dynamic_cast<kLnShadow*>(&part)) {
            int positive = 0;
            int negative = 0;
            shadow->GetExtents(positive, negative);
            // A parallel line matters only on the label's side. The right-hand reach is negative,
            // so subtracting it gives a height: r.y 100 and reach -12 put the top at 112.
            if (place.offset > 0 && positive > 0) {
                reported = r.y + positive;
                found = true;
            } else if (place.offset < 0 && negative < 0) {
                reported = r.y - negative;
                found = true;
            }
        }
        if (found)
            top = std::max<long long>(top, reported);
    });
    // The overlap moves the label away from the path on its own side: bottom 40 under a top of 55
    // makes offset 20 into 35 and offset -20 into -35. The sum is formed in 64 bits and clamped
    // before it goes back to int.
    if (upright.bottom < top) {
        const long long overlap = top - upright.bottom;
        const long long grown = place.offset > 0 ? place.offset + overlap : place.offset - overlap;
        place.offset = static_cast<int>(std::clamp<long long>(grown, INT_MIN, INT_MAX));
    }
    LabelAt(place, rect, angle);
    m_textRect = rect;
    m_dTextAngle = angle;
    return true;
}

void kLnSymb::GetBounds(SRect& bounds) const
{
    bounds = m_partsBounds;
}

void kLnSymb::GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles)
{
    // What Draw covers, measured on this context whatever was drawn last.
    bounds = m_parts.IsEmpty() ? PathDrawBounds(dc) : m_parts.GetBoundsEx(dc, false);
    bounds.Union(PathDrawBounds(dc));
    // The label has to be measured on this context too, not taken from the last drawing.
    m_textRect = SRect();
    if (withHandles)
        AddLabelBounds(bounds, dc);
    else
        AddTextBounds(bounds, dc);
}

bool kLnSymb::HitTest(const SPoint& point, double tolerance) const
{
    // Before the first drawing only the bounds without a context are known. The tolerance is
    // rounded up, 2.3 to 3, so this quick test does not reject a point that the exact tests would
    // accept.
    SRect area = m_drawBounds.IsNull() ? m_partsBounds : m_drawBounds;
    const int grow = static_cast<int>(std::ceil(tolerance));
    area.Inflate(grow, grow);
    if (!area.Contains(point))
        return false;
    return kLnWrap::HitTest(point, tolerance) || m_parts.HitTestAny(point, tolerance);
}

double kLnSymb::Distance(const SPoint& point) const
{
    return m_parts.MinDistance(point);
}

// --- input ---------------------------------------------------------------------------

template <class Change>
void kLnSymb::SymbolStep(kIntContext* context, kCmdGroup& group, const std::string& name, Change change)
{
    // The state must be saved before the change runs. Without it there is nothing to record, so
    // the symbol is left as it was.
    HGLOBAL before = SaveState();
    if (!before)
        return;
    // Invalidated before and after the change, so that both the old area and the new one are
    // repainted.
    InvalidateShape(*this, context, true);
    change();
    DiscardCaches();
    Layout();
    InvalidateShape(*this, context, true);
    group.AddCommand(new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before, name));
}

void kLnSymb::OnKey(kKeyEvent& event, kCmdGroup& group)
{
    if (event.m_nKind != kKeyEvent::kKeyDown || (event.m_nCode != kSymbolKeyF3 && event.m_nCode != kSymbolKeyF4)) {
        kShape::OnKey(event, group);
        return;
    }
    if (event.m_nCode == kSymbolKeyF3) {
        SymbolStep(event.m_pContext, group, LoadString(kFlipSidesNameId), [this] { FlipSides(); });
        return;
    }
    kDrawing* drawing = group.GetDrawing();
    if (!drawing)
        return;
    // The alternate is owned here for the length of this call; its style and parts are copied into
    // this symbol. A shape of another class ends the call with no step recorded.
    std::unique_ptr<kShape> alternate(NextAlternateSymbol(drawing->Environment(), drawing->GetScale(), 1));
    auto* other = dynamic_cast<kLnSymb*>(alternate.get());
    if (!other)
        return;
    SymbolStep(event.m_pContext, group, LoadString(kAlternateNameId), [this, other] {
        // Style and text are kept aside first, because CopyFrom replaces m_style.
        kStyleHead ownStyle(m_style);
        const std::string ownText = GetText();
        m_style.CopyFrom(other->m_style);
        // An alternate without text of its own does not wipe the user's label: the old text style
        // goes back in. If the alternate has text, that text stands.
        if (other->GetAttribute("SymbolText").empty() && !ownText.empty()) {
            m_style.RemoveText();
            if (const ksText* kept = ownStyle.FindText())
                m_style.GetOrAddTextCopy(*kept);
        }
        m_parts.DeleteAll();
        m_parts.CopyFrom(other->m_parts);
    });
}

void kLnSymb::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    kLnWrap::OnMouseEvent(event, group);
    if (event.m_nCode == kMouseEvent::kRightUp && event.m_pContext)
        event.m_pContext->RequestPopupMenu(kMenuId, event.m_point);
}

void kLnSymb::OnCommand(kCommandEvent& event, kCmdGroup& group)
{
    kIntContext* context = event.m_pContext;
    switch (event.m_nId) {
    case kCmdIdProperties:
        group.AddCommand(new kCmdEditStyle(group.GetDrawing(), group.GetPathStack(), "Shape Properties",
                                           {kCmdEditStyle::kBorderPage, kCmdEditStyle::kInteriorPage,
                                            kCmdEditStyle::kTextPage},
                                           "Edit Style"));
        return;
    case kCmdIdUngroup:
        Ungroup(event, group);
        return;
    case kCmdIdRotateLeft10:
    case kCmdIdRotateRight10: {
        // Only the repeated prototypes turn, each about its own centre; as one step.
        const double angle = DegToRad(event.m_nId == kCmdIdRotateLeft10 ? 10.0 : -10.0);
        SymbolStep(context, group, "Rotate Shape", [this, angle] {
            ForEachPart(m_parts, [angle](kShape& part) {
                if (auto* repeated = dynamic_cast<kRepeatedWrap*>(&part))
                    repeated->RotatePrototype(angle);
            });
        });
        return;
    }
    default:
        kLnWrap::OnCommand(event, group);
        // The base class may have changed the path or the style, so the parts follow in any case.
        Layout();
        InvalidateShape(*this, context, true);
        return;
    }
}

void kLnSymb::Ungroup(kCommandEvent& event, kCmdGroup& group)
{
    kDrawing* drawing = group.GetDrawing();
    // The deletion is recorded while the path stack still names this symbol. The stack then goes
    // up one level, so the pieces are added beside the symbol and not inside it.
    group.AddCommand(new kCmdDelete(drawing, group.GetPathStack(), "Ungroup"));
    // The label and annotations belong to the symbol as a whole; left in, each piece would repeat
    // them.
    kStyleHead reduced(m_style);
    reduced.RemoveText();
    reduced.RemoveStyleOfClass(RUNTIME_CLASS(ksAnnot));
    const DWORD own = group.GetPathStack().empty() ? 0 : group.GetPathStack().back();
    group.PopPath();
    bool first = true;
    const auto add = [&](kShape* shape) {
        group.PushPath(0);
        group.AddCommand(new kCmdAddShape(drawing, group.GetPathStack(), shape, 1, first ? 1 : 0, ""));
        group.PopPath();
        first = false;
    };
    ForEachPart(m_parts, [&](kShape& part) {
        kShape* copy = part.CloneForUngroup(group.Environment());
        if (!copy)
            return;
        // The symbol's reduced style goes in first and the part's own style is appended, so the
        // own one must be saved before CopyFrom overwrites it.
        kStyleHead saved(copy->GetStyle());
        copy->GetStyle().CopyFrom(reduced);
        saved.AppendTo(copy->GetStyle());
        add(copy);
    });
    Sdc* dc = event.m_pContext ? event.m_pContext->GetSdc() : nullptr;
    // The label becomes a separate text shape. Placing it takes a context with the style applied,
    // so without a context none is added.
    if (const ksText* text = m_style.FindText(); text && dc) {
        kStyleScope scope;
        scope.Apply(*dc, m_style);
        SRect rect;
        double angle = 0.0;
        m_textRect = SRect();
        const bool placed = PlaceText(*dc, rect, angle);
        scope.Restore();
        if (placed)
            add(new kCfTxt(*text, rect, angle));
    }
    // Puts back the entry popped above, so the caller finds the path stack as it left it.
    group.PushPath(own);
}

long long kLnSymb::HeldShapeCount() const
{
    long long count = 1;
    for (const auto& part : m_parts.GetMembers())
        count = AddHeldShapes(count, part->HeldShapeCount());
    return count;
}
