#pragma once
// Where a device context's drawing lands. The context turns every call into device
// geometry with resolved colours; the back end paints it (raster image, printer or PDF)
// or writes it down (recording).
#include "GdiDeviceInfo.h"
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <string>

class QImage;
class QRegion;
struct GdiFigure;
struct GdiPaint;
struct GdiTextRun;

class GdiBackEnd
{
public:
    explicit GdiBackEnd(const GdiDeviceInfo& info);
    virtual ~GdiBackEnd();
    GdiBackEnd(const GdiBackEnd&) = delete;
    GdiBackEnd& operator=(const GdiBackEnd&) = delete;

    const GdiDeviceInfo& Info() const { return m_info; }
    int Caps(int index) const;

    // The drawing surface in device pixels.
    virtual QSize SurfaceSize() const = 0;
    // Whether outlines and fills under the binary raster operation come out as that
    // operation says. Devices without pixel access manage only the operations that do
    // not read the destination (copy, not-copy, black, white, no-op).
    virtual bool CanDrawRop2(int rop2) const;
    // Whether drawing must be cut to the clip region. A surface of pixels may leave out a
    // clip that holds all of it, since its unclipped ways set the same pixels faster;
    // devices that write the clip down keep every clip as it was set.
    virtual bool NeedsClip(const QRegion& clip) const;

    virtual void DrawFigure(const GdiFigure& figure, const GdiPaint& paint) = 0;
    // The line from device point from to device point to, its last pixel left out: what
    // DrawFigure draws of that outline, without a figure made for each line where the
    // back end can.
    virtual void DrawLine(const QPoint& from, const QPoint& to, const GdiPaint& paint);
    // A box filled over fillBox and outlined along outlineBox (pixel-centre convention),
    // neither of negative size, fillPixels as GdiFigure says: what DrawFigure draws of the figure of the two boxes'
    // paths, without the paths made where the back end can.
    virtual void DrawBox(const QRectF& fillBox, const QRectF& outlineBox, const QRect& fillPixels,
                         const GdiPaint& paint);
    // The ellipse filled in fillBox and outlined in outlineBox: what DrawFigure draws of the
    // figure of the two boxes' ellipse paths, without the paths made where the back end can.
    virtual void DrawEllipse(const QRectF& fillBox, const QRectF& outlineBox, const GdiPaint& paint);
    // Polygons of counts[i] (at least 2) device points each, one after the other, filled by
    // the rule over their corners and outlined through their pixel centres, each closed:
    // what DrawFigure draws of the figure of the two paths of them, without the paths made
    // where the back end can.
    virtual void DrawPolygons(const QPoint* points, const int* counts, int polygons, Qt::FillRule rule,
                              const GdiPaint& paint);
    virtual void DrawText(const GdiTextRun& run) = 0;
    // The rectangle combined with the paint's brush by a ternary operation that reads no
    // source. False when the device cannot do the operation.
    virtual bool PatBlt(const QRect& rect, const GdiPaint& paint, DWORD rop) = 0;
    // The source image (of the rectangle's size) combined into the rectangle.
    virtual bool Blit(const QRect& rect, const QImage& source, const GdiPaint& paint, DWORD rop) = 0;
    // One pixel in the colour (clip respected); false outside the surface or clip.
    virtual bool SetPixel(int x, int y, QRgb colour, const GdiPaint& paint) = 0;
    // The colour of a pixel; CLR_INVALID where there is none to read.
    virtual COLORREF GetPixel(int x, int y) const;
    // Moves the pixels inside the area by (dx, dy), cut to the area.
    virtual bool Scroll(const QRect& area, int dx, int dy);
    // The pixels blits may read from; null for devices without pixels.
    virtual const QImage* Pixels() const;
    // Memory contexts draw into the bitmap selected into them.
    virtual bool SetTarget(QImage* image);
    // Between true and false the caller vouches that nothing but this back end touches
    // its surface, so that a raster back end may keep one painter from figure to figure.
    virtual void SetBatchDrawing(bool batched);

    virtual int StartDoc();
    virtual int StartPage();
    virtual int EndPage();
    virtual int EndDoc();
    // Why the document could not be started or ended, in words; empty when nothing failed
    // or the device does not say.
    virtual std::string DocError() const;

    // Recording back ends take a line for every call made on their context.
    virtual bool Records() const;
    virtual void Record(const std::string& line);

protected:
    GdiDeviceInfo m_info;
};
