#pragma once
// What the icon layer and the symbol-set layer share: icons are selected but never moved
// or made, a drag with the left button drags the icon's data out, a double click on a
// line-pattern icon chooses that stripe pattern, and only the selected icons' overlays are
// drawn over them, without handles.
#include "platform/base/GlobalMemory.h"
#include <functional>
#include <string>

class SRect;
class Sdc;
class kEnvironment;
class kIntContext;
class kLayer;
class kMouseEvent;
class kShape;

namespace IconLayerInput {

// Starts the drag of the icon in the context.
using StartDrag = std::function<void(kIntContext& context, kShape& icon)>;
// The double click on the first selected icon under the point.
using DoubleClick = std::function<void(kIntContext& context, kShape& icon)>;

// The mouse of an icon layer: a move with the left button drags the selected icon under
// the anchor (or selects and drags the first one there), a left button down selects the
// topmost icon there unless it is already the only one selected, a double click goes to
// the first selected icon when it lies under the anchor. Nothing else does anything.
// Without a window it runs against a context of the environment that shows nothing.
void OnMouseEvent(kLayer& layer, kMouseEvent& event, kEnvironment& environment, const StartDrag& drag,
                  const DoubleClick& doubleClick);

// "CMDID: <id>" of the stripe-pattern command an icon with "Cmd" "SetPattern" chooses by
// its "SubCmd"; false for any other icon.
bool PatternCommandText(const kShape& icon, std::string& text);

// The layer's style, then every selected icon's overlay (only those whose bounds grown
// by 3 meet the clip, when one is given). 1 when anything was selected.
int DrawOverlay(kLayer& layer, Sdc& dc, const SRect* clip);

// The palette tool block of the texts, recorded as the context's pending drag in the
// tool format.
void RequestToolDrag(kIntContext& context, const std::string& cmd, const std::string& subCmd,
                     const std::string& dragCursor, const std::string& s1, const std::string& s2);
// The block, holding a whole drawing file, recorded as the pending drag in the drawing
// format; a null block records nothing.
void RequestDrawingDrag(kIntContext& context, HGLOBAL block);

} // namespace IconLayerInput
