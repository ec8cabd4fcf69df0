#pragma once
// A push button whose face shows an arrow in a direction: one frame of bitmap 216, a
// strip of 21 x 21 arrows, one every 15 degrees from 0 upwards. Directions a half turn
// apart show the same arrow.
#include "CTransparentBitmap.h"
#include <QPushButton>

class CArrowButtonEx : public QPushButton
{
public:
    static constexpr UINT kStripBitmap = 216;
    static constexpr int kFrameSize = 21;

    explicit CArrowButtonEx(QWidget* parent = nullptr);

    // The direction in radians, kept in [0, pi); the button is repainted.
    void SetAngle(double radians);
    double GetAngle() const { return m_dAngle; }
    // The frame of the strip the direction shows: one per 15 degrees, rounded at 7.5.
    int FrameIndex();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CTransparentBitmap m_strip;
    double m_dAngle = 0.0;
};
