/*
 * Keeps a point of the scene by its measured distances from the two ends of a baseline. The ends,
 * the legs and the side are the source data; Rebuild derives the point and the labels' anchors
 * from them and has to follow a change to any of them. Placement copies the ends from the nearest
 * baseline and posts a command that opens the leg length dialog. Label drags are told from drags
 * of the whole shape by a selector kept in the drag tracker.
 */
#include "kTrigLegs.h"
#include "CLegLengthDlg.h"
#include "kTrigBase.h"
#include "common/application/GeometrySettings.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/context/kRoundHandle.h"
#include "common/context/kSquareHandle.h"
#include "common/figures/kIntersectColl.h"
#include "common/figures/olLn.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/kCmdEditStyle.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdMorphShape.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/shapes/ShapeSteps.h"
#include "common/styles/kStyleScope.h"
#include "common/styles/ksDragTracker.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/services/MessageSink.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"
#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(kTrigLegs, kShape, 1)

namespace {

constexpr double kFullTurn = 6.28318531;
constexpr double kHalfDegree = 0.0087266465;
constexpr int kLegsTrackingPreset = 2;
constexpr UINT kWmCommand = 0x0111;
constexpr int kRotateCursorId = 5100;
constexpr int kGripPriority = 3;
constexpr int kModeRotate = 14;

// The length, truncated, of the segment from the origin to (length, 0) after the matrix.
int TransformedLeg(int leg, const Matrix& matrix)
{
    // Transforming both ends makes a translation in the matrix cancel out: with a doubling and a
    // shift by (10, 10), a leg of 100 runs from (10, 10) to (210, 10) and measures 200.
    SPoint origin(0, 0);
    SPoint end(leg, 0);
    origin.Transform(matrix);
    end.Transform(matrix);
    // The upper bound keeps the conversion defined for a length beyond the int range.
    return static_cast<int>(std::min(origin.Distance(end), 2147483647.0));
}

const kScale ScaleOf(kIntContext* context, kCmdGroup& group)
{
    // The device's scale comes first because Draw formats the labels with it, so the dialog shows
    // the same lengths. The drawing's scale and then a default one stand in without a device.
    if (Sdc* dc = context ? context->GetSdc() : nullptr)
        return dc->m_scale;
    return group.GetDrawing() ? group.GetDrawing()->GetScale() : kScale();
}

} // namespace

kTrigLegs::kTrigLegs()
{
    m_style.SetLineWidth(0);
    m_style.SetLineColor(kColor);
}

// The base is built by default, so the candidates and references of a running placement stay
// behind; the id and the style then have to be copied by hand.
kTrigLegs::kTrigLegs(const kTrigLegs& other)
    : kAttachedShape(), m_nPrintFlag(other.m_nPrintFlag), m_nSide(other.m_nSide), m_a(other.m_a), m_b(other.m_b),
      m_p(other.m_p), m_nLegA(other.m_nLegA), m_nLegB(other.m_nLegB), m_dLabelOffset(other.m_dLabelOffset)
{
    m_nId = other.m_nId;
    m_style.CopyFrom(other.m_style);
    if (other.m_pLabelA)
        m_pLabelA = std::make_unique<kCallout>(*other.m_pLabelA);
    if (other.m_pLabelB)
        m_pLabelB = std::make_unique<kCallout>(*other.m_pLabelB);
    // The labels are copied before this call so that they are only anchored again; missing ones
    // would be made new at the default offset.
    Rebuild();
}

kTrigLegs::~kTrigLegs() = default;

kShape* kTrigLegs::Clone() const
{
    return new kTrigLegs(*this);
}

void kTrigLegs::DeleteLabels()
{
    m_pLabelA.reset();
    m_pLabelB.reset();
}

kCallout* kTrigLegs::LabelAt(int selector) const
{
    return selector == 1 ? m_pLabelA.get() : selector == 2 ? m_pLabelB.get() : nullptr;
}

// --- the point ---------------------------------------------------------------------------

