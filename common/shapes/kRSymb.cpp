/*
 * Keeps a compound symbol as two sets of shapes: the parts as defined, and copies of them placed
 * through one 3x3 matrix. Geometry edits change the matrix, and Rebuild then remakes the placed
 * copies and the turned frame around them; drawing, hit tests and ungrouping read the placed
 * copies. During a drag the frame alone follows the pointer, and EndDrag turns the difference
 * between the dragged and the recomputed frame into a matrix change. An optional label sits on one
 * of four sides of the frame or inside a specially marked part. Edits that are to be recorded take
 * SaveState first, change the symbol, then hand the old state to a command.
 */
#include "kRSymb.h"
#include "ShapeSteps.h"
#include "kCfTxt.h"
#include "kCfWrap.h"
#include "kLnSymb.h"
#include "common/application/kEnvironment.h"
#include "common/application/GeometrySettings.h"
#include "common/application/KeyState.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kKeyEvent.h"
#include "common/context/kMouseEvent.h"
#include "common/context/kRoundHandle.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/kCmdAddShape.h"
#include "common/model/kCmdDelete.h"
#include "common/model/kCmdEditStyle.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdMorphShape.h"
#include "common/model/kCmdRecalcStreets.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kCmdTransform.h"
#include "common/model/RepeatedPart.h"
#include "common/model/kDrawing.h"
#include "common/model/kStreetsLayer.h"
#include "common/model/kToolMsgRecord.h"
#include "common/styles/TextLayout.h"
#include "common/styles/kStyleScope.h"
#include "common/styles/ksAnnot.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "common/application/kSettings.h"
#include "platform/profile/AppProfile.h"
#include "platform/services/CMenu.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <ostream>

IMPLEMENT_SERIAL(kRSymb, kShape, 1)

namespace {

constexpr double kWholeTurn = 6.28318531;
// Half a degree in radians: 0.5 * pi / 180.
constexpr double kAngleTolerance = 0.0087266465;
constexpr UINT kSetTextNameId = 60;
constexpr UINT kMoveTextNameId = 87;
constexpr UINT kAlternateNameId = 40041;
constexpr UINT kOutlineOnlyNameId = 40004;
constexpr UINT kKeyF2 = 0x71;
constexpr UINT kKeyF3 = 0x72;
constexpr UINT kKeyF4 = 0x73;
constexpr COLORREF kWhite = 0xFFFFFF;
// Value of the TxtPosn attribute that marks a part as the label's frame; text position 4 refers to
// such a part.
constexpr int kLabelFrameMark = 5;

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsVehicle(const kShape& symbol)
{
    return Lower(symbol.GetAttribute("Class")) == "unit";
}

Matrix Identity()
{
    Matrix identity;
    identity.SetTranslation(SPoint(0, 0));
    return identity;
}

// Points are row vectors here, so offsets belong in the third row: x' = x * m00 + y * m10 + m20,
// as ComputeFrame writes it out.
Matrix Translation(double dx, double dy)
{
    Matrix m = Identity();
    m.At(2, 0) = dx;
    m.At(2, 1) = dy;
    return m;
}

// The rectangle with those half sizes about the centre, held within the coordinates.
SRect CentredRect(const SPoint& c, long long hw, long long hh)
{
    // y grows upwards, so the top is the centre plus the half height.
    return SRect(SaturateToInt(c.x - hw), SaturateToInt(c.y + hh), SaturateToInt(c.x + hw), SaturateToInt(c.y - hh));
}

long long HalfUp(int length)
{
    // Rounds up so that a box built from two halves is not smaller than the length: 7 gives 4, and
    // 8 gives 4. Widening before the addition keeps the largest int from overflowing.
    return (static_cast<long long>(length) + 1) / 2;
}

double UprightLabelAngle(double angle)
{
    if (angle == 0.0)
        return angle;
    // An angle strictly between a quarter and three quarters of a turn would show the text upside
    // down, so it is turned back by half a turn: pi becomes 0. Exact quarter turns stay as they
    // are.
    angle = NormalizeAngle(angle, kAngleTolerance);
    if (angle > kPiOver2 && angle < k3PiOver2)
        angle -= kPi;
    return angle;
}

} // namespace

// --- construction --------------------------------------------------------------------

kRSymb::kRSymb()
{
    // No parts and no usable placement yet: the symbol must be filled by CopyFrom or Serialize,
    // which is why ComputeFrame checks the matrix's size before reading it.
    m_transform.InitZero();
}

kRSymb::kRSymb(std::vector<kShape*>& parts, BYTE textPosition) : m_transform(Identity()), m_nTextPosition(textPosition)
{
    // The list takes over the pointers. Clearing the caller's vector below leaves it with nothing
    // to delete a second time.
    for (kShape* part : parts)
        m_parts.AddTail(part);
    parts.clear();
    Rebuild();
}

kRSymb::kRSymb(const kShapeList& parts, BYTE textPosition) : m_transform(Identity()), m_nTextPosition(textPosition)
{
    // Unlike the vector constructor this one copies, so the caller's list keeps its own parts.
    m_parts.CopyFrom(parts);
    Rebuild();
}

kRSymb::kRSymb(kShape* part, BYTE textPosition) : m_transform(Identity()), m_nTextPosition(textPosition)
{
    if (part)
        m_parts.AddTail(part);
    Rebuild();
}

kRSymb::kRSymb(const kRSymb& other) : kShape()
{
    // The id is copied here and in Clone but not in CopyFrom, so assignment leaves the target its
    // own id.
    m_nId = other.m_nId;
    CopyFrom(other);
}

