/*
 * Paints a stretch of a stripe with the mouse: SetPattern arms the painter, a move near a stripe
 * shows a tick across it, a press starts the stroke, further moves show a preview and the release
 * paints the stripe in the drawing. OnMouseEvent picks the handler by state and clears up after
 * it. Feedback is drawn exclusive-or, so what is in the window must be drawn again, unchanged,
 * before its object is altered or dropped. Until the release the work is done on a copy, and the
 * stripe itself is remembered by its path.
 */
#include "kStripePainter.h"
#include "common/application/CommandIds.h"

#include "StripeShapeSupport.h"
#include "kSCStrp.h"
#include "kStrtLayer.h"

#include "common/application/kEnvironment.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdMorphShape.h"
#include "common/model/kCmdSelectShape.h"
#include "common/model/kDrawing.h"
#include "common/styles/kStyleHead.h"
#include "common/styles/kStyleScope.h"
#include "platform/services/StringTable.h"

#include <algorithm>

namespace {

struct PatternCommand
{
    UINT command;
    std::uint16_t type;
};

// Two commands may share a type, as the eraser and the hidden stripe do, but each command may
// occur once, because PatternOfCommand takes the first match.
constexpr PatternCommand kPatternCommands[] = {
    {kCmdIdStripeEraser, kStrpPtrn::kInvisible},
    {kCmdIdStripeHidden, kStrpPtrn::kInvisible},
    {kCmdIdStripeSingleSolid, kStrpPtrn::kSingleSolid},
    {kCmdIdStripeDash, kStrpPtrn::kDash},
    {kCmdIdStripeDouble, kStrpPtrn::kDoubleSolid},
    {kCmdIdStripeDashSolid, kStrpPtrn::kDashSolid},
    {kCmdIdStripeSolidDash, kStrpPtrn::kSolidDash},
    {kCmdIdStripeDotted, kStrpPtrn::kDotted},
    {kCmdIdStripeDoubleDash, kStrpPtrn::kDoubleDash},
};
static_assert(UniqueCommandIds(kPatternCommands, &PatternCommand::command), "two patterns on one command");

// The root is left out because DrawnType only compares the results: (0, 0) and (3, 4) give 25.
// Converting before subtracting makes the difference and the squares floating-point.
double SquaredDistance(const SPoint& a, const SPoint& b)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
}

// The tick across the stripe at the point: from the point moved sideways by the distance
// to the point moved by minus the distance.
std::unique_ptr<olLn> Tick(const outlineFigure& stripe, const SPoint& point, double distance)
{
    return std::make_unique<olLn>(stripe.OffsetPerpendicular(point, distance),
                                  stripe.OffsetPerpendicular(point, -distance));
}

// The stripe with nothing painted on it, so drawing it before anything is painted draws
// nothing.
void Unpaint(kFrStrp& preview, const kScale& scale, kSettings& settings)
{
    preview.SetSinglePattern(kStrpPtrn(0.0, kStrpPtrn::kInvisible, scale, settings));
}

} // namespace

// The painter's look for one event: green exclusive-or lines one and a half pick
// tolerances wide, bound to the window's drawing context while the event lasts. Without
// a window's context nothing is drawn.
class kStripePainter::Feedback
{
public:
    // Without a context the tolerance is 0 too, so the distance OnMouseEvent derives from it is 0
    // as well.
    explicit Feedback(kIntContext* context)
        : m_pDC(context ? context->GetSdc() : nullptr), m_dTolerance(context ? context->PickTolerance() : 0.0)
    {
        if (!m_pDC)
            return;
        m_style.SetPresetStyle(kFeedbackPreset);
        m_style.SetLineColor(kFeedbackColour);
        // Clamped before the cast, so a huge tolerance gives the widest line instead of wrapping
        // round to a thin one. A tolerance of 4 gives a width of 6.
        m_style.SetLineWidth(static_cast<WORD>(std::clamp(RoundToInt(1.5 * m_dTolerance), 0, 0xFFFF)));
        m_scope.Apply(*m_pDC, m_style);
    }
    ~Feedback()
    {
        // Restores under the same condition as the constructor applied the style, so the two stay
        // paired.
        if (m_pDC)
            m_scope.Restore();
    }
    // A copy would restore the same drawing context a second time.
    Feedback(const Feedback&) = delete;
    Feedback& operator=(const Feedback&) = delete;

