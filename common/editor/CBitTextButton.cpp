/*
 * Draws a button with a bitmap on one side and a caption in the space left over. Attach puts the
 * button into a dialog and stores the caption, side and format; on each paint Layout works out the
 * positions from the bitmap that FaceBitmap picks. The face and caption are painted first, and the
 * bitmap goes over them through a device context.
 */
#include "CBitTextButton.h"

#include "ButtonPainting.h"
#include "platform/ui/CDialogTemplate.h"

namespace {

Qt::Alignment Alignment(UINT format)
{
    // Centre is tested before right, so it wins when both bits are set; DT_LEFT is 0 and cannot be
    // tested, so left is what remains.
    Qt::Alignment alignment = (format & CBitTextButton::DT_CENTER)  ? Qt::AlignHCenter
                              : (format & CBitTextButton::DT_RIGHT) ? Qt::AlignRight
                                                                    : Qt::AlignLeft;
    return alignment | ((format & CBitTextButton::DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop);
}

} // namespace

CBitTextButton::CBitTextButton(QWidget* parent) : CTransBmpButton(parent)
{
}

BOOL CBitTextButton::Attach(UINT id, QWidget* parent, const char* base, const char* caption, BOOL bitmapLeft,
                            UINT format)
{
    // The caption, side and format are stored only after both this step and the bitmaps succeed; a
    // FALSE leaves them at their old values.
    if (!parent || !CDialogTemplate::ReplaceItem(*parent, id, this))
        return FALSE;
    if (!base || !LoadStates(base))
        return FALSE;
    setText(QString::fromUtf8(caption ? caption : ""));
    m_bBitmapLeft = bitmapLeft;
    m_nFormat = format;
    return TRUE;
}

CTransparentBitmap* CBitTextButton::FaceBitmap(bool pressed)
{
    if (!pressed)
        return StateBitmap();
    return m_bitmapSel.GetSafeHandle() ? &m_bitmapSel : &m_bitmap;
}

void CBitTextButton::Layout(bool pressed, QPoint& bitmapAt, QRect& captionRect)
{
    CTransparentBitmap* bitmap = FaceBitmap(pressed);
    // A pressed button moves the bitmap and the caption together by one pixel right and down.
    const int d = pressed ? 1 : 0;
    const int w = bitmap->GetWidth();
    const int h = bitmap->GetHeight();
    const QRect item = rect();
    const int top = item.top() + (item.height() - h) / 2 + d;
    if (text().isEmpty()) {
        bitmapAt = QPoint(item.left() + (item.width() - w) / 2 + d, top);
        captionRect = QRect();
        return;
    }
    // Rectangles as left, top, right, bottom with the right and bottom edges outside.
    int left = item.left() + d, right = item.left() + item.width() + d;
    // With a 100 x 24 button, not pressed, and a 16 x 16 bitmap on the left, the bitmap is at (5,
    // 4) and the caption runs from 26 to 95. On the right, the caption runs from 5 to 74 and the
    // bitmap starts at 79, again 5 from the edge.
    if (m_bBitmapLeft) {
        bitmapAt = QPoint(item.left() + 5 + d, top);
        left += w + 10;
        right -= 5;
    } else {
        left += 5;
        right -= w + 10;
        bitmapAt = QPoint(right + 5, top);
    }
    captionRect = QRect(left, item.top() + d, right - left, item.height());
}

void CBitTextButton::paintEvent(QPaintEvent*)
{
    const bool pressed = isDown();
    QPoint at;
    QRect caption;
    Layout(pressed, at, caption);
    CTransparentBitmap* bitmap = FaceBitmap(pressed);
    const QImage canvas = PaintCanvas(
        *this,
        [&](QPainter& painter) {
            DrawButtonFace(painter, *this, rect(), pressed);
            // Layout leaves this rectangle null for an empty caption.
            if (!caption.isNull()) {
                painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
                painter.drawText(caption, Alignment(m_nFormat) | Qt::TextSingleLine, text());
            }
        },
        [&](CDC& dc) { bitmap->DrawTransparent(&dc, at.x(), at.y()); });
    QPainter(this).drawImage(0, 0, canvas);
}
