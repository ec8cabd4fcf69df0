#pragma once
// The drawing-tool buttons and stripe commands that every editor frame offers in the same
// way: a tool button starts its tool and, pressed again, switches it off; the stripe
// commands work only on a streets layer; the buttons with a drop-down arrow show a bitmap
// menu of the commands under them.
#include "platform/base/WinTypes.h"
#include <vector>

class CBitmapMenu;
class CCmdUI;
class CCommandRouter;
class CEditorToolBar;
class QWidget;
class kDrawing;
class kDrawingEditWnd;

namespace EditorToolButtons {

// The layer on which no tool button works but the lasso zoom.
inline constexpr const char* kFieldMeasurementsLayer = "Field Measurements";
// The lasso zoom's tool code: it works on every layer.
inline constexpr int kLassoZoomTool = 94;
// The margin of the bitmap menus' items.
inline constexpr int kMenuMargin = 2;

// The commands of the Drawing Tools menu, in the order it offers them.
const std::vector<UINT>& DrawingToolCommands();

// The button of the tool: the active tool goes; when it was this one, nothing more (a
// second press switches it off), otherwise the command starts the tool.
void PressToolButton(kDrawing* drawing, kDrawingEditWnd* editor, UINT id, int toolCode);
// Checked and enabled while its tool is active; else unchecked, enabled only while no tool
// is active and the current layer is not the field measurements (the lasso zoom on every
// layer). Without a drawing the state is left as it is.
void UpdateToolButton(kDrawing* drawing, int toolCode, CCmdUI& ui);
// Enabled only on a streets layer, checked when the drawing's answer for the command is
// (checkedWhenNonZero) true or (otherwise) false.
void UpdateStripeCommand(kDrawing* drawing, UINT id, bool checkedWhenNonZero, CCmdUI& ui);
// The stripe eraser: the command handed to the drawing with the editor's context.
void RunStripeCommand(kDrawing* drawing, kDrawingEditWnd* editor, UINT id);
// Drops the bitmap menu of the strip's pictures for the ids under the toolbar's button,
// each item greyed as the router says; tracked points at the menu while it is shown. The
// command chosen, 0 when none.
UINT DropToolMenu(QWidget* owner, CEditorToolBar* toolBar, CCommandRouter& router, UINT buttonId, UINT stripId,
                  const std::vector<UINT>& ids, CBitmapMenu*& tracked);

} // namespace EditorToolButtons
