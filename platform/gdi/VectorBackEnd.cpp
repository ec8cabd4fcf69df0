#include "VectorBackEnd.h"
#include "GdiFigure.h"
#include "GdiPaint.h"
#include "GdiQtPainter.h"
#include "GdiTextRun.h"
#include "platform/base/CReplacementFile.h"
#include <QPageLayout>
#include <QPaintEngine>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <cstring>

namespace {

// What a document's failure is said with, where the device gives no reason of its own.
constexpr const char* kNotTaken = "the print system did not take the job";
constexpr const char* kNoFileNamed = "no file was named to print to";

// The system's words for an error number; a general one where none was recorded.
std::string SystemErrorText(int error)
{
    return error != 0 ? std::strerror(error) : std::string("the file could not be written");
}

// What the pen and brush colours become under an operation that reads no destination;
// operations that do read it keep the colours (the device cannot combine).
GdiPaint WithoutDestination(const GdiPaint& paint)
{
    GdiPaint result = paint;
    auto apply = [&](QRgb colour) -> QRgb {
        switch (paint.rop2) {
        case R2_BLACK:
            return qRgb(0, 0, 0);
        case R2_WHITE:
            return qRgb(255, 255, 255);
        case R2_NOTCOPYPEN:
            return (colour & 0xFF000000) | (~colour & 0x00FFFFFF);
        default:
            return colour;
        }
    };
    result.penColor = apply(paint.penColor);
    result.brushColor = apply(paint.brushColor);
    if (!paint.brushTexture.isNull() && (paint.rop2 == R2_BLACK || paint.rop2 == R2_WHITE ||
                                          paint.rop2 == R2_NOTCOPYPEN)) {
        QImage texture = paint.brushTexture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < texture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(texture.scanLine(y));
            for (int x = 0; x < texture.width(); ++x) {
                if (qAlpha(line[x]) != 0)
                    line[x] = apply(line[x]);
            }
        }
        result.brushTexture = texture;
    }
    return result;
}

} // namespace

GdiDeviceInfo VectorBackEnd::DescribeDevice(QPagedPaintDevice* device, bool printer)
{
    GdiDeviceInfo info;
    info.technology = DT_RASPRINTER;
    info.rasterOps = false;
    info.printing = printer;
    info.rasterCaps = RC_BITBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB | RC_SCALING;
    if (!device)
        return info;
    info.logPixelsX = device->logicalDpiX();
    info.logPixelsY = device->logicalDpiY();
    const QPageLayout layout = device->pageLayout();
    const int dpi = info.logPixelsX;
    const QRect full = layout.fullRectPixels(dpi);
    const QRect paint = layout.paintRectPixels(dpi);
    info.horzRes = paint.width();
    info.vertRes = paint.height();
    info.physicalWidth = full.width();
    info.physicalHeight = full.height();
    info.physicalOffsetX = paint.left();
    info.physicalOffsetY = paint.top();
    return info;
}

VectorBackEnd::VectorBackEnd(QPagedPaintDevice* device, bool printer)
    : GdiBackEnd(DescribeDevice(device, printer)), m_device(device)
{
}

VectorBackEnd::~VectorBackEnd()
{
    EndDoc();
}

QPainter* VectorBackEnd::Painter()
{
    if (m_finished || !m_device)
        return nullptr;
    if (!m_painter) {
        if (!OpenFile()) {
            m_finished = true;
            return nullptr;
        }
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_device)) {
            m_painter.reset();
            CloseFile(false);
            m_finished = true;
            if (m_error.empty())
                m_error = kNotTaken;
            return nullptr;
        }
    }
    if (m_pageEnded) {
        m_device->newPage();
        m_pageEnded = false;
    }
    return m_painter.get();
}

QSize VectorBackEnd::SurfaceSize() const
{
    return QSize(m_info.horzRes, m_info.vertRes);
}

void VectorBackEnd::DrawFigure(const GdiFigure& figure, const GdiPaint& paint)
{
    if (paint.rop2 == R2_NOP)
        return;
    QPainter* painter = Painter();
    if (!painter)
        return;
    const GdiPaint resolved = WithoutDestination(paint);
    painter->save();
    GdiQtPainter::Clip(*painter, resolved);
    GdiQtPainter::Fill(*painter, figure, resolved);
    GdiQtPainter::Stroke(*painter, figure, resolved);
    painter->restore();
}

