#include "kDgmEditorFrame.h"
#include "common/editor/CBarStatusBar.h"
#include "common/editor/CEditorToolBar.h"
#include "common/editor/CEditorView.h"
#include "common/editor/CPropertyBarHost.h"
#include "common/application/CommandIds.h"
#include "common/editor/kCustToolsWnd.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/application/IconMetrics.h"
#include "common/application/kEnvironment.h"
#include "common/model/kDrawing.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/ui/SystemMetrics.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr const char* kPaneIdProperty = "dialogItemId";

} // namespace

// The frame's own handlers as one link of its chain.
class kDgmEditorFrame::OwnCommands : public CCmdTarget
{
public:
    explicit OwnCommands(kDgmEditorFrame& frame) : m_frame(frame) {}
    bool OnCmdMsg(UINT id) override { return m_frame.OnFrameCommand(id); }
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override { return m_frame.OnFrameUpdate(id, ui); }

private:
    kDgmEditorFrame& m_frame;
};

kDgmEditorFrame::kDgmEditorFrame(kEnvironment& environment, CCorvaneDoc* document, ViewFactory makeView,
                                 QWidget* parent)
    : QMainWindow(parent),
      m_environment(environment),
      m_pDocument(document),
      m_makeView(std::move(makeView)),
      m_pOwnCommands(std::make_unique<OwnCommands>(*this)),
      m_core(*this, environment, *this, [this] { return CurrentDrawing(); },
             [this] { return m_pView ? m_pView->GetEditorWnd() : nullptr; })
{
}

// The palette and the bars go with the core, before the panes and the router; the view,
// which goes with the panes, no longer reaches the core.
kDgmEditorFrame::~kDgmEditorFrame()
{
    if (m_pView)
        m_pView->SetPalettePane(nullptr, nullptr);
}

int kDgmEditorFrame::PaletteWidth(kSettings& settings)
{
    return 2 * GetIconCellWidth(settings) + 2 * GetSystemMetrics(SM_CXVSCROLL);
}

bool kDgmEditorFrame::Create()
{
    // An edit marks the frame modified; the program puts the document's name in front.
    if (windowTitle().isEmpty())
        setWindowTitle(QStringLiteral("[*]"));
    // The frame takes its parent's whole client area.
    if (QWidget* parent = parentWidget())
        setGeometry(QRect(QPoint(0, 0), parent->size()));

    if (!m_core.CreateBars(CEditorToolBar::kToolBarId, kStatusBarId, m_environment))
        return false;
    return CreateClient();
}

bool kDgmEditorFrame::CreateClient()
{
    auto* client = new QWidget(this);
    const int width = size().width();
    const int height = size().height();
    m_pSplitter = new QSplitter(Qt::Horizontal, client);
    m_pSplitter->setChildrenCollapsible(false);
    const int paletteWidth = PaletteWidth(m_environment.Settings());

    m_pView = m_makeView ? m_makeView(m_environment, m_pDocument) : nullptr;
    if (!m_pView) {
        delete client;
        m_pSplitter = nullptr;
        return false;
    }
    m_pView->setProperty(kPaneIdProperty, QVariant::fromValue(UINT(kFirstPaneId)));
    m_pView->resize(std::max(0, width - paletteWidth), height);
    m_pSplitter->addWidget(m_pView);
    m_pPalettePane = new kCustToolsWnd(m_environment.Settings());
    m_pPalettePane->setProperty(kPaneIdProperty, QVariant::fromValue(UINT(kFirstPaneId + 1)));
    m_pPalettePane->resize(paletteWidth, height);
    m_pSplitter->addWidget(m_pPalettePane);
    // The view takes what the frame gains or loses; the palette keeps its width.
    m_pSplitter->setStretchFactor(0, 1);
    m_pSplitter->setStretchFactor(1, 0);
    m_pSplitter->setSizes({std::max(0, width - paletteWidth), paletteWidth});
    m_pView->SetPalettePane(&m_core, m_pPalettePane);

    m_core.PlaceClient(client, m_pSplitter);

    kDrawing* drawing = m_pView->GetCurrentDrawing();
    kDrawingEditWnd* editor = m_pView->GetEditorWnd();
    GetBarHost()->Attach(m_pView->GetDocument(), drawing ? drawing->GetName() : std::string(),
                       editor ? editor->GetContext() : nullptr);
    return true;
}

void kDgmEditorFrame::ActivateFrame()
{
    if (m_bActivated) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->setFocus();
        activateWindow();
        return;
    }
    m_bActivated = true;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        // Restored later, the window fills the area from its corner, not its smallest size.
        if (QMdiArea* area = sub->mdiArea())
            sub->setGeometry(QRect(QPoint(0, 0), area->viewport()->size()));
        sub->showMaximized();
    } else {
        showMaximized();
    }
    if (m_pView)
        m_pView->SelectDrawing({});
}

