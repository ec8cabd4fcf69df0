/*
 * Runs a drawing editor in its own top-level window over one drawing of a document, inside a
 * nested event loop. Create builds the bars and panes and registers the frame last, as change sink
 * and shell frame. RunModalLoop then turns input seen by the event filter into idle steps, and the
 * first idle update hands the drawing to the edit window. Commands pass from the edit window to
 * the property-bar host, then to the frame and its core.
 */
#include "CControlEditorFrame.h"
#include "CControlShell.h"
#include "CDrawControlModule.h"
#include "CEditorSplitter.h"
#include "kDrawingEditWndHost.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/DefaultPrinterDC.h"
#include "common/application/PathMacros.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/editor/CBarStatusBar.h"
#include "common/editor/CContextHelp.h"
#include "common/editor/CHelpWnd.h"
#include "common/editor/CEditorToolBar.h"
#include "common/editor/CPropertyBarHost.h"
#include "common/editor/CSaveTemplateDlg.h"
#include "common/editor/StyleTables.h"
#include "common/editor/kCustToolsWnd.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/model/CCorvaneDoc.h"
#include "common/application/CommandIds.h"
#include "common/model/kDrawing.h"
#include "common/model/kWrkBk.h"
#include "common/shell/CAboutDlg.h"
#include "common/editor/CLayerBar.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPalette.h"
#include "platform/services/CMenu.h"
#include "platform/services/MessageSink.h"
#include "platform/services/ResourceBitmap.h"
#include "platform/services/StringTable.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CCommandRouter.h"
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>
#include <QWindow>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

// The core gets lookups instead of pointers because the edit window comes only with Create. Both
// read members declared after m_core, so the core must not call them while it is being
// constructed.
CControlEditorFrame::CControlEditorFrame(kEnvironment& environment, kTemplateLists* templateLists,
                                         CCorvaneDoc* document, int drawingPos)
    : m_environment(environment),
      m_pTemplateLists(templateLists),
      m_core(*this, environment, *this, [this] { return GetDrawing(); }, [this] { return m_pEditWnd; }),
      m_pDocument(document),
      m_nDrawingPos(drawingPos)
{
    OnGetPrinterDC();
}

CControlEditorFrame::~CControlEditorFrame()
{
    // True only after Create ran to its end; a frame that failed earlier replaced nothing and must
    // not put its null m_pPreviousSink in place.
    if (m_bSinkInstalled) {
        m_environment.Provide<kDrawingChangeSink>(m_pPreviousSink);
        // A frame opened later may have taken the shell's place since; then its record stays. The
        // previous frame sits in a QPointer, so one destroyed meanwhile comes back as null.
        if (CControlShell::GetEditorFrame() == this)
            CControlShell::SetEditorFrame(m_pPreviousShellFrame.data());
    }
    qApp->removeEventFilter(this);
    m_pPrinterDC.reset();
    // The panel works on the edit window; the bars go with the core, before its router.
    m_core.DeleteLayerPalette();
    // The panes belong to the splitter once inserted, so this delete takes them too and their
    // pointers are just cleared. The core is still alive here, and its edit-window lookup gives
    // null from then on.
    delete m_pSplitter;
    m_pSplitter = nullptr;
    m_pPaneHost = nullptr;
    m_pEditWnd = nullptr;
    m_pToolPalette = nullptr;
}

kDrawing* CControlEditorFrame::GetDrawing() const
{
    kWrkBk* workbook = m_pDocument ? m_pDocument->GetWrkBk() : nullptr;
    return workbook ? workbook->GetDrawingAt(m_nDrawingPos) : nullptr;
}

kEnvironment& CControlEditorFrame::Environment() const
{
    return m_environment;
}

