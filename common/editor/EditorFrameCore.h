#pragma once
// What every drawing editor frame is made of and does alike, the desktop program's
// document window and the control's editor: the command router of the frame, the bars
// (the editor toolbar along the top, the status bar with the message pane and the edit
// window's description pane, the property-bar host of its template's height under the
// frame's panes) and the tool commands. A tool button starts its tool and, pressed again,
// switches it off; the stripe commands work only on a streets layer; the buttons with a
// drop-down arrow show a bitmap menu of the commands under them.
//
// The frame puts the core in its command chain behind its own commands and asks it for
// the bars; the core asks the frame for the drawing it edits and its edit window.
#include "platform/base/WinTypes.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/WndMessages.h"
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class CBarStatusBar;
class CBitmapMenu;
class CCommandRouter;
class CEditorToolBar;
class CPropertyBarHost;
class QMainWindow;
class QWidget;
class kDrawing;
class kEnvironment;
class kDrawingEditWnd;
class kEnvironment;

class EditorFrameCore : public CCmdTarget
{
public:
    // The layer on which no tool button works but the lasso zoom.
    static constexpr const char* kFieldMeasurementsLayer = "Field Measurements";
    // The margin of the bitmap menus' items.
    static constexpr int kMenuMargin = 2;

    // A tool button: its command and the code of the tool it starts.
    struct ToolButton
    {
        UINT id;
        int toolCode;
    };
    // A button that drops a bitmap menu: the pictures' strip and the commands it offers.
    struct ToolMenu
    {
        UINT id;
        UINT stripId;
        std::vector<UINT> commands;
    };
    static const std::vector<ToolButton>& ToolButtons();
    static const std::vector<ToolMenu>& ToolMenus();

    using DrawingOf = std::function<kDrawing*()>;
    using EditWindowOf = std::function<kDrawingEditWnd*()>;

    // The router runs the frame's whole command chain and asks the seams in the frame's
    // environment; the frame and the environment outlive the core.
    EditorFrameCore(QMainWindow& frame, const kEnvironment& environment, CCmdTarget& chain, DrawingOf drawing,
                    EditWindowOf editWindow);
    // The bars the frame has not deleted yet go before the router their buttons' actions
    // belong to.
    ~EditorFrameCore() override;

    // Makes the three bars, the toolbar's buttons running through the router and the
    // status bar asking the frame for its panes, the toolbar that of the deliverable the
    // environment serves; false when one cannot be made (the bars made so far are kept).
    bool CreateBars(UINT toolBarId, UINT statusBarId, const kEnvironment& environment);
    // The frame's client: the pane over the property-bar host.
    void PlaceClient(QWidget* client, QWidget* pane);
    // The frame is now this wide: the description pane takes half of it.
    void FitToWidth(int frameWidth);
    // 0x466 of a step on the drawing: the bar host's handling, then the edit window's with
    // the step's extent.
    void OnDrawingChanged(LPARAM extent);

    CCommandRouter& GetRouter() { return *m_pRouter; }
    CEditorToolBar* GetToolBar() const;
    CBarStatusBar* GetStatusBar() const;
    CPropertyBarHost* GetBarHost() const;
    // The bitmap menu shown right now; null otherwise.
    CBitmapMenu* GetTrackedMenu() const { return m_pTrackedMenu; }

    // The tool commands and View > Status Bar.
    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

private:
    // The active tool goes; when it was this one, nothing more (a second press switches it
    // off), otherwise the command starts the tool.
    void PressToolButton(const ToolButton& button);
    // Checked and enabled while its tool is active; else unchecked, enabled only while no
    // tool is active and the current layer is not the field measurements (the lasso zoom
    // on every layer). Without a drawing the state is left as it is.
    void UpdateToolButton(const ToolButton& button, CCmdUI& ui);
    // Enabled only on a streets layer, checked when the drawing's answer for the command is
    // (checkedWhenNonZero) true or (otherwise) false.
    void UpdateStripeCommand(UINT id, bool checkedWhenNonZero, CCmdUI& ui);
    // The chosen command travels the ordinary road.
    void DropToolMenu(const ToolMenu& menu);

    QMainWindow& m_frame;
    DrawingOf m_drawing;
    EditWindowOf m_editWindow;
    std::unique_ptr<CCommandRouter> m_pRouter;
    QPointer<CEditorToolBar> m_pToolBar;
    QPointer<CBarStatusBar> m_pStatusBar;
    QPointer<CPropertyBarHost> m_pBarHost;
    CBitmapMenu* m_pTrackedMenu = nullptr;
};