void kDgmEditorFrame::resizeEvent(QResizeEvent* event)
{
    // The layouts have given the splitter its new width already: the view takes the
    // change, the palette column keeps its width.
    const int width = event->size().width();
    if (!isMinimized() && m_pSplitter && !m_pSplitter->rect().isEmpty()) {
        const QList<int> columns = m_pSplitter->sizes();
        if (columns.size() == 2) {
            m_nSplitterOverhead = m_pSplitter->width() - columns[0] - columns[1];
            if (m_bSizedOnce)
                m_pSplitter->setSizes({std::max(0, width - m_nSplitterOverhead - columns[1]), columns[1]});
            m_bSizedOnce = true;
        }
    }
    QMainWindow::resizeEvent(event);
    m_core.FitToWidth(width);
}

kDrawing* kDgmEditorFrame::CurrentDrawing() const
{
    return m_pView ? m_pView->GetCurrentDrawing() : nullptr;
}

LRESULT kDgmEditorFrame::OnWndMessage(UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case kMsgIdleUpdate:
        if (CPropertyBarHost* host = GetBarHost())
            host->OnIdleUpdate();
        if (m_pSplitter && m_pPalettePane)
            SendMessageToDescendants(m_pPalettePane, kMsgIdleUpdate, 0, 0);
        if (CBarStatusBar* statusBar = GetStatusBar())
            statusBar->UpdatePanes();
        return 0;
    case kMsgDrawingChanged:
        m_core.OnDrawingChanged(lParam);
        return 0;
    default:
        return 0;
    }
}

std::vector<CCmdTarget*> kDgmEditorFrame::CommandChain()
{
    std::vector<CCmdTarget*> chain;
    if (CPropertyBarHost* host = GetBarHost())
        chain.push_back(host);
    if (m_pView)
        chain.push_back(m_pView);
    chain.push_back(m_pOwnCommands.get());
    if (m_outerTargets) {
        for (CCmdTarget* target : m_outerTargets())
            chain.push_back(target);
    }
    return chain;
}

bool kDgmEditorFrame::OnCmdMsg(UINT id)
{
    for (CCmdTarget* target : CommandChain()) {
        if (target->OnCmdMsg(id))
            return true;
    }
    return false;
}

bool kDgmEditorFrame::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    for (CCmdTarget* target : CommandChain()) {
        if (target->OnUpdateCmdUI(id, ui))
            return true;
    }
    return false;
}

bool kDgmEditorFrame::OnFrameCommand(UINT id)
{
    switch (id) {
    case kCmdIdNextPane:
    case kCmdIdPrevPane:
        MoveToPane(id == kCmdIdNextPane ? 1 : -1);
        return true;
    default:
        return m_core.OnCmdMsg(id);
    }
}

void kDgmEditorFrame::MoveToPane(int step)
{
    if (!m_pView || !m_pPalettePane)
        return;
    QWidget* editor = m_pView->GetEditorWnd();
    QWidget* drawing = editor ? editor : static_cast<QWidget*>(m_pView);
    enum { kDrawingPane, kPalettePane, kBarsPane, kPaneCount };
    QWidget* focus = QApplication::focusWidget();
    const auto holds = [focus](QWidget* pane) { return pane && focus && (focus == pane || pane->isAncestorOf(focus)); };
    int current = -1;
    if (m_pPalettePane->HasKeyboard())
        current = kPalettePane;
    else if (holds(drawing))
        current = kDrawingPane;
    else if (holds(GetBarHost()))
        current = kBarsPane;
    // From outside the panes the keyboard goes to the drawing; a pane that cannot take it
    // now (bars without a field) is passed over.
    for (int tries = 0; tries < kPaneCount; ++tries) {
        const int next = current < 0 ? kDrawingPane : ((current + step * (tries + 1)) % kPaneCount + kPaneCount) % kPaneCount;
        if (next == kPalettePane) {
            if (m_pPalettePane->TakeKeyboard())
                return;
            continue;
        }
        // The drawing and the bars are in this window, which takes the keys back from a
        // palette that stands over its pane.
        QWidget* target = next == kDrawingPane ? drawing : BarField();
        if (!target)
            continue;
        m_pPalettePane->Dock();
        window()->activateWindow();
        target->setFocus(Qt::OtherFocusReason);
        return;
    }
}

QWidget* kDgmEditorFrame::BarField() const
{
    // The program's idle pass leaves the keyboard in an edit field or a combo box only; the
    // bar's other controls would lose it at once.
    CPropertyBarHost* host = GetBarHost();
    if (!host || !host->isVisible())
        return nullptr;
    for (QWidget* child : host->findChildren<QWidget*>()) {
        const bool field = qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child);
        if (field && child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus))
            return child;
    }
    return nullptr;
}

bool kDgmEditorFrame::OnFrameUpdate(UINT id, CCmdUI& ui)
{
    switch (id) {
    case kCmdIdNextPane:
    case kCmdIdPrevPane:
        ui.Enable(m_pView && m_pPalettePane);
        return true;
    default:
        return m_core.OnUpdateCmdUI(id, ui);
    }
}