// An early return leaves the pieces built so far to the destructor. The order matters: the edit
// window is there only after the pane host's Create, and the core is given the Layers bar before
// it fills the list.
bool CControlEditorFrame::Create(const QRect& rect)
{
    // Caption, system menu, sizing border and maximize box; no parent.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromLatin1(kCaption));
    setGeometry(rect);
    // F1 and context help name the editor by its menu.
    setProperty(CContextHelp::kHelpIdProperty, QVariant::fromValue(CHelpWnd::DialogHelpId(kMenuId)));
    CContextHelp::Install();
    CMenu menu;
    if (!menu.LoadMenu(kMenuId))
        return false;
    GetRouter().FillMenuBar(*menuBar(), menu);
    const int width = rect.width();
    const int height = rect.height();

    if (!m_core.CreateBars(kToolBarId, kStatusBarId, m_environment))
        return false;

    if (!m_pDocument)
        return false;

    auto* client = new QWidget(this);
    m_pSplitter = new CEditorSplitter(m_environment.Settings(), m_bPaletteSide, client);
    m_pSplitter->setObjectName(QStringLiteral("splitter%1").arg(kSplitterId));
    const int drawingWidth = std::max(0, width - CEditorSplitter::InitialPaletteWidth(m_environment.Settings()));
    m_pPaneHost = new kDrawingEditWndHost(m_environment);
    m_pToolPalette = new kCustToolsWnd(m_environment.Settings());
    m_pPaneHost->resize(drawingWidth, height);
    m_pToolPalette->resize(drawingWidth, height);
    // With m_bPaletteSide false the pane takes index 0 and the palette index 1; true swaps them.
    // The splitter got the same flag, and its column numbers have to agree with this order.
    m_pSplitter->insertWidget(0, m_bPaletteSide ? static_cast<QWidget*>(m_pToolPalette) : m_pPaneHost);
    m_pSplitter->insertWidget(1, m_bPaletteSide ? static_cast<QWidget*>(m_pPaneHost) : m_pToolPalette);
    m_pSplitter->setStretchFactor(m_pSplitter->DrawingColumn(), 1);
    m_pSplitter->setStretchFactor(m_pSplitter->PaletteColumn(), 0);
    m_core.PlaceClient(client, m_pSplitter);

    if (!m_pPaneHost->Create())
        return false;
    m_pEditWnd = m_pPaneHost->GetEditWnd();
    if (!m_pEditWnd)
        return false;
    m_pPaneHost->SetFrame(this);
    m_pPaneHost->GetLayersBar()->onSelChange = [this] { OnLayerSelChange(); };
    m_core.SetLayerList(m_pPaneHost->GetLayersBar(), m_pToolPalette);

    kDrawing* drawing = GetDrawing();
    if (!drawing)
        return false;
    // The start layer is chosen once the drawing is in the edit window.
    m_core.FillLayerList(EditorFrameCore::StartAt::FirstLayer);
    GetBarHost()->Attach(m_pDocument, drawing->GetName(), m_pEditWnd->GetContext());
    if (!GetRouter().AddAccelerators(*this, kAcceleratorsId))
        return false;

    OnGetMinMaxInfo();

    ResourceBitmap icon;
    if (icon.LoadBitmap(kIconId))
        setWindowIcon(QIcon(QPixmap::fromImage(icon.Image())));

    // Steps on the edited drawing are reported here while the frame lives, and the
    // control's shell runs its dialogs over it and sends it the frames' messages.
    m_pPreviousSink = m_environment.Provide<kDrawingChangeSink>(this);
    m_pPreviousShellFrame = CControlShell::SetEditorFrame(this);
    m_bSinkInstalled = true;
    return true;
}

// --- the modal loop ------------------------------------------------------------------

int CControlEditorFrame::RunModalLoop(DWORD flags)
{
    // The loop lives on this stack frame, so m_pModalLoop is valid only until it is cleared below.
    // The result starts at -1, which is what the caller gets when nothing calls EndModalLoop.
    QEventLoop loop;
    m_pModalLoop = &loop;
    m_nModalResult = -1;
    m_dwModalFlags = flags;
    bool ended = false;
    // Input and activation make the next quiet moment an idle one.
    qApp->installEventFilter(this);
    // Queues a first step without waiting for input; flag 4 relies on it to show the frame.
    // RequestIdle does nothing unless m_pModalLoop is already set.
    m_bIdle = true;
    RequestIdle();
    const QMetaObject::Connection quitting =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, [&loop] { loop.exit(-1); });
    const int code = loop.exec();
    // A stored result wins over the exit code: EndModalLoop(1) followed by an exit(-1) gives code
    // -1 but still returns 1. An exit(0) that did not come from EndModalLoop returns the initial
    // -1.
    ended = code == 0 || m_nModalResult != -1;
    QObject::disconnect(quitting);
    qApp->removeEventFilter(this);
    m_pModalLoop = nullptr;
    m_dwModalFlags = 0;
    if (!ended)
        return -1;
    return m_nModalResult;
}

