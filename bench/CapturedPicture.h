/*
 * Records the drawing calls made on a device context as a flat list and paints that list again
 * through QPainter. A DeviceContext built on the capturing back end turns each drawing call into
 * one entry appended to a vector the caller owns, and nothing is painted at that stage. The replay
 * then walks the vector in order, so later entries cover earlier ones as they did in the
 * recording. Entries hold their own paint or text run, so the replay needs neither the context nor
 * the back end.
 */
#pragma once
// What a rendering hands the device: every line, box, ellipse, figure and line of text in
// device units with its pen, brush, font and colours, taken down by a back end that
// draws nothing; and the same primitives and text painted again with a plain QPainter.
// The replay is what Qt alone costs for the picture, the baseline a rendering of the
// engine is set against.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBackEnd.h"
#include "platform/gdi/GdiFigure.h"
#include "platform/gdi/GdiPaint.h"
#include "platform/gdi/GdiTextRun.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <memory>
#include <vector>

// One entry for all kinds: kind decides which of the other members were filled in, and the rest
// keep their defaults.
struct CapturedPrimitive
{
    enum Kind { kFigure, kLine, kBox, kEllipse, kText, kBlit, kOther } kind = kOther;
    GdiFigure figure;
    QPoint from, to;
    QRectF fillBox, outlineBox;
    GdiPaint paint;
    GdiTextRun text;
    QRect rect;   // of a blit
    QImage image; // what a blit puts there
    DWORD rop = 0;
};

class CaptureBackEnd : public GdiBackEnd
{
public:
    // out is kept by reference, so the vector must outlive this back end and the context that owns
    // it.
    CaptureBackEnd(const GdiDeviceInfo& info, QSize size, std::vector<CapturedPrimitive>& out)
        : GdiBackEnd(info), m_size(size), m_out(out)
    {
    }

    QSize SurfaceSize() const override { return m_size; }
    void DrawFigure(const GdiFigure& figure, const GdiPaint& paint) override
    {
        CapturedPrimitive p;
        p.kind = CapturedPrimitive::kFigure;
        p.figure = figure;
        p.paint = paint;
        m_out.push_back(std::move(p));
    }
    void DrawLine(const QPoint& from, const QPoint& to, const GdiPaint& paint) override
    {
        CapturedPrimitive p;
        p.kind = CapturedPrimitive::kLine;
        p.from = from;
        p.to = to;
        p.paint = paint;
        m_out.push_back(std::move(p));
    }
    void DrawBox(const QRectF& fillBox, const QRectF& outlineBox, const QRect&, const GdiPaint& paint) override
    {
        CapturedPrimitive p;
        p.kind = CapturedPrimitive::kBox;
        p.fillBox = fillBox;
        p.outlineBox = outlineBox;
        p.paint = paint;
        m_out.push_back(std::move(p));
    }
    void DrawEllipse(const QRectF& fillBox, const QRectF& outlineBox, const GdiPaint& paint) override
    {
        CapturedPrimitive p;
        p.kind = CapturedPrimitive::kEllipse;
        p.fillBox = fillBox;
        p.outlineBox = outlineBox;
        p.paint = paint;
        m_out.push_back(std::move(p));
    }
    void DrawText(const GdiTextRun& run) override
    {
        // paint stays at its default here, because a text run carries its own clip, font and
        // colours.
        CapturedPrimitive p;
        p.kind = CapturedPrimitive::kText;
        p.text = run;
        m_out.push_back(std::move(p));
    }
    bool PatBlt(const QRect&, const GdiPaint&, DWORD) override { return Other(); }
    bool Blit(const QRect& rect, const QImage& source, const GdiPaint& paint, DWORD rop) override
    {
        CapturedPrimitive p;
        p.kind = CapturedPrimitive::kBlit;
        p.rect = rect;
        p.image = source;
        p.paint = paint;
        p.rop = rop;
        m_out.push_back(std::move(p));
        return true;
    }
    bool SetPixel(int, int, QRgb, const GdiPaint&) override { return Other(); }

private:
    // Leaves an entry with the default kind kOther, so the list still shows that a call came in,
    // and reports success to the caller.
    bool Other()
    {
        m_out.push_back(CapturedPrimitive{});
        return true;
    }

    QSize m_size;
    std::vector<CapturedPrimitive>& m_out;
};

// A context of the size whose drawing is taken down into out; the caller attaches it to
// a CDC, which deletes it.
inline DeviceContext* NewCaptureContext(QSize size, std::vector<CapturedPrimitive>& out)
{
    // The resolution is set to 96 on both axes whatever Screen() gives.
    GdiDeviceInfo info = GdiDeviceInfo::Screen();
    info.logPixelsX = info.logPixelsY = 96;
    return new DeviceContext(std::make_unique<CaptureBackEnd>(info, size, out), false);
}

