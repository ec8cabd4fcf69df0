#pragma once
// Drawing into an image (ARGB32 premultiplied) with exact pixels: no anti-aliasing for
// shapes, one-pixel lines pixel by pixel, and every binary and ternary raster operation
// applied to the red, green and blue bits of the pixels (alpha is kept), so drawing with
// XOR twice restores the image.
#include "GdiBackEnd.h"
#include "ScanFill.h"
#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

class RasterBackEnd : public GdiBackEnd
{
public:
    // Draws into the image, which must outlive the back end; it is converted to ARGB32
    // premultiplied when it has another format. Null: nothing until a target is set.
    RasterBackEnd(const GdiDeviceInfo& info, QImage* image);

    QSize SurfaceSize() const override;
    void DrawFigure(const GdiFigure& figure, const GdiPaint& paint) override;
    void DrawLine(const QPoint& from, const QPoint& to, const GdiPaint& paint) override;
    void DrawBox(const QRectF& fillBox, const QRectF& outlineBox, const QRect& fillPixels,
                 const GdiPaint& paint) override;
    void DrawEllipse(const QRectF& fillBox, const QRectF& outlineBox, const GdiPaint& paint) override;
    void DrawPolygons(const QPoint* points, const int* counts, int polygons, Qt::FillRule rule,
                      const GdiPaint& paint) override;
    void DrawText(const GdiTextRun& run) override;
    bool PatBlt(const QRect& rect, const GdiPaint& paint, DWORD rop) override;
    bool Blit(const QRect& rect, const QImage& source, const GdiPaint& paint, DWORD rop) override;
    bool SetPixel(int x, int y, QRgb colour, const GdiPaint& paint) override;
    COLORREF GetPixel(int x, int y) const override;
    bool Scroll(const QRect& area, int dx, int dy) override;
    const QImage* Pixels() const override;
    bool SetTarget(QImage* image) override;
    void SetBatchDrawing(bool batched) override;
    bool NeedsClip(const QRegion& clip) const override;
    ~RasterBackEnd() override;

    // The pixels of an image of the size that a figure reaching over the extent may
    // change, with a pixel more around it; empty when there are none. The plain way is
    // Qt's rectangle arithmetic; the other works the same numbers out inline, without the
    // calls, for every figure drawn.
    static QRect ExtentPixelsPlain(const QRectF& extent, const QSize& size);
    static QRect ExtentPixels(const QRectF& extent, const QSize& size);

private:
    // When each fast way sets the pixels the general one (Qt's painter, a layer combined)
    // would; every caller asks these, so that no two ways to the same pixels differ in
    // when they apply.
    // Copied in an opaque plain colour: a box of whole pixels filled row by row (FillPixels).
    static bool BoxFillApplies(const GdiPaint& paint, const QRect& fillPixels);
    // Copied in an opaque plain colour and unclipped: ScanFill sets the pixels Qt's fill
    // sets (or says it cannot, and nothing is drawn).
    static bool ScanFillApplies(const GdiPaint& paint);
    // Copied with a one-pixel pen: CosmeticLine draws the outline straight into the image.
    static bool CosmeticLineApplies(const GdiPaint& paint);
    // The region CosmeticLine must keep to: null where the drawing area is all writable.
    static const QRegion* OnlyRegion(const GdiPaint& paint, const QRegion& writable);

    // The part of the rectangle that can change: inside the image and the clip.
    QRegion Writable(const QRect& rect, const GdiPaint& paint) const;
    static QRectF OutlineExtent(const QRectF& box, const GdiPaint& paint);
    // The pixels a figure reaching over the extent may change: the area within the image
    // and clip, and under a clip the writable region. False when there are none.
    bool DrawingArea(QRectF extent, const GdiPaint& paint, QRect& area, QRegion& writable) const;
    // Sets the box's pixels within the image and clip to the brush's colour.
    void FillPixels(const QRect& box, const GdiPaint& paint);
    // Fills the path in the opaque colour as Qt's painter would, without it; false,
    // with nothing drawn, where only the painter gives Qt's pixels (see ScanFill).
    bool ScanFilled(const QPainterPath& path, QRgb colour);
    // The image's pixels for writing, the image first made a copy of its own (null
    // when it cannot be had).
    QRgb* OwnBits();
    // Applies the operation to each covered (non-transparent) pixel of the layer, whose
    // top-left corner lies at origin.
    void Combine(const QImage& layer, const QPoint& origin, const GdiPaint& paint);

    // The painter that filled figures share while batched (beginning one costs more than
    // filling most figures); ended before anything else paints the image, and begun
    // afresh when the image was shared meanwhile, since a painter begun on it detaches it.
    QPainter& FigurePainter();
    void EndFigurePainter();

    QImage* m_image = nullptr;
    bool m_batched = false;
    std::unique_ptr<QPainter> m_figurePainter;
    ScanFill m_scanFill;
    std::vector<QPointF> m_centres; // a polygon's outline, kept from call to call
};