void kTrigLegs::Rebuild()
{
    SPoint first;
    SPoint second;
    // The point lies where the circles around the two ends, with the legs as radii, cross. Ends
    // (0, 0) and (60, 0) with legs of 50 give (30, 40) and (30, -40), and m_nSide decides between
    // them.
    const int crossings = IntersectCircles(m_a, m_nLegA, m_b, m_nLegB, first, second);
    if (crossings == 0) {
        // Rounding of a rescale must not erase measured legs: they stay as they are.
        DeleteLabels();
        // The point rests in the middle of the baseline meanwhile. Since legs and side are kept, a
        // later rebuild whose circles meet finds the point again and makes new labels.
        m_p = Midpoint(m_a, m_b);
        return;
    }
    // Circles that just touch have one common point, which then stands for both.
    if (crossings == 1)
        second = first;
    const bool wantLeft = m_nSide != 0;
    if (IsStrictlyLeft(m_a, m_b, first) == wantLeft)
        m_p = first;
    else if (IsStrictlyLeft(m_a, m_b, second) == wantLeft)
        m_p = second;
    const SPoint midA = Midpoint(m_a, m_p);
    const SPoint midB = Midpoint(m_b, m_p);
    const double offset = (m_nSide ? 1.0 : -1.0) * m_dLabelOffset;
    const auto place = [&](std::unique_ptr<kCallout>& label, const SPoint& middle, const olLn& leg) {
        if (label) {
            // A label that exists only has its leader start set to the new middle; the default
            // offset is for new ones.
            label->SetLeaderStart(middle);
        } else {
            label = std::make_unique<kCallout>(middle, leg.OffsetPerpendicular(middle, offset), std::string());
        }
        // The labels take the shape's style at each rebuild, so a style set on a label alone would
        // not last.
        label->GetStyle().CopyFrom(m_style);
    };
    place(m_pLabelA, midA, olLn(m_a, m_p));
    // The second leg is given from the point to m_b so that both legs form one path from m_a to
    // m_b. The shared sign of the offset then means the same side of that path for both labels.
    place(m_pLabelB, midB, olLn(m_p, m_b));
}

int kTrigLegs::AttachTo(kShape& reference, const SPoint& point)
{
    // Another kind of shape is refused before anything changes.
    auto* baseline = dynamic_cast<kTrigBase*>(&reference);
    if (!baseline)
        return 0;
    m_a = baseline->GetStartPoint();
    m_b = baseline->GetEndPoint();
    // Equal legs put the new point level with the middle of the baseline until measured lengths
    // replace them.
    m_nLegA = m_nLegB = RoundToInt(m_a.Distance(m_b) * kNewLegShare);
    // The pointer's side of the baseline decides the point's side; a pointer exactly on the line
    // counts as 0.
    m_nSide = IsStrictlyLeft(m_a, m_b, point) ? 1 : 0;
    // Without this, Rebuild would keep the old labels and only move their leader starts, leaving
    // them where the former reference put them.
    DeleteLabels();
    Rebuild();
    return 1;
}

const CRuntimeClass* kTrigLegs::GetRequiredClass() const
{
    return RUNTIME_CLASS(kTrigBase);
}

void kTrigLegs::PostLegLengths(kIntContext* context)
{
    if (!context)
        return;
    SRect bounds;
    GetBounds(bounds);
    context->Invalidate(bounds);
    context->PostIdleUpdate();
    // The command is posted and not run here, so the mouse step that asked for it can finish
    // before the dialog opens.
    context->PostMessage(kWmCommand, kCmdIdEnterValues, 0);
}

int kTrigLegs::FinishPlacement(kMouseEvent& event)
{
    DeleteLabels();
    PostLegLengths(event.m_pContext);
    Rebuild();
    return kCreateDone;
}

// --- records -----------------------------------------------------------------------------

void kTrigLegs::SerializeMeasurements(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_a.Store(ar);
        m_b.Store(ar);
        // The point itself is not written, as loading computes it from these values. The order
        // must match the reading below.
        ar << m_nLegA << m_nLegB << m_nSide << m_dLabelOffset;
        ar.WriteObject(m_pLabelA.get());
        ar.WriteObject(m_pLabelB.get());
        return;
    }
    m_a.Load(ar);
    m_b.Load(ar);
    double offset = 0.0;
    ar >> m_nLegA >> m_nLegB >> m_nSide >> offset;
    // The offset is tested in a local variable before it is taken over, because an infinite value
    // or NaN would spread into the label positions.
    if (!std::isfinite(offset))
        throw CArchiveException(CArchiveException::genericException);
    m_dLabelOffset = offset;
    DeleteLabels();
    m_pLabelA.reset(static_cast<kCallout*>(ar.ReadOwnedObject(RUNTIME_CLASS(kCallout))));
    m_pLabelB.reset(static_cast<kCallout*>(ar.ReadOwnedObject(RUNTIME_CLASS(kCallout))));
    // This must come after the labels are read, or it would make new ones in place of the stored
    // ones.
    Rebuild();
}