kRSymb& kRSymb::operator=(const kRSymb& other)
{
    // CopyFrom starts by deleting the target's parts; copying a symbol onto itself would delete
    // the very parts it is about to read.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

kRSymb::~kRSymb() = default;

void kRSymb::CopyFrom(const kRSymb& source)
{
    m_style.CopyFrom(source.m_style);
    m_parts.DeleteAll();
    m_parts.CopyFrom(source.m_parts);
    m_transform = source.m_transform;
    m_drawnBounds = source.m_drawnBounds;
    m_nTextPosition = source.m_nTextPosition;
    // The source's placed parts and frame are what a rebuild would make of the same parts
    // and matrix; copying them keeps a copy of a deep nesting linear in its weight.
    m_placedParts.DeleteAll();
    m_placedParts.CopyFrom(source.m_placedParts);
    m_frame = source.m_frame;
    m_nWeight = source.m_nWeight;
    // The grip point and the text layout were worked out for the old contents, so they are dropped
    // here instead of being copied.
    m_pRotateGrip.reset();
    DropTextLayout();
}

kShape* kRSymb::Clone() const
{
    auto* copy = new kRSymb();
    copy->m_nId = m_nId;
    copy->CopyFrom(*this);
    return copy;
}

// --- record --------------------------------------------------------------------------

void kRSymb::CheckLoaded(CArchive& ar)
{
    // Rebuild and EndDrag combine this matrix with 3x3 ones, so a record with other dimensions is
    // refused before it is used. Both loading paths call this check ahead of Rebuild.
    if (m_transform.Rows() != 3 || m_transform.Cols() != 3)
        ar.Throw(CArchiveException::genericException);
    // A single infinite or NaN element would spread through the frame and the placed parts.
    for (int i = 0; i < m_transform.Count(); ++i)
        if (!std::isfinite(m_transform.GetElement(i)))
            ar.Throw(CArchiveException::genericException);
    // The limit has to be tested before Rebuild copies the parts. Since nesting doubles the count
    // at each level, a short record could otherwise unfold into a huge number of shapes.
    if (ComputeWeight() > kMaxHeldShapes)
        ar.Throw(CArchiveException::genericException);
}

long long kRSymb::ComputeWeight() const
{
    // Each level of nesting holds its parts twice (defined and placed).
    long long weight = 0;
    // Counts the defined parts and doubles the sum, so the weight can be taken before the placed
    // copies exist. Three parts that count as 1 each give 2 * 3 = 6.
    for (const auto& part : m_parts.GetMembers())
        weight = AddHeldShapes(weight, part->HeldShapeCount());
    return 2 * weight;
}

void kRSymb::Serialize(CArchive& ar)
{
    // The field order is the record format: base, parts, matrix, text position. The placed parts
    // and the frame are not stored; Rebuild derives them after loading.
    const BYTE version = ArchiveVersion(ar, kVersion);
    kShape::Serialize(ar);
    m_parts.Serialize(ar);
    m_transform.Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nTextPosition;
        return;
    }
    // Records before version 2 have no text position byte; reading one would eat into whatever
    // follows. They get position 0, above the frame.
    if (version >= 2)
        ar >> m_nTextPosition;
    else
        m_nTextPosition = 0;
    CheckLoaded(ar);
    m_nBarId = kSymbolBarId;
    Rebuild();
}

void kRSymb::SerializeGeometry(CArchive& ar)
{
    // Exchanges the matrix alone. The defined parts stay as they are, and on loading the placed
    // ones are made again from them.
    m_transform.Serialize(ar);
    if (ar.IsLoading()) {
        CheckLoaded(ar);
        Rebuild();
    }
}

// --- rebuild and frame ---------------------------------------------------------------

void kRSymb::Rebuild()
{
    // Starts afresh from the untouched definitions and the accumulated matrix, so rounding from
    // earlier edits does not pile up in the placed parts. Call it after a change to m_parts or
    // m_transform, unless the placed copies and the frame are updated by hand as MoveBy does.
    // Pointers into the old placed parts are dead afterwards.
    m_placedParts.DeleteAll();
    m_placedParts.CopyFrom(m_parts);
    m_placedParts.TransformAll(m_transform);
    m_frame = ComputeFrame();
    m_pRotateGrip.reset();
    DropTextLayout();
    m_nWeight = ComputeWeight();
}

// Takes the upright box around the defined parts and sends it through the matrix. It leaves
// m_frame alone, which lets EndDrag recover the frame from before a drag while m_frame holds the
// dragged one.
cfRect kRSymb::ComputeFrame() const
{
    const SRect b = m_parts.GetBounds();
    // In 64 bits and doubles: the parts of a record may lie anywhere.
    const int width = SaturateToInt(static_cast<long long>(b.right) - b.left);
    const int height = SaturateToInt(static_cast<long long>(b.top) - b.bottom);
    cfRect frame(b.Center(), width, height, 0.0);
    // Elements can't be read from a matrix of another size, such as that of a default-constructed
    // symbol; the unplaced box is returned instead.
    if (m_transform.Rows() != 3 || m_transform.Cols() != 3)
        return frame;
    // q: a point on the frame's +x axis, transformed.
    const SPoint c = frame.GetFrameCentre();
    // A rectangle looks the same after half a turn, so its angle alone can't tell which way the
    // symbol faces. This point on the +x axis does. With centre (10, 0), width 20 and height 10 it
    // lies at (40, 0), and half a turn about the origin sends it to (-40, 0).
    const double x0 = static_cast<double>(c.x) + width + height;
    const double y0 = c.y;
    const double qx = x0 * m_transform.At(0, 0) + y0 * m_transform.At(1, 0) + m_transform.At(2, 0);
    const double qy = x0 * m_transform.At(0, 1) + y0 * m_transform.At(1, 1) + m_transform.At(2, 1);
    frame.Transform(m_transform);
    const SPoint m = frame.GetFrameCentre();
    const double a = frame.GetAngle();
    // s along the frame's angle, r the opposite way, as far out as the frame is wide and high.
    const double reach = static_cast<double>(frame.GetWidth()) + frame.GetHeight();
    const double dx = reach * std::cos(a);
    const double dy = reach * std::sin(a);
    const auto squared = [&](double x, double y) { return (qx - x) * (qx - x) + (qy - y) * (qy - y); };
    // In that example the centre is now (-10, 0) and reach is 30. Should the frame report angle 0,
    // the squared distances are 3600 to (20, 0) and 0 to (-40, 0), so the frame is turned by pi.
    // On a tie, as with an empty frame, the angle stays.
    if (squared(m.x + dx, m.y + dy) > squared(m.x - dx, m.y - dy))
        frame.Rotate(kPi, m);
    return frame;
}

SPoint kRSymb::GetRotateGripPoint(const Sdc& dc) const
{
    return FrameGripPoint(m_frame.GetFrameCentre(), m_frame.GetWidth(), m_frame.GetAngle(), dc);
}

// --- geometry ------------------------------------------------------------------------

void kRSymb::Transform(const Matrix& matrix)
{
    // The new matrix is multiplied on the right, so it acts after the placement so far and works
    // in drawing coordinates, not in those of the defined parts.
    m_transform *= matrix;
    Rebuild();
}

void kRSymb::Rotate(double angle, const SPoint& centre)
{
    Matrix rotation;
    rotation.SetRotation(angle, centre);
    m_transform *= rotation;
    Rebuild();
}