    double Tolerance() const { return m_dTolerance; }
    // Draws the tick or the preview; drawn again it is gone.
    void Draw(olLn* tick)
    {
        if (m_pDC && tick)
            tick->Draw(*m_pDC);
    }
    void Draw(kFrStrp* preview)
    {
        if (m_pDC && preview)
            preview->Draw(*m_pDC);
    }

private:
    Sdc* m_pDC;
    double m_dTolerance;
    kStyleHead m_style;
    kStyleScope m_scope;
};

kStripePainter::kStripePainter() = default;

kStripePainter::~kStripePainter() = default;

bool kStripePainter::PatternOfCommand(UINT commandId, std::uint16_t& type)
{
    for (const PatternCommand& entry : kPatternCommands) {
        if (entry.command == commandId) {
            type = entry.type;
            return true;
        }
    }
    // The type is left unchanged for a command that is not in the table.
    return false;
}

const char* kStripePainter::CursorName(std::uint16_t type)
{
    switch (type) {
    case kStrpPtrn::kInvisible:
        return "PTRNINVISIBLE";
    case kStrpPtrn::kDash:
        return "PTRNDASH";
    case kStrpPtrn::kDoubleSolid:
        return "PTRNDOUBLESOLID";
    case kStrpPtrn::kDashSolid:
        return "PTRNDASHSOLID";
    case kStrpPtrn::kSolidDash:
        return "PTRNSOLIDDASH";
    case kStrpPtrn::kDotted:
        return "PTRNCIRCLE";
    case kStrpPtrn::kDoubleDash:
        return "PTRNDOUBLEDASH";
    // Takes the single solid pattern and whatever type has no case above.
    default:
        return "PTRNSINGLESOLID";
    }
}

HCURSOR kStripePainter::GetCursor() const
{
    return LoadResourceCursor(CursorName(m_nPatternType));
}

bool kStripePainter::GetHintText(std::string& text) const
{
    text = LoadString(kHintId);
    return true;
}

void kStripePainter::SetPattern(std::uint16_t type, kIntContext* context)
{
    // What a stroke under way shows would otherwise stay in the window.
    Feedback feedback(context);
    // Drawn with the objects as they last went into the window, hence before Drop deletes them. A
    // painting stroke shows only its preview, since the press has already taken the tick away.
    if (m_nState == kHovering)
        feedback.Draw(m_pHighlight.get());
    else if (m_nState == kPainting)
        feedback.Draw(m_pPreview.get());
    m_nPatternType = type;
    m_nState = kArmed;
    Drop();
}

void kStripePainter::Drop()
{
    m_pHighlight.reset();
    m_pPreview.reset();
    m_stripePath.clear();
}

// --- the mouse -----------------------------------------------------------------------------

void kStripePainter::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    Feedback feedback(event.m_pContext);
    // The reach for finding a stripe and half the length of the tick: a tolerance of 4 finds
    // stripes within 8 and makes a tick 16 long.
    const double distance = 2.0 * feedback.Tolerance();
    if (m_nState == kArmed || m_nState == kHovering)
        OnArmedOrHovering(event, group, feedback, distance);
    else if (m_nState == kPainting)
        OnPainting(event, group, feedback, distance);

    if (m_nState == kHovering)
        m_pPreview.reset();
    // The handlers end a stroke or a hover just by setting the state; the objects go here, once
    // the handler has taken their lines out of the window.
    if (m_nState == kIdle || m_nState == kArmed)
        Drop();
    // Asked for after the handler, because DrawnType may have switched the pattern and with it the
    // cursor. An idle painter requests none.
    if (m_nState != kIdle && event.m_pContext)
        event.m_pContext->RequestCursor(GetCursor(), kCursorPriority);
}