void VectorBackEnd::DrawText(const GdiTextRun& run)
{
    QPainter* painter = Painter();
    if (!painter)
        return;
    painter->save();
    GdiQtPainter::Text(*painter, run);
    painter->restore();
}

bool VectorBackEnd::PatBlt(const QRect& rect, const GdiPaint& paint, DWORD rop)
{
    QPainter* painter = Painter();
    if (!painter)
        return false;
    QBrush brush;
    if (rop == PATCOPY)
        brush = paint.brushTexture.isNull() ? QBrush(QColor::fromRgba(paint.brushColor)) : QBrush(paint.brushTexture);
    else if (rop == BLACKNESS)
        brush = QBrush(Qt::black);
    else if (rop == WHITENESS)
        brush = QBrush(Qt::white);
    else
        return false;
    painter->save();
    GdiQtPainter::Clip(*painter, paint);
    painter->setBrushOrigin(paint.brushOrigin);
    painter->fillRect(rect, brush);
    painter->restore();
    return true;
}

bool VectorBackEnd::Blit(const QRect& rect, const QImage& source, const GdiPaint& paint, DWORD rop)
{
    if (rop != SRCCOPY && rop != NOTSRCCOPY)
        return false; // every other source operation reads the destination or a pattern
    QPainter* painter = Painter();
    if (!painter || source.isNull())
        return false;
    QImage image = source;
    if (rop == NOTSRCCOPY) {
        image = source.convertToFormat(QImage::Format_RGB32);
        image.invertPixels();
    }
    painter->save();
    GdiQtPainter::Clip(*painter, paint);
    painter->drawImage(rect.topLeft(), image);
    painter->restore();
    return true;
}

bool VectorBackEnd::SetPixel(int x, int y, QRgb colour, const GdiPaint& paint)
{
    QPainter* painter = Painter();
    if (!painter)
        return false;
    painter->save();
    GdiQtPainter::Clip(*painter, paint);
    painter->fillRect(QRect(x, y, 1, 1), QColor::fromRgba(colour));
    painter->restore();
    return true;
}

int VectorBackEnd::StartDoc()
{
    return Painter() ? 1 : -1;
}

int VectorBackEnd::StartPage()
{
    return Painter() ? 1 : 0;
}

int VectorBackEnd::EndPage()
{
    if (!m_painter || m_finished)
        return 0;
    m_pageEnded = true;
    return 1;
}

int VectorBackEnd::EndDoc()
{
    // A printer's job is handed to the print system as the painter ends; it says whether
    // that worked.
    bool handedOver = true;
    if (m_painter) {
        handedOver = m_painter->end();
        m_painter.reset();
        if (!handedOver && m_error.empty())
            m_error = kNotTaken;
    }
    const bool wasOpen = !m_finished;
    m_finished = true;
    const bool ended = wasOpen && handedOver;
    return CloseFile(ended) && ended ? 1 : 0;
}

bool VectorBackEnd::OpenFile()
{
    // A preview paints the printer's pages into pictures of its own, not into the file.
    auto* printer = dynamic_cast<QPrinter*>(m_device);
    if (!printer || !printer->paintEngine() || printer->paintEngine()->type() != QPaintEngine::Pdf)
        return true;
    if (printer->outputFileName().isEmpty()) {
        // A preview's printer has no file and paints nothing here; a printer that writes
        // a file must be given one.
        if (printer->outputFormat() == QPrinter::PdfFormat) {
            m_error = kNoFileNamed;
            return false;
        }
        return true;
    }
    auto file = std::make_unique<CReplacementFile>();
    if (!file->OpenReplacement(printer->outputFileName().toStdString())) {
        m_error = SystemErrorText(file->GetError());
        return false;
    }
    // The writer opens the file it is given by name: a name that reaches the new file
    // itself, so that nothing put under the new file's name in the folder is written.
    // The name of its own is given back when the document ends.
    m_target = printer->outputFileName();
    printer->setOutputFileName(QString::fromStdString(file->GetDescriptorPath()));
    m_file = std::move(file);
    return true;
}

bool VectorBackEnd::CloseFile(bool keep)
{
    if (!m_file)
        return true;
    static_cast<QPrinter*>(m_device)->setOutputFileName(m_target);
    bool closed = true;
    if (keep) {
        closed = m_file->Commit();
        if (!closed)
            m_error = SystemErrorText(m_file->GetError());
    } else {
        m_file->Discard();
    }
    m_file.reset();
    m_target.clear();
    return closed;
}