void kRSymb::MoveBy(const SSize& offset)
{
    // A plain move needs no rebuild: matrix, placed parts, frame and text layout are shifted by
    // the same offset. All four must move together, or the next Rebuild would make the symbol
    // jump.
    m_transform *= Translation(offset.dx, offset.dy);
    m_placedParts.MoveAll(offset);
    m_frame.Offset(offset);
    OffsetTextLayout(*this, offset);
}

void kRSymb::Scale(double factor)
{
    // The matrix moves geometry but leaves line widths and text sizes alone, so the styles are
    // scaled separately. Scaling is about the origin: factor 2 sends (10, 5) to (20, 10).
    m_style.Scale(factor);
    Matrix scale = Identity();
    scale.At(0, 0) = factor;
    scale.At(1, 1) = factor;
    m_transform *= scale;
    ScalePartStyles(factor);
    Rebuild();
}

void kRSymb::ScalePartStyles(double factor)
{
    for (const auto& part : m_parts.GetMembers()) {
        if (auto* line = dynamic_cast<kLnSymb*>(part.get())) {
            // The line's geometry is left to the matrix; the rest of the part scales.
            line->kLnWrap::Scale(1.0 / factor);
            // The two calls belong together: for factor 2 the first applies 0.5 to the geometry
            // and this one applies 2, which cancels it. The factor must not be 0, as it has no
            // inverse.
            line->Scale(factor);
        } else {
            part->GetStyle().Scale(factor);
            // A nested symbol's own matrix is left alone, because the outer matrix already
            // enlarges it; its parts' styles still need scaling, at any depth.
            if (auto* nested = dynamic_cast<kRSymb*>(part.get()))
                nested->ScalePartStyles(factor);
        }
    }
}

void kRSymb::PushStyleToChildren()
{
    // The style goes to the defined parts; the placed ones get it through the rebuild. Setting it
    // on placed parts alone would be undone by the next Rebuild.
    m_parts.ApplyStyleAll(m_style);
    Rebuild();
}

void kRSymb::ApplyStyle(const kStyleHead& chain)
{
    // The parts receive the incoming chain followed by the symbol's own style as it was before the
    // merge, so the combined chain has to be built before MergeFrom changes m_style.
    kStyleHead combined(chain);
    m_style.AppendTo(combined);
    m_style.MergeFrom(chain);
    m_parts.ApplyStyleAll(combined);
    Rebuild();
}

int kRSymb::SetProperty(const std::string& name, const std::string& value)
{
    const int used = kShape::SetProperty(name, value);
    // Defined and placed parts are both told, which saves a rebuild and keeps the two sets alike.
    // The returned count is the symbol's own; what the parts made of the property is not reported.
    m_parts.SetPropertyAll(name, value);
    m_placedParts.SetPropertyAll(name, value);
    DiscardCaches();
    return used;
}

void kRSymb::ShowOutlineOnly()
{
    m_style.SetFill(kWhite, 1);
    for (const auto& part : m_parts.GetMembers()) {
        // A nested symbol handles its own parts and style by recursion; other parts get the white
        // fill directly.
        if (auto* nested = dynamic_cast<kRSymb*>(part.get()))
            nested->ShowOutlineOnly();
        else
            part->GetStyle().SetFill(kWhite, 1);
    }
    Rebuild();
}

int kRSymb::AppendDescription(std::ostream& text, kIntContext*, const kScale& scale, kSettings& settings)
{
    std::string description;
    m_frame.Describe(description, scale, settings);
    text << description;
    // Returns how many descriptions were written: 0 when the frame had nothing to say, otherwise
    // 1.
    return description.empty() ? 0 : 1;
}

// --- drawing, bounds and hits --------------------------------------------------------

void kRSymb::Draw(Sdc& dc)
{
    kStyleScope scope;
    scope.Apply(dc, m_style);
    m_placedParts.DrawAll(dc);
    // Kept for HitTest, which has no drawing context of its own to measure the parts with.
    m_drawnBounds = m_placedParts.GetBoundsEx(dc, false);
    ksText* text = m_style.FindText();
    if (text && !text->Text().empty()) {
        SRect rect;
        double angle = 0.0;
        bool noGrow = false;
        // Position 4 fits the text into the marked part. Without such a part PlaceLabel is asked
        // instead, and it falls back to the side below the frame.
        if (m_nTextPosition == 4 && FindLabelFrame(rect, angle, noGrow, dc.Settings()))
            text->FitTextToRect(dc, rect, NormalizeAngle(angle, kAngleTolerance), noGrow, dc.m_crTextBk);
        else if (PlaceLabel(dc, rect, angle))
            text->DrawInRect(dc, rect, angle);
    }
    scope.Restore();
}

void kRSymb::DrawOverlay(Sdc& dc)
{
    m_frame.DrawOutline(dc);
    DrawTextLayoutOutline(*this, dc);
}

void kRSymb::DrawDragImage(Sdc& dc)
{
    // While a drag runs DragTo moves just the frame, so its outline is the image; the placed parts
    // still stand where the drag began. A rotation adds a line from the centre to the pointer.
    m_frame.DrawOutline(dc);
    const ksDragTracker* tracker = m_style.FindDragTracker();
    if (tracker && tracker->m_nMode == kModeRotate) {
        dc.MoveTo(tracker->m_startCentre);
        dc.LineTo(tracker->m_current);
    }
}

void kRSymb::GetBounds(SRect& bounds) const
{
    // The bounds are those of the turned frame, not of the drawn parts: wide lines and a label
    // outside the frame are not included.
    bounds = m_frame.GetBounds();
}

