#pragma once
// Painting helpers of the controls that draw themselves: a push-button face as the style
// draws one, and a canvas on which a device context draws before the picture is shown.
#include "platform/gdi/CDC.h"
#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>
#include <QWidget>
#include <functional>

// A push-button face over the rectangle, pushed in or raised.
inline void DrawButtonFace(QPainter& painter, const QWidget& widget, const QRect& rect, bool pushed)
{
    QStyleOptionButton face;
    face.initFrom(&widget);
    face.rect = rect;
    face.state |= pushed ? QStyle::State_Sunken : QStyle::State_Raised;
    widget.style()->drawControl(QStyle::CE_PushButtonBevel, &face, &painter, &widget);
}

// The widget's picture: its background, what paint draws with a painter, then what draw
// draws through a device context (96 dpi, device units) on the same pixels.
inline QImage PaintCanvas(const QWidget& widget, const std::function<void(QPainter&)>& paint,
                          const std::function<void(CDC&)>& draw)
{
    QImage canvas(widget.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(widget.palette().color(widget.backgroundRole()));
    if (paint) {
        QPainter painter(&canvas);
        paint(painter);
    }
    if (draw) {
        CDC dc;
        if (dc.CreateImageDC(&canvas, 96))
            draw(dc);
    }
    return canvas;
}
