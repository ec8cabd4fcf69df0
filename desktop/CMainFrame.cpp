#include "CMainFrame.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/DefaultPrinterDC.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/services/CMenu.h"
#include "platform/services/MessageSink.h"
#include "platform/services/StringTable.h"
#include "platform/ui/CCommandRouter.h"
#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

namespace {

CMainFrame::PrinterDCFactory& PrinterDCs()
{
    static CMainFrame::PrinterDCFactory factory;
    return factory;
}

// A context of the program's current printer, else of the default printer.
std::unique_ptr<CDC> CurrentPrinterDC()
{
    const std::string name = TheApp().GetPrinterName();
    if (name.empty())
        return std::unique_ptr<CDC>(CreateDefaultPrinterDC());
    auto dc = std::make_unique<CPrinterDC>();
    if (!dc->CreatePrinterDC(name))
        return nullptr;
    return dc;
}

} // namespace

void CMainFrame::SetPrinterDCFactory(PrinterDCFactory factory)
{
    PrinterDCs() = std::move(factory);
}

CMainFrame::CMainFrame(CMainFrame::Chain programTargets) : m_programTargets(std::move(programTargets))
{
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    m_pRouter = std::make_unique<CCommandRouter>([this] { return CommandChain(); });
    QObject::connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateMenuBar(); });
    setAcceptDrops(true);
}

CMainFrame::~CMainFrame()
{
    // The document windows go before the router their menus use.
    delete m_pMdiArea;
    m_pMdiArea = nullptr;
    DiscardPrinterDC();
}

void CMainFrame::SetEmbeddedResources()
{
    m_nDocumentMenu = IDR_SRVR_EMBEDDED;
    m_nAccelerators = IDR_SRVR_EMBEDDED;
}

bool CMainFrame::LoadFrame()
{
    CMenu probe;
    if (!probe.LoadMenu(IDR_MAINFRAME) || !probe.LoadMenu(m_nDocumentMenu))
        return false;
    setWindowTitle(QString::fromStdString(LoadString(IDR_MAINFRAME)));
    if (!m_pRouter->AddAccelerators(*this, m_nAccelerators))
        return false;
    UpdateMenuBar();
    return true;
}

QWidget* CMainFrame::GetActiveFrameContent() const
{
    if (!m_pMdiArea)
        return nullptr;
    QMdiSubWindow* sub = m_pMdiArea->activeSubWindow();
    if (!sub && !m_pMdiArea->subWindowList().isEmpty())
        sub = m_pMdiArea->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

std::vector<CCmdTarget*> CMainFrame::CommandChain() const
{
    std::vector<CCmdTarget*> chain;
    if (QWidget* content = GetActiveFrameContent(); content && m_frameTargets)
        chain = m_frameTargets(content);
    chain.push_back(const_cast<CMainFrame*>(this));
    if (m_programTargets) {
        for (CCmdTarget* target : m_programTargets())
            chain.push_back(target);
    }
    return chain;
}

void CMainFrame::UpdateMenuBar()
{
    if (!m_pMdiArea)
        return;
    const UINT wanted = GetActiveFrameContent() ? m_nDocumentMenu : IDR_MAINFRAME;
    if (wanted == m_nShownMenu)
        return;
    CMenu menu;
    if (!menu.LoadMenu(wanted))
        return;
    m_nShownMenu = wanted;
    QMenuBar* bar = menuBar();
    // The old menus hold no action of their own: the router keeps them.
    for (QAction* action : bar->actions()) {
        if (QMenu* old = action->menu())
            old->deleteLater();
    }
    bar->clear();
    m_pRouter->FillMenuBar(*bar, menu);
    if (!bar->actions().isEmpty()) {
        if (QMenu* file = bar->actions().front()->menu())
            ShowRecentFiles(*file);
    }
    m_pRouter->UpdateActions();
}

void CMainFrame::ShowRecentFiles(QMenu& fileMenu)
{
    QAction* first = m_pRouter->Action(kRecentFileFirst);
    const QList<QAction*> actions = fileMenu.actions();
    const qsizetype at = actions.indexOf(first);
    if (at < 0)
        return;
    QAction* before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
    for (int i = 1; i < kRecentFileCount; ++i)
        fileMenu.insertAction(before, m_pRouter->Action(kRecentFileFirst + i));
    SetRecentFileTexts(m_recentTexts);
}

void CMainFrame::SetRecentFileTexts(const std::vector<std::string>& texts)
{
    m_recentTexts = texts;
    for (int i = 1; i < kRecentFileCount; ++i)
        m_pRouter->Action(kRecentFileFirst + i)->setVisible(i < static_cast<int>(texts.size()));
    m_pRouter->RequestUpdate();
}

CDC* CMainFrame::GetPrinterDC()
{
    if (!m_pPrinterDC)
        m_pPrinterDC = PrinterDCs() ? PrinterDCs()() : CurrentPrinterDC();
    return m_pPrinterDC.get();
}

void CMainFrame::DiscardPrinterDC()
{
    m_pPrinterDC.reset();
}

LRESULT CMainFrame::OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // A choice of a popup menu the frame owns goes the way of its menu bar's.
        return m_pRouter->Execute(static_cast<UINT>(wParam)) ? 1 : 0;
    case WM_INITMENUPOPUP:
        if (auto* menu = reinterpret_cast<CMenu*>(lParam))
            m_pRouter->UpdateMenu(*menu);
        return 0;
    case kMsgGetPrinterDC:
        return reinterpret_cast<LRESULT>(GetPrinterDC());
    case kMsgDiscardPrinterDC:
        DiscardPrinterDC();
        return 0;
    default:
        return 0;
    }
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The system's settings changed: the printer may have too.
    if (IsSettingsChange(*event))
        DiscardPrinterDC();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (onCanClose && !onCanClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile() && onDropFile)
            onDropFile(url.toLocalFile().toStdString());
    }
    event->acceptProposedAction();
}

bool CMainFrame::OnCmdMsg(UINT id)
{
    switch (id) {
    case kCmdWindowCascade:
        m_pMdiArea->cascadeSubWindows();
        return true;
    case kCmdWindowTile:
        m_pMdiArea->tileSubWindows();
        return true;
    case kCmdHelpFinder:
    case kCmdHelp:
    case kCmdDefaultHelp:
        OnHelp();
        return true;
    default:
        return false;
    }
}

void CMainFrame::OnHelp()
{
    AfxMessageBox(LoadString(IDR_MAINFRAME) + ": no help is installed.", MB_OK);
}

bool CMainFrame::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    switch (id) {
    case kCmdWindowCascade:
    case kCmdWindowTile:
        ui.Enable(!m_pMdiArea->subWindowList().isEmpty());
        return true;
    case kCmdHelpFinder:
    case kCmdHelp:
    case kCmdDefaultHelp:
        ui.Enable(true);
        return true;
    default:
        return false;
    }
}