void kRSymb::GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles)
{
    bounds = m_frame.GetDrawBounds(dc, TRUE);
    if (withHandles) {
        if (!m_placedParts.IsEmpty())
            bounds.Union(m_placedParts.GetBoundsEx(dc, false));
        const ksText* text = m_style.FindText();
        if (text && !text->Text().empty()) {
            SRect rect;
            double angle = 0.0;
            kStyleScope scope;
            scope.Apply(dc, m_style);
            if (PlaceLabel(dc, rect, angle)) {
                // PlaceLabel returns an upright box and an angle about its centre, so the corners
                // have to be turned before the box is joined to the bounds.
                SPointQuad corners(rect);
                if (angle != 0.0)
                    corners.Rotate(angle, rect.Center());
                bounds.Union(corners.Bounds());
            }
            scope.Restore();
        }
        return;
    }
    // What Draw covers, measured on this context whatever was drawn last: the placed parts
    // and the label's text (a fitted text stays inside its frame).
    const SRect parts = m_placedParts.GetBoundsEx(dc, false);
    ksText* text = m_style.FindText();
    if (text && !text->Text().empty()) {
        kStyleScope scope;
        scope.Apply(dc, m_style);
        SRect rect;
        double angle = 0.0;
        bool noGrow = false;
        if (m_nTextPosition == 4 && FindLabelFrame(rect, angle, noGrow, dc.Settings())) {
            SPointQuad corners(rect);
            if (angle != 0.0)
                corners.Rotate(angle, rect.Center());
            bounds.Union(corners.Bounds());
        } else if (PlaceLabel(dc, rect, angle)) {
            // A side label's box is at least as wide as the frame, so a short text fills little of
            // it. Measuring the text itself keeps the result tight.
            SRect textBounds;
            text->GetTextBounds(textBounds, rect, angle, dc, m_style);
            if (!textBounds.IsNull())
                bounds.Union(textBounds);
        }
        scope.Restore();
    }
    // A null rectangle stands for no area and must not be joined, so whichever of the two is
    // present is used alone.
    if (bounds.IsNull())
        bounds = parts;
    else if (!parts.IsNull())
        bounds.Union(parts);
}

bool kRSymb::HitTest(const SPoint& point, double tolerance) const
{
    // The label comes first because it can lie outside the frame. Then the frame and the bounds of
    // the last drawing reject distant points cheaply, and the placed parts decide the rest: a
    // point inside the frame but on no part is a miss. The tolerance enters in that last test
    // alone.
    if (TextLayoutContains(*this, point))
        return true;
    if (!m_frame.IsInside(point) && !m_drawnBounds.Contains(point))
        return false;
    return m_placedParts.HitTestAny(point, tolerance);
}

double kRSymb::Distance(const SPoint& point) const
{
    return m_placedParts.MinDistance(point);
}

// --- grips and drags -----------------------------------------------------------------

void kRSymb::CreateHandles(Sdc& dc, kHandleList& handles)
{
    m_frame.CreateHandles(dc, handles);
    if (!HasRotateGrip())
        return;
    // The point is remembered because BeginHandleDrag recognises the rotate grip by comparing
    // coordinates exactly; CreateHandles must therefore have run since the last Rebuild for a
    // rotation to start.
    m_pRotateGrip = std::make_unique<SPoint>(GetRotateGripPoint(dc));
    handles.push_back(std::make_unique<kRoundHandle>(*m_pRotateGrip, *m_pRotateGrip, 0, kRotateCursorId, 3, 0, dc));
}

bool kRSymb::BeginHandleDrag(kMouseEvent& event, kIntContext& context)
{
    Sdc* dc = context.GetSdc();
    SPoint grip;
    if (!dc || !GripUnder(*this, *dc, event.m_anchor, grip))
        return false;
    SRect rect;
    GetBounds(rect);
    int kind = 0;
    int index = 0;
    double data = 0.0;
    // The frame's grips are tried before the rotate grip. The kind becomes the tracker's mode, and
    // index and data are stored beside it so that DragTo can hand all three back to MoveGrip.
    if (m_frame.HitGrip(grip, kind, index, data)) {
        m_style.AddDragTracker(*this, rect, kind, event.m_anchor);
        ksDragTracker* tracker = m_style.FindDragTracker();
        tracker->m_values[0] = index;
        tracker->m_dGripData = data;
        return true;
    }
    if (m_pRotateGrip && grip == *m_pRotateGrip) {
        m_style.AddDragTracker(*this, rect, kModeRotate, event.m_anchor);
        ksDragTracker* tracker = m_style.FindDragTracker();
        tracker->m_startCentre = m_frame.GetFrameCentre();
        // The angle at which the grip was taken. DragTo and EndDrag compute theirs in the same
        // form, a whole turn minus the direction, so the difference is the turn made.
        tracker->m_dGripData = kWholeTurn - DirectionAngle(tracker->m_startCentre, grip);
        tracker->m_values[0] = 0;
        return true;
    }
    return false;
}

void kRSymb::DragTo(const SPoint& point, kSettings& settings)
{
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (!tracker)
        return;
    // Changes m_frame and nothing else of the geometry; matrix and placed parts wait for EndDrag.
    // Moves go step by step from the previous point, which is why m_current is updated last.
    if (tracker->m_nMode == ksDragTracker::kModeMove) {
        m_frame.Offset(PointDifference(point, tracker->m_current));
    } else if (tracker->m_nMode == kModeRotate) {
        const double a = SnapAngle(kWholeTurn - DirectionAngle(tracker->m_startCentre, point), settings);
        // Sets an absolute angle by rotating through what is missing: a frame at 0.5 with the
        // pointer at 0.7 is turned by 0.2.
        m_frame.Rotate(a - m_frame.GetAngle(), m_frame.GetFrameCentre());
    } else {
        m_frame.MoveGrip(point, tracker->m_nMode, tracker->m_values[0], tracker->m_dGripData);
    }
    tracker->m_current = point;
}

