/*
 * Shows a control in a Qt widget. Each paint draws the control into a fresh image and copies that
 * to the screen; mouse input is translated into the control's event calls. The window holds a
 * plain reference, so the control must outlive it.
 */
#include "CControlWindow.h"

#include "COleControl.h"
#include "platform/gdi/CDC.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

CControlWindow::CControlWindow(COleControl& control, QWidget* parent) : QWidget(parent), m_control(control)
{
    // Qt then skips erasing the background, so paintEvent must cover every pixel; the white fill
    // ensures that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CControlWindow::paintEvent(QPaintEvent*)
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner scope ends the device context before the image is painted from.
        CDC dc;
        if (dc.CreateImageDC(&image)) {
            const RECT bounds{0, 0, width(), height()};
            m_control.OnDraw(dc, bounds);
        }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void CControlWindow::mouseDoubleClickEvent(QMouseEvent*) { m_control.FireDblClick(); }

void CControlWindow::mousePressEvent(QMouseEvent* event)
{
    // The platform's button and shift bits.
    std::int16_t button = 0;
    if (event->button() == Qt::LeftButton)
        button = 1;
    else if (event->button() == Qt::RightButton)
        button = 2;
    else if (event->button() == Qt::MiddleButton)
        button = 4;
    // The bits add up: Shift with Ctrl gives 3.
    std::int16_t shift = 0;
    if (event->modifiers() & Qt::ShiftModifier)
        shift |= 1;
    if (event->modifiers() & Qt::ControlModifier)
        shift |= 2;
    if (event->modifiers() & Qt::AltModifier)
        shift |= 4;
    const QPoint at = event->position().toPoint();
    m_control.FireMouseDown(button, shift, at.x(), at.y());
}
