#include "CDesktopProgram.h"
#include "CDrawingServer.h"
#include "CUserInstallation.h"
#include "CMainFrame.h"
#include "CQvDrawView.h"
#include "common/shell/CAboutDlg.h"
#include "CSplashWnd.h"
#include "common/application/FileServices.h"
#include "common/application/UserProfile.h"
#include "common/application/kSettings.h"
#include "common/editor/CPropertyBarHost.h"
#include "common/editor/IconBackground.h"
#include "desktop/kDgmEditorFrame.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kCmdGroup.h"
#include "platform/base/CReplacementFile.h"
#include "platform/com/ComActivation.h"
#include "platform/com/ComLocalServer.h"
#include "platform/olectl/COleServerObject.h"
#include "platform/services/MessageSink.h"
#include "platform/services/NoOneToAnswer.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/ui/CWndHandle.h"
#include "platform/ui/FileDialogFolder.h"
#include "platform/ui/WndMessages.h"
#include "common/application/CommandIds.h"
#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QMouseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <optional>
#include <sstream>

namespace {

constexpr const char* kFileFilter = "Corvane Draw Files (*.qvd)|*.qvd||";
constexpr const char* kPlacementSection = "Visual";
constexpr const char* kPlacementKey = "WindowPlacement";
// New documents are named after the template's document name and a number.
constexpr const char* kDocumentName = "Drawing";

DWORD SystemTickCount()
{
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

CQvDrawView* CDesktopProgram::ViewOf(QWidget* content)
{
    if (!content)
        return nullptr;
    if (auto* view = dynamic_cast<CQvDrawView*>(content))
        return view;
    for (QWidget* child : content->findChildren<QWidget*>()) {
        if (auto* view = dynamic_cast<CQvDrawView*>(child))
            return view;
    }
    return nullptr;
}

CDesktopProgram::CDesktopProgram(const kEnvironment& base) : m_environment(&base), m_tickCount(SystemTickCount)
{
    m_environment.SetApp(&m_app);
    m_environment.Provide<kDesktopShell>(this);
    m_environment.EnterModule();
    m_environment.Provide<kDrawingChangeSink>(this);
}

CDesktopProgram::~CDesktopProgram()
{
    if (qApp)
        qApp->removeEventFilter(this);
    m_app.m_sendToMainWnd = nullptr;
    m_pDrawingServer.reset();
    m_pSplashWnd.reset();
    m_pMainFrame.reset();
    m_environment.Provide<kDrawingChangeSink>(nullptr);
    m_environment.LeaveModule();
}

bool CDesktopProgram::InitInstance(const std::vector<std::string>& arguments)
{
    // The program's settings over its profile; the program folder, environment record,
    // coordinate limits, the symbol-name font and the clipboard formats.
    m_ownSettings = GiveModuleSettings(m_environment, Deliverable::DesktopProgram);
    m_app.InitInstance(m_environment.Settings());
    m_recentFiles.ReadList(m_environment.Settings());
    m_app.m_pPendingView = nullptr;

    m_cmdInfo.ParseCommandLine(arguments);
    // Started for a container or an automation client, the steps fit the text to the
    // server's print rectangle rather than the drawing's page.
    m_environment.SetServerMode(m_cmdInfo.RunEmbedded() || m_cmdInfo.RunAutomated());
    m_pMainFrame = std::make_unique<CMainFrame>(m_environment, [this] { return std::vector<CCmdTarget*>{this}; });
    // Started for embedding where a session bus is reachable: the program serves every
    // container's drawings there; without one a container starts it on its storage file.
    const bool servesDrawings =
        m_cmdInfo.RunEmbedded() && !m_cmdInfo.OpensEmbeddedItem() && CoIsLocalServerLinkAvailable();
    // A container's drawing is edited with the embedded-editing menu and keys.
    if (m_cmdInfo.OpensEmbeddedItem() || servesDrawings)
        m_pMainFrame->SetEmbeddedResources();
    if (!m_pMainFrame->LoadFrame())
        return false;
    // A document window's own chain: its bar host, view and frame (and, behind them, the
    // main frame and the program, as its toolbar needs them).
    m_pMainFrame->SetFrameTargets([](QWidget* content) {
        std::vector<CCmdTarget*> targets;
        if (auto* frame = dynamic_cast<kDgmEditorFrame*>(content))
            targets.push_back(frame);
        return targets;
    });
    m_pMainFrame->SetEmbeddedContent([](QWidget* content) {
        CQvDrawView* view = ViewOf(content);
        return view && view->IsEmbedded();
    });
    QWidget* frame = m_pMainFrame.get();
    m_app.m_sendToMainWnd = [frame](UINT message) { SendWndMessage(frame, message, 0, 0); };
    m_pMainFrame->onDropFile = [this](const std::string& path) { OpenDocumentFile(path); };
    m_pMainFrame->onCanClose = [this] { return SaveAllModified(); };
    QObject::connect(m_pMainFrame->GetMdiArea(), &QMdiArea::subWindowActivated, this,
                     [this] { OnSubWindowActivated(); });
    OnRecentFilesChanged();
    qApp->installEventFilter(this);

    // Started for a container or an automation client: no window, no shell command;
    // but a container's verb that opens its drawing names the drawing's file, which
    // opens in the program's own window.
    if (m_cmdInfo.OpensEmbeddedItem())
        return OpenEmbeddedItem();
    if (servesDrawings) {
        m_pDrawingServer = std::make_unique<CDrawingServer>(*this);
        const HRESULT hr = m_pDrawingServer->Register();
        if (FAILED(hr)) {
            // Another program serves the drawings of this session.
            std::fprintf(stderr, "corvane: embedded drawings are not served here: %s\n", DescribeHResult(hr).c_str());
            return false;
        }
        return true;
    }
    if (m_cmdInfo.RunEmbedded() || m_cmdInfo.RunAutomated())
        return true;
    if (!ProcessShellCommand())
        return false;
    ServeDrawings();

    RestoreWindowPlacement();
    if (m_environment.Settings().GetInt("Visual", "StartMaximized", 1) != 0)
        m_pMainFrame->showMaximized();
    else
        m_pMainFrame->showNormal();
    // The splash paints itself before the event loop runs; idle work that came due
    // meanwhile (a new drawing's template chooser) waits for it, or it would open under
    // the splash.
    m_bMakingSplash = true;
    m_pSplashWnd = std::make_unique<CSplashWnd>(m_pMainFrame.get(), m_app);
    m_bMakingSplash = false;
    m_dwSplashTick = m_tickCount();
    RequestIdle();
    return true;
}

void CDesktopProgram::ServeDrawings()
{
    if (!CoIsLocalServerLinkAvailable())
        return;
    auto server = std::make_unique<CDrawingServer>(*this);
    // Another program of the session serves them: it goes on doing so.
    if (SUCCEEDED(server->Register()))
        m_pDrawingServer = std::move(server);
}

void CDesktopProgram::SetTickSource(TickSource source)
{
    m_tickCount = source ? std::move(source) : SystemTickCount;
}

bool CDesktopProgram::ProcessShellCommand()
{
    // What a program killed while saving left beside the drawing goes before it is used.
    if (!m_cmdInfo.m_strFileName.empty())
        CReplacementFile::RemoveDeadTemporaries(
            QFileInfo(QString::fromStdString(CFile::NativePath(m_cmdInfo.m_strFileName))).absolutePath().toStdString());
    switch (m_cmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        return OnFileNew() != nullptr;
    case CCommandLineInfo::FileOpen:
        // A drawing that does not open has said why; the program stays, as after File >
        // Open, so the user can choose another.
        OpenDocumentFile(m_cmdInfo.m_strFileName);
        return true;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        // A print that lacks its file or queue would wait for a user nobody is: it is
        // refused with the usage.
        if (const std::string mistake = m_cmdInfo.PrintMistake(); !mistake.empty()) {
            std::fputs(mistake.c_str(), stderr);
            m_nShellExitCode = CCommandLineInfo::kUsageExitCode;
            return false;
        }
        // The program ends once the drawing is printed; its exit status tells the caller
        // whether the print system took the job.
        m_nShellExitCode = PrintFromCommandLine() ? 0 : 1;
        return false;
    case CCommandLineInfo::AppUnregister: {
        // What the set-up installed for the user goes; the program then ends.
        std::vector<std::string> problems;
        if (!CUserInstallation::Unregister(problems)) {
            for (const std::string& problem : problems)
                std::fprintf(stderr, "corvane: %s\n", problem.c_str());
        }
        return false;
    }
    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::FileNothing:
        return true;
    }
    return false;
}

bool CDesktopProgram::PrintFromCommandLine()
{
    // Nobody sits at a print started from the command line: what goes wrong is said on
    // standard error, where the caller reads it, and no message box waits for an answer.
    struct MessagesToStandardError
    {
        IMessageSink* previous = SetMessageSink(nullptr);
        // Nor does any other box or dialog wait: every module of the process sees it.
        Answerer answerer = SetAnswerer(Answerer::kNoOne);
        ~MessagesToStandardError()
        {
            SetAnswerer(answerer);
            SetMessageSink(previous);
        }
    } messages;
    const std::string& file = m_cmdInfo.m_strFileName;
    const auto notPrinted = [&file](const char* why) {
        std::fprintf(stderr, "corvane: \"%s\" was not printed: %s\n", file.c_str(), why);
        return false;
    };
    if (!OpenDocumentFile(file))
        return notPrinted("the drawing could not be read");
    QApplication::processEvents();
    CQvDrawView* view = GetActiveView();
    if (!view)
        return notPrinted("the drawing could not be shown");
    // The opened drawing made its own printer current (or, when the system does not have
    // it, kept the default with the drawing's paper); a printer named on the command line
    // goes before it. One the system does not have prints nothing: the caller asked for
    // that printer and no other.
    if (m_cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
        HGLOBAL devMode = nullptr, devNames = nullptr;
        if (!CQvDrawApp::CreatePrinterHandles(m_cmdInfo.m_strPrinterName, devMode, devNames))
            return notPrinted(("there is no printer \"" + m_cmdInfo.m_strPrinterName + "\"").c_str());
        DEVMODE mode;
        if (m_app.GetPrinterDevMode(mode))
            WriteDevMode(devMode, mode);
        m_app.SetPrinterHandles(devMode, devNames);
    }
    if (!m_app.CreateCurrentPrinter())
        return notPrinted("there is no printer");
    if (!view->OnFilePrint(true))
        return notPrinted(view->GetPrintFailure().empty() ? "the print system did not take the job"
                                                          : view->GetPrintFailure().c_str());
    return true;
}

int CDesktopProgram::ExitInstance()
{
    m_recentFiles.WriteList(m_environment.Settings());
    SaveWindowPlacement();
    // The window classes are forgotten with the program.
    kDrawingIntWnd::UnregisterWindowClass();
    return 0;
}

void CDesktopProgram::RestoreWindowPlacement()
{
    // The user's own placement, else the one the shared profile gives everyone.
    std::istringstream text(GetUserProfileString(m_environment.Settings(), kPlacementSection, kPlacementKey,
                                                 m_environment.Settings().GetString(kPlacementSection, kPlacementKey, "")));
    int x = 0, y = 0, width = 0, height = 0;
    if (text >> x >> y >> width >> height && width > 0 && height > 0)
        m_pMainFrame->setGeometry(x, y, width, height);
}

void CDesktopProgram::SaveWindowPlacement()
{
    if (!m_pMainFrame || m_cmdInfo.RunEmbedded() || m_cmdInfo.RunAutomated())
        return;
    const QRect normal = m_pMainFrame->normalGeometry();
    if (normal.width() <= 0 || normal.height() <= 0)
        return;
    std::ostringstream text;
    text << normal.x() << ' ' << normal.y() << ' ' << normal.width() << ' ' << normal.height();
    WriteUserProfileString(m_environment.Settings(), kPlacementSection, kPlacementKey, text.str().c_str());
}

// --- documents -----------------------------------------------------------------------

std::vector<CQvDrawView*> CDesktopProgram::GetViews() const
{
    std::vector<CQvDrawView*> views;
    if (!m_pMainFrame)
        return views;
    for (QMdiSubWindow* sub : m_pMainFrame->GetMdiArea()->subWindowList()) {
        if (CQvDrawView* view = ViewOf(sub->widget()))
            views.push_back(view);
    }
    return views;
}

CQvDrawView* CDesktopProgram::GetActiveView() const
{
    return m_pMainFrame ? ViewOf(m_pMainFrame->GetActiveFrameContent()) : nullptr;
}

CCorvaneDoc* CDesktopProgram::OnFileNew()
{
    auto document = std::make_unique<CCorvaneDoc>(m_environment);
    if (!document->OnNewDocument())
        return nullptr;
    CQvDrawView* view = CreateDocumentWindow(std::move(document), {});
    return view ? view->GetDocument() : nullptr;
}

CCorvaneDoc* CDesktopProgram::OpenDocumentFile(const std::string& typed)
{
    if (typed.empty())
        return OnFileNew();
    // The document keeps the file's one name: a path typed relative to the folder the
    // program started in, or through a link, still names the file later and elsewhere.
    const std::string path = CRecentFileList::FilePath(typed);
    // A document open already comes to the front.
    for (CQvDrawView* view : GetViews()) {
        if (view->GetPathName() == path) {
            m_pMainFrame->GetMdiArea()->setActiveSubWindow(
                dynamic_cast<QMdiSubWindow*>(view->GetFrame()));
            return view->GetDocument();
        }
    }
    std::unique_ptr<CCorvaneDoc> document = m_docTemplate.OpenDocumentFile(path);
    if (!document)
        return nullptr;
    CQvDrawView* view = CreateDocumentWindow(std::move(document), path);
    if (!view)
        return nullptr;
    m_recentFiles.Add(path);
    OnRecentFilesChanged();
    return view->GetDocument();
}

bool CDesktopProgram::OpenEmbeddedItem()
{
    const std::string& path = m_cmdInfo.m_strEmbeddedItem;
    // The container's file is read as any drawing file is.
    std::unique_ptr<CCorvaneDoc> document = m_docTemplate.OpenDocumentFile(path);
    if (!document)
        return false;
    CQvDrawView* view = OpenEmbeddedDocument(std::move(document), m_cmdInfo.m_strContainerName);
    if (!view)
        return false;
    view->SetEmbedding(path);
    // The container's Close comes as a request beside its file; its end is looked for as
    // the container looks for the program's.
    const int container = m_cmdInfo.m_nContainerProcess;
    if (container > 0)
        view->SetContainerCheck([container] { return CoIsLocalServerRunning(container); });
    // Only a request the container made after this program started is taken (the user's
    // own regular file, private, read without following a link or blocking); the
    // container removes it and the answer once it has read the answer.
    const std::time_t started = std::time(nullptr) - 1;
    auto* watch = new QTimer(view);
    QObject::connect(watch, &QTimer::timeout, view, [view, watch, container, path, started] {
        if (const std::optional<DWORD> option = COleServerObject::TakeCloseRequest(path, container, started)) {
            watch->stop();
            const HRESULT outcome = view->CloseForContainer(*option);
            // A container that has gone hears nothing: no answer is left beside its storage.
            if ((container <= 0 || CoIsLocalServerRunning(container)) &&
                !COleServerObject::AnswerCloseRequest(path, outcome))
                std::fprintf(stderr, "corvane: the container's close could not be answered\n");
        } else if (container > 0 && !CoIsLocalServerRunning(container)) {
            watch->stop();
            view->OnContainerLost();
        }
    });
    watch->start(kContainerWatchMs);
    return true;
}

CQvDrawView* CDesktopProgram::OpenEmbeddedDocument(std::unique_ptr<CCorvaneDoc> document,
                                                   const std::string& container)
{
    CQvDrawView* view = CreateDocumentWindow(std::move(document), {});
    if (!view)
        return nullptr;
    view->SetTitle(container.empty() ? std::string(kDocumentName) : kDocumentName + std::string(" in ") + container);
    // The program was started for its containers: when the last window closes (each
    // container's copy brought up to date) and the user opened no other, the program ends.
    // A program the user started stays.
    if (QWidget* frame = view->GetFrame(); frame && m_cmdInfo.RunEmbedded())
        QObject::connect(
            frame, &QObject::destroyed, m_pMainFrame.get(),
            [this] {
                if (GetViews().empty())
                    m_pMainFrame->close();
            },
            Qt::QueuedConnection);
    if (!m_pMainFrame->isVisible()) {
        RestoreWindowPlacement();
        if (m_environment.Settings().GetInt("Visual", "StartMaximized", 1) != 0)
            m_pMainFrame->showMaximized();
        else
            m_pMainFrame->showNormal();
    }
    BringViewForward(view);
    RequestIdle();
    return view;
}

void CDesktopProgram::BringViewForward(CQvDrawView* view)
{
    // The view's frame is its document window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(view ? view->GetFrame() : nullptr))
        m_pMainFrame->GetMdiArea()->setActiveSubWindow(sub);
    if (m_pMainFrame->isMinimized())
        m_pMainFrame->showNormal();
    m_pMainFrame->raise();
    m_pMainFrame->activateWindow();
}

CQvDrawView* CDesktopProgram::CreateDocumentWindow(std::unique_ptr<CCorvaneDoc> document, const std::string& path)
{
    // The document window: the editor frame around the view, which holds the document.
    CCorvaneDoc* doc = document.get();
    CQvDrawView* view = nullptr;
    auto frame = std::make_unique<kDgmEditorFrame>(m_environment, doc, [&](kEnvironment& environment, CCorvaneDoc*) -> CEditorView* {
        view = new CQvDrawView(environment, std::move(document));
        return view;
    });
    frame->SetOuterTargets([this] { return std::vector<CCmdTarget*>{m_pMainFrame.get(), this}; });
    if (!frame->Create() || !view)
        return nullptr;
    if (path.empty())
        view->SetTitle(kDocumentName + std::to_string(++m_nUntitled));
    else
        view->SetPathName(path);
    view->onSavedAs = [this](const std::string& saved) {
        m_recentFiles.Add(saved);
        OnRecentFilesChanged();
    };
    kDgmEditorFrame* editorFrame = frame.get();
    view->onDrawingSelected = [editorFrame](CQvDrawView& selected) {
        if (CPropertyBarHost* host = editorFrame->GetBarHost()) {
            kDrawingEditWnd* editWnd = selected.GetEditorWnd();
            host->Attach(selected.GetDocument(), selected.GetCurrentDrawingName(),
                         editWnd ? editWnd->GetContext() : nullptr);
        }
    };
    QMdiSubWindow* sub = m_pMainFrame->GetMdiArea()->addSubWindow(frame.release());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(view->windowTitle());
    view->OnInitialUpdate();
    // The first activation shows the window maximised and selects the first drawing.
    editorFrame->ActivateFrame();
    m_pMainFrame->UpdateMenuBar();
    RequestIdle();
    return view;
}

bool CDesktopProgram::SaveAllModified()
{
    for (CQvDrawView* view : GetViews()) {
        if (!view->SaveModified())
            return false;
    }
    return true;
}

void CDesktopProgram::OnSubWindowActivated()
{
    CQvDrawView* active = GetActiveView();
    if (m_pLastActiveView && m_pLastActiveView != active)
        m_pLastActiveView->OnActivateView(false);
    if (active && active != m_pLastActiveView)
        active->OnActivateView(true);
    m_pLastActiveView = active;
    m_pMainFrame->UpdateMenuBar();
}

void CDesktopProgram::OnRecentFilesChanged()
{
    if (m_pMainFrame)
        m_pMainFrame->SetRecentFileTexts(m_recentFiles.MenuTexts());
    // The newest file, opened or saved, was the last in a folder the user chose.
    if (!m_recentFiles.GetPaths().empty())
        RememberFileFolder(m_recentFiles.GetPaths().front());
}

// --- idle ----------------------------------------------------------------------------

void CDesktopProgram::RequestIdle()
{
    if (m_bIdlePending)
        return;
    m_bIdlePending = true;
    QTimer::singleShot(0, this, [this] {
        m_bIdlePending = false;
        OnIdle();
    });
}

bool CDesktopProgram::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        // A key or a click takes the splash away sooner.
        if (m_pSplashWnd && watched->isWidgetType()) {
            const bool key = event->type() == QEvent::KeyPress;
            const bool button = !key && (static_cast<QMouseEvent*>(event)->button() &
                                         (Qt::LeftButton | Qt::RightButton));
            if (key || button) {
                m_dwSplashTick -= kSplashTime;
                RequestIdle();
            }
        }
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::WindowActivate:
        RequestIdle();
        break;
    case QEvent::Close:
        // A document window closes only when its changes are saved or given up.
        if (auto* sub = dynamic_cast<QMdiSubWindow*>(watched)) {
            if (CQvDrawView* view = ViewOf(sub->widget()); view && !view->SaveModified()) {
                event->ignore();
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool CDesktopProgram::OnIdle()
{
    if (m_bMakingSplash)
        return true;
    if (m_pSplashWnd) {
        const DWORD elapsed = m_tickCount() - m_dwSplashTick;
        // A shell that starts the program to hand it a file keeps the splash up longer.
        const DWORD shown = m_cmdInfo.m_nShellCommand == CCommandLineInfo::FileDDE ? kSplashTimeDde : kSplashTime;
        if (elapsed < shown) {
            // The clock is looked at again shortly, with or without an event.
            QTimer::singleShot(kSplashPoll, this, [this] { RequestIdle(); });
            return true;
        }
        // Gone; the rest of the idle work runs in this same pass.
        m_pSplashWnd.reset();
    }
    if (!m_pMainFrame)
        return false;
    if (m_app.m_pPendingView) {
        QWidget* pending = ToWidget(m_app.m_pPendingView);
        m_app.m_pPendingView = nullptr;
        SendWndMessage(pending, kMsgIdleUpdate, 0, 0);
    }
    if (!m_app.m_pActiveView || QApplication::activeWindow() != m_pMainFrame.get())
        return false;
    QWidget* content = m_pMainFrame->GetActiveFrameContent();
    if (!content)
        return false;
    if (!m_pMainFrame->menuBar()->actions().isEmpty())
        SendWndMessage(content, kMsgIdleUpdate, 0, 0);
    CQvDrawView* view = ViewOf(content);
    kDrawingEditWnd* editWnd = view ? view->GetEditorWnd() : nullptr;
    if (!editWnd || !editWnd->isEnabled())
        return false;
    editWnd->TakeIdleFocus();
    SendWndMessage(editWnd, kMsgIdleUpdate, 0, 0);
    return false;
}

// --- the engine's shell --------------------------------------------------------------

QWidget* CDesktopProgram::ActiveFrameContent() const
{
    return m_pMainFrame ? m_pMainFrame->GetActiveFrameContent() : nullptr;
}

QWidget* CDesktopProgram::PrinterFrame() const
{
    return m_pMainFrame.get();
}

QWidget* CDesktopProgram::DialogParent(CWnd* window) const
{
    QWidget* parent = window ? ToWidget(window) : nullptr;
    return parent ? parent : m_pMainFrame.get();
}

void CDesktopProgram::DrawingChanged(kDrawing* drawing, const SRect& bounds)
{
    for (CQvDrawView* view : GetViews()) {
        if (view->GetCurrentDrawing() != drawing)
            continue;
        for (QWidget* w = view; w; w = w->parentWidget()) {
            if (auto* frame = dynamic_cast<kDgmEditorFrame*>(w)) {
                SendWndMessage(frame, kMsgDrawingChanged, 0, reinterpret_cast<LPARAM>(&bounds));
                break;
            }
        }
    }
}

// The desktop's own handler for the file's type opens it; only files we wrote ourselves
// come here, and a path that names no regular file opens nothing.
bool CDesktopProgram::OpenWithShell(const std::string& path)
{
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

// --- commands ------------------------------------------------------------------------

void CDesktopProgram::OnAppAbout()
{
    // Modal, without a parent.
    CAboutDlg about(m_app);
    about.DoModal();
}

bool CDesktopProgram::OnCmdMsg(UINT id)
{
    switch (id) {
    case kCmdIdFileNew:
        OnFileNew();
        return true;
    case kCmdIdFileOpen: {
        std::string path;
        if (BlockingUi().GetFileName(true, kFileFilter, path, m_pMainFrame.get()))
            OpenDocumentFile(path);
        return true;
    }
    case kCmdIdAppExit:
        m_pMainFrame->close();
        return true;
    case kCmdIdAbout:
        OnAppAbout();
        return true;
    default:
        break;
    }
    if (id >= kCmdIdRecentFileFirst && id < kCmdIdRecentFileFirst + kRecentFiles) {
        const int index = static_cast<int>(id - kCmdIdRecentFileFirst);
        if (index < static_cast<int>(m_recentFiles.GetPaths().size())) {
            const std::string path = m_recentFiles.GetPaths()[index];
            if (!OpenDocumentFile(path)) {
                m_recentFiles.Remove(index);
                OnRecentFilesChanged();
            }
        }
        return true;
    }
    return false;
}

bool CDesktopProgram::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    switch (id) {
    case kCmdIdFileNew:
    case kCmdIdFileOpen:
    case kCmdIdAppExit:
    case kCmdIdAbout:
        ui.Enable(true);
        return true;
    default:
        break;
    }
    if (id >= kCmdIdRecentFileFirst && id < kCmdIdRecentFileFirst + kRecentFiles) {
        // With no recent file the first item stays "Recent File", greyed.
        const std::vector<std::string> texts = m_recentFiles.MenuTexts();
        const size_t index = id - kCmdIdRecentFileFirst;
        if (index >= texts.size())
            return false;
        ui.SetText(texts[index]);
        ui.Enable(true);
        return true;
    }
    return false;
}
