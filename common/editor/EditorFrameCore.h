#pragma once
// What every drawing editor frame is made of and does alike, the desktop program's
// document window and the control's editor: the command router of the frame, the bars
// (the editor toolbar along the top, the status bar with the message pane and the edit
// window's description pane, the property-bar host of its template's height under the
// frame's panes) and the tool commands. A tool button starts its tool and, pressed again,
// switches it off; the stripe commands work only on a streets layer; the buttons with a
// drop-down arrow show a bitmap menu of the commands under them. The core also fills the
// frame's Layers list and, as a layer is chosen, makes it current and puts its palette in
// the palette pane.
//
// The frame hands the core the commands its own handlers leave and asks it for the bars;
// the core asks the frame for the drawing it edits and its edit window.
#include "platform/base/WinTypes.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/WndMessages.h"
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBarStatusBar;
class CCommandRouter;
class CEditorToolBar;
class CLayerBar;
class CPropertyBarHost;
class QMainWindow;
class QWidget;
class kDrawing;
class kDrawingEditWnd;
class kEnvironment;

class EditorFrameCore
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
    // Makes the palette of a layer in the pane; the tool palette unless the environment
    // holds another (a test's).
    using PaletteFactory = std::function<QWidget*(QWidget* pane, kDrawingEditWnd* editWnd,
                                                  const std::string& header, const std::string& layer)>;
    // The layer a filled Layers list selects: the first, or the one the drawing's
    // attribute "StartLayer" names.
    enum class StartAt { FirstLayer, StartLayer };

    // The router runs the frame's whole command chain and asks the seams in the frame's
    // environment, which also makes the palettes; the frame and the environment outlive
    // the core.
    EditorFrameCore(QMainWindow& frame, kEnvironment& environment, CCmdTarget& chain, DrawingOf drawing,
                    EditWindowOf editWindow);
    // The palette goes while the edit window it works on is still there, and the bars the
    // frame has not deleted yet go before the router their buttons' actions belong to.
    ~EditorFrameCore();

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

    // The tool commands and View > Status Bar, after the frame's own: true when the core
    // handles the id.
    bool OnCmdMsg(UINT id);
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui);

    // The frame's Layers list and the pane the palette of the chosen layer goes into.
    void SetLayerList(CLayerBar* list, QWidget* palettePane);
    // Fills the Layers list with the drawing's layers and selects the first, or with
    // StartLayer the last one named exactly as the drawing's "StartLayer" says, or when
    // that is empty as the first layer (the first when no layer has the name). The
    // selected name; empty, the list left as it was, without a list, a drawing or layers.
    std::string FillLayerList(StartAt start);
    // The layer selected in the list becomes current in the edit window, which repaints,
    // its palette replaces the old one in the pane, and the edit window takes the
    // keyboard. False, with nothing done, without a selected layer or an edit window.
    bool ShowSelectedLayer();
    // The palette of the current layer; null before the first.
    QWidget* GetLayerPalette() const { return m_pLayerPalette; }
    // The palette works on the edit window: a frame that lets its panes go first deletes
    // it before.
    void DeleteLayerPalette();

    // The active tool goes; when it was this one, nothing more (a second press switches it
    // off), otherwise the command starts the tool.
    void PressToolButton(const ToolButton& button);
    // Checked and enabled while the tool is active; else unchecked, enabled only while no
    // tool is active and the current layer is not the field measurements (the lasso zoom
    // on every layer). Without a drawing the state is left as it is.
    void UpdateToolButton(int toolCode, CCmdUI& ui);
    // Enabled only on a streets layer, checked when the drawing's answer for the command is
    // (checkedWhenNonZero) true or (otherwise) false.
    void UpdateStripeCommand(UINT id, bool checkedWhenNonZero, CCmdUI& ui);
    // The stripe eraser's command handed to the drawing with the edit window's context.
    void OnStripeEraser();

private:
    // The chosen command travels the ordinary road.
    void DropToolMenu(const ToolMenu& menu);

    QMainWindow& m_frame;
    kEnvironment& m_environment;
    DrawingOf m_drawing;
    EditWindowOf m_editWindow;
    std::unique_ptr<CCommandRouter> m_pRouter;
    QPointer<CEditorToolBar> m_pToolBar;
    QPointer<CBarStatusBar> m_pStatusBar;
    QPointer<CPropertyBarHost> m_pBarHost;
    QPointer<CLayerBar> m_pLayerList;
    QPointer<QWidget> m_pPalettePane;
    QPointer<QWidget> m_pLayerPalette;
};
