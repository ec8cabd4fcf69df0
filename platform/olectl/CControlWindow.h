#pragma once
// The window of an active control: it paints through the control's OnDraw into a device
// context over an image, and turns double clicks and presses into the stock events.
#include <QWidget>

class COleControl;

class CControlWindow : public QWidget
{
public:
    CControlWindow(COleControl& control, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    COleControl& m_control;
};
