// What a user changes on a street: the bars' verbs, the palettes' tool messages, the
// menu commands, the mouse and the keys. Every change is one step holding the whole
// street from before it; changes of the cross-section, a width or the centreline also
// ask the streets layer to rebuild the intersections.
#include "kStrt.h"

#include "kSCDiv.h"
#include "kSCInt.h"
#include "kSCLane.h"
#include "kSCName.h"
#include "kSCRgn.h"
#include "kSCShldr.h"
#include "kSCStrp.h"
#include "StripeShapeSupport.h"

#include "common/application/kSettings.h"
#include "common/application/kEnvironment.h"
#include "common/application/kScale.h"
#include "common/application/kTemplateLists.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kKeyEvent.h"
#include "common/context/kMouseEvent.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/kCmdEditStyle.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdMorphPosition.h"
#include "common/model/kCmdMorphShape.h"
#include "common/model/kCmdRecalcStreets.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/model/kSymbolServices.h"
#include "common/model/kToolMsgRecord.h"
#include "common/styles/ksText.h"
#include "platform/base/WinTypes.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Step names of the string table.
enum : UINT {
    kStringAddBikeLane = 10,
    kStringAddShoulder = 11,
    kStringAddShoulders = 12,
    kStringAddDivider = 13,
    kStringRemoveLane = 14,
    kStringSetLaneWidth = 16,
    kStringSetDivider = 17,
    kStringRemoveDivider = 18,
    kStringRemoveRegion = 19,
    kStringSetDividerWidth = 20,
    kStringSetShoulderWidth = 21,
    kStringHideStripes = 27,
    kStringShowStripes = 28,
    kStringSetName = 63,
    kStringAddLane = 143,
};
// Step names given as literals rather than through the string table. The pattern name serves both
// the palette drop and the Delete key; the profile name serves both the palette's command event
// and the recorded step.
constexpr const char* kSetStripePattern = "Set Stripe Pattern";
constexpr const char* kSetProfile = "Set Profile";
constexpr UINT kContextMenuId = 5110;
constexpr int kBikeLaneFallback = 50;
constexpr int kShoulderFallback = 50;
// The Windows virtual-key codes VK_DELETE and VK_F5, compared with the key-down code in OnKey.
constexpr UINT kVirtualKeyDelete = 0x2E;
constexpr UINT kVirtualKeyF5 = 0x74;

// The scale of the context's drawing surface. The fallback is static so that the returned
// reference stays valid when there is no context or no surface.
const kScale& ScaleOfContext(kIntContext* context)
{
    static const kScale fallback;
    Sdc* dc = context ? context->GetSdc() : nullptr;
    return dc ? dc->m_scale : fallback;
}

// Without a context the tolerance is 0, so a test such as distance <= 2t then accepts nothing but
// an exact hit.
double PickToleranceOf(kIntContext* context)
{
    return context ? context->PickTolerance() : 0.0;
}

// Any text other than the two named kinds, the empty one included, gives the raised or depressed
// divider.
int DividerKindOf(const std::string& name)
{
    if (name == "PAINTED")
        return kSCDiv::kPainted;
    if (name == "2WAYLTLANE")
        return kSCDiv::kTwoWayLeftTurn;
    return kSCDiv::kRaisedDepressed;
}

// A label box of the name tool is this many tolerance units wide and high.
constexpr int kLabelPreviewWidth = 20;
constexpr int kLabelPreviewHeight = 4;

// A copy of the component drawn with the width alone: the highlight's own look shows,
// never the component's colour or grips.
kShape* PlainCopy(const kShape& component, WORD width)
{
    // The caller owns the copy. The empty style chain goes in first and the width after it, since
    // the copying replaces what the style held.
    kShape* copy = component.Clone();
    copy->GetStyle().CopyFrom(kStyleHead());
    copy->GetStyle().SetLineWidth(width);
    return copy;
}

