#include "GdiBackEnd.h"
#include "GdiFigure.h"
#include <QRegion>

GdiBackEnd::GdiBackEnd(const GdiDeviceInfo& info) : m_info(info)
{
}

GdiBackEnd::~GdiBackEnd() = default;

int GdiBackEnd::Caps(int index) const
{
    const QSize size = SurfaceSize();
    return m_info.Caps(index, size.width(), size.height());
}

bool GdiBackEnd::CanDrawRop2(int rop2) const
{
    if (m_info.rasterOps)
        return rop2 >= R2_BLACK && rop2 <= R2_WHITE;
    return rop2 == R2_COPYPEN || rop2 == R2_NOTCOPYPEN || rop2 == R2_BLACK || rop2 == R2_WHITE ||
           rop2 == R2_NOP;
}

bool GdiBackEnd::NeedsClip(const QRegion&) const
{
    return true;
}

void GdiBackEnd::DrawLine(const QPoint& from, const QPoint& to, const GdiPaint& paint)
{
    GdiFigure figure;
    figure.outline.moveTo(GdiFigure::PixelCentre(from));
    figure.outline.lineTo(GdiFigure::PixelCentre(to));
    DrawFigure(figure, paint);
}

void GdiBackEnd::DrawBox(const QRectF& fillBox, const QRectF& outlineBox, const QRect& fillPixels,
                         const GdiPaint& paint)
{
    GdiFigure figure;
    figure.fill.addRect(fillBox);
    figure.outline.addRect(outlineBox);
    figure.fillPixels = fillPixels;
    DrawFigure(figure, paint);
}

void GdiBackEnd::DrawEllipse(const QRectF& fillBox, const QRectF& outlineBox, const GdiPaint& paint)
{
    GdiFigure figure;
    figure.fill.addEllipse(fillBox);
    figure.outline.addEllipse(outlineBox);
    DrawFigure(figure, paint);
}

COLORREF GdiBackEnd::GetPixel(int, int) const
{
    return CLR_INVALID;
}

bool GdiBackEnd::Scroll(const QRect&, int, int)
{
    return false;
}

const QImage* GdiBackEnd::Pixels() const
{
    return nullptr;
}

void GdiBackEnd::SetBatchDrawing(bool) {}

bool GdiBackEnd::SetTarget(QImage*)
{
    return false;
}

int GdiBackEnd::StartDoc()
{
    return 1;
}

int GdiBackEnd::StartPage()
{
    return 1;
}

int GdiBackEnd::EndPage()
{
    return 1;
}

int GdiBackEnd::EndDoc()
{
    return 1;
}

bool GdiBackEnd::Records() const
{
    return false;
}

void GdiBackEnd::Record(const std::string&)
{
}