void kTrigLegs::Serialize(CArchive& ar)
{
    // One layout: the byte is not branched on.
    ArchiveVersion(ar, kVersion);
    kShape::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nPrintFlag;
    else
        ar >> m_nPrintFlag;
    SerializeMeasurements(ar);
}

void kTrigLegs::SerializeGeometry(CArchive& ar)
{
    // This shorter record has its own version byte but neither the base shape's data nor the print
    // flag.
    ArchiveVersion(ar, kVersion);
    SerializeMeasurements(ar);
}

// --- geometry ----------------------------------------------------------------------------

void kTrigLegs::MoveBy(const SSize& offset)
{
    m_a.Offset(offset);
    m_b.Offset(offset);
    // The labels are moved as wholes because Rebuild only corrects their leader starts. The point
    // needs no move of its own, since it follows from the moved ends.
    ForEachLabel([&](kCallout& label) { label.MoveBy(offset); });
    Rebuild();
}

void kTrigLegs::Rotate(double angle, const SPoint& centre)
{
    m_a.Rotate(angle, centre);
    m_b.Rotate(angle, centre);
    ForEachLabel([&](kCallout& label) { label.Rotate(angle, centre); });
    Rebuild();
}

void kTrigLegs::FlipHAbout(int x)
{
    m_a.MirrorX(x);
    m_b.MirrorX(x);
    // Mirroring swaps the sides of the baseline. Ends (0, 0) and (60, 0) with the point (30, 40),
    // mirrored about x = 0, become (0, 0), (-60, 0) and (-30, 40), which lies on the other side of
    // the direction from m_a to m_b. With the old side Rebuild would choose (-30, -40).
    m_nSide = m_nSide ? 0 : 1;
    ForEachLabel([&](kCallout& label) { label.FlipHAbout(x); });
    Rebuild();
}

void kTrigLegs::FlipVAbout(int y)
{
    m_a.MirrorY(y);
    m_b.MirrorY(y);
    // A vertical flip swaps the sides just as a horizontal one does.
    m_nSide = m_nSide ? 0 : 1;
    ForEachLabel([&](kCallout& label) { label.FlipVAbout(y); });
    Rebuild();
}

void kTrigLegs::Transform(const Matrix& matrix)
{
    const bool leftBefore = IsStrictlyLeft(m_a, m_b, m_p);
    m_a.Transform(matrix);
    m_b.Transform(matrix);
    // The point is transformed only for the comparison of sides below; Rebuild computes it anew.
    m_p.Transform(matrix);
    // A matrix may or may not mirror, so the side is compared before and after and changes only
    // when the point has crossed over.
    if (IsStrictlyLeft(m_a, m_b, m_p) != leftBefore)
        m_nSide = m_nSide ? 0 : 1;
    // Each leg is measured along the x axis whatever its real direction, so a matrix that
    // stretches x and y differently scales both legs by its effect on x.
    m_nLegA = TransformedLeg(m_nLegA, matrix);
    m_nLegB = TransformedLeg(m_nLegB, matrix);
    ForEachLabel([&](kCallout& label) { label.Transform(matrix); });
    Rebuild();
}

void kTrigLegs::Scale(double factor)
{
    m_a.Scale(factor);
    m_b.Scale(factor);
    const auto scaled = [factor](int leg) {
        SPoint end(leg, 0);
        end.Scale(factor);
        // A distance has no sign, so a factor of -2 turns a leg of 50 into 100 and not -100.
        return static_cast<int>(std::min(end.Distance(SPoint(0, 0)), 2147483647.0));
    };
    m_nLegA = scaled(m_nLegA);
    m_nLegB = scaled(m_nLegB);
    ForEachLabel([&](kCallout& label) { label.Scale(factor); });
    Rebuild();
}