// Copies of both edge stripes, and a label box centred on the point when one is given,
// as one symbol drawn with the width, made by the environment's symbol services; null
// without two edge stripes.
kShape* EdgesPreview(const kStCompList& components, const SPoint* label, int unit, WORD width,
                     const kEnvironment& environment)
{
    kSCStrp* first = nullptr;
    kSCStrp* last = nullptr;
    // Looked up before any copy is made, so the early return has nothing to delete.
    kSymbolServices* symbols = environment.Find<kSymbolServices>();
    if (!components.GetEdgeStripes(first, last) || !symbols)
        return nullptr;
    std::vector<kShape*> parts{PlainCopy(*first, width), PlainCopy(*last, width)};
    if (label) {
        // The unit is twice the pick tolerance, rounded: a tolerance of 3 gives a unit of 6 and a
        // box 120 wide and 24 high.
        if (kShape* box = symbols->MakeLabelBox(*label, kLabelPreviewWidth * unit, kLabelPreviewHeight * unit))
            parts.push_back(box);
    }
    kShape* symbol = symbols->MakeRSymb(parts, 0);
    // The copies remain this function's to delete whether or not a symbol was made, so MakeRSymb
    // must not be expected to take them over.
    for (kShape* left : parts)
        delete left;
    if (symbol)
        symbol->GetStyle().SetLineWidth(width);
    return symbol;
}

} // namespace

// --- the standard edit ------------------------------------------------------------------

void kStrt::Edit(kCmdGroup& group, kIntContext* context, const std::function<std::string()>& change, bool layout,
                 bool rebuild)
{
    // The area is invalidated once before the change and once after it, so that both the old and
    // the new extent are repainted. The state must be saved before the change runs, because it is
    // what the step goes back to. The step is recorded even when the change found nothing to do.
    InvalidateArea(*this, context, false);
    HGLOBAL before = SaveState();
    // The change runs exactly once and before Edit returns, which is why callers may capture their
    // locals by reference.
    const std::string name = change();
    // The layout recomputes the bounds, so it has to come before the second invalidation;
    // otherwise the old extent would be repainted twice and the new one missed.
    if (layout)
        Recalc();
    InvalidateArea(*this, context, true);
    group.AddCommand(new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before, name));
    // The rebuild is queued after the street's own step, so it works on the street as changed.
    if (rebuild)
        group.AddCommand(new kCmdRecalcStreets(group.GetDrawing(), group.GetPathStack()));
}

// --- named commands ---------------------------------------------------------------------

