/*
 * Paints a push button whose arrow follows an angle. SetAngle folds the angle into half a turn and
 * asks for a repaint; paintEvent then picks the strip frame through FrameIndex and draws it
 * centred on the button face.
 */
#include "CArrowButtonEx.h"

#include "ButtonPainting.h"
#include "common/geometry/GeometryHelpers.h"

#include <cmath>

namespace {

// Half a degree.
constexpr double kAngleTolerance = 0.0087266465;

} // namespace

CArrowButtonEx::CArrowButtonEx(QWidget* parent) : QPushButton(parent)
{
    m_strip.LoadBitmap(kStripBitmap);
}

void CArrowButtonEx::SetAngle(double radians)
{
    double angle = NormalizeAngle(radians, kAngleTolerance);
    // One subtraction is enough only for an angle below two pi.
    if (angle >= M_PI)
        angle -= M_PI;
    m_dAngle = angle;
    update();
}

int CArrowButtonEx::FrameIndex()
{
    const auto degrees = static_cast<WORD>(RadToDegRounded(m_dAngle));
    // 52 degrees gives 3 with remainder 7, so frame 3; 53 leaves 8 and gives frame 4.
    int index = degrees / 15 + (degrees % 15 > 7 ? 1 : 0);
    // From 173 degrees the index is 12; a strip of 12 frames then shows frame 0, the same arrow
    // half a turn on.
    if (index < 0 || index >= m_strip.GetWidth() / kFrameSize)
        index = 0;
    return index;
}

void CArrowButtonEx::paintEvent(QPaintEvent*)
{
    const bool pressed = isDown();
    const bool loaded = static_cast<bool>(m_strip.GetSafeHandle());
    const int index = loaded ? FrameIndex() : 0;
    const QImage canvas = PaintCanvas(
        *this, [&](QPainter& painter) { DrawButtonFace(painter, *this, rect(), pressed); },
        [&](CDC& dc) {
            if (!loaded)
                return;
            CTransparentBitmap frame;
            frame.CreateFromImage(m_strip.GetImage().copy(index * kFrameSize, 0, kFrameSize, kFrameSize));
            frame.DrawTransparent(&dc, std::max(0, (width() - kFrameSize) / 2), std::max(0, (height() - kFrameSize) / 2));
        });
    QPainter(this).drawImage(0, 0, canvas);
}
