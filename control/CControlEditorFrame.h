#pragma once
// The control's own drawing editor: a top-level window with the editor toolbar, the
// Layers bar over the drawing pane, the tool palette beside it, the property-bar host and
// the status bar, editing the control's document in place. The control runs it modally
// (RunModalLoop) until Close Drawing or the window's Close ends the loop; the frame never
// closes the document. While it exists it is where the engine reports drawing changes
// (0x466), and it keeps one reference context of the program's printer (0x46A).
#include "common/application/CommandIds.h"
#include "common/editor/EditorFrameCore.h"
#include "common/model/kDrawingChangeSink.h"
#include "common/shell/FrameCommands.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/WndMessages.h"
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>
#include <string>

class CBarStatusBar;
class CCommandRouter;
class CCorvaneDoc;
class CDC;
class CEditorSplitter;
class CEditorToolBar;
class CPropertyBarHost;
class QEventLoop;
class kCustToolsWnd;
class kDrawing;
class kDrawingEditWnd;
class kDrawingEditWndHost;
class kEnvironment;
class kTemplateLists;

class CControlEditorFrame : public QMainWindow, public CWndMessageTarget, public CCmdTarget, public kDrawingChangeSink
{
public:
    enum : UINT {
        kMenuId = 5143,
        kAcceleratorsId = 9110,
        kIconId = 5143,
        kToolBarId = 0xE800,
        kStatusBarId = 0xE801,
        kSplitterId = 0xE900,
        kDescriptionPaneId = 0xE706,
        // A system command's code for Close, and the help message of the class library.
        SC_CLOSE = 0xF060,
        WM_COMMANDHELP = 0x0365,
        // The minimum size without settings.
        kDefaultMinSize = 300,
    };
    static constexpr const char* kCaption = "Corvane Draw";
    static constexpr const char* kSaveAsFilter = "Corvane Drawings (*.qvd)|*.qvd||";
    static constexpr const char* kSaveAsName = "drawing.qvd";

    // The cached printer context is made at once. The environment is the module's, which
    // outlives the frame.
    CControlEditorFrame(kEnvironment& environment, kTemplateLists* templateLists, CCorvaneDoc* document,
                        int drawingPos);
    ~CControlEditorFrame() override;

    // Makes the window hidden at the rectangle: caption, menu 5143, the bars and the
    // panes, the Layers list filled, accelerators 9110. False when any of it fails (no
    // document, no drawing at the position, a pane or the edit window missing).
    bool Create(const QRect& rect);
    // The window's outer rectangle, its border and caption included, is to be the
    // rectangle: the inner one follows once the window system tells the border.
    void SetOuterRect(const QRect& rect);
    // Runs until the loop is ended; the result it ended with, 1 when the editor was
    // closed, -1 when the application quit. flags 1: no idle updates; 4: show the frame
    // on the first idle moment when it is hidden.
    int RunModalLoop(DWORD flags = 0);
    void EndModalLoop(int result);
    bool IsInModalLoop() const { return m_pModalLoop != nullptr; }

    // The drawing at the drawing position of the document; null without one.
    kDrawing* GetDrawing() const;
    // What the frame asks and tells the user through: its drawing's environment.
    kEnvironment& Environment() const;