void kStrt::ExecuteCommand(kCmdRecord& record, kCmdGroup& group)
{
    kIntContext* context = record.m_pContext;
    const std::string& verb = record.m_strVerb;
    // What the two values mean depends on the verb. The first is a width for SETLANEWIDTH, a
    // divider kind for SETDIVIDER and a component id for REMOVEREGION, SETREGIONWIDTH and
    // SUPPRESSSTRIPES; the second is a width or a hide flag, used by the last two.
    const int a = record.m_nValue1;
    const int b = record.m_nValue2;
    if (verb == "ADDLANE") {
        Edit(group, context, [&] {
            // A bar has no drop point, hence the null; the palette's ADDLANE passes the point
            // where the tool was dropped.
            m_components.AddLane(m_nLaneWidth, ScaleOfContext(context), group.Environment().Settings(), nullptr);
            return LoadString(kStringAddLane);
        });
    } else if (verb == "REMOVELANE") {
        Edit(group, context, [&] {
            m_components.RemoveLane();
            return LoadString(kStringRemoveLane);
        });
    } else if (verb == "REMOVEREGION") {
        Edit(group, context, [&] {
            // The general name stands when the id is unknown, the component is not a band or
            // nothing was removed; otherwise the step is named after what went.
            std::string name = LoadString(kStringRemoveRegion);
            kStComp* component = nullptr;
            if (m_components.FindComponentById(a, component)) {
                if (auto* band = dynamic_cast<kSCRgn*>(component)) {
                    // Removal works by position, so the start of the band's centre line stands for
                    // the band. The band is not touched after this call.
                    const std::string removed = m_components.RemoveRegionAt(band->CentreLine().GetStart());
                    if (!removed.empty())
                        name = "Remove " + removed;
                }
            }
            return name;
        });
    } else if (verb == "SETNAME" || verb == "SETTEXT") {
        SetNameStep(record.m_strArg2, group, context, nullptr);
    } else if (verb == "SETLANEWIDTH") {
        if (a > 0) {
            Edit(group, context, [&] {
                // SetLaneWidth lays the street out itself, so Edit is told not to do it again. It
                // also changes the street's default lane width, which later lanes take.
                SetLaneWidth(a);
                return LoadString(kStringSetLaneWidth);
            }, false);
        }
    } else if (verb == "SETREGIONWIDTH") {
        kStComp* component = nullptr;
        // The component is looked at only after the lookup succeeded. An id that is not a band's,
        // or a width of 0 or less, leaves the street alone and records no step.
        auto* band = m_components.FindComponentById(a, component) ? dynamic_cast<kSCRgn*>(component) : nullptr;
        if (band && b > 0) {
            Edit(group, context, [&] {
                // This band alone takes the width; the street's default lane width stays. The
                // neighbours get their new offsets from the layout that Edit runs afterwards.
                band->SetWidth(b);
                if (dynamic_cast<kSCLane*>(band))
                    return LoadString(kStringSetLaneWidth);
                if (dynamic_cast<kSCDiv*>(band))
                    return LoadString(kStringSetDividerWidth);
                if (dynamic_cast<kSCShldr*>(band))
                    return LoadString(kStringSetShoulderWidth);
                return std::string();
            });
        }
    } else if (verb == "SETDIVIDER") {
        Edit(group, context, [&] {
            // Kind 0 means no divider, matching GetDividerType, which answers 0 for a street
            // without one.
            if (a == 0) {
                m_components.RemoveDivider();
                return LoadString(kStringRemoveDivider);
            }
            // Asked before the divider is added or changed, because the selection may not survive
            // that; it is given back below.
            const bool dividerSelected = dynamic_cast<kSCDiv*>(GetSelectedComponent()) != nullptr;
            kSCDiv* divider = m_components.AddDivider(a, ScaleOfContext(context), group.Environment().Settings());
            // A null result does not mean the street has no divider, so the one already there is
            // looked up before the selection is restored.
            if (!divider) {
                kSCDiv* found = nullptr;
                if (m_components.FindDivider(found))
                    divider = found;
            }
            if (dividerSelected && divider)
                m_components.AddToSelection(divider);
            return LoadString(kStringSetDivider);
        });
    } else if (verb == "SUPPRESSSTRIPES") {
        if (a > 0) {
            // Nothing moves, so the layout is skipped. The rebuild is still needed: it works out
            // where the interior stripes are hidden inside the areas that ask for it.
            Edit(group, context, [&] {
                kStComp* component = nullptr;
                if (m_components.FindComponentById(a, component)) {
                    if (auto* area = dynamic_cast<kSCInt*>(component))
                        area->SetHideInteriorStripes((b & 0xFF) != 0);
                }
                return LoadString(b != 0 ? kStringHideStripes : kStringShowStripes);
            }, false);
        }
    }
}

void kStrt::SetNameStep(const std::string& name, kCmdGroup& group, kIntContext* context, const SPoint* at)
{
    // This step does not go through Edit because a name changes neither the layout nor the
    // intersections. It repaints just the label, before and after, but still saves the whole
    // street first.
    HGLOBAL before = SaveState();
    kSCName* label = m_components.FindName();
    if (label) {
        InvalidateArea(*label, context, false);
        if (ksText* text = label->GetStyle().FindText())
            text->SetText(name);
    } else if (kDrawing* drawing = group.GetDrawing()) {
        label = new kSCName(name, *drawing, group.GetPathStack());
        m_components.SetName(label);
    }
    // The label is placed after its text is set or the label is made, and before the second
    // invalidation, so that the repaint covers its final place. Without a point this placing is
    // skipped.
    if (label && at)
        label->SetFromPoint(Centreline(), *at);
    if (label)
        InvalidateArea(*label, context, true);
    group.AddCommand(new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before, LoadString(kStringSetName)));
}

// --- tool messages ----------------------------------------------------------------------