// --- drawing -----------------------------------------------------------------------------

void kTrigLegs::DrawLegs(Sdc& dc) const
{
    // The path is left open: the side between the two ends belongs to the baseline shape.
    dc.MoveTo(m_a);
    dc.LineTo(m_p);
    dc.LineTo(m_b);
}

void kTrigLegs::Draw(Sdc& dc)
{
    if (!dc.m_bEditorWindow && m_nPrintFlag == 0)
        return;
    kStyleScope scope;
    scope.Apply(dc, m_style);
    DrawLegs(dc);
    scope.Restore();
    // The texts follow the scale and the user's measurement system at every drawing.
    if (m_pLabelA) {
        // The text shows the stored leg and not the distance between the drawn points, so rounding
        // of the point never alters a measured value.
        m_pLabelA->SetText("A: " + dc.m_scale.FormatLengthForUser(m_nLegA, dc.Settings()));
        m_pLabelA->Draw(dc);
    }
    if (m_pLabelB) {
        m_pLabelB->SetText("B: " + dc.m_scale.FormatLengthForUser(m_nLegB, dc.Settings()));
        m_pLabelB->Draw(dc);
    }
}

void kTrigLegs::DrawOverlay(Sdc& dc)
{
    DrawLegs(dc);
    ForEachLabel([&](kCallout& label) { label.DrawOverlay(dc); });
}

void kTrigLegs::DrawDragImage(Sdc& dc)
{
    DrawLegs(dc);
    ForEachLabel([&](kCallout& label) { label.DrawDragImage(dc); });
}

void kTrigLegs::DrawTracking(Sdc& dc)
{
    kStyleHead pen;
    pen.SetPresetStyle(kLegsTrackingPreset);
    kStyleScope scope;
    scope.Apply(dc, pen);
    // Only the legs are drawn, without the labels and the print flag test that the base version
    // would bring in through Draw.
    DrawLegs(dc);
    scope.Restore();
}

// --- bounds and hits ---------------------------------------------------------------------

void kTrigLegs::GetBounds(SRect& bounds) const
{
    bounds = SRect(m_a, m_b);
    bounds.Include(m_p);
    ForEachLabel([&](const kCallout& label) {
        SRect own;
        label.GetBounds(own);
        bounds.Union(own);
    });
    // The margin is added in x only.
    bounds.Inflate(kBoundsMargin, 0);
}

void kTrigLegs::GetBoundsWithHandles(SRect& bounds, Sdc&, bool)
{
    GetBounds(bounds);
}

SPoint kTrigLegs::Centre() const
{
    return Midpoint(m_a, m_b);
}

double kTrigLegs::Distance(const SPoint& point) const
{
    // Only the two legs count here; HitTest takes in the labels as well.
    return std::min(DistanceToSegment(point, m_a, m_p), DistanceToSegment(point, m_b, m_p));
}

bool kTrigLegs::HitTest(const SPoint& point, double tolerance) const
{
    if (olLn(m_a, m_p).HitTest(point, tolerance) || olLn(m_b, m_p).HitTest(point, tolerance))
        return true;
    return (m_pLabelA && m_pLabelA->HitTest(point, tolerance)) ||
           (m_pLabelB && m_pLabelB->HitTest(point, tolerance));
}

bool kTrigLegs::OnLegOrLabel(const SPoint& point, double tolerance) const
{
    return HitTest(point, tolerance);
}

// --- grips and drags ---------------------------------------------------------------------

void kTrigLegs::CreateHandles(Sdc& dc, kHandleList& handles)
{
    // The square grip sits on the placed point, where the base class looks for it to start a
    // re-attach drag; the round ones turn the labels.
    handles.push_back(std::make_unique<kSquareHandle>(m_p, m_p, 0, IDC_CROSS, kGripPriority, 0, dc));
    for (kCallout* label : {m_pLabelA.get(), m_pLabelB.get()}) {
        if (!label)
            continue;
        const SPoint grip = label->GetRotateGripPoint(dc);
        handles.push_back(std::make_unique<kRoundHandle>(grip, grip, 0, kRotateCursorId, kGripPriority, 0, dc));
    }
}

