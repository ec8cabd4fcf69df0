#pragma once
// The running desktop program: the start-up sequence around the application object, the
// main frame, the document windows with their documents, the recent-file list, idle
// processing and the exit. It is the program's shell for the engine (opening documents,
// messages to the frames, the dialogs the engine asks for), where the steps on drawings
// report (each goes to the document window showing the drawing as 0x466) and the last
// target of the command chain (New, Open, the recent files, Exit).
#include "CCommandLineInfo.h"
#include "common/application/CommandIds.h"
#include "common/shell/CFrameShell.h"
#include "CRecentFileList.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/model/CDrawingDocTemplate.h"
#include "common/model/kDrawingChangeSink.h"
#include "platform/ui/CCmdTarget.h"
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCorvaneDoc;
class CDrawingServer;
class CMainFrame;
class CQvDrawView;
class CSplashWnd;
class QMdiSubWindow;

class CDesktopProgram : public QObject, public CFrameShell, public kDrawingChangeSink, public CCmdTarget
{
public:
    // The recent-file list's length.
    static constexpr int kRecentFiles = 4;
    // How long the splash window stays (ms), and after a start by the shell's dynamic
    // data exchange; a click or a key takes kSplashTime off.
    static constexpr DWORD kSplashTime = 1500;
    static constexpr DWORD kSplashTimeDde = 15000;
    // How often idle processing looks at the clock while the splash is shown (ms).
    static constexpr int kSplashPoll = 20;
    // How often the process of a container that started the program on its storage file
    // is looked for (ms).
    static constexpr int kContainerWatchMs = 250;

    // Installs the application object, which the program owns, and itself as the shell
    // and the sink of changed drawings. The program's environment stands over the base,
    // what main() gave the module (not owned; it outlives the program).
    explicit CDesktopProgram(const kEnvironment& base);
    ~CDesktopProgram() override;

    // The start-up sequence: false ends the program. The arguments are those after the
    // program's name.
    bool InitInstance(const std::vector<std::string>& arguments);
    // Idle work once the event queue has drained: the splash window taken away once its
    // time is up, the pending view's first idle update, the idle update of the active
    // document window and its edit window, and the focus back to the drawing unless the
    // user is typing in a field or holds a mouse button. True while the splash is shown.
    bool OnIdle();
    // The recent files and the window placement saved; the program's exit code.
    int ExitInstance();
    // The exit status of a command-line job that ends the program at start-up (/p, /pt):
    // 0 when it was done; 1 before one ran.
    int GetShellExitCode() const { return m_nShellExitCode; }

    // A new document from the default drawing in a window of its own; null on failure.
    CCorvaneDoc* OnFileNew();
    // The About box (57664).
    void OnAppAbout();
    // The drawing file in a window of its own, under its CRecentFileList::FilePath (a
    // document open already comes to the front; no path: a new drawing); null, after the
    // reader's message, when it does not read.
    CCorvaneDoc* OpenDocumentFile(const std::string& path);

    CQvDrawApp& GetApp() { return m_app; }
    CMainFrame* GetMainFrame() const { return m_pMainFrame.get(); }
    const CCommandLineInfo& GetCommandLineInfo() const { return m_cmdInfo; }
    CRecentFileList& GetRecentFileList() { return m_recentFiles; }
    // The views of the open documents, oldest first.
    std::vector<CQvDrawView*> GetViews() const;
    // The active document window's view; null when none is open.
    // The environment the program's drawings and windows reach its surroundings through.
    kEnvironment& Environment() { return m_environment; }
    CQvDrawView* GetActiveView() const;
    // The splash window while it is shown; null otherwise.
    CSplashWnd* GetSplashWnd() const { return m_pSplashWnd.get(); }
    DWORD GetSplashTick() const { return m_dwSplashTick; }
    // The clock of the splash's timing, in milliseconds; tests set their own (null
    // restores the system's).
    using TickSource = std::function<DWORD()>;
    void SetTickSource(TickSource source);

    // A container's drawing in a window of its own titled after the container, with the
    // embedded-editing menus; the program ends when its last window closes and it was
    // started for embedding. Null when no window could be made.
    CQvDrawView* OpenEmbeddedDocument(std::unique_ptr<CCorvaneDoc> document, const std::string& containerName);
    // Whether the program serves embedded drawings over the session bus.
    bool ServesDrawings() const { return static_cast<bool>(m_pDrawingServer); }
    // The view's window made the active one and the program's window brought forward.
    void BringViewForward(CQvDrawView* view);

    // The view inside a document window's content (the editor frame).
    static CQvDrawView* ViewOf(QWidget* content);

    // kDesktopShell
    bool OpenWithShell(const std::string& path) override;

    // kDrawingChangeSink
    void DrawingChanged(kDrawing* drawing, const SRect& bounds) override;

    // CCmdTarget
    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // CFrameShell: the active document window's content, the main frame, and the window
    // asked for or else the main frame.
    QWidget* ActiveFrameContent() const override;
    QWidget* PrinterFrame() const override;
    QWidget* DialogParent(CWnd* window) const override;

private:
    bool ProcessShellCommand();
    // The container's drawing of the command line in a document window that updates the
    // container's file; false (with a message) when it cannot be read.
    bool OpenEmbeddedItem();
    // A program the user started serves containers' drawings as well, when it is the
    // first in the session to do so.
    void ServeDrawings();
    // /p and /pt: the drawing of the command line printed on one page, without a dialog;
    // false, said on standard error, when the print system did not get the job.
    bool PrintFromCommandLine();
    // A window for the document; the view's document and file set, shown and its first
    // drawing selected.
    CQvDrawView* CreateDocumentWindow(std::unique_ptr<CCorvaneDoc> document, const std::string& path);
    void OnSubWindowActivated();
    // The File menu shows the list; the file dialogs open in the newest file's folder.
    void OnRecentFilesChanged();
    // Every document asked to save its changes; false when the user cancels.
    bool SaveAllModified();
    void RequestIdle();
    void RestoreWindowPlacement();
    void SaveWindowPlacement();

    CQvDrawApp m_app;
    int m_nShellExitCode = 1;
    // The program's settings over its own profile (none when the environment it stands
    // over has a store, as a test's does); it outlives the environment that reads it.
    std::unique_ptr<kSettings> m_ownSettings;
    // The program's environment: over what main() gave the module's, with the program
    // as the shell; the module's while the program lives.
    kEnvironment m_environment;
    CDrawingDocTemplate m_docTemplate{m_environment};
    CRecentFileList m_recentFiles{kRecentFiles};
    CCommandLineInfo m_cmdInfo;
    // Serves embedded drawings over the session bus, whether the program was started for
    // embedding there or by the user (unless another program serves them already).
    std::unique_ptr<CDrawingServer> m_pDrawingServer;
    // How the steps fitted the text before the program said how it was started.
    std::unique_ptr<CMainFrame> m_pMainFrame;
    QPointer<CQvDrawView> m_pLastActiveView;
    int m_nUntitled = 0;
    bool m_bIdlePending = false;
    std::unique_ptr<CSplashWnd> m_pSplashWnd;
    DWORD m_dwSplashTick = 0;
    bool m_bMakingSplash = false;
    TickSource m_tickCount;
};
