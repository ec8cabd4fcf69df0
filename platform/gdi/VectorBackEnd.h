#pragma once
// Drawing on a printer or PDF writer through one QPainter. Such devices have no pixels
// to read: binary raster operations that read the destination draw as plain copies of
// the pen and brush (CanDrawRop2 says which are exact, so callers can choose their own
// fallback), and blits that read the destination fail.
//
// A PDF writer's file is written beside the file of its name and takes that name only when
// the document ends well, so a failed print leaves the previous file whole and no one else
// can read a private one while it is written.
#include "GdiBackEnd.h"
#include <QString>
#include <memory>
#include <string>

class CReplacementFile;
class QPagedPaintDevice;
class QPainter;

class VectorBackEnd : public GdiBackEnd
{
public:
    // The device must outlive the back end. Its resolution, page and printable area
    // give the device capabilities; painting begins with the first drawing or StartDoc.
    // printer: the context prints (a printer queue rather than a file).
    VectorBackEnd(QPagedPaintDevice* device, bool printer);
    ~VectorBackEnd() override;

    // The capabilities of the device: resolution, page size and printable area.
    static GdiDeviceInfo DescribeDevice(QPagedPaintDevice* device, bool printer);

    QSize SurfaceSize() const override;
    void DrawFigure(const GdiFigure& figure, const GdiPaint& paint) override;
    void DrawText(const GdiTextRun& run) override;
    bool PatBlt(const QRect& rect, const GdiPaint& paint, DWORD rop) override;
    bool Blit(const QRect& rect, const QImage& source, const GdiPaint& paint, DWORD rop) override;
    bool SetPixel(int x, int y, QRgb colour, const GdiPaint& paint) override;

    int StartDoc() override;
    int StartPage() override;
    int EndPage() override;
    int EndDoc() override;
    std::string DocError() const override { return m_error; }

private:
    // The painter, begun on the device when it is not yet; null when that fails.
    QPainter* Painter();
    // A PDF writer's file is made beside its target before the painting begins; false
    // when it cannot be made.
    bool OpenFile();
    // Puts the written file in its target's place when `keep`, else removes it; the
    // printer gets its target's name back. False when the file could not be put there.
    bool CloseFile(bool keep);

    QPagedPaintDevice* m_device;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<CReplacementFile> m_file;
    QString m_target; // the PDF writer's own file name while m_file stands in for it
    bool m_pageEnded = false;
    bool m_finished = false;
    // Why the document failed, in words.
    std::string m_error;
};
