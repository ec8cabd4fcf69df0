#pragma once
// The document window of the desktop program: from top to bottom the editor toolbar, a
// splitter with the drawing view on the left and the tool palette pane on the right, the
// property-bar host and a status bar. Its tool commands, the drawing-tool buttons and
// the bitmap menus under the toolbar buttons, are those of the editor frame core it shares
// with the control's editor, whose layer switching it lends the view's layer bar; it
// hands the idle update and the drawing-changed message on to the bar host, the palette
// and the edit window.
//
// Commands go to the bar host first, then to the view (the edit window before the view's
// own), then to the frame, then to the targets the program adds behind it.
#include "common/editor/EditorFrameCore.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/WndMessages.h"
#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

class CBarStatusBar;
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
    };
    // The layer on which no tool button works.
    static constexpr const char* kFieldMeasurementsLayer = EditorFrameCore::kFieldMeasurementsLayer;

    // Makes the view of the left pane for the document, its windows made with the frame's
    // environment, or null when it cannot.
    using ViewFactory = std::function<CEditorView*(kEnvironment& environment, CCorvaneDoc* document)>;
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

    CEditorToolBar* GetToolBar() const { return m_core.GetToolBar(); }
    CBarStatusBar* GetStatusBar() const { return m_core.GetStatusBar(); }
    CPropertyBarHost* GetBarHost() const { return m_core.GetBarHost(); }
    QSplitter* GetSplitter() const { return m_pSplitter; }
    CEditorView* GetView() const { return m_pView; }
    kCustToolsWnd* GetPalettePane() const { return m_pPalettePane; }
    CCommandRouter& GetRouter() { return m_core.GetRouter(); }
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
    std::unique_ptr<OwnCommands> m_pOwnCommands;
    // The router, the bars and the tool commands.
    EditorFrameCore m_core;
    QSplitter* m_pSplitter = nullptr;
    int m_nSplitterOverhead = 0;
    bool m_bSizedOnce = false;
    CEditorView* m_pView = nullptr;
    kCustToolsWnd* m_pPalettePane = nullptr;
    bool m_bActivated = false;
};