void kRSymb::EndDrag(kMouseEvent& event, kCmdGroup& group)
{
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (!tracker) {
        kShape::EndDrag(event, group);
        return;
    }
    const cfRect dragged = m_frame;
    // The matrix has not been touched during the drag, so this yields the frame as it was at the
    // start.
    const cfRect before = ComputeFrame();
    if (tracker->m_nMode == ksDragTracker::kModeMove) {
        // MoveBy shifts the frame itself, so the original must be put back first. After a drag of
        // 30 the frame would otherwise end up at 60.
        m_frame = before;
        MoveBy(PointDifference(dragged.GetBounds().Center(), tracker->m_startBounds.Center()));
    } else if (tracker->m_nMode == kModeRotate) {
        m_frame = before;
        const double a = SnapAngle(kWholeTurn - DirectionAngle(tracker->m_startCentre, tracker->m_current), group.Environment().Settings());
        // Turns by the snapped end angle less the angle at the start: 1.57 after a start at 0.26
        // rotates by 1.31.
        Rotate(a - tracker->m_dGripData, tracker->m_startCentre);
    } else if (before.GetWidth() == 0 || before.GetHeight() == 0) {
        // No scale can be had from a frame without width or height: the drag changes
        // nothing and records nothing.
        if (event.m_pContext)
            event.m_pContext->Invalidate(tracker->m_dragRect);
        m_frame = before;
        m_style.RemoveDragTracker();
        return;
    } else {
        // Factors along the frame's own axes: a width dragged from 100 to 150 gives 1.5.
        const double sx = static_cast<double>(dragged.GetWidth()) / before.GetWidth();
        const double sy = static_cast<double>(dragged.GetHeight()) / before.GetHeight();
        Matrix scale = Identity();
        if (before.GetAngle() == 0.0) {
            const SPoint c = dragged.GetFrameCentre();
            scale.At(0, 0) = sx;
            scale.At(1, 1) = sy;
            // The offset holds the dragged centre's coordinate fixed under the scaling: with c.x =
            // 40 and sx = 1.5 it is -20, and 40 * 1.5 - 20 = 40.
            scale.At(2, 0) = c.x * (1 - sx);
            scale.At(2, 1) = c.y * (1 - sy);
        } else {
            const double k = std::cos(-before.GetAngle());
            const double m = std::sin(-before.GetAngle());
            // Scaling along turned axes: turn the frame upright, scale, turn back, multiplied out.
            // At 45 degrees with sx = 2 and sy = 1 the diagonal is 1.5 and the other two are 0.5,
            // so (1, 1) on the frame's axis becomes (2, 2) while (1, -1) stays put.
            scale.At(0, 0) = k * k * sx + m * m * sy;
            scale.At(0, 1) = m * k * (sy - sx);
            scale.At(1, 0) = m * k * (sy - sx);
            scale.At(1, 1) = k * k * sy + m * m * sx;
        }
        m_transform *= scale;
        // The scaling may have moved the symbol as a whole. The corner opposite the grip, index 3
        // giving 1, serves as the anchor: a shift brings the recomputed corner to where the
        // dragged frame has it.
        const int opposite = (tracker->m_values[0] + 2) % 4;
        const SPoint computed = ComputeFrame().GetCorner(opposite);
        const SPoint wanted = dragged.GetCorner(opposite);
        if (computed != wanted)
            m_transform *= Translation(wanted.x - computed.x, wanted.y - computed.y);
        // Also replaces the dragged m_frame by the one that follows from the matrix.
        Rebuild();
    }
    kShape::EndDrag(event, group);
}

// --- the label -----------------------------------------------------------------------

kShape* kRSymb::LabelFramePart() const
{
    // Finds the first placed part that carries the mark and whose figure can be turned into a
    // rectangle. A missing or non-numeric attribute reads as 0 and does not match. The pointer
    // belongs to m_placedParts and lasts until the next Rebuild.
    for (const auto& part : m_placedParts.GetMembers()) {
        if (std::atoi(part->GetAttribute("TxtPosn").c_str()) != kLabelFrameMark)
            continue;
        auto* closed = dynamic_cast<kCfWrap*>(part.get());
        if (!closed || !closed->GetFigure())
            continue;
        std::unique_ptr<closedFigure> rect(closed->GetFigure()->ToRect());
        if (rect)
            return part.get();
    }
    return nullptr;
}

bool kRSymb::LabelFrameRect(SRect& rect, double& angle) const
{
    kShape* part = LabelFramePart();
    if (!part)
        return false;
    // The static cast rests on LabelFramePart, which returns a part after checking that it is a
    // kCfWrap with a figure. The converted rectangle is a new object, owned here.
    std::unique_ptr<closedFigure> q(static_cast<kCfWrap*>(part)->GetFigure()->ToRect());
    const auto* frame = dynamic_cast<const cfRect*>(q.get());
    if (!frame)
        return false;
    const SPoint c = frame->GetFrameCentre();
    // The box is upright and the turn is returned apart in angle; odd sizes grow by one, 7
    // becoming 8.
    rect = CentredRect(c, HalfUp(frame->GetWidth()), HalfUp(frame->GetHeight()));
    angle = frame->GetAngle();
    return true;
}

bool kRSymb::FindLabelFrame(SRect& rect, double& angle, bool& noGrow, kSettings& settings) const
{
    if (!LabelFrameRect(rect, angle))
        return false;
    const kShape* part = LabelFramePart();
    noGrow = Upper(part->GetAttribute("TxtNoGrow")) == "TRUE";
    if (angle != 0.0) {
        // The part's Rotate attribute comes first: FALSE keeps the text level, TRUE lets it turn
        // with the frame. With another value or none, the setting decides, and then for symbols of
        // class "unit" alone.
        const std::string rotate = Upper(part->GetAttribute("Rotate"));
        if (rotate == "FALSE")
            angle = 0.0;
        else if (rotate != "TRUE" && IsVehicle(*this) && settings.GetInt("Symbols", "NoRotateTextInVehicle", 0) != 0)
            angle = 0.0;
    }
    // Unless the part allows it, text that would stand on its head is turned by half a turn. An
    // angle of 3.0 becomes about -0.14, so the result can be negative; Draw normalises it.
    if (Upper(part->GetAttribute("AllowInvert")) != "TRUE" && angle > kPiOver2 && angle < k3PiOver2)
        angle -= kPi;
    return true;
}

