/*
 * Stacks a layers bar of fixed height above an edit window that takes the remaining height, and
 * passes WM_COMMAND messages up to a frame. Create makes both children, and later resizes run the
 * same placement, which skips a child that does not exist yet. The frame is held weakly and may be
 * unset, so forwarding happens only while it is alive and still an ancestor.
 */
#include "kDrawingEditWndHost.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/editor/CLayerBar.h"
#include <QResizeEvent>
#include <algorithm>

namespace {

// Child, visible, border, both scroll bars.
constexpr DWORD kEditWndStyle = 0x50B00000;

} // namespace

kDrawingEditWndHost::kDrawingEditWndHost(kEnvironment& environment, QWidget* parent)
    : QWidget(parent), m_environment(environment)
{
}

kDrawingEditWndHost::~kDrawingEditWndHost()
{
    // The edit window lets the drawing's selection go while the drawing is still there.
    if (m_pEditWnd)
        m_pEditWnd->SetDrawing(nullptr, nullptr);
    m_pEditWnd.reset();
}

bool kDrawingEditWndHost::Create()
{
    m_pLayersBar = new CLayerBar(this);
    m_pLayersBar->setObjectName(QStringLiteral("bar%1").arg(CLayerBar::kBarId));
    auto editWnd = std::make_unique<kDrawingEditWnd>(m_environment);
    if (!editWnd->Create(nullptr, "", kEditWndStyle, QRect(0, 0, 100, 100), this, kDrawingEditWnd::kWindowId))
        return false;
    // The member takes the window only after its creation succeeded, so after a failure GetEditWnd
    // stays null while the bar remains.
    m_pEditWnd = std::move(editWnd);
    RepositionBars();
    return true;
}

void kDrawingEditWndHost::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (window()->isMinimized() || event->size().width() <= 0 || event->size().height() <= 0)
        return;
    RepositionBars();
}

void kDrawingEditWndHost::RepositionBars()
{
    const int barHeight = m_pLayersBar ? CLayerBar::TemplateHeight() : 0;
    if (m_pLayersBar)
        m_pLayersBar->setGeometry(0, 0, width(), barHeight);
    // A host lower than the bar gives the edit window height 0: 20 - 30 = -10 becomes 0.
    if (m_pEditWnd)
        m_pEditWnd->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
}

LRESULT kDrawingEditWndHost::OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && m_pFrame && m_pFrame->isAncestorOf(this))
        return SendWndMessage(m_pFrame, message, wParam, lParam);
    return 0;
}
