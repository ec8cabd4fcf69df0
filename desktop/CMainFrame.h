#pragma once
// The program's main window: the document windows in a multiple-document area, the menu
// of the active document window (menu 801) or, with none open, the main menu 800, and the
// keys of accelerator table 800; the popup menus it owns (the windows' context menus) show
// its commands' states and send it their choices. It keeps one reference context of the program's printer
// for everyone who measures text for the page (0x46A), dropped whenever the printer or
// the system settings change (0x46B).
#include "common/shell/FrameCommands.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/WndMessages.h"
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

class kEnvironment;

class CCommandRouter;
class CDC;
class QMdiArea;
class QMdiSubWindow;

class CMainFrame : public QMainWindow, public CWndMessageTarget, public CCmdTarget
{
public:
    enum : UINT { IDR_MAINFRAME = 800, IDR_DOCUMENT = 801, IDR_SRVR_EMBEDDED = 5 };
    // How many items the recent-file list has (the first is kCmdIdRecentFileFirst) and how
    // many open drawings the Window menu names (the first is kCmdIdFirstWindow).
    static constexpr int kRecentFileCount = 4;
    static constexpr int kWindowListLength = 9;

    // The command chain of the program: the targets asked after the active document
    // window's (the application's). The environment is the program's: its printers.
    using Chain = std::function<std::vector<CCmdTarget*>()>;
    CMainFrame(const kEnvironment& environment, Chain programTargets);
    ~CMainFrame() override;

    // Loads the caption (string 800), the menu and the accelerators; false when a
    // resource is missing.
    bool LoadFrame();
    // Before LoadFrame: the program edits a container's embedded drawing, with menu 5 in
    // its document window and accelerator table 5.
    void SetEmbeddedResources();
    // Which document windows edit a container's drawing: they show menu 5 in a program
    // the user started, whose other windows show menu 801.
    using EmbeddedContent = std::function<bool(QWidget* content)>;
    void SetEmbeddedContent(EmbeddedContent embedded) { m_embeddedContent = std::move(embedded); }

    QMdiArea* GetMdiArea() const { return m_pMdiArea; }
    CCommandRouter& GetRouter() { return *m_pRouter; }
    // The active document window's content (the view or the frame that holds it); null
    // with no document window.
    QWidget* GetActiveFrameContent() const;
    // The targets of the active document window, first to last.
    using FrameTargets = std::function<std::vector<CCmdTarget*>(QWidget* content)>;
    void SetFrameTargets(FrameTargets targets) { m_frameTargets = std::move(targets); }
    // The menu bar shows menu 801 (5 while editing an embedded drawing) or menu 800 as a
    // document window is active or not.
    void UpdateMenuBar();
    UINT GetShownMenu() const { return m_nShownMenu; }
    // Texts of the recent-file items; the update pass gives them.
    void SetRecentFileTexts(const std::vector<std::string>& texts);

    // The reference context of the program's printer; made on first request, null when
    // there is no printer.
    CDC* GetPrinterDC();
    void DiscardPrinterDC();

    // Dropped files are opened by this.
    std::function<void(const std::string& path)> onDropFile;
    // Asked before the window closes; false keeps it open.
    std::function<bool()> onCanClose;

    // Window > Arrange Icons: the minimised drawings in rows along the foot of the area.
    void ArrangeIcons();
    // The Window menu's list of open drawings, as it stands now.
    void UpdateWindowList();

    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Marks a document window whose state changes the frame follows.
    static constexpr const char* kStateWatched = "corvaneStateWatched";
    std::vector<CCmdTarget*> CommandChain() const;
    // A maximised document window minimised: the one used before it is shown maximised.
    void OnDocumentWindowState(QMdiSubWindow* sub, Qt::WindowStates before, Qt::WindowStates now);
    // The recent-file items of the File menu after the first one.
    void ShowRecentFiles(QMenu& fileMenu);
    // The document windows' items after the Window menu's own.
    void AddWindowList(QMenu& windowMenu);

    QMdiArea* m_pMdiArea = nullptr;
    std::unique_ptr<CCommandRouter> m_pRouter;
    const kEnvironment& m_environment;
    CMainFrame::Chain m_programTargets;
    FrameTargets m_frameTargets;
    std::unique_ptr<CDC> m_pPrinterDC;
    UINT m_nShownMenu = 0;
    UINT m_nDocumentMenu = IDR_DOCUMENT;
    EmbeddedContent m_embeddedContent;
    UINT m_nAccelerators = IDR_MAINFRAME;
    std::vector<std::string> m_recentTexts;
    QPointer<QMenu> m_pWindowMenu;
    QPointer<QAction> m_pWindowSeparator;
};
