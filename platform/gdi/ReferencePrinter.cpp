/*
 * Builds a device context for a printer with no hardware behind it. The constants give the page in
 * device pixels, CreateReferencePrinterDC turns them into a device description, and a back end
 * that ignores drawing carries that description into the new context.
 */
#include "ReferencePrinter.h"
#include "CDC.h"
#include "DeviceContext.h"
#include "GdiBackEnd.h"
#include <memory>

namespace {

constexpr int kDpi = 600;
constexpr int kPageWidth = 8 * kDpi + kDpi / 2; // 8.5 in
constexpr int kPageHeight = 11 * kDpi;
constexpr int kBorder = kDpi / 4;

class NowhereBackEnd : public GdiBackEnd
{
public:
    explicit NowhereBackEnd(const GdiDeviceInfo& info) : GdiBackEnd(info) {}
    QSize SurfaceSize() const override { return QSize(m_info.horzRes, m_info.vertRes); }
    void DrawFigure(const GdiFigure&, const GdiPaint&) override {}
    void DrawText(const GdiTextRun&) override {}
    bool PatBlt(const QRect&, const GdiPaint&, DWORD) override { return true; }
    bool Blit(const QRect&, const QImage&, const GdiPaint&, DWORD) override { return true; }
    bool SetPixel(int, int, QRgb, const GdiPaint&) override { return true; }
};

} // namespace

CDC* CreateReferencePrinterDC()
{
    GdiDeviceInfo info;
    info.technology = DT_RASPRINTER;
    info.logPixelsX = kDpi;
    info.logPixelsY = kDpi;
    info.physicalWidth = kPageWidth;
    info.physicalHeight = kPageHeight;
    info.physicalOffsetX = kBorder;
    info.physicalOffsetY = kBorder;
    // The printable area is the page less the border on both sides: 5100 - 2 * 150 = 4800 pixels
    // across and 6600 - 300 = 6300 down.
    info.horzRes = kPageWidth - 2 * kBorder;
    info.vertRes = kPageHeight - 2 * kBorder;
    info.rasterOps = false;
    info.rasterCaps = RC_BITBLT | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB | RC_SCALING;
    // Held by a smart pointer until Attach succeeds, so the early return frees it; release then
    // hands it to the caller.
    auto dc = std::make_unique<CDC>();
    if (!dc->Attach(new DeviceContext(std::make_unique<NowhereBackEnd>(info), false)))
        return nullptr;
    return dc.release();
}