void kStrt::OnToolMessage(kToolMsgRecord& record, kCmdGroup& group)
{
    // Messages sent while the tool is still being dragged change nothing here; QueryToolMessage
    // answers those with a highlight.
    if (record.m_nKind != kToolMsgRecord::kDrop)
        return;
    kIntContext* context = record.m_pContext;
    const kScale& scale = ScaleOfContext(context);
    const std::string& message = record.m_strMessage;
    const std::string& argument = record.m_strArgs[0];
    const SPoint point = record.m_point;
    if (message == "SETPROFILE") {
        // An id of 0 marks an argument that names no profile, and the drop is then ignored.
        UINT id = 0;
        if (argument == "LINE")
            id = kCmdIdProfileLine;
        else if (argument == "ARC")
            id = kCmdIdProfileArc;
        else if (argument == "OFFSET")
            id = kCmdIdProfileOffsetArc;
        if (id) {
            // The drop is turned into the menu command, so both routes share one way of saving,
            // changing and recording the centreline.
            kCommandEvent event(context, id, kSetProfile);
            OnCommand(event, group);
        }
    } else if (message == "ADDLANE") {
        const bool bike = argument == "BIKE";
        Edit(group, context, [&] {
            if (bike) {
                // A bike lane takes its width from the settings, not from the street's lane width,
                // just as SetLaneWidth leaves bike lanes alone.
                const int width = scale.ReadLengthSetting(group.Environment().Settings(), "StreetDefaults", "BikeLaneWidth", "4 ft", kBikeLaneFallback);
                m_components.AddBikeLane(width, point);
                return LoadString(kStringAddBikeLane);
            }
            m_components.AddLane(m_nLaneWidth, scale, group.Environment().Settings(), &point);
            return LoadString(kStringAddLane);
        });
    } else if (message == "ADDDIVIDER") {
        Edit(group, context, [&] {
            m_components.AddDivider(DividerKindOf(argument), scale, group.Environment().Settings());
            return LoadString(kStringAddDivider);
        });
    } else if (message == "ADDSHOULDER") {
        const int width = scale.ReadLengthSetting(group.Environment().Settings(), "StreetDefaults", "ShoulderWidth", "4 ft", kShoulderFallback);
        Edit(group, context, [&] {
            if (argument != "BOTH") {
                m_components.AddShoulder(width, point);
                return LoadString(kStringAddShoulder);
            }
            kSCStrp* first = nullptr;
            kSCStrp* last = nullptr;
            if (m_components.GetEdgeStripes(first, last)) {
                // Both points are copied before the first shoulder goes in, since adding it can
                // change which stripes lie at the edges. Each point then tells AddShoulder its
                // side, as a drop point would.
                const SPoint firstStart = first->Stripe().GetStart();
                const SPoint lastStart = last->Stripe().GetStart();
                m_components.AddShoulder(width, firstStart);
                m_components.AddShoulder(width, lastStart);
            }
            return LoadString(kStringAddShoulders);
        });
    } else if (message == "REMOVE") {
        Edit(group, context, [&] { return "Remove " + m_components.RemoveRegionAt(point); });
    } else if (message == "SETPATTERN") {
        double distance = 0.0;
        kSCStrp* stripe = m_components.NearestStripe(point, distance);
        // The reach is twice the pick tolerance, limit included: with a tolerance of 3, a stripe 6
        // away takes the pattern and one 7 away does not.
        if (stripe && distance <= 2.0 * PickToleranceOf(context)) {
            // A pattern changes how a stripe is painted, not where anything lies, so neither the
            // layout nor a rebuild is asked for.
            Edit(group, context, [&] {
                stripe->SetPatternAt(argument, point, context, group.Environment().Settings());
                return std::string(kSetStripePattern);
            }, false, false);
        }
    } else if (message == "SETTEXT" && argument == "STREET") {
        // The first argument says what the text is for, so the name itself comes in the second.
        SetNameStep(record.m_strArgs[1], group, context, &point);
    }
}