// Gives an upright box and the angle to turn it by about its centre. The text is measured on dc,
// so the caller must have applied m_style to it first, as the callers here do with a kStyleScope.
// Returns false when there is no text.
bool kRSymb::PlaceLabel(Sdc& dc, SRect& rect, double& angle)
{
    const ksText* text = m_style.FindText();
    if (!text || text->Text().empty())
        return false;
    int p = m_nTextPosition;
    if (p == 4) {
        bool noGrow = false;
        if (FindLabelFrame(rect, angle, noGrow, dc.Settings()))
            return true;
        // No usable label frame: treat the label as one below the symbol. m_nTextPosition itself
        // stays 4.
        p = 2;
    }
    // In 64 bits: a record's frame may be as large as the coordinates allow.
    const long long hw = HalfUp(m_frame.GetWidth());
    const long long hh = HalfUp(m_frame.GetHeight());
    const SPoint centre = m_frame.GetFrameCentre();
    SRect box = CentredRect(centre, hw, hh);
    std::vector<std::string> lines;
    const SSize block = dc.WrapText(text->Text(), lines, box, text->GetConstraints());
    long long tw = block.dx;
    long long th = block.dy;
    if (text->GetMargin() > 0) {
        const long long a = dc.GetTextExtent("A").cy;
        // Room for the margin, in proportion to the height of one line: a height of 20 adds 10 to
        // the width and 6 to the height.
        tw += 40 * a / 100 + 2;
        th += 20 * a / 100 + 2;
    }
    // Half the label's height, rounded up, is the distance from the frame's edge to the label's
    // centre, so the label touches the frame without covering it.
    const long long o = (th + 1) / 2;
    const long long boxWidth = static_cast<long long>(box.right) - box.left;
    if (tw > boxWidth) {
        // Widens by the same amount on both sides, rounded up: a text of 105 in a box of 100 adds
        // 3 to each side, giving 106.
        const long long grow = (tw - boxWidth + 1) / 2;
        box.left = SaturateToInt(box.left - grow);
        box.right = SaturateToInt(box.right + grow);
    }
    // Sets the height to that of the text. Where the box lies doesn't matter yet, as CenterAt
    // moves it below.
    box.bottom = box.top;
    box.top = SaturateToInt(box.top + th);
    long long sx = centre.x;
    long long sy = centre.y;
    double a = 0.0;
    // Positions run clockwise: 0 above, 1 right, 2 below, 3 left. With the centre at (0, 0), a
    // height of 40 and a text height of 10, position 0 puts the label's centre at (0, 25).
    switch (p) {
    case 0: sy += hh + o; a = 0.0; break;
    case 1: sx += hw + o; a = k3PiOver2; break;
    case 2: sy -= hh + o; a = kPi; break;
    default: sx -= hw + o; a = kPiOver2; break;
    }
    SPoint s(SaturateToInt(sx), SaturateToInt(sy));
    const double fa = m_frame.GetAngle();
    // The sides were worked out for an upright frame, so the centre is turned with the real one.
    if (fa != 0.0)
        s.Rotate(fa, centre);
    box.CenterAt(s);
    rect = box;
    // The label turns with the frame but stays readable: below a frame at 0.2 the sum is pi + 0.2,
    // which comes back as 0.2.
    angle = UprightLabelAngle(fa + a);
    return true;
}

// Returns the number of the nearest frame edge, 0 to 3, or 4 for the label frame, with the
// matching point in midpoint. Edge numbers are not text positions; SetLabelText converts them.
int kRSymb::NearestLabelSide(const SPoint& point, SPoint& midpoint) const
{
    int side = 0;
    double best = 0.0;
    for (int i = 0; i < 4; ++i) {
        const SPoint m = m_frame.GetEdgeMidpoint(i);
        const double d = point.Distance(m);
        // The first edge sets the mark to beat, and on equal distances the lower number wins. The
        // label frame below must be strictly closer as well.
        if (i == 0 || d < best) {
            best = d;
            side = i;
            midpoint = m;
        }
    }
    SRect rect;
    double angle = 0.0;
    if (LabelFrameRect(rect, angle) && point.Distance(rect.Center()) < best) {
        midpoint = rect.Center();
        return 4;
    }
    return side;
}

void kRSymb::SetLabelText(const std::string& text, kIntContext* context, kCmdGroup& group, const SPoint* drop)
{
    // The state must be saved and the old area invalidated before the text changes; afterwards
    // neither the undo state nor the old label's extent could be had.
    HGLOBAL before = SaveState();
    InvalidateShape(*this, context, true);
    if (ksText* style = m_style.FindText()) {
        style->SetText(text);
    } else {
        kDrawing* drawing = group.GetDrawing();
        // The symbol has no text style of its own yet, so the new one starts with the alignment
        // and font in effect along its path. Without a drawing or such a style the defaults above
        // apply.
        std::unique_ptr<ksText> effective = drawing ? drawing->GetPathTextStyle(group.GetPathStack()) : nullptr;
        BYTE hAlign = 1;
        BYTE vAlign = 1;
        kFontRec font;
        if (effective) {
            effective->GetHAlign(hAlign);
            effective->GetVAlign(vAlign);
            effective->GetFont(font);
        }
        ksText* added = m_style.GetOrAddText(font, hAlign, vAlign);
        added->SetText(text);
        added->SetHAlign(hAlign);
        added->SetVAlign(vAlign);
        added->SetTextBkColor(kWhite);
    }
    if (drop) {
        SPoint midpoint;
        const int side = NearestLabelSide(*drop, midpoint);
        // Edges are counted the other way round from positions: edge 0 becomes 3 (left), edge 1
        // becomes 2 (below), edge 3 becomes 0 (above). Without a drop point the position is kept.
        m_nTextPosition = static_cast<BYTE>(side == 4 ? 4 : 3 - side);
    }
    DropTextLayout();
    group.AddCommand(new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before, LoadString(kSetTextNameId)));
}

// --- verbs, tool messages, keys and commands ------------------------------------------

void kRSymb::ExecuteCommand(kCmdRecord& record, kCmdGroup& group)
{
    if (record.m_strVerb == "SETTEXT") {
        SetLabelText(record.m_strArg2, record.m_pContext, group, nullptr);
        return;
    }
    if (record.m_strVerb == "NEXTTEXTPOSITION") {
        HGLOBAL before = SaveState();
        InvalidateShape(*this, record.m_pContext, true);
        // Steps through 0, 1, 2, 3 and back to 0, visiting 4 between 3 and 0 when a part can hold
        // the label.
        if (m_nTextPosition >= 4)
            m_nTextPosition = 0;
        else if (m_nTextPosition == 3)
            m_nTextPosition = LabelFramePart() ? 4 : 0;
        else
            ++m_nTextPosition;
        DropTextLayout();
        group.AddCommand(
            new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before, LoadString(kMoveTextNameId)));
        return;
    }
    kShape::ExecuteCommand(record, group);
}

void kRSymb::OnToolMessage(kToolMsgRecord& record, kCmdGroup& group)
{
    // The first argument names the class meant, compared without regard to case, and the second
    // holds the text. The point of the message then picks the side for the label.
    if (record.m_nKind != 2 || record.m_strMessage != "SETTEXT" ||
        Lower(record.m_strArgs[0]) != Lower(GetAttribute("Class")))
        return;
    const SPoint drop = record.GetPoint();
    SetLabelText(record.m_strArgs[1], record.m_pContext, group, &drop);
}

kShape* kRSymb::FindToolMessageTarget(kToolMsgRecord& record, double tolerance)
{
    // Distance alone decides here; the class is compared in QueryToolMessage and OnToolMessage.
    if (record.m_strMessage == "SETTEXT" && Distance(record.GetPoint()) <= tolerance)
        return this;
    return nullptr;
}