// The result is stored before the loop is asked to stop, since RunModalLoop reads it once exec
// returns. The calling handler still runs to its end. Without a loop the call is ignored.
void CControlEditorFrame::EndModalLoop(int result)
{
    if (!m_pModalLoop)
        return;
    m_nModalResult = result;
    m_pModalLoop->exit(0);
}

void CControlEditorFrame::SetOuterRect(const QRect& rect)
{
    m_rcOuter = rect;
    m_bFitOuter = true;
    // Placed by its frame (a move before the window exists): the window manager puts the
    // frame's corner at the point as it maps the window, before the margins are known.
    resize(rect.size());
    move(rect.topLeft());
    FitOuterRect();
}

// Tried from SetOuterRect, activation, moves and idle steps until the border is known. A maximized
// window, one without a handle, or null margins leave m_bFitOuter set, so a later call tries
// again.
void CControlEditorFrame::FitOuterRect()
{
    if (!m_bFitOuter || isMaximized() || !windowHandle())
        return;
    const QMargins border = windowHandle()->frameMargins();
    if (border.isNull())
        return;
    // Cleared before setGeometry, whose own Move event comes back here, and so that later moves by
    // the user are not undone.
    m_bFitOuter = false;
    // An outer 800 by 600 at (100, 100) with margins of 8 left, right and bottom and 30 on top
    // gives an inner 784 by 562 at (108, 130).
    setGeometry(m_rcOuter.marginsRemoved(border));
}

void CControlEditorFrame::RequestIdle()
{
    if (m_bIdlePending || !m_pModalLoop)
        return;
    m_bIdlePending = true;
    // A zero timer lets the events already waiting go first; with this as context it is dropped if
    // the frame is destroyed before it fires.
    QTimer::singleShot(0, this, [this] {
        m_bIdlePending = false;
        RunIdleStep();
    });
}

void CControlEditorFrame::RunIdleStep()
{
    if (!m_pModalLoop || !m_bIdle)
        return;
    if ((m_dwModalFlags & 4) && !isVisible())
        show();
    FitOuterRect();
    if (!(m_dwModalFlags & 1) && isVisible()) {
        GetRouter().UpdateActions();
        if (CBarStatusBar* statusBar = GetStatusBar())
            statusBar->UpdatePanes();
        SendWndMessage(this, kMsgIdleUpdate, 0, 0);
    }
    // Cleared last: show() above raises a Show event that sets the flag and queues another step,
    // which then finds it false and stops, so the step does not feed itself.
    m_bIdle = false;
}

// Installed on the application, it sees events of other windows too, but takes note of them
// without swallowing any. Mouse moves are not listed, so hovering starts no idle step.
bool CControlEditorFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::WindowActivate:
    case QEvent::FocusIn:
    case QEvent::Show:
        m_bIdle = true;
        RequestIdle();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- window events -------------------------------------------------------------------

void CControlEditorFrame::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    OnSize(event->size().width());
}

void CControlEditorFrame::OnSize(int cx)
{
    m_core.FitToWidth(cx);
}

void CControlEditorFrame::OnGetMinMaxInfo()
{
    // The window system keeps the minimum once it is set, so it is read once, at creation.
    kSettings& settings = m_environment.Settings();
    const int minWidth = settings.GetInt("Window", "MinWidth", kDefaultMinSize);
    const int minHeight = settings.GetInt("Window", "MinHeight", kDefaultMinSize);
    setMinimumSize(std::max(0, minWidth), std::max(0, minHeight));
}

void CControlEditorFrame::closeEvent(QCloseEvent* event)
{
    // The window's Close is the system menu's: it ends the loop, and the control hides
    // and destroys the window itself.
    event->ignore();
    // Makes RunModalLoop return 1. With no loop running, Close has no effect and the window stays.
    OnSysCommand(SC_CLOSE);
}

void CControlEditorFrame::OnSysCommand(UINT id)
{
    // The low four bits of a system command are the system's own, so they are masked off: 0xF063
    // counts as 0xF060.
    if ((id & 0xFFF0) == SC_CLOSE)
        EndModalLoop(1);
}

