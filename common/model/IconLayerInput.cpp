/*
 * Turns mouse events on a layer of icons into selection changes and callbacks, and builds the drag
 * data such callbacks can hand to a context. OnMouseEvent finds the icon at the event's anchor and
 * passes it to the caller's drag or double-click function, so what an icon carries is decided
 * there and not here. Nothing is remembered between events: the selection lives in the layer's
 * member list and is read afresh on every call.
 */
#include "IconLayerInput.h"
#include "common/application/CommandIds.h"
#include "ScopedStyle.h"
#include "kLayer.h"
#include "kPaletteCmdBlock.h"
#include "common/application/CQvDrawApp.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "platform/base/NumberFormat.h"
#include "platform/services/ClipboardFormats.h"
#include <vector>

namespace {

// The stripe patterns a line-pattern icon chooses, by its "SubCmd".
struct PatternCommand {
    const char* name;
    int commandId;
};
constexpr PatternCommand kPatternCommands[] = {
    {"Dash", kCmdIdStripeDash},           {"SingleSolid", kCmdIdStripeSingleSolid},
    {"DoubleSolid", kCmdIdStripeDouble},  {"DashSolid", kCmdIdStripeDashSolid},
    {"Invisible", kCmdIdStripeHidden},    {"DoubleDash", kCmdIdStripeDoubleDash},
};

constexpr const char* kSetPattern = "SetPattern";
// The selection overlay of an icon is drawn when its bounds grown by this meet the clip.
constexpr int kOverlayMargin = 3;

// Resolves the selected ids to shapes in the order the selection lists them, leaving out an id
// that finds no member. The result is a snapshot of borrowed pointers, so clearing the selection
// afterwards does not change it.
std::vector<kShape*> Selected(const kLayer& layer)
{
    std::vector<kShape*> icons;
    for (DWORD id : layer.Members().Selected()) {
        kShape* icon = nullptr;
        if (layer.Members().FindById(static_cast<int>(id), icon))
            icons.push_back(icon);
    }
    return icons;
}

void SelectAlone(kLayer& layer, kShape& icon, kIntContext& context)
{
    layer.ClearSelection(context);
    layer.Members().SelectShape(&icon, context);
}

} // namespace

namespace IconLayerInput {

void OnMouseEvent(kLayer& layer, kMouseEvent& event, kEnvironment& environment, const StartDrag& drag,
                  const DoubleClick& doubleClick)
{
    // Built even when the event brings its own context, so that the reference below can bind to
    // either one and stay valid until the function returns.
    kIntContext detached(environment);
    kIntContext& context = event.m_pContext ? *event.m_pContext : detached;
    const SPoint& point = event.m_anchor;
    const double tolerance = context.PickTolerance();
    kShapeSelList& icons = layer.Members();
    switch (event.m_nCode) {
    case kMouseEvent::kMove: {
        if (!(event.m_nFlags & kMouseEvent::kLeftButtonFlag))
            return;
        // Selected icons are tried before the rest, so where icons overlap the drag takes the
        // selected one.
        for (kShape* icon : Selected(layer)) {
            if (icon->HitTest(point, tolerance)) {
                drag(context, *icon);
                return;
            }
        }
        for (const auto& icon : icons.GetMembers()) {
            if (icon->HitTest(point, tolerance)) {
                // Selected before the callback runs, so that the drag starts with this icon as the
                // only selection.
                SelectAlone(layer, *icon, context);
                drag(context, *icon);
                return;
            }
        }
        return;
    }
    case kMouseEvent::kLeftDown: {
        const std::vector<kShape*> selected = Selected(layer);
        if (selected.size() == 1 && selected.front()->HitTest(point, tolerance))
            return;
        // Cleared before the hit is looked up, so a press on empty ground deselects everything.
        layer.ClearSelection(context);
        if (kShape* icon = icons.FindTopmostHit(point, tolerance)) {
            icons.SelectShape(icon, context);
            icon->OnSelect(event);
        }
        return;
    }
    case kMouseEvent::kDoubleClick: {
        const std::vector<kShape*> selected = Selected(layer);
        // The empty test must come first, as front() on an empty vector is undefined.
        if (!selected.empty() && selected.front()->HitTest(point, tolerance))
            doubleClick(context, *selected.front());
        return;
    }
    default:
        return;
    }
}

bool PatternCommandText(const kShape& icon, std::string& text)
{
    // Both attributes must match exactly, and the text is written only on success, so the caller's
    // string survives a false result.
    if (icon.GetAttribute("Cmd") != kSetPattern)
        return false;
    const std::string subCmd = icon.GetAttribute("SubCmd");
    for (const PatternCommand& pattern : kPatternCommands) {
        if (subCmd == pattern.name) {
            text = FormatPrintf("CMDID: %d", pattern.commandId);
            return true;
        }
    }
    return false;
}

int DrawOverlay(kLayer& layer, Sdc& dc, const SRect* clip)
{
    const std::vector<kShape*> selected = Selected(layer);
    if (selected.empty())
        return 0;
    // Bound only once something is known to be selected, and held until the return, so every
    // overlay below is drawn under the layer's style.
    ScopedStyle scope(dc, layer.GetStyle());
    for (kShape* icon : selected) {
        if (clip) {
            SRect bounds;
            icon->GetBoundsWithHandles(bounds, dc, false);
            // Bounds from 10 to 20 become 7 to 23, so a clip starting at 22 still gets the overlay
            // redrawn.
            bounds.Inflate(kOverlayMargin, kOverlayMargin);
            if (!clip->Intersects(bounds))
                continue;
        }
        icon->DrawOverlay(dc);
    }
    // Also 1 when the clip skipped every overlay.
    return 1;
}

void RequestToolDrag(kIntContext& context, const std::string& cmd, const std::string& subCmd,
                     const std::string& dragCursor, const std::string& s1, const std::string& s2)
{
    kPaletteCmdBlock block;
    block.m_strCmd = cmd;
    block.m_strSubCmd = subCmd;
    block.m_strDragCursor = dragCursor;
    block.m_strS1 = s1;
    block.m_strS2 = s2;
    // No drag is requested when the block could not be turned into global memory.
    if (HGLOBAL global = block.ToGlobal())
        context.RequestDrag(global, RegisterClipboardFormat(CQvDrawApp::kToolFormatName));
}

void RequestDrawingDrag(kIntContext& context, HGLOBAL block)
{
    if (block)
        context.RequestDrag(block, RegisterClipboardFormat(CQvDrawApp::DrawingFormatName()));
}

} // namespace IconLayerInput