kShape* kRSymb::QueryToolMessage(kToolMsgRecord& record)
{
    if (record.m_strMessage != "SETTEXT" || Lower(record.m_strArgs[0]) != Lower(GetAttribute("Class")))
        return nullptr;
    const double t = record.m_pContext ? record.m_pContext->PickTolerance() : 3.0;
    // Thickness of the preview bar: 12 for a tolerance of 3. A laid-out label replaces it with its
    // line height, so 40 for two lines gives 20; the test for lines also prevents a division by
    // zero.
    int l = 2 * RoundToInt(2 * t);
    const ksText* text = m_style.FindText();
    if (text && text->Layout() && !text->Layout()->lines.empty())
        l = text->Layout()->extent.dy / static_cast<int>(text->Layout()->lines.size());
    SPoint s;
    int side = NearestLabelSide(record.GetPoint(), s);
    // A negative distance moves the point away from the centre, so the bar lies outside the frame.
    // In the label frame it stays on the centre.
    if (side != 4)
        s.MoveToward(m_frame.GetFrameCentre(), -l);
    std::vector<kShape*> parts;
    parts.push_back(new kCfWrap(m_frame, kCfWrap::kShapeBarId));
    auto* mark = new kCfWrap(new cfRect(s, (m_frame.GetWidth() + m_frame.GetHeight()) / 4, l, 0.0),
                             kCfWrap::kShapeBarId);
    // Edges 0 and 2 are the left and right ones, so the bar gets a quarter turn more to lie along
    // them.
    mark->RotateAboutCentre(m_frame.GetAngle() + (side == 0 || side == 2 ? kPiOver2 : 0.0));
    parts.push_back(mark);
    // The new symbol takes over both shapes, and the caller receives it as a bare pointer.
    auto* preview = new kRSymb(parts, 0);
    preview->GetStyle().SetLineWidth(static_cast<WORD>(RoundToInt(t * 1.5)));
    return preview;
}

bool kRSymb::OnUpdateCommand(UINT commandId, std::string& text)
{
    if (commandId == kCmdIdFlipFrontToBack)
        return true;
    if (commandId == kCmdIdOutlineOnly) {
        text = LoadString(kOutlineOnlyNameId);
        return true;
    }
    return false;
}

void kRSymb::OnKey(kKeyEvent& event, kCmdGroup& group)
{
    UINT command = 0;
    if (event.m_nKind == kKeyEvent::kKeyDown) {
        if (event.m_nCode == kKeyF2)
            command = kCmdIdFlipFrontToBack;
        else if (event.m_nCode == kKeyF3)
            command = kCmdIdFlipTopToBottom;
        else if (event.m_nCode == kKeyF4)
            command = kCmdIdNextInRing;
    }
    // Other keys, and events that are not key presses, go to the base class. The three keys here
    // run through OnCommand, the same way as their menu commands.
    if (!command) {
        kShape::OnKey(event, group);
        return;
    }
    kCommandEvent run(event.m_pContext, command);
    OnCommand(run, group);
}

void kRSymb::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    if (event.m_nCode == kMouseEvent::kRightUp)
        ContextMenu(event);
    else
        kShape::OnMouseEvent(event, group);
}

void kRSymb::ContextMenu(kMouseEvent& event)
{
    auto menu = std::make_unique<CMenu>();
    if (!event.m_pContext || !menu->LoadMenu(kMenuId) || !menu->GetSubMenu(0))
        return;
    if (Upper(GetAttribute("HasFront")) == "TRUE") {
        CMenu* popup = menu->GetSubMenu(0);
        for (int i = 0; i < popup->GetMenuItemCount(); ++i) {
            CMenu* flip = popup->GetSubMenu(i);
            if (!flip || popup->GetMenuString(i).substr(0, 63) != "Flip")
                continue;
            // AppendMenu adds at the end, so to get the new entry on top the submenu is built anew
            // and the old items follow it.
            CMenu top;
            top.AppendMenu(MF_STRING, kCmdIdFlipFrontToBack, "Front to Back");
            top.AppendMenu(MF_SEPARATOR);
            for (int j = 0; j < flip->GetMenuItemCount(); ++j)
                top.AppendMenu(MF_STRING, flip->GetMenuItemID(j), flip->GetMenuString(j));
            *flip = top;
            break;
        }
    }
    // Ownership passes to the context with release; on the early return above the menu is still
    // deleted here.
    event.m_pContext->SetContextMenu(menu.release(), event.m_point);
}

void kRSymb::OnCommand(kCommandEvent& event, kCmdGroup& group)
{
    kIntContext* context = event.m_pContext;
    switch (event.m_nId) {
    case kCmdIdProperties: {
        kDrawing* drawing = group.GetDrawing();
        const bool symbolLayer = drawing && drawing->GetCurrentLayerName() == "Symbol";
        group.AddCommand(new kCmdEditStyle(drawing, group.GetPathStack(),
                                           symbolLayer ? "Shape Properties" : "Symbol Properties",
                                           {kCmdEditStyle::kBorderPage, kCmdEditStyle::kInteriorPage,
                                            kCmdEditStyle::kTextPage},
                                           "Edit Style"));
        return;
    }
    case kCmdIdUngroup:
        Ungroup(event, group);
        return;
    case kCmdIdFlipFrontToBack:
    case kCmdIdFlipTopToBottom:
        Flip(event.m_nId == kCmdIdFlipFrontToBack, group);
        return;
    case kCmdIdNextInRing:
        NextInRing(event, group);
        return;
    case kCmdIdOutlineOnly: {
        HGLOBAL before = SaveState();
        InvalidateShape(*this, context, true);
        ShowOutlineOnly();
        group.AddCommand(
            new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before, LoadString(kOutlineOnlyNameId)));
        return;
    }
    default:
        kShape::OnCommand(event, group);
        return;
    }
}

void kRSymb::Flip(bool frontToBack, kCmdGroup& group)
{
    const SRect b = m_parts.GetBounds();
    const int midX = (b.left + b.right) / 2;
    const int midY = (b.top + b.bottom) / 2;
    // The ends of the mirror axis, taken in the defined parts and sent through the matrix, so a
    // turned symbol flips about its own axis. Front to back uses the upright axis and swaps left
    // and right; top to bottom uses the level one.
    SPoint p = frontToBack ? SPoint(midX, b.bottom) : SPoint(b.left, midY);
    SPoint q = frontToBack ? SPoint(midX, b.top) : SPoint(b.right, midY);
    p.Transform(m_transform);
    q.Transform(m_transform);
    const double a = DirectionAngle(p, q);
    Matrix j;
    // Turns the axis level about p, shifts it to y = 0, mirrors, then undoes the shift and the
    // turn. With the axis at y = 50 a point at 70 goes to 20, -20 and finally 30. The steps must
    // be undone in reverse order.
    j.SetRotation(a, p);
    j *= Translation(0, -p.y);
    Matrix mirror = Identity();
    mirror.SetMirrorX();
    j *= mirror;
    j *= Translation(0, p.y);
    Matrix back;
    back.SetRotation(-a, p);
    j *= back;
    group.AddCommand(new kCmdTransform(group.GetDrawing(), group.GetPathStack(), j,
                                       frontToBack ? "Flip Front to Back" : "Flip Top to Bottom"));
}