    // The handlers, also reached through OnWndMessage and OnCmdMsg.
    void OnSysCommand(UINT id);
    void OnIdleUpdate();
    void OnResetLayerList();
    void OnLayerSelChange();
    void OnCloseDrawing() { EndModalLoop(1); }
    void OnSaveAsExternalFile();
    void OnSaveAsTemplate();
    void OnQueryNewPalette();
    CDC* OnGetPrinterDC();
    void OnReleasePrinterDC();
    // The tool commands of the bars and menus: a second press turns the tool off.
    void SelectTool(UINT id, int toolCode) { m_core.PressToolButton({id, toolCode}); }
    void UpdateToolCommand(int toolCode, CCmdUI& ui) { m_core.UpdateToolButton(toolCode, ui); }
    void OnStripeEraser() { m_core.OnStripeEraser(); }
    // The Basic Drawing Tools button: its menu of drawing tools, dropped below it.
    void OnBasicDrawingTools() { m_core.OnCmdMsg(kCmdIdDrawingTools); }
    // Enabled only on a streets layer, checked while the drawing's answer is false.
    void OnUpdateStripeEraser(CCmdUI& ui) { m_core.UpdateStripeCommand(kCmdIdStripeEraser, false, ui); }
    // The system's settings changed: the cached printer context goes, as with 0x46B.
    void OnSettingChange();
    // Help's Contents and Index; TRUE.
    LRESULT OnCommandHelp();
    // The frame is now cx wide: the description pane takes half of it.
    void OnSize(int cx);

    CEditorToolBar* GetToolBar() const { return m_core.GetToolBar(); }
    CBarStatusBar* GetStatusBar() const { return m_core.GetStatusBar(); }
    CPropertyBarHost* GetBarHost() const { return m_core.GetBarHost(); }
    CEditorSplitter* GetSplitter() const { return m_pSplitter; }
    kDrawingEditWndHost* GetPaneHost() const { return m_pPaneHost; }
    kDrawingEditWnd* GetEditWnd() const { return m_pEditWnd; }
    kCustToolsWnd* GetToolPalette() const { return m_pToolPalette; }
    // The palette of the current layer; null before the first.
    QWidget* GetHeaderPanel() const { return m_core.GetLayerPalette(); }
    CCommandRouter& GetRouter() { return m_core.GetRouter(); }
    CCorvaneDoc* GetDocument() const { return m_pDocument; }

    // 0x465, 0x466, 0x46A, 0x46B, 0x4C9, WM_COMMAND, WM_INITMENUPOPUP, WM_COMMANDHELP.
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The edit window, then the property-bar host, then the frame's own commands.
    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;
    // kDrawingChangeSink: a step on the edited drawing reaches the bars and the window.
    void DrawingChanged(kDrawing* drawing, const SRect& bounds) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnFrameCommand(UINT id);
    bool OnFrameUpdate(UINT id, CCmdUI& ui);
    void OnDrawingChanged(LPARAM lParam);
    // Steps 2 and 3 of the layer list's reset: fill it, select the start layer and show
    // it.
    void ShowStartLayer();
    void OnHelp(UINT id);
    // The minimum size from the settings Window/MinWidth and Window/MinHeight.
    void OnGetMinMaxInfo();
    // One idle step of the modal loop.
    void RunIdleStep();
    void RequestIdle();
    // The inner rectangle that gives the outer one wanted, once the border is known.
    void FitOuterRect();

    // Members in the order the frame's record keeps them.
    bool m_bPaletteSide = false;
    int m_nReserved1 = 0;
    kEnvironment& m_environment;
    kTemplateLists* m_pTemplateLists;
    // The router, the bars and the tool commands.
    EditorFrameCore m_core;
    CEditorSplitter* m_pSplitter = nullptr;
    kDrawingEditWndHost* m_pPaneHost = nullptr;
    kDrawingEditWnd* m_pEditWnd = nullptr;
    kCustToolsWnd* m_pToolPalette = nullptr;
    CCorvaneDoc* m_pDocument;
    int m_nDrawingPos;
    int m_nReserved2 = 0;
    int m_nReserved3 = 0;
    std::unique_ptr<CDC> m_pPrinterDC;

    kDrawingChangeSink* m_pPreviousSink = nullptr;
    QPointer<CControlEditorFrame> m_pPreviousShellFrame;
    bool m_bSinkInstalled = false;
    // The modal loop's state.
    QEventLoop* m_pModalLoop = nullptr;
    int m_nModalResult = -1;
    DWORD m_dwModalFlags = 0;
    bool m_bIdlePending = false;
    bool m_bIdle = false;
    QRect m_rcOuter;
    bool m_bFitOuter = false;
};
