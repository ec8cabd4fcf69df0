/*
 * Draws resolved figures and text runs through a QPainter the caller supplies. Fill and Stroke use
 * whatever clip the painter has, so Clip goes before them, while Text sets its own from the run.
 * Pen, brush, clip and render hints are left changed on the painter; just the transform used for
 * text is put back.
 */
#include "GdiQtPainter.h"
#include "GdiFigure.h"
#include "GdiPaint.h"
#include "GdiTextRun.h"
#include <QPainter>
#include <QPen>

void GdiQtPainter::Clip(QPainter& painter, const GdiPaint& paint)
{
    if (paint.clipped)
        painter.setClipRegion(paint.clip);
    else
        painter.setClipping(false);
}

void GdiQtPainter::Fill(QPainter& painter, const GdiFigure& figure, const GdiPaint& paint)
{
    if (!paint.brush || figure.fill.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    if (paint.brushTexture.isNull()) {
        painter.setBrush(QColor::fromRgba(paint.brushColor));
    } else {
        painter.setBrush(QBrush(paint.brushTexture));
        // Sets where the tile pattern starts, so that neighbouring fills with the same origin join
        // without a seam.
        painter.setBrushOrigin(paint.brushOrigin);
    }
    painter.drawPath(figure.fill);
}

void GdiQtPainter::Stroke(QPainter& painter, const GdiFigure& figure, const GdiPaint& paint)
{
    if (!paint.pen || figure.outline.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    const bool cosmetic = paint.penWidth <= 1;
    // Width 0 is Qt's cosmetic pen: one pixel wide under any transform.
    QPen pen(QColor::fromRgba(paint.penColor), cosmetic ? 0 : paint.penWidth, Qt::SolidLine,
             Qt::RoundCap, Qt::RoundJoin);
    if (cosmetic && !paint.penDashes.empty()) {
        // A solid line in the background colour goes down first; the dashes drawn over it leave it
        // showing in the gaps.
        if (paint.opaque) {
            QPen gaps = pen;
            gaps.setColor(QColor::fromRgba(paint.bkColor));
            painter.setPen(gaps);
            painter.drawPath(figure.outline);
        }
        QList<qreal> dashes;
        for (int run : paint.penDashes)
            dashes.append(run);
        // Qt wants on and off runs in pairs, so a lone run of 3 becomes 3 on, 3 off.
        if (dashes.size() % 2 != 0)
            dashes.append(dashes.back());
        pen.setDashPattern(dashes);
        // Round caps would lengthen the dashes into their gaps.
        pen.setCapStyle(Qt::FlatCap);
    }
    painter.setPen(pen);
    painter.drawPath(figure.outline);
}

void GdiQtPainter::Text(QPainter& painter, const GdiTextRun& run)
{
    if (run.clipped)
        painter.setClipRegion(run.clip);
    else
        painter.setClipping(false);
    // Narrows the run's clip if there is one, or else replaces the clip. Set before the
    // backgrounds, it limits them as well as the text.
    if (run.clipToRect)
        painter.setClipRect(run.rect, run.clipped ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (run.opaqueRect)
        painter.fillRect(run.rect, QColor::fromRgba(run.bkColor));
    if (run.opaqueCell && !run.cell.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(run.bkColor));
        painter.drawPolygon(run.cell);
    }
    if (run.text.isEmpty())
        return;
    painter.setRenderHint(QPainter::TextAntialiasing, run.antialias);
    painter.setFont(run.font);
    painter.setPen(QColor::fromRgba(run.color));
    painter.save();
    // Moving to the baseline start before turning makes the text rotate about that point. Qt turns
    // clockwise for positive angles, hence the minus sign.
    painter.translate(run.baseline);
    if (run.angle != 0)
        painter.rotate(-run.angle);
    painter.drawText(QPointF(0, 0), run.text);
    painter.restore();
}