kShape* kStrt::FindToolMessageTarget(kToolMsgRecord& record, double tolerance)
{
    const std::string& message = record.m_strMessage;
    if (message == "SETPATTERN") {
        double distance = 0.0;
        // A stripe exactly at the tolerance still takes the pattern, whereas the tools below need
        // the street to be strictly nearer than it.
        return m_components.NearestStripe(record.m_point, distance) && distance <= tolerance ? this : nullptr;
    }
    for (const char* accepted : {"ADDLANE", "ADDDIVIDER", "ADDSHOULDER", "REMOVE", "SETTEXT", "SETPROFILE"}) {
        if (message == accepted)
            return Distance(record.m_point) < tolerance ? this : nullptr;
    }
    return nullptr;
}

kShape* kStrt::QueryToolMessage(kToolMsgRecord& record)
{
    kIntContext* context = record.m_pContext;
    // A preview is shown in a window: without one there is nothing to show.
    if (!context)
        return nullptr;
    const double t = PickToleranceOf(context);
    const std::string& message = record.m_strMessage;
    const std::string& argument = record.m_strArgs[0];
    const SPoint point = record.m_point;
    const WORD stripeWidth = PreviewLineWidth(context, 1.5);
    // Holds whichever highlight is made until it is released to the caller; while it stays empty,
    // the answer is null.
    std::unique_ptr<kShape> preview;
    if (message == "SETPROFILE" || (message == "SETTEXT" && argument == "STREET") ||
        (message == "ADDSHOULDER" && argument == "BOTH")) {
        // These tools concern the whole street, so both edges are shown; the name tool alone adds
        // the label box at the point.
        preview.reset(EdgesPreview(m_components, message == "SETTEXT" ? &point : nullptr, RoundToInt(2.0 * t),
                                   stripeWidth, context->Environment()));
    } else if (message == "SETPATTERN") {
        // The drop itself still takes 2t; the highlight only what lies nearer.
        double distance = 0.0;
        kSCStrp* stripe = m_components.NearestStripe(point, distance);
        if (stripe && distance < 2.0 * t) {
            preview.reset(stripe->QueryToolMessage(record));
            if (preview)
                preview->GetStyle().SetLineWidth(stripeWidth);
        }
    } else if (message == "ADDLANE") {
        int before = 0;
        if (kSCStrp* stripe = m_components.FindLaneInsertStripe(point, before))
            preview.reset(PlainCopy(*stripe, stripeWidth));
    } else if (message == "ADDDIVIDER") {
        // A divider there is shows its centre line; else the stripe it would be put at.
        kStComp* anchor = m_components.FindDividerAnchor();
        if (auto* divider = dynamic_cast<kSCDiv*>(anchor))
            preview.reset(divider->QueryToolMessage(record));
        else if (anchor)
            preview.reset(PlainCopy(*anchor, stripeWidth));
    } else if (message == "ADDSHOULDER") {
        if (kSCStrp* edge = m_components.NearerEdgeStripe(point))
            preview.reset(PlainCopy(*edge, stripeWidth));
    } else if (message == "REMOVE") {
        double distance = 0.0;
        if (kSCRgn* band = m_components.NearestRegion(point, distance)) {
            preview.reset(band->QueryToolMessage(record));
            // A band narrower than the highlight is not painted wider than it is.
            if (preview) {
                const WORD width = PreviewLineWidth(context, 2.0);
                // With a highlight width of 6, a band 4 wide is drawn at 4 and a band 10 wide at
                // 6. The lower limit of 0 keeps a negative width from wrapping round in the cast
                // to WORD.
                preview->GetStyle().SetLineWidth(
                    static_cast<WORD>(std::clamp(band->GetWidth(), 0, static_cast<int>(width))));
            }
        }
    }
    // The cast gives null both for no preview and for one that is not itself a stripe, so those
    // skip this step. SETPATTERN is left out because its highlight comes from the stripe's own
    // answer.
    auto* stripe = dynamic_cast<kSCStrp*>(preview.get());
    if (stripe && message != "SETPATTERN") {
        // The highlight shows a solid line whatever the stripe paints.
        stripe->Stripe().SetSinglePattern(
            kStrpPtrn(0.0, kStrpPtrn::kSingleSolid, ScaleOfContext(context), SettingsOf(*context)));
    }
    return preview.release();
}