bool CControlEditorFrame::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        OnQueryNewPalette();
        FitOuterRect();
        break;
    case QEvent::Move:
        // The window manager moving the window into its frame is when the frame's
        // margins become known; the size then leaves them out.
        FitOuterRect();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void CControlEditorFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The system's settings changed: the printer may have too.
    if (IsSettingsChange(*event))
        OnSettingChange();
}

void CControlEditorFrame::OnSettingChange()
{
    OnReleasePrinterDC();
}

void CControlEditorFrame::OnQueryNewPalette()
{
    // The module's palette of the named colours is made the first time a frame comes to
    // the front; on a true-colour display realising it changes no entry.
    CDrawControlModule& module = TheControlModule();
    if (!module.GetPalette())
        module.SetPalette(std::unique_ptr<CPalette>(CreateColorPalette()));
}

// --- messages ------------------------------------------------------------------------

LRESULT CControlEditorFrame::OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (LRESULT routed = 0; FrameCommands::Route(GetRouter(), message, wParam, lParam, routed))
        return routed;
    switch (message) {
    case WM_COMMANDHELP:
        return OnCommandHelp();
    case kMsgIdleUpdate:
        OnIdleUpdate();
        return 0;
    case kMsgDrawingChanged:
        OnDrawingChanged(lParam);
        return 0;
    case kMsgGetPrinterDC:
        return reinterpret_cast<LRESULT>(OnGetPrinterDC());
    case kMsgDiscardPrinterDC:
        OnReleasePrinterDC();
        return 0;
    case kMsgSelectFirstDrawing:
        OnResetLayerList();
        return 0;
    default:
        return 0;
    }
}

// Uses the environment's factory when one is set, else the default printer. The frame keeps
// ownership, so a caller must not use the pointer after OnReleasePrinterDC. A null result is not
// cached: the next call tries again.
CDC* CControlEditorFrame::OnGetPrinterDC()
{
    if (!m_pPrinterDC) {
        const kEnvironment::PrinterDCFactory& made = Environment().PrinterDCs();
        m_pPrinterDC = made ? made() : std::unique_ptr<CDC>(CreateDefaultPrinterDC(TheApp()));
    }
    return m_pPrinterDC.get();
}

void CControlEditorFrame::OnReleasePrinterDC()
{
    m_pPrinterDC.reset();
}

void CControlEditorFrame::DrawingChanged(kDrawing* drawing, const SRect& bounds)
{
    // Changes to other drawings go on to the sink this frame displaced, so they are not lost. The
    // message carries the address of bounds, which is good only during this call.
    if (drawing && drawing == GetDrawing())
        SendWndMessage(this, kMsgDrawingChanged, 0, reinterpret_cast<LPARAM>(&bounds));
    else if (m_pPreviousSink)
        m_pPreviousSink->DrawingChanged(drawing, bounds);
}

void CControlEditorFrame::OnDrawingChanged(LPARAM lParam)
{
    m_core.OnDrawingChanged(lParam);
}

void CControlEditorFrame::OnIdleUpdate()
{
    kDrawing* drawing = GetDrawing();
    // The edit window has no drawing until the first idle update; once it has one, the test fails
    // and the chosen layer is left alone.
    if (m_pEditWnd && !m_pEditWnd->GetDrawing() && drawing) {
        m_pEditWnd->SetDrawing(drawing, m_pTemplateLists);
        ShowStartLayer();
    }
    if (m_pEditWnd)
        m_pEditWnd->TakeIdleFocus();
    if (CPropertyBarHost* host = GetBarHost())
        host->OnIdleUpdate();
    if (QWidget* panel = GetHeaderPanel(); m_pToolPalette && panel)
        SendWndMessage(panel, kMsgIdleUpdate, 0, 0);
}

void CControlEditorFrame::OnResetLayerList()
{
    kDrawing* drawing = GetDrawing();
    if (!drawing || !m_pDocument || !m_pEditWnd)
        return;
    if (CPropertyBarHost* host = GetBarHost())
        host->Attach(m_pDocument, drawing->GetName(), m_pEditWnd->GetContext());
    ShowStartLayer();
}

// An empty list leaves the palette as it is. Otherwise the layer is shown through the same handler
// as a pick in the Layers bar.
void CControlEditorFrame::ShowStartLayer()
{
    // The control's editor opens on the layer the drawing names.
    if (!m_core.FillLayerList(EditorFrameCore::StartAt::StartLayer).empty())
        OnLayerSelChange();
}

