#pragma once
// What the program's main frame and the control's editor frame do alike with commands:
// menu choices and menu updates run through the frame's router, and the Help menu opens
// the same help window.
#include "common/application/CommandIds.h"
#include "platform/ui/WndMessages.h"

class CCommandRouter;
class QWidget;

namespace FrameCommands {

// A frame's WM_COMMAND (a choice of a popup menu the frame owns goes the way of its menu
// bar's) and WM_INITMENUPOPUP (the popup's items updated) through the router; false for
// any other message, which the frame answers itself.
bool Route(CCommandRouter& router, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Opens the help for the Help command: Using Help's topic, context help's pointer, the
// topic of the part of the window that has the keyboard (F1), else the contents.
void ShowHelp(UINT id, QWidget* window);

} // namespace FrameCommands