// --- menu commands ----------------------------------------------------------------------

void kStrt::OnCommand(kCommandEvent& event, kCmdGroup& group)
{
    kIntContext* context = event.m_pContext;
    const UINT id = event.m_nId;
    if (id == kCmdIdProperties) {
        std::vector<UINT> pages{kCmdEditStyle::kBorderPage};
        COLORREF fill = 0;
        // The interior page is offered only when the style has a fill colour; the colour read here
        // is not used.
        if (m_style.GetFillColor(fill))
            pages.push_back(kCmdEditStyle::kInteriorPage);
        group.AddCommand(new kCmdEditStyle(group.GetDrawing(), group.GetPathStack(), "Shape Properties", pages,
                                           "Edit Style"));
        return;
    }
    // The test relies on the profile commands having consecutive ids. MakeProfile still decides,
    // and a null from it leaves the street untouched, since nothing is invalidated or saved before
    // that check.
    if (id >= kCmdIdProfileLine && id <= kCmdIdProfileTripleArc) {
        std::unique_ptr<outlineFigure> profile(MakeProfile(id, ScaleOfContext(context), group.Environment().Settings()));
        if (!profile)
            return;
        InvalidateArea(*this, context, false);
        // The centreline alone is saved: the change replaces nothing else, and reading the
        // geometry back lays the street out again.
        HGLOBAL before = SaveGeometry();
        // SetCentreline takes over the figure and runs the layout, so the area invalidated next is
        // already the new one.
        SetCentreline(profile.release());
        InvalidateArea(*this, context, true);
        group.AddCommand(new kCmdMorphPosition(group.GetDrawing(), group.GetPathStack(), before, kSetProfile));
        group.AddCommand(new kCmdRecalcStreets(group.GetDrawing(), group.GetPathStack()));
        return;
    }
    // The shape does not say whether it handled the command, so the number of steps is compared: 2
    // before and 3 after means something was recorded, and a rebuild follows.
    const int commands = group.GetCommandCount();
    kShape::OnCommand(event, group);
    if (group.GetCommandCount() > commands)
        group.AddCommand(new kCmdRecalcStreets(group.GetDrawing(), group.GetPathStack()));
}

bool kStrt::OnUpdateCommand(UINT commandId, std::string& text)
{
    // A selected component answers alone, even when it declines; the street's own entries are not
    // tried after it.
    if (kStComp* selected = GetSelectedComponent())
        return selected->OnUpdateCommand(commandId, text);
    if (commandId >= kCmdIdWidth8Ft && commandId <= kCmdIdWidthOther) {
        text = LoadString(kStringSetLaneWidth);
        return true;
    }
    return false;
}

// --- mouse and keys ---------------------------------------------------------------------

void kStrt::SelectComponent(kStComp& component, kIntContext* context)
{
    // The old selection goes first because GetSelectedComponent gives the first component in it;
    // one left behind could go on answering for the street.
    m_components.DropSelection();
    RemoveHandles();
    m_components.AddToSelection(&component);
    InvalidateArea(*this, context, false);
}

