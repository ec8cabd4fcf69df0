#pragma once
// The bars every drawing editor frame has, made and placed the same way: the editor
// toolbar along the top, the status bar with the message pane and the edit window's
// description pane (half the frame's width), and the property-bar host of its template's
// height under the splitter of the drawing and the palette.
#include "platform/base/WinTypes.h"

class CBarStatusBar;
class CCommandRouter;
class CEditorToolBar;
class CPropertyBarHost;
class QMainWindow;
class QWidget;

namespace EditorFrameBars {

struct Bars
{
    CEditorToolBar* toolBar = nullptr;
    CBarStatusBar* statusBar = nullptr;
    CPropertyBarHost* barHost = nullptr;
};

// Makes the three bars of the frame, the toolbar's buttons running through the router and
// the status bar asking the frame for its panes; false when one cannot be made (the bars
// made so far are set).
bool Create(QMainWindow& frame, CCommandRouter& router, UINT toolBarId, UINT statusBarId, Bars& bars);
// The frame's client: the pane (the splitter) over the property-bar host.
void PlaceClient(QMainWindow& frame, QWidget* client, QWidget* pane, CPropertyBarHost* barHost);
// The description pane takes half the frame's width.
void FitDescriptionPane(CBarStatusBar* statusBar, int frameWidth);

} // namespace EditorFrameBars