void kRSymb::NextInRing(kCommandEvent& event, kCmdGroup& group)
{
    kDrawing* drawing = group.GetDrawing();
    if (!drawing)
        return;
    std::unique_ptr<kShape> next(NextAlternateSymbol(drawing->Environment(), drawing->GetScale(), 1));
    auto* other = dynamic_cast<kRSymb*>(next.get());
    if (!other)
        return;
    kIntContext* context = event.m_pContext;
    HGLOBAL before = SaveState();
    InvalidateShape(*this, context, true);
    SRect bounds;
    GetBounds(bounds);
    const SPoint centre = bounds.Center();
    COLORREF fill = 0;
    WORD pattern = 1;
    // The present fill is carried over when the replacement's Source contains "sideview" and a
    // fill colour is set. It has to be read before m_style is overwritten.
    const bool keepFill = Lower(other->GetAttribute("Source")).find("sideview") != std::string::npos &&
                          m_style.GetFillColor(fill);
    if (keepFill)
        m_style.GetFillPattern(pattern);
    kStyleHead saved(m_style);
    std::string text = GetText();
    const std::string ring = GetAttribute("Ring");
    // A text equal to the SymbolText attribute came with the symbol, so it is not carried over to
    // the next one.
    if (text == GetAttribute("SymbolText"))
        text.clear();
    m_style.CopyFrom(other->m_style);
    if (keepFill)
        m_style.SetFill(fill, pattern);
    // A replacement without a text of its own keeps the user's text in its former style; one that
    // has a text brings its own text position too.
    if (other->GetAttribute("SymbolText").empty()) {
        if (!text.empty())
            if (const ksText* kept = saved.FindText()) {
                m_style.RemoveText();
                m_style.GetOrAddTextCopy(*kept);
            }
    } else {
        m_nTextPosition = other->m_nTextPosition;
    }
    if (!ring.empty())
        SetAttribute("Ring", ring);
    m_parts.DeleteAll();
    // Just the defined parts are taken; m_transform stays, so the replacement inherits this
    // symbol's turn and scale.
    m_parts.CopyFrom(other->m_parts);
    DiscardCaches();
    Rebuild();
    // The new parts may have other bounds, so the symbol is brought back to its former centre. The
    // second invalidation then covers its new area.
    MoveCentreTo(centre);
    InvalidateShape(*this, context, true);
    SetBarId(kSymbolBarId);
    group.AddCommand(new kCmdMorphShape(drawing, group.GetPathStack(), before,
                                        IsVehicle(*this) ? "Flip Over" : LoadString(kAlternateNameId)));
}

void kRSymb::Ungroup(kCommandEvent& event, kCmdGroup& group)
{
    kDrawing* drawing = group.GetDrawing();
    // The rest of the method still reads m_style and m_placedParts, so this object has to outlive
    // the delete command's being added.
    group.AddCommand(new kCmdDelete(drawing, group.GetPathStack(), "Ungroup"));
    const bool merge = !IsCtrlKeyDown();
    // The style passed to the parts leaves out text and annotations; otherwise the symbol's label
    // would be repeated on the parts.
    kStyleHead reduced(m_style);
    reduced.RemoveText();
    reduced.RemoveStyleOfClass(RUNTIME_CLASS(ksAnnot));
    // The new shapes belong beside the symbol, so the path is cut back to its parent. The last id
    // is kept and pushed again at the end, leaving the path as the caller had it.
    const DWORD own = group.GetPathStack().empty() ? 0 : group.GetPathStack().back();
    group.PopPath();
    kLayer* layer = group.GetFirstTarget();
    const bool streetsLayer = layer && kStreetsLayer::Of(layer) != nullptr;
    bool first = true;
    bool recalc = false;
    const auto add = [&](kShape* shape) {
        group.PushPath(0);
        group.AddCommand(new kCmdAddShape(drawing, group.GetPathStack(), shape, 1, first ? 1 : 0, ""));
        group.PopPath();
        first = false;
    };
    // The placed copies are used because they already carry the symbol's matrix. Cloning leaves
    // the symbol's own parts in place.
    for (const auto& part : m_placedParts.GetMembers()) {
        std::unique_ptr<kShape> copy(part->Clone());
        if (!copy)
            continue;
        if (merge) {
            // When styles are merged, a part that has the TxtPosn attribute and no line colour is
            // left out: it served to hold the label. With Ctrl held the parts keep their styles
            // and such a part is added too.
            COLORREF line = 0;
            if (Upper(copy->GetAttributeText()).find("TXTPOSN") != std::string::npos &&
                copy->GetStyle().GetLineColor(line) && line == kNoColor)
                continue;
            // The part's own style is set aside, replaced by the symbol's, and then appended to
            // it, the same order as in ApplyStyle.
            kStyleHead saved(copy->GetStyle());
            copy->GetStyle().CopyFrom(reduced);
            saved.AppendTo(copy->GetStyle());
        }
        if (streetsLayer && IsOfClassNamed(*copy, "kStrt"))
            recalc = true;
        add(copy.release());
    }
    // Done once after the loop, when all the parts are in place, instead of once for each street.
    if (recalc)
        group.AddCommand(new kCmdRecalcStreets(drawing, group.GetPathStack()));
    Sdc* dc = event.m_pContext ? event.m_pContext->GetSdc() : nullptr;
    // The label becomes a text shape of its own. Placing it needs a context to measure with, so
    // without one no label is added.
    if (const ksText* text = m_style.FindText(); text && dc) {
        kStyleScope scope;
        scope.Apply(*dc, m_style);
        SRect rect;
        double angle = 0.0;
        const bool placed = PlaceLabel(*dc, rect, angle);
        scope.Restore();
        if (placed) {
            auto* box = new kCfTxt(*text, rect, angle);
            // Position 4 can lie over a part, so the text's background colour is removed to avoid
            // covering what is beneath.
            if (m_nTextPosition > 3)
                if (ksText* boxText = box->GetStyle().FindText())
                    boxText->SetTextBkColor(kNoColor);
            add(box);
        }
    }
    group.PushPath(own);
}
