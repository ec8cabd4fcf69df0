#include "kCustToolsWnd.h"
#include "SysColors.h"
#include "common/application/IconMetrics.h"
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>

kCustToolsWnd::kCustToolsWnd(kSettings& settings, QWidget* parent) : QWidget(parent), m_settings(settings)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void kCustToolsWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    if (window()->isMinimized() || size.width() <= 0 || size.height() <= 0)
        return;
    for (QObject* child : children()) {
        if (auto* first = qobject_cast<QWidget*>(child); first && !first->isWindow()) {
            first->setGeometry(0, 0, std::max(size.width(), GetIconCellWidth(m_settings)), size.height());
            break;
        }
    }
}

void kCustToolsWnd::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), SysColor(COLOR_MENU));
}