// The primitives painted with one plain painter: pens, brushes, clips, fonts and
// background cells as captured.
inline void ReplayCaptured(QPainter& painter, const std::vector<CapturedPrimitive>& primitives)
{
    // The painter keeps its clip between primitives, so an unclipped one must switch off the
    // region left by the one before.
    auto clip = [&](const GdiPaint& paint) {
        if (paint.clipped)
            painter.setClipRegion(paint.clip);
        else
            painter.setClipping(false);
    };
    auto pen = [&](const GdiPaint& paint) {
        if (!paint.pen) {
            painter.setPen(Qt::NoPen);
            return;
        }
        // Width 0 is Qt's cosmetic pen, one pixel wide under any transform; captured widths of 1
        // or less become that.
        QPen qpen(QColor::fromRgba(paint.penColor), paint.penWidth <= 1 ? 0 : paint.penWidth, Qt::SolidLine,
                  Qt::RoundCap, Qt::RoundJoin);
        if (!paint.penDashes.empty()) {
            QList<qreal> dashes;
            for (int run : paint.penDashes)
                dashes.append(run);
            // Qt expects dash and gap in pairs, so an odd list repeats its last run: 4, 2, 1
            // becomes 4, 2, 1, 1.
            if (dashes.size() % 2 != 0)
                dashes.append(dashes.back());
            qpen.setDashPattern(dashes);
        }
        painter.setPen(qpen);
    };
    auto brush = [&](const GdiPaint& paint) {
        if (!paint.brush)
            painter.setBrush(Qt::NoBrush);
        else if (paint.brushTexture.isNull())
            painter.setBrush(QColor::fromRgba(paint.brushColor));
        else
            painter.setBrush(QBrush(paint.brushTexture));
    };
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const CapturedPrimitive& p : primitives) {
        switch (p.kind) {
        case CapturedPrimitive::kFigure:
            clip(p.paint);
            // Fill and outline are separate paths, so they take two passes: the fill without a
            // pen, then the outline without a brush, which keeps the outline on top.
            if (p.paint.brush && !p.figure.fill.isEmpty()) {
                painter.setPen(Qt::NoPen);
                brush(p.paint);
                painter.drawPath(p.figure.fill);
            }
            if (p.paint.pen && !p.figure.outline.isEmpty()) {
                pen(p.paint);
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(p.figure.outline);
            }
            break;
        case CapturedPrimitive::kLine:
            clip(p.paint);
            pen(p.paint);
            painter.drawLine(GdiFigure::PixelCentre(p.from), GdiFigure::PixelCentre(p.to));
            break;
        case CapturedPrimitive::kBox:
            clip(p.paint);
            if (p.paint.brush)
                painter.fillRect(p.fillBox, QColor::fromRgba(p.paint.brushColor));
            if (p.paint.pen) {
                pen(p.paint);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(p.outlineBox);
            }
            break;
        case CapturedPrimitive::kEllipse:
            clip(p.paint);
            // One call paints both inside and edge, so pen and brush must both be set, even if
            // only to none.
            pen(p.paint);
            brush(p.paint);
            painter.drawEllipse(p.outlineBox);
            break;
        case CapturedPrimitive::kText: {
            const GdiTextRun& run = p.text;
            if (run.clipped)
                painter.setClipRegion(run.clip);
            else
                painter.setClipping(false);
            // The background cell goes down before the glyphs, and also when the text is empty,
            // which is why the empty check comes after it.
            if (run.opaqueCell && !run.cell.isEmpty()) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor::fromRgba(run.bkColor));
                painter.drawPolygon(run.cell);
            }
            if (run.text.isEmpty())
                break;
            painter.setFont(run.font);
            painter.setPen(QColor::fromRgba(run.color));
            // Saved so that the move and rotation below end with this run; otherwise later
            // primitives would be shifted and turned.
            painter.save();
            painter.translate(run.baseline);
            // QPainter turns clockwise for positive degrees, so the sign is flipped: an angle of
            // 90 makes the text run upwards.
            if (run.angle != 0)
                painter.rotate(-run.angle);
            painter.drawText(QPointF(0, 0), run.text);
            painter.restore();
            break;
        }
        case CapturedPrimitive::kBlit:
            // Pictures combined by exclusive-or (dimension lines) or copied.
            clip(p.paint);
            // Every rop other than SRCCOPY is replayed as exclusive-or.
            painter.setCompositionMode(p.rop == SRCCOPY ? QPainter::CompositionMode_SourceOver
                                                        : QPainter::RasterOp_SourceXorDestination);
            painter.drawImage(p.rect.topLeft(), p.image);
            // The other cases never set a mode, so source-over has to be put back here.
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            break;
        // Nothing was kept of these calls but their place in the list, so there is nothing to
        // paint.
        case CapturedPrimitive::kOther:
            break;
        }
    }
}