// Looks up the nearest stripe within the distance and fills found with its path, a copy of its
// figure and the point on that copy nearest to the mouse. Both street stripes and free stripes
// qualify; anything else at the path leaves the copy null and gives false.
bool kStripePainter::FindStripe(const kMouseEvent& event, kCmdGroup& group, double distance, Found& found)
{
    const auto* layer = dynamic_cast<const kStrtLayer*>(group.GetFirstTarget());
    kDrawing* drawing = group.GetDrawing();
    if (!layer || !drawing || !layer->FindNearestStripe(event.m_point, distance, found.path))
        return false;
    kShape* shape = drawing->FindByPath(found.path, 0, static_cast<int>(found.path.size()));
    if (auto* streetStripe = dynamic_cast<kSCStrp*>(shape)) {
        // Kept in a member because FinishStroke needs the same side at the release. It stays fixed
        // during a stroke, as this method is called only while armed or hovering.
        m_nStripeSide = static_cast<std::int16_t>(streetStripe->IsMainStripeNearer(event.m_point));
        found.copy = std::make_unique<olStrp>(m_nStripeSide == kAxisExtension ? streetStripe->AxisExtension()
                                                                               : streetStripe->Stripe());
    } else if (auto* freeStripe = dynamic_cast<kFrStrp*>(shape)) {
        found.copy = std::make_unique<olStrp>(freeStripe->Stripe());
    }
    if (!found.copy)
        return false;
    found.point = found.copy->NearestPoint(event.m_point);
    return true;
}

void kStripePainter::StartStroke(Found& found, double distance, kIntContext* context, kSettings& settings)
{
    // This tick is not drawn: it only keeps the starting point, which OnPainting reads back as its
    // midpoint.
    m_pHighlight = Tick(*found.copy, found.point, distance);
    m_stripePath = found.path;
    m_pPreview = std::make_unique<kFrStrp>(*found.copy);
    // OnPainting's first step draws the preview to erase it. With nothing painted yet that draws
    // nothing, so no stray line is left behind.
    Unpaint(*m_pPreview, ScaleOf(context), settings);
    m_nState = kPainting;
}

void kStripePainter::OnArmedOrHovering(kMouseEvent& event, kCmdGroup& group, Feedback& feedback, double distance)
{
    Found found;
    const bool onStripe = FindStripe(event, group, distance, found);
    const bool hovering = m_nState == kHovering;
    switch (event.m_nCode) {
    case kMouseEvent::kMove:
        // The old tick has to be erased before the new one takes its place, even when the mouse is
        // still on the same stripe.
        if (hovering)
            feedback.Draw(m_pHighlight.get());
        if (onStripe) {
            m_pHighlight = Tick(*found.copy, found.point, distance);
            feedback.Draw(m_pHighlight.get());
            m_nState = kHovering;
        } else if (hovering) {
            m_pHighlight.reset();
            m_nState = kArmed;
        }
        return;
    case kMouseEvent::kLeftDown:
        if (hovering)
            feedback.Draw(m_pHighlight.get());
        // The tick is made again at the press point: its midpoint is where the stroke
        // starts.
        if (onStripe)
            StartStroke(found, distance, event.m_pContext, group.Environment().Settings());
        else
            m_nState = kIdle;
        return;
    case kCancelCode:
        if (hovering)
            feedback.Draw(m_pHighlight.get());
        // Also reached from the armed state, where no tick is in the window and nothing needs
        // erasing.
        m_nState = kIdle;
        return;
    default:
        return;
    }
}