bool kTrigLegs::BeginHandleDrag(kMouseEvent& event, kIntContext& context)
{
    Sdc* dc = context.GetSdc();
    if (!dc)
        return false;
    SPoint grip;
    const bool onGrip = GripUnder(*this, *dc, event.m_anchor, grip);
    int selector = 0;
    int mode = 0;
    for (int which : {1, 2}) {
        kCallout* label = LabelAt(which);
        if (!label)
            continue;
        // Within one label the rotate grip goes before the frame, so a grip lying inside the frame
        // still rotates. A match on label B replaces one on label A.
        if (onGrip && grip == label->GetRotateGripPoint(*dc)) {
            selector = which;
            mode = kModeRotate;
        } else if (label->Frame().IsInside(event.m_anchor)) {
            selector = which;
            mode = ksDragTracker::kModeMove;
        }
    }
    // No label was hit, which leaves the point's own grip to the base class.
    if (!selector)
        return kAttachedShape::BeginHandleDrag(event, context);
    SRect bounds;
    GetBounds(bounds);
    m_style.AddDragTracker(*this, bounds, mode, event.m_anchor);
    // The selector is 1 for label A and 2 for label B; DragTo reads it back through LabelAt.
    m_style.FindDragTracker()->m_values[0] = selector;
    return true;
}

void kTrigLegs::BeginDrag(kMouseEvent& event)
{
    int selector = 0;
    if (m_pLabelA && m_pLabelA->Frame().IsInside(event.m_point))
        selector = 1;
    // Testing B second lets it win where the two frames overlap. A selector left at 0 means the
    // whole shape moves.
    if (m_pLabelB && m_pLabelB->Frame().IsInside(event.m_point))
        selector = 2;
    SRect bounds;
    GetBounds(bounds);
    m_style.AddDragTracker(*this, bounds, ksDragTracker::kModeMove, event.m_anchor);
    m_style.FindDragTracker()->m_values[0] = selector;
}

void kTrigLegs::DragTo(const SPoint& point, kSettings& settings)
{
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (!tracker)
        return;
    const int mode = tracker->m_nMode;
    // A re-attach drag leaves here before the selector is read; its tracker holds 1 in that slot
    // without meaning label A.
    if (mode != ksDragTracker::kModeMove && mode != kModeRotate) {
        kShape::DragTo(point, settings);
        return;
    }
    kCallout* label = LabelAt(tracker->m_values[0]);
    if (mode == ksDragTracker::kModeMove && !label && tracker->m_values[0] == 0) {
        kShape::DragTo(point, settings);
        return;
    }
    // A move shifts the leader's end by the way made since the last step. A rotation takes the
    // direction from the frame's centre to the pointer and subtracts it from a full turn, which
    // reverses its sense: 0.5 becomes about 5.783 before snapping.
    if (label && mode == ksDragTracker::kModeMove)
        label->MoveLeaderEnd(PointDifference(point, tracker->m_current));
    else if (label)
        label->SetTextAngle(SnapAngle(
            NormalizeAngle(kFullTurn - DirectionAngle(label->Frame().GetCentre(), point), kHalfDegree), settings));
    // Each step starts from the previous one. From 0 to 10 and on to 25 the shifts are 10 and 15;
    // without this line the second would be 25 again and the label would end at 35.
    tracker->m_current = point;
}

// --- verbs, commands and the mouse -------------------------------------------------------