void kStrt::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    kIntContext* context = event.m_pContext;
    const double t = PickToleranceOf(context);
    const SPoint point = event.m_point;
    kSCName* label = m_components.FindName();
    if (kStComp* selected = GetSelectedComponent()) {
        const ksHandleCache* grips = selected->GetStyle().FindHandleCache();
        SPoint grip;
        // A point on one of the selected component's grips belongs to the grip, so the selection
        // stays as it is.
        if (grips && grips->GetHandlePoint(point, grip))
            return;
        // The name label is tried before the selected component, so it can be picked even where it
        // lies on top of that component.
        if (label && label != selected && label->HitTest(point, t)) {
            SelectComponent(*label, context);
            return;
        }
        if (selected->HitTest(point, t)) {
            // A selected stripe or label keeps the click. A band or an area is a surface that
            // stripes can run along or through, so a stripe within the tolerance is picked
            // instead.
            if (!dynamic_cast<kSCRgn*>(selected) && !dynamic_cast<kSCInt*>(selected))
                return;
            std::vector<kSCStrp*> stripes;
            m_components.CollectStripes(stripes);
            for (kSCStrp* stripe : stripes) {
                if (stripe->HitTest(point, t)) {
                    SelectComponent(*stripe, context);
                    return;
                }
            }
            return;
        }
        // A click beside the selected component only drops the selection; it takes a further left
        // release to pick something else.
        m_components.DropSelection();
        RemoveHandles();
        InvalidateArea(*this, context, false);
        return;
    }
    if (event.m_nCode == kMouseEvent::kRightUp) {
        if (context)
            context->RequestPopupMenu(kContextMenuId, point);
        return;
    }
    if (event.m_nCode != kMouseEvent::kLeftUp) {
        kShape::OnMouseEvent(event, group);
        return;
    }
    // The candidates in order of preference: label, intersection areas, stripes, then bands. The
    // first one hit wins, so the small and thin parts come before the surfaces around them.
    std::vector<kStComp*> order;
    if (label)
        order.push_back(label);
    const auto membersOf = [&](auto isKind) {
        for (const auto& member : m_components.GetMembers()) {
            if (isKind(member.get()))
                order.push_back(static_cast<kStComp*>(member.get()));
        }
    };
    membersOf([](kShape* m) { return dynamic_cast<kSCInt*>(m) != nullptr; });
    membersOf([](kShape* m) { return dynamic_cast<kSCStrp*>(m) != nullptr; });
    // The number of candidates tested with the tolerance. With a label, 2 areas and 5 stripes it
    // is 8: places 0 to 7 get the tolerance, and the bands from place 8 on must contain the point
    // exactly, so a band does not win a click just outside it.
    const size_t picky = order.size();
    membersOf([](kShape* m) { return dynamic_cast<kSCRgn*>(m) != nullptr; });
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i]->HitTest(point, i < picky ? t : 0.0)) {
            SelectComponent(*order[i], context);
            return;
        }
    }
}

void kStrt::OnKey(kKeyEvent& event, kCmdGroup& group)
{
    kIntContext* context = event.m_pContext;
    if (event.m_nKind != kKeyEvent::kKeyDown) {
        kShape::OnKey(event, group);
        return;
    }
    // Handled before the selection is looked at, so F5 renames the street whether or not a
    // component is selected.
    if (event.m_nCode == kVirtualKeyF5) {
        kTemplateLists* lists = context ? context->GetTemplateLists() : nullptr;
        const std::string next = lists ? lists->GetNextName("Street", GetStreetName()) : std::string();
        // An empty answer, or no lists at all, leaves the name alone, but the key counts as
        // handled.
        if (!next.empty()) {
            kCmdRecord record(context, "SETNAME");
            record.m_strArg2 = next;
            ExecuteCommand(record, group);
        }
        return;
    }
    kStComp* selected = GetSelectedComponent();
    if (!selected) {
        // As in OnCommand, a rebuild is queued only when the shape's key handling recorded a step.
        const int commands = group.GetCommandCount();
        kShape::OnKey(event, group);
        if (group.GetCommandCount() > commands)
            group.AddCommand(new kCmdRecalcStreets(group.GetDrawing(), group.GetPathStack()));
        return;
    }
    // While a component is selected, other keys are not passed on to the shape, so they cannot act
    // on the whole street.
    if (event.m_nCode != kVirtualKeyDelete)
        return;
    if (auto* stripe = dynamic_cast<kSCStrp*>(selected)) {
        Edit(group, context, [&] {
            // Patterns are chosen by position, so the start of the stripe's axis extension picks
            // the first one.
            stripe->SetPatternAt("INVISIBLE", stripe->AxisExtension().GetStart(), context,
                                 group.Environment().Settings());
            return std::string(kSetStripePattern);
        }, false, false);
    } else if (auto* band = dynamic_cast<kSCRgn*>(selected)) {
        // The start is copied out beforehand, so the removal does not depend on the band it is
        // about to remove.
        const SPoint start = band->CentreLine().GetStart();
        Edit(group, context, [&] { return "Remove " + m_components.RemoveRegionAt(start); });
    }
}