// Gives the type to show for the preview. For the two dash-and-solid types it also sets
// m_nPatternType by the side of the stripe the mouse is on, so the pattern can flip during a
// stroke. An erasing stroke keeps its type in the member, and only the returned type differs.
std::int16_t kStripePainter::DrawnType(const SPoint& point, const SPoint& onPreview, double distance)
{
    switch (m_nPatternType) {
    case kStrpPtrn::kInvisible:
        // An erased stretch shows as a solid line while dragging.
        return kStrpPtrn::kSingleSolid;
    case kStrpPtrn::kDashSolid:
    case kStrpPtrn::kSolidDash: {
        const olStrp& stripe = m_pPreview->Stripe();
        const SPoint left = stripe.OffsetPerpendicular(onPreview, distance);
        const SPoint right = stripe.OffsetPerpendicular(onPreview, -distance);
        // With the offset points at (0, 8) and (0, -8) and the mouse at (0, 5), the squares are 9
        // and 169, which chooses kDashSolid. A tie goes to kSolidDash.
        m_nPatternType = SquaredDistance(point, left) < SquaredDistance(point, right) ? kStrpPtrn::kDashSolid
                                                                                       : kStrpPtrn::kSolidDash;
        return static_cast<std::int16_t>(m_nPatternType);
    }
    default:
        return static_cast<std::int16_t>(m_nPatternType);
    }
}

void kStripePainter::OnPainting(kMouseEvent& event, kCmdGroup& group, Feedback& feedback, double distance)
{
    if (!m_pHighlight || !m_pPreview) {
        m_nState = kIdle;
        return;
    }
    if (event.m_nCode != kMouseEvent::kMove && event.m_nCode != kMouseEvent::kLeftUp)
        return;
    // The start stays where the press was, while the end follows the mouse, moved onto the stripe.
    const SPoint from = m_pHighlight->GetMidpoint();
    const SPoint to = m_pPreview->Stripe().NearestPoint(event.m_point);
    // Called on the release too, before FinishStroke, which paints with m_nPatternType: the side
    // at the release decides, not the side at the last move.
    const std::int16_t drawn = DrawnType(event.m_point, to, distance);
    // The preview is in the window since the press (drawn hidden at first): this takes it
    // away.
    feedback.Draw(m_pPreview.get());
    if (event.m_nCode == kMouseEvent::kLeftUp) {
        FinishStroke(from, to, group, event.m_pContext);
        return;
    }
    const kScale& scale = ScaleOf(event.m_pContext);
    kSettings& settings = group.Environment().Settings();
    // Wiped and painted afresh from the start each time, so a stroke that is drawn back leaves no
    // stretch beyond its present end.
    Unpaint(*m_pPreview, scale, settings);
    m_pPreview->PaintRange(from, to, scale, settings, drawn);
    feedback.Draw(m_pPreview.get());
}

void kStripePainter::FinishStroke(const SPoint& from, const SPoint& to, kCmdGroup& group, kIntContext* context)
{
    // Copied first, because Drop clears m_stripePath.
    const kIndexPath path = m_stripePath;
    Drop();
    m_nState = kIdle;
    // The stripe may be gone since the press: deleted, or its street replaced by a rebuild.
    kDrawing* drawing = group.GetDrawing();
    kShape* shape = drawing ? drawing->FindByPath(path, 0, static_cast<int>(path.size())) : nullptr;
    auto* streetStripe = dynamic_cast<kSCStrp*>(shape);
    auto* freeStripe = dynamic_cast<kFrStrp*>(shape);
    if (!streetStripe && !freeStripe)
        return;
    // The state must be saved before painting, as it is what the morph command gets as the earlier
    // form. When it cannot be had, the stripe stays unpainted, so no change is made without a
    // command.
    HGLOBAL before = shape->SaveState();
    if (!before)
        return;
    const kScale& scale = ScaleOf(context);
    kSettings& settings = drawing->Environment().Settings();
    const auto type = static_cast<std::int16_t>(m_nPatternType);
    // A street stripe is painted on the side found at the press; a free stripe has a single figure
    // and needs no side.
    if (streetStripe)
        streetStripe->PaintRangeOnSide(from, to, scale, settings, m_nStripeSide, type);
    else
        freeStripe->PaintRange(from, to, scale, settings, type);
    // The stripe is already painted here; the command receives its path and the saved state, not
    // the pointer.
    group.AddCommand(new kCmdMorphShape(drawing, path, before, kStepName));
    group.AddCommand(new kCmdSelectShape(drawing, path, std::string()));
}