void kTrigLegs::ExecuteCommand(kCmdRecord& record, kCmdGroup& group)
{
    kIntContext* context = record.m_pContext;
    const std::string& verb = record.m_strVerb;
    const auto step = [&](HGLOBAL before, const std::string& name) {
        group.AddCommand(new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before, name));
    };
    if (verb == "CHANGECALLOUTSTYLE") {
        // Legs that do not meet have no labels, so the verb ends without recording a command.
        if (!HasBothLabels())
            return;
        HGLOBAL before = SaveState();
        InvalidateShape(*this, context, true);
        // Label A's style decides for both, so two labels that differ agree again after one step.
        const WORD style = m_pLabelA->Style();
        const WORD next = style == kCallout::kBoxed        ? kCallout::kUnderlined
                          : style == kCallout::kUnderlined ? kCallout::kTextOnly
                                                           : kCallout::kBoxed;
        m_pLabelA->SetCalloutStyle(next);
        m_pLabelB->SetCalloutStyle(next);
        // Named as the callout's own step is.
        step(before, LoadString(kCallout::kStrChangeCalloutStyle));
        return;
    }
    if (verb == "LEGLENGTH") {
        HGLOBAL before = SaveState();
        InvalidateShape(*this, context, false);
        // The values are taken as logical units just as they come; if the circles do not meet,
        // Rebuild drops the labels and keeps the legs.
        m_nLegA = record.m_nValue1;
        m_nLegB = record.m_nValue2;
        Rebuild();
        step(before, "SetLegLength");
        return;
    }
    if (verb == "PRINTFLAG") {
        HGLOBAL before = SaveState();
        m_nPrintFlag = record.m_nValue1 & 0xFF;
        step(before, LoadString(kPrintStatusNameId));
        return;
    }
    if (verb == "FLIPTRIG") {
        HGLOBAL before = SaveState();
        InvalidateShape(*this, context, false);
        // The legs stay as they are, so the point jumps to its mirror image across the baseline,
        // such as from (30, 40) to (30, -40).
        m_nSide = m_nSide ? 0 : 1;
        Rebuild();
        step(before, "SetTrigDirection");
        return;
    }
    // The verbs left to the base may change the shape's style, so the labels copy it afterwards.
    // Their frames are marked for refitting and fitted at once when a device is at hand.
    kShape::ExecuteCommand(record, group);
    if (!HasBothLabels())
        return;
    Sdc* dc = context ? context->GetSdc() : nullptr;
    ForEachLabel([&](kCallout& label) {
        label.GetStyle().CopyFrom(m_style);
        label.MarkForRefit();
        if (dc)
            label.FitFrameToText(*dc);
    });
}

void kTrigLegs::AskLegLengths(kCommandEvent& event, kCmdGroup& group)
{
    kIntContext* context = event.m_pContext;
    // The state is saved before the dialog runs, so each way out must either hand it to a command
    // or free it.
    HGLOBAL before = SaveState();
    const int multiplier = group.Environment().Settings().GetInt("TrigProperties", "LegMultiplier", 4);
    const kScale scale = ScaleOf(context, group);
    CLegLengthDlg dialog(scale, m_nLegA, m_nLegB, m_a, m_b, multiplier, group.Environment());
    // Cancel is turned into a length of 0, the same value an unreadable text gives, so one test
    // below covers both. Label B's text is read only when leg A is usable.
    const int legA = dialog.DoModal() == IDOK ? dialog.GetLegA() : 0;
    const int legB = legA ? dialog.GetLegB() : 0;
    if (legA == 0 || legB == 0) {
        GlobalFree(before);
        return;
    }
    // The old outline is invalidated while the old legs are still in place; after the change its
    // extent would be lost.
    InvalidateShape(*this, context, false);
    m_nLegA = legA;
    m_nLegB = legB;
    // Fresh labels at the new legs' middles.
    DeleteLabels();
    Rebuild();
    group.AddCommand(new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before, "SetTrigLegLength"));
}

void kTrigLegs::OnCommand(kCommandEvent& event, kCmdGroup& group)
{
    switch (event.m_nId) {
    case kCmdIdProperties:
        group.AddCommand(new kCmdEditStyle(group.GetDrawing(), group.GetPathStack(), "Triangulation Properties",
                                           {kCmdEditStyle::kBorderPage}, "Edit Style"));
        return;
    case kCmdIdEnterValues:
        AskLegLengths(event, group);
        return;
    default:
        kShape::OnCommand(event, group);
        return;
    }
}

void kTrigLegs::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    kIntContext* context = event.m_pContext;
    if (event.m_nCode == kMouseEvent::kRightUp) {
        // Ctrl and Shift held together suppress the menu, yet the release of the right button is
        // consumed either way.
        if (!(event.IsCtrlDown() && event.IsShiftDown()) && context)
            context->RequestPopupMenu(kMenuId, event.m_point);
        return;
    }
    // A double-click on a leg or label asks for the lengths again, and the event still goes on to
    // the base class.
    if (event.m_nCode == kMouseEvent::kDoubleClick && context && OnLegOrLabel(event.m_point, context->PickTolerance()))
        PostLegLengths(context);
    kShape::OnMouseEvent(event, group);
}