void CControlEditorFrame::OnLayerSelChange()
{
    if (m_pPaneHost)
        m_core.ShowSelectedLayer();
}

// --- commands ------------------------------------------------------------------------

bool CControlEditorFrame::OnCmdMsg(UINT id)
{
    // The first target to return true ends the search. OnUpdateCmdUI must ask in the same order,
    // or an item's state would come from a different target than its action.
    if (m_pEditWnd && m_pEditWnd->OnCmdMsg(id))
        return true;
    if (CPropertyBarHost* host = GetBarHost(); host && host->OnCmdMsg(id))
        return true;
    return OnFrameCommand(id);
}

bool CControlEditorFrame::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    if (m_pEditWnd && m_pEditWnd->OnUpdateCmdUI(id, ui))
        return true;
    if (CPropertyBarHost* host = GetBarHost(); host && host->OnUpdateCmdUI(id, ui))
        return true;
    return OnFrameUpdate(id, ui);
}

bool CControlEditorFrame::OnFrameCommand(UINT id)
{
    switch (id) {
    case kCmdIdCloseDrawing:
        OnCloseDrawing();
        return true;
    case kCmdIdFileSave:
        // The host keeps the drawing: nothing is saved from here.
        return true;
    case kCmdIdSaveAsTemplate:
        OnSaveAsTemplate();
        return true;
    case kCmdIdFileSaveAs:
        OnSaveAsExternalFile();
        return true;
    case kCmdIdAbout: {
        CAboutDlg about(Environment().App(), this);
        about.DoModal();
        return true;
    }
    case kCmdIdHelpIndex:
    case kCmdIdHelpFinder:
    case kCmdIdHelpUsing:
    case kCmdIdHelp:
    case kCmdIdDefaultHelp:
        OnHelp(id);
        return true;
    default:
        return m_core.OnCmdMsg(id);
    }
}

// Lists the same ids as OnFrameCommand; one added there but not here would get its state from the
// core. Both save-as items are enabled even without a drawing, so their handlers test for it.
bool CControlEditorFrame::OnFrameUpdate(UINT id, CCmdUI& ui)
{
    switch (id) {
    case kCmdIdCloseDrawing:
    case kCmdIdFileSave:
    case kCmdIdSaveAsTemplate:
    case kCmdIdFileSaveAs:
    case kCmdIdAbout:
    case kCmdIdHelpIndex:
    case kCmdIdHelpFinder:
    case kCmdIdHelpUsing:
    case kCmdIdHelp:
    case kCmdIdDefaultHelp:
        ui.Enable(true);
        return true;
    default:
        return m_core.OnUpdateCmdUI(id, ui);
    }
}

void CControlEditorFrame::OnHelp(UINT id)
{
    FrameCommands::ShowHelp(id, this);
}

LRESULT CControlEditorFrame::OnCommandHelp()
{
    OnHelp(kCmdIdHelpFinder);
    return TRUE;
}

void CControlEditorFrame::OnSaveAsTemplate()
{
    if (kDrawing* drawing = GetDrawing())
        SaveAsDrawingTemplate(drawing, m_pTemplateLists, this);
}

void CControlEditorFrame::OnSaveAsExternalFile()
{
    // Also guards m_pDocument, used unchecked below: GetDrawing gives null without a document.
    if (!GetDrawing())
        return;
    // The dialog opens in the folder the settings name, else where file dialogs open.
    const std::string folder = ExpandPathMacros(m_environment.Settings().GetString("User", "SaveAsFolder", ""), m_environment.Settings().Profile());
    std::string path = kSaveAsName;
    // The separator is added only where missing: both "/a/b" and "/a/b/" give "/a/b/drawing.qvd".
    // With no folder the bare name is passed.
    if (!folder.empty())
        path = folder + (folder.back() == '/' ? "" : "/") + kSaveAsName;
    if (!BlockingUi().GetFileName(false, kSaveAsFilter, path, nullptr))
        return;
    // A copy: the control's document and what the host will store stay as they are.
    std::string failure;
    if (!m_pDocument->SaveToPath(path, nullptr, &failure))
        Environment().MessageBox("Failed to save document.\n" + failure, MB_OK | MB_ICONEXCLAMATION);
}
