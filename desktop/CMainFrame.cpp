/*
 * Runs the main window: the area of document windows, a menu bar that follows the active one, the
 * Window and recent-file lists, and a printer context kept between requests. Commands go through a
 * router that gets its targets from a callback: the active document's first, then the frame, then
 * the program's. The area's activation signal refreshes the menu bar and the window list.
 * LoadFrame needs the menu and accelerator ids set beforehand, and the destructor takes the
 * document windows down while the router still lives.
 */
#include "CMainFrame.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/DefaultPrinterDC.h"
#include "common/application/kEnvironment.h"
#include "common/editor/CContextHelp.h"
#include "common/editor/CHelpWnd.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/services/CMenu.h"
#include "platform/services/MessageSink.h"
#include "platform/services/StringTable.h"
#include "platform/ui/CCommandRouter.h"
#include "common/application/CommandIds.h"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

// A context of the program's current printer, else of the default printer.
std::unique_ptr<CDC> CurrentPrinterDC()
{
    CQvDrawApp& app = TheApp();
    const std::string name = app.GetPrinterName();
    if (name.empty())
        return std::unique_ptr<CDC>(CreateDefaultPrinterDC(app));
    auto dc = std::make_unique<CPrinterDC>();
    // A named printer that cannot be opened gives null; it is not replaced by the default printer,
    // which serves only when no name is set.
    if (!dc->CreatePrinterDC(name))
        return nullptr;
    return dc;
}

} // namespace

CMainFrame::CMainFrame(const kEnvironment& environment, CMainFrame::Chain programTargets)
    : m_environment(environment), m_programTargets(std::move(programTargets))
{
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMdiArea);
    // The chain goes in as a callback, not as a list, so it is made from whichever document window
    // is active when the router asks.
    m_pRouter = std::make_unique<CCommandRouter>([this] { return CommandChain(); }, &m_environment);
    QObject::connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        // Each document window is active once it is made: from then on its minimising is
        // heard.
        if (sub && !sub->property(kStateWatched).toBool()) {
            // The mark keeps a later activation from connecting a second time, which would handle
            // one minimising twice.
            sub->setProperty(kStateWatched, true);
            QObject::connect(sub, &QMdiSubWindow::windowStateChanged, this,
                             [this, sub](Qt::WindowStates before, Qt::WindowStates now) {
                                 OnDocumentWindowState(sub, before, now);
                             });
        }
        UpdateMenuBar();
        UpdateWindowList();
    });
    setAcceptDrops(true);
    CContextHelp::Install();
}

// Acts only on the step from maximised to minimised; minimising a window of normal size leaves the
// others as they are.
void CMainFrame::OnDocumentWindowState(QMdiSubWindow* sub, Qt::WindowStates before, Qt::WindowStates now)
{
    if (!(before & Qt::WindowMaximized) || !(now & Qt::WindowMinimized))
        return;
    // The document windows share one maximised state: the drawing used before the one
    // minimised takes the area, maximised as it was. After the state change, which the
    // area is still taking in.
    QPointer<QMdiSubWindow> gone(sub);
    // The minimised window may be closed before the timer fires. The guarded pointer is null then,
    // matches no window, and the search takes the first one that is not minimised.
    QTimer::singleShot(0, this, [this, gone] {
        if (!m_pMdiArea)
            return;
        const QList<QMdiSubWindow*> used = m_pMdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        // The activation history ends with the window used last, so the walk runs backwards. With
        // A, B, C used in that order and C just minimised, C is passed over and B is shown
        // maximised; if B is minimised too, A is.
        for (auto it = used.crbegin(); it != used.crend(); ++it) {
            QMdiSubWindow* next = *it;
            if (next != gone && !next->isMinimized()) {
                m_pMdiArea->setActiveSubWindow(next);
                next->showMaximized();
                return;
            }
        }
    });
}

CMainFrame::~CMainFrame()
{
    // The document windows go before the router their menus use.
    delete m_pMdiArea;
    // GetActiveFrameContent, UpdateMenuBar and UpdateWindowList test this pointer, so a call that
    // comes after the area has gone does nothing.
    m_pMdiArea = nullptr;
    DiscardPrinterDC();
}

void CMainFrame::SetEmbeddedResources()
{
    // LoadFrame reads the accelerator id once. Set after it, the ids would change the menu of the
    // document windows but leave the keys of the other table.
    m_nDocumentMenu = IDR_SRVR_EMBEDDED;
    m_nAccelerators = IDR_SRVR_EMBEDDED;
}

bool CMainFrame::LoadFrame()
{
    // Loaded only as a trial: UpdateMenuBar keeps the old bar without a word when a menu fails to
    // load, so a missing one has to be found here.
    CMenu probe;
    if (!probe.LoadMenu(IDR_MAINFRAME) || !probe.LoadMenu(m_nDocumentMenu))
        return false;
    setWindowTitle(QString::fromStdString(LoadString(IDR_MAINFRAME)));
    if (!m_pRouter->AddAccelerators(*this, m_nAccelerators))
        return false;
    // The shown menu's id starts at 0, which differs from every id wanted, so this first call does
    // fill the bar.
    UpdateMenuBar();
    return true;
}

