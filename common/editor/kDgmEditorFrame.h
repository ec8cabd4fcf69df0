#pragma once
// The document window of the desktop program: from top to bottom the editor toolbar, a
// splitter with the drawing view on the left and the tool palette pane on the right, the
// property-bar host and a status bar. It handles the drawing-tool buttons, drops the
// bitmap menus of the tool buttons, and hands the idle update and the drawing-changed
// message on to the bar host, the palette and the edit window.
//
// Commands go to the bar host first, then to the view (the edit window before the view's
// own), then to the frame, then to the targets the program adds behind it.
#include "EditorToolButtons.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/WndMessages.h"
#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

class CBarStatusBar;
class CBitmapMenu;
class CCommandRouter;
class CCorvaneDoc;
class CEditorToolBar;
class CEditorView;
class CPropertyBarHost;
class QSplitter;
class kCustToolsWnd;
class kDrawing;
class kEnvironment;
class kSettings;

class kDgmEditorFrame : public QMainWindow, public CWndMessageTarget, public CCmdTarget
{
public:
    enum : UINT {
        kStatusBarId = 59393,
        kFirstPaneId = 59648,
        // Tool buttons and their tool codes.
        kCmdStreet = 32816,
        kCmdStripe = 32817,
        kCmdTextBox = 32842,
        kStreetTool = 47,
        kStripeTool = 50,
        kTextBoxTool = 52,
        // Buttons that drop bitmap menus.
        kCmdDrawingTools = 32871,
        kCmdLine = 32776,
        kDrawingToolsStrip = 162,
        kCmdStripePainter = 40028,
        kStripeKindsStrip = 108,
        kCmdStripeEraser = 40026,
        // View > Status Bar (the bar's own id), and F6 and Shift+F6 between the panes.
        kCmdViewStatusBar = 59393,
        kCmdNextPane = 57680,
        kCmdPrevPane = 57681,
    };
    // The layer on which no tool button works.
    static constexpr const char* kFieldMeasurementsLayer = EditorToolButtons::kFieldMeasurementsLayer;

    // Makes the view of the left pane for the document, or null when it cannot.
    using ViewFactory = std::function<CEditorView*(CCorvaneDoc* document)>;
    // The targets the program puts behind the frame (the application).
    using OuterTargets = std::function<std::vector<CCmdTarget*>()>;

    // The environment is its owner's (the program's); it outlives the frame.
    kDgmEditorFrame(kEnvironment& environment, CCorvaneDoc* document, ViewFactory makeView,
                    QWidget* parent = nullptr);
    ~kDgmEditorFrame() override;

    // The bars, then the panes; false when any of them cannot be made.
    bool Create();
    // The first call shows the frame maximised and selects the first drawing; later calls
    // only activate it.
    void ActivateFrame();
    void SetOuterTargets(OuterTargets targets) { m_outerTargets = std::move(targets); }

    CEditorToolBar* GetToolBar() const { return m_pToolBar; }
    CBarStatusBar* GetStatusBar() const { return m_pStatusBar; }
    CPropertyBarHost* GetBarHost() const { return m_pBarHost; }
    QSplitter* GetSplitter() const { return m_pSplitter; }
    CEditorView* GetView() const { return m_pView; }
    kCustToolsWnd* GetPalettePane() const { return m_pPalettePane; }
    CCommandRouter& GetRouter() { return *m_pRouter; }
    int GetSplitterOverhead() const { return m_nSplitterOverhead; }
    // The width of the palette column: two icon cells and two scroll bars.
    static int PaletteWidth(kSettings& settings);

    // 0x465 and 0x466.
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The whole chain (bar host, view, frame, outer targets).
    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class OwnCommands;
    std::vector<CCmdTarget*> CommandChain();
    // The frame's own command table.
    bool OnFrameCommand(UINT id);
    bool OnFrameUpdate(UINT id, CCmdUI& ui);
    bool CreateClient();
    void OnToolButton(UINT id, int toolCode);
    void OnUpdateToolButton(int toolCode, CCmdUI& ui);
    // Drops the bitmap menu of the commands under the toolbar's button; the chosen
    // command travels the ordinary road.
    void DropToolMenu(UINT buttonId, UINT stripId, const std::vector<UINT>& ids);
    void OnUpdateStripeCommand(UINT id, bool checkedWhenNonZero, CCmdUI& ui);
    // The keyboard to the pane after (or before) the one that has it: the drawing's edit
    // window, the palette, the property bar.
    void MoveToPane(int step);
    // The property bar's first field that takes the keyboard; null when it shows none.
    QWidget* BarField() const;
    kDrawing* CurrentDrawing() const;

    kEnvironment& m_environment;
    CCorvaneDoc* m_pDocument;
    ViewFactory m_makeView;
    OuterTargets m_outerTargets;
    std::unique_ptr<CCommandRouter> m_pRouter;
    std::unique_ptr<OwnCommands> m_pOwnCommands;
    CEditorToolBar* m_pToolBar = nullptr;
    CBarStatusBar* m_pStatusBar = nullptr;
    CPropertyBarHost* m_pBarHost = nullptr;
    QSplitter* m_pSplitter = nullptr;
    int m_nSplitterOverhead = 0;
    bool m_bSizedOnce = false;
    CEditorView* m_pView = nullptr;
    kCustToolsWnd* m_pPalettePane = nullptr;
    CBitmapMenu* m_pTrackedMenu = nullptr;
    bool m_bActivated = false;
};