QWidget* CMainFrame::GetActiveFrameContent() const
{
    if (!m_pMdiArea)
        return nullptr;
    QMdiSubWindow* sub = m_pMdiArea->activeSubWindow();
    // Qt reports no active document window while another top-level window has the focus. The
    // current one is taken then, so the bar does not fall back to the main menu whenever the
    // program goes to the background.
    if (!sub && !m_pMdiArea->subWindowList().isEmpty())
        sub = m_pMdiArea->currentSubWindow();
    return sub ? sub->widget() : nullptr;
}

std::vector<CCmdTarget*> CMainFrame::CommandChain() const
{
    std::vector<CCmdTarget*> chain;
    // With no document window, or before SetFrameTargets, the chain begins with the frame itself.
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
    QWidget* content = GetActiveFrameContent();
    UINT wanted = IDR_MAINFRAME;
    if (content)
        wanted = m_embeddedContent && m_embeddedContent(content) ? UINT(IDR_SRVR_EMBEDDED) : m_nDocumentMenu;
    // Going from one drawing to another with the same menu ends here and keeps the menus; only a
    // change of id, such as 801 to 5, rebuilds the bar.
    if (wanted == m_nShownMenu)
        return;
    CMenu menu;
    if (!menu.LoadMenu(wanted))
        return;
    // Noted only after the load succeeded, so that a failed one is tried again at the next call.
    m_nShownMenu = wanted;
    // F1 and context help name the window by the menu it shows.
    setProperty(CContextHelp::kHelpIdProperty, QVariant::fromValue(CHelpWnd::DialogHelpId(wanted)));
    QMenuBar* bar = menuBar();
    // The old menus hold no action of their own: the router keeps them.
    for (QAction* action : bar->actions()) {
        // Deleted later, not at once: the call may come from a command of this very menu, which
        // must last until its signal has returned.
        if (QMenu* old = action->menu())
            old->deleteLater();
    }
    bar->clear();
    m_pRouter->FillMenuBar(*bar, menu);
    if (!bar->actions().isEmpty()) {
        if (QMenu* file = bar->actions().front()->menu())
            ShowRecentFiles(*file);
    }
    for (QAction* action : bar->actions()) {
        // The menu is known by its exact title, ampersand included; under another title it would
        // get no list of windows.
        if (QMenu* menu = action->menu(); menu && menu->title() == QStringLiteral("&Window"))
            AddWindowList(*menu);
    }
    m_pRouter->UpdateActions();
}

void CMainFrame::AddWindowList(QMenu& windowMenu)
{
    m_pWindowMenu = &windowMenu;
    m_pWindowSeparator = windowMenu.addSeparator();
    // All nine items go in once; afterwards UpdateWindowList only shows or hides them.
    for (int i = 0; i < kWindowListLength; ++i)
        windowMenu.addAction(m_pRouter->Action(kCmdIdFirstWindow + i));
    QObject::connect(&windowMenu, &QMenu::aboutToShow, this, [this] { UpdateWindowList(); });
    UpdateWindowList();
}

void CMainFrame::UpdateWindowList()
{
    if (!m_pWindowMenu || !m_pMdiArea)
        return;
    // With three drawings open, items 0 to 2 show and 3 to 8 are hidden; a tenth drawing has no
    // item. With none open the separator goes too.
    const int count = static_cast<int>(m_pMdiArea->subWindowList().size());
    if (m_pWindowSeparator)
        m_pWindowSeparator->setVisible(count > 0);
    for (int i = 0; i < kWindowListLength; ++i)
        m_pRouter->Action(kCmdIdFirstWindow + i)->setVisible(i < count);
}

void CMainFrame::ArrangeIcons()
{
    // Left to right along the foot of the area, a row higher each time one is full.
    const QRect area = m_pMdiArea->viewport()->rect();
    int x = 0;
    // QRect's bottom is the last pixel row inside the area, so one more gives the edge on which
    // the icons stand.
    int bottom = area.bottom() + 1;
    for (QMdiSubWindow* sub : m_pMdiArea->subWindowList()) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        // In an area 500 wide, icons of 160 stand at 0, 160 and 320; the fourth would end at 640
        // and starts a new row. The test for x above 0 keeps an icon wider than the area from
        // leaving an empty row below it.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            bottom -= size.height();
        }
        sub->move(x, bottom - size.height());
        x += size.width();
    }
}

void CMainFrame::ShowRecentFiles(QMenu& fileMenu)
{
    QAction* first = m_pRouter->Action(kCmdIdRecentFileFirst);
    const QList<QAction*> actions = fileMenu.actions();
    const qsizetype at = actions.indexOf(first);
    if (at < 0)
        return;
    // The items are each inserted before the same following action, which keeps them in order;
    // with nothing after the first item, null makes insertAction append them.
    QAction* before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
    for (int i = 1; i < kRecentFileCount; ++i)
        fileMenu.insertAction(before, m_pRouter->Action(kCmdIdRecentFileFirst + i));
    SetRecentFileTexts(m_recentTexts);
}

void CMainFrame::SetRecentFileTexts(const std::vector<std::string>& texts)
{
    m_recentTexts = texts;
    // The first item is left as it is. With two texts, item 1 shows and items 2 and 3 are hidden.
    for (int i = 1; i < kRecentFileCount; ++i)
        m_pRouter->Action(kCmdIdRecentFileFirst + i)->setVisible(i < static_cast<int>(texts.size()));
    m_pRouter->RequestUpdate();
}

CDC* CMainFrame::GetPrinterDC()
{
    // The frame owns the context, and callers borrow it until the next discard. A null result is
    // not remembered as a failure: the next request tries again. A factory given to the
    // environment goes before the program's printer.
    if (!m_pPrinterDC) {
        const kEnvironment::PrinterDCFactory& made = m_environment.PrinterDCs();
        m_pPrinterDC = made ? made() : CurrentPrinterDC();
    }
    return m_pPrinterDC.get();
}

void CMainFrame::DiscardPrinterDC()
{
    m_pPrinterDC.reset();
}

LRESULT CMainFrame::OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A message that the frame commands take never reaches the switch below.
    if (LRESULT routed = 0; FrameCommands::Route(*m_pRouter, message, wParam, lParam, routed))
        return routed;
    switch (message) {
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
    // Qt closes the window unless the event is ignored, so a refusal has to say so. With no
    // callback set, the window closes unasked.
    if (onCanClose && !onCanClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Any address is let in here; dropEvent opens the local files among them and passes over the
    // rest.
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

// True means that the command was taken here; false leaves it to others in the chain.
bool CMainFrame::OnCmdMsg(UINT id)
{
    switch (id) {
    case kCmdIdWindowCascade:
        m_pMdiArea->cascadeSubWindows();
        return true;
    case kCmdIdWindowTile:
        m_pMdiArea->tileSubWindows();
        return true;
    case kCmdIdWindowArrange:
        ArrangeIcons();
        return true;
    case kCmdIdHelpIndex:
    case kCmdIdHelpFinder:
    case kCmdIdHelpUsing:
    case kCmdIdContextHelp:
    case kCmdIdHelp:
    case kCmdIdDefaultHelp:
        FrameCommands::ShowHelp(id, this);
        return true;
    default:
        break;
    }
    if (id >= kCmdIdFirstWindow && id < kCmdIdFirstWindow + kWindowListLength) {
        const QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList();
        // The index counts in the same list order that OnUpdateCmdUI uses for the texts. If only
        // one of them changed its order, an item would bring up another drawing than it names.
        const qsizetype index = id - kCmdIdFirstWindow;
        if (index >= windows.size())
            return false;
        QMdiSubWindow* chosen = windows[index];
        // A minimised drawing comes back as it was before.
        if (chosen->isMinimized())
            chosen->showNormal();
        m_pMdiArea->setActiveSubWindow(chosen);
        return true;
    }
    return false;
}

bool CMainFrame::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    switch (id) {
    case kCmdIdWindowCascade:
    case kCmdIdWindowTile:
        ui.Enable(!m_pMdiArea->subWindowList().isEmpty());
        return true;
    case kCmdIdWindowArrange: {
        // Arrange Icons is offered only while at least one drawing is minimised, since
        // ArrangeIcons moves no others.
        bool minimised = false;
        for (QMdiSubWindow* sub : m_pMdiArea->subWindowList())
            minimised = minimised || sub->isMinimized();
        ui.Enable(minimised);
        return true;
    }
    case kCmdIdHelpIndex:
    case kCmdIdHelpFinder:
    case kCmdIdHelpUsing:
    case kCmdIdContextHelp:
    case kCmdIdHelp:
    case kCmdIdDefaultHelp:
        ui.Enable(true);
        return true;
    default:
        break;
    }
    if (id >= kCmdIdFirstWindow && id < kCmdIdFirstWindow + kWindowListLength) {
        const QList<QMdiSubWindow*> windows = m_pMdiArea->subWindowList();
        const qsizetype index = id - kCmdIdFirstWindow;
        ui.Enable(index < windows.size());
        if (index < windows.size()) {
            QString title = windows[index]->windowTitle();
            // Qt's placeholder for the mark of a changed document would stand in the menu as plain
            // text.
            title.remove(QStringLiteral("[*]"));
            // "&1 scene.qvd": the number is the item's key; an ampersand of the name stays one.
            title.replace(QStringLiteral("&"), QStringLiteral("&&"));
            // The title is filled in last, so a "%1" within a file name is not taken for a place
            // to fill.
            ui.SetText(QStringLiteral("&%1 %2").arg(index + 1).arg(title).toStdString());
            ui.SetCheck(windows[index] == m_pMdiArea->activeSubWindow() ? 1 : 0);
        }
        return true;
    }
    return false;
}
