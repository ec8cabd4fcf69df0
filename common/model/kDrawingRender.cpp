// The pictures of a drawing: bitmaps, packed device-independent bitmaps, Windows and
// enhanced metafiles of its output pass, and its icon for the icon library.
#include "kDrawing.h"
#include "kSymbolServices.h"
#include "common/application/DefaultPrinterDC.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/context/Sdc.h"
#include "common/styles/ksText.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CMetaFileDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/PackedDib.h"
#include "platform/gdi/ReferencePrinter.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kMinPixels = 100;
constexpr int kMinMargin = 2;
// The copy-button picture keeps its size and takes a light gray.
constexpr int kButtonWidth = 56;
constexpr int kButtonHeight = 32;
constexpr COLORREF kButtonGray = 0xC0C0C0;
constexpr COLORREF kWhite = 0xFFFFFF;
// Metafiles keep their coordinates within these.
constexpr int kMetafileLimit = 10000;
constexpr int kMetafileSpan = 20000;
constexpr double kMetafileTarget = 18000.0;
constexpr int kMinMetafileMargin = 80;
constexpr double kMetafileDpi = 300.0;
constexpr double kHimetricPerInch = 2540.0;
constexpr const char* kMetafileDescription = "Corvane Draw";

int Pixels(int dpi, int hundredthsOfMm)
{
    const float inches = static_cast<float>(hundredthsOfMm) * (1.0f / 2540.0f);
    return static_cast<int>(static_cast<float>(dpi) * inches);
}

int DeviceWidth(const SRect& rect)
{
    return SaturateToInt(std::llabs(static_cast<long long>(rect.right) - rect.left));
}

int DeviceHeight(const SRect& rect)
{
    return SaturateToInt(std::llabs(static_cast<long long>(rect.top) - rect.bottom));
}

} // namespace

std::unique_ptr<CBitmap> kDrawing::RenderToBitmap(int colorBits, int pixelsPerInch, int width, int height,
                                                  int margin, bool fitToDrawing)
{
    SRect bounds;
    GetBounds(bounds);
    if (bounds.IsEmpty())
        return nullptr;
    const bool monochrome = colorBits == 1;
    COLORREF background = kWhite;
    COLORREF outline = kWhite;
    int W = Pixels(pixelsPerInch, width);
    int H = Pixels(pixelsPerInch, height);
    int T = Pixels(pixelsPerInch, margin);
    if (W == kButtonWidth && H == kButtonHeight) {
        background = outline = kButtonGray;
    } else {
        W = std::max(W, kMinPixels);
        H = std::max(H, kMinPixels);
    }
    T = std::max(T, kMinMargin);
    if (T >= W / 4)
        T = W / 4;
    if (T >= H / 4)
        T = H / 4;

    CDC memory;
    if (!memory.CreateCompatibleDC(nullptr))
        return nullptr;
    SIZE windowExt{}, viewportExt{};
    SPoint centre;
    double textZoom = 1.0;
    {
        Sdc measure(&memory, m_scale, TRUE);
        RECT target{0, 0, W, H};
        SRect extent;
        GetExtent(extent, measure, false);
        measure.ZoomToFit(target, extent, T);
        textZoom = measure.ResetTextZoom();
        const int ppi = memory.GetDeviceCaps(LOGPIXELSX);
        if (ppi != pixelsPerInch && ppi != 0) {
            textZoom = textZoom * pixelsPerInch / ppi;
            measure.SetTextZoom(textZoom, TRUE);
        }
        // Texts are laid out at the text factor: the fit is tested with them included.
        SRect device;
        for (;;) {
            GetExtent(extent, measure, false);
            device = extent;
            measure.LPtoDPRect(device);
            if (DeviceWidth(device) <= W - 2 * T && DeviceHeight(device) <= H - 2 * T)
                break;
            target.right -= 4;
            target.bottom -= 4;
            if (target.right - target.left < (W - 2 * T) / 4 || target.bottom - target.top < (H - 2 * T) / 4)
                break;
            measure.ZoomToFit(target, extent, T);
            measure.SetTextZoom(textZoom, TRUE);
        }
        if (fitToDrawing) {
            W = std::min(W, SaturateToInt(static_cast<long long>(DeviceWidth(device)) + 2 * T));
            H = std::min(H, SaturateToInt(static_cast<long long>(DeviceHeight(device)) + 2 * T));
        }
        windowExt = memory.GetWindowExt();
        viewportExt = memory.GetViewportExt();
        centre = extent.Center();
    }

    auto bitmap = std::make_unique<CBitmap>();
    const bool made = monochrome ? bitmap->CreateBitmap(std::max(W, 1), std::max(H, 1), 1, 1, nullptr)
                                 : bitmap->CreateFilled(std::max(W, 1), std::max(H, 1), background);
    if (!made)
        return nullptr;
    CBitmap* oldBitmap = memory.SelectObject(bitmap.get());
    const int oldMapMode = memory.SetMapMode(MM_TEXT);
    memory.SetViewportOrg(0, 0);
    memory.SetWindowOrg(0, 0);
    CBrush brush(background);
    CPen pen(PS_SOLID, 0, outline);
    CBrush* oldBrush = memory.SelectObject(&brush);
    CPen* oldPen = memory.SelectObject(&pen);
    // A colour page already is its paper unless the device shows the paper in another
    // colour; the rectangle's outline is the paper's colour too.
    if (monochrome || memory.GetNearestColor(background) != background)
        memory.Rectangle(0, 0, W, H);

    const int saved = memory.SaveDC();
    memory.SetMapMode(MM_ISOTROPIC);
    memory.SetWindowExt(windowExt);
    memory.SetViewportExt(viewportExt);
    memory.SetViewportOrg(W / 2, H / 2);
    memory.SetWindowOrg(centre.x, centre.y);
    {
        // The bitmap is this function's own until it returns.
        memory.SetBatchDrawing(true);
        Sdc draw(&memory, m_scale, FALSE);
        draw.SetTextZoom(textZoom, TRUE);
        DrawOutputPass(draw, monochrome ? Sdc::kColorMonochrome : Sdc::kColorPrint);
    }
    memory.SetBatchDrawing(false);
    memory.RestoreDC(saved);
    memory.SelectObject(oldPen);
    memory.SelectObject(oldBrush);
    memory.SelectObject(oldBitmap);
    memory.SetMapMode(oldMapMode);
    return bitmap;
}

HGLOBAL kDrawing::RenderToDib(int colorBits, int pixelsPerInch, int width, int height, int margin,
                              bool fitToDrawing)
{
    std::unique_ptr<CBitmap> bitmap = RenderToBitmap(colorBits, pixelsPerInch, width, height, margin, fitToDrawing);
    if (!bitmap)
        return nullptr;
    BITMAP description;
    bitmap->GetBitmap(&description);
    const int bits = PackedDib::BitsFor(description.bmPlanes * description.bmBitsPixel);
    return PackedDib::WriteGlobal(bitmap->GetImage(), bits);
}

int kDrawing::RenderToMetafile(METAFILEPICT& picture, int width, int height, int margin)
{
    SRect bounds;
    GetBounds(bounds);
    if (bounds.IsEmpty())
        return 0;
    // Far from the origin: a clone centred on it, its resolution lowered when it still
    // spans too much for the metafile's coordinates.
    std::unique_ptr<kDrawing> clone;
    kDrawing* drawing = this;
    if (std::abs(static_cast<long long>(bounds.left)) > kMetafileLimit ||
        std::abs(static_cast<long long>(bounds.right)) > kMetafileLimit ||
        std::abs(static_cast<long long>(bounds.top)) > kMetafileLimit ||
        std::abs(static_cast<long long>(bounds.bottom)) > kMetafileLimit) {
        clone.reset(static_cast<kDrawing*>(Clone()));
        if (!clone)
            return 0;
        const SPoint centre = bounds.Center();
        clone->MoveBy(SSize(-centre.x, -centre.y));
        clone->GetBounds(bounds);
        const int span = std::max(bounds.Width(), bounds.Height());
        if (span > kMetafileSpan) {
            const double factor = kMetafileTarget / span;
            int resolution = RoundToInt(m_scale.m_nResolution * factor);
            if (resolution < 1)
                resolution = 1;
            clone->SetScale(kScale(m_scale.m_nPaperUnit, m_scale.m_nWorldUnit, m_scale.m_dRatio,
                                   static_cast<std::int16_t>(resolution)));
        }
        clone->GetBounds(bounds);
        drawing = clone.get();
    }
    if (margin <= kMinMetafileMargin)
        margin = kMinMetafileMargin;
    if (width <= 0 || height <= 0)
        return 0;
    const int M = static_cast<int>((static_cast<double>(bounds.Width()) / width) * margin);

    CMetaFileDC metafile;
    CDC screen;
    if (!metafile.Create() || !screen.CreateCompatibleDC(nullptr))
        return 0;
    SRect extent;
    double textZoom = 1.0;
    {
        Sdc measure(&screen, drawing->m_scale, TRUE);
        const double pw = width / kHimetricPerInch - 2 * margin / kHimetricPerInch;
        const double ph = height / kHimetricPerInch - 2 * margin / kHimetricPerInch;
        drawing->GetExtent(extent, measure, false);
        measure.ZoomToFit(RECT{0, 0, static_cast<int>(pw * kMetafileDpi), static_cast<int>(ph * kMetafileDpi)},
                          extent, 0);
        textZoom = measure.ResetTextZoom();
        const int ppi = screen.GetDeviceCaps(LOGPIXELSX);
        if (ppi != static_cast<int>(kMetafileDpi) && ppi != 0) {
            textZoom = textZoom * kMetafileDpi / ppi;
            measure.SetTextZoom(textZoom, TRUE);
        }
        drawing->GetExtent(extent, measure, false);
    }
    // The picture keeps the drawing's proportions. A drawing without height or width (a
    // lone straight line) counts as one unit across, so nothing is divided by zero.
    const double dx = std::max(DeviceWidth(extent), 1);
    const double dy = std::max(DeviceHeight(extent), 1);
    if (height * dx / dy > width)
        height = static_cast<int>(dy * width / dx);
    else
        width = static_cast<int>(height * dx / dy);
    width = std::max(width, 1);
    height = std::max(height, 1);

    const int viewportX = std::max(static_cast<int>(width / kHimetricPerInch * kMetafileDpi), 1);
    const int viewportY = std::max(static_cast<int>(height / kHimetricPerInch * kMetafileDpi), 1);
    metafile.SetAttribDC(screen.GetSafeHdc());
    metafile.SetMapMode(MM_ANISOTROPIC);
    metafile.SetWindowExt(SaturateToInt(static_cast<long long>(dx) + 2LL * M),
                          SaturateToInt(-(static_cast<long long>(dy) + 2LL * M)));
    metafile.SetViewportExt(viewportX, viewportY);
    metafile.SetViewportOrg(0, 0);
    metafile.SetWindowOrg(SaturateToInt(static_cast<long long>(extent.left) - M),
                          SaturateToInt(static_cast<long long>(extent.top) + M));
    metafile.SelectStockObject(WHITE_BRUSH);
    metafile.SelectStockObject(BLACK_PEN);
    metafile.SetBkColor(kWhite);
    metafile.SetBkMode(OPAQUE);
    metafile.SetROP2(R2_COPYPEN);
    metafile.SetTextColor(0);
    metafile.SetTextAlign(TA_LEFT);
    metafile.SetFrame(RECT{0, 0, viewportX, viewportY});
    {
        Sdc draw(&metafile, drawing->m_scale, FALSE);
        draw.SetTextZoom(textZoom, TRUE);
        drawing->DrawOutputPass(draw, Sdc::kColorPrint);
    }
    const HMETAFILE handle = metafile.Close();
    if (!handle)
        return 0;
    picture.mm = MM_ANISOTROPIC;
    picture.xExt = width;
    picture.yExt = height;
    picture.hMF = handle;
    return 1;
}

HENHMETAFILE kDrawing::RenderToEnhMetafile(int width, int height, int margin)
{
    std::unique_ptr<CDC> printer(CreateDefaultPrinterDC());
    if (!printer)
        printer.reset(CreateReferencePrinterDC());
    std::unique_ptr<kDrawing> copy(MakeMetafileCopy());
    if (!printer || !copy)
        return HENHMETAFILE{};
    const int saved = printer->SaveDC();
    printer->SetMapMode(MM_HIMETRIC);
    SRect extent;
    {
        Sdc measure(printer.get(), copy->m_scale, FALSE);
        copy->GetExtent(extent, measure, false);
    }
    HENHMETAFILE handle;
    if (!extent.IsEmpty()) {
        CMetaFileDC metafile;
        if (metafile.CreateEnhanced(printer.get(), kMetafileDescription)) {
            const int ppiX = std::max(printer->GetDeviceCaps(LOGPIXELSX), 1);
            const int ppiY = std::max(printer->GetDeviceCaps(LOGPIXELSY), 1);
            const int W = Pixels(ppiX, width);
            const int H = Pixels(ppiY, height);
            if (W > 0 && H > 0) {
                // A chosen size: the frame is that size and the drawing fills it less the
                // margin, centred, in its own proportions, as the bitmaps have it.
                const int T = std::min({std::max(Pixels(ppiX, margin), 0), W / 4, H / 4});
                const double dx = std::max(DeviceWidth(extent), 1);
                const double dy = std::max(DeviceHeight(extent), 1);
                const double fit = std::min((W - 2 * T) / dx, (H - 2 * T) / dy);
                const SPoint centre = extent.Center();
                metafile.SetMapMode(MM_ANISOTROPIC);
                metafile.SetWindowExt(static_cast<int>(dx), static_cast<int>(dy));
                metafile.SetViewportExt(std::max(RoundToInt(dx * fit), 1), -std::max(RoundToInt(dy * fit), 1));
                metafile.SetWindowOrg(centre.x, centre.y);
                metafile.SetViewportOrg(W / 2, H / 2);
                metafile.SetFrame(RECT{0, 0, W, H});
            } else {
                metafile.SetMapMode(MM_HIMETRIC);
                // The picture's top left corner at the device origin: the records stay in
                // positive device units, where the context draws.
                POINT corner{extent.left, extent.top};
                metafile.LPtoDP(&corner);
                metafile.SetViewportOrg(-corner.x, -corner.y);
            }
            {
                Sdc draw(&metafile, copy->m_scale, FALSE);
                copy->DrawOutputPass(draw, Sdc::kColorPrint);
            }
            handle = metafile.CloseEnhanced();
        }
    }
    printer->RestoreDC(saved);
    return handle;
}

kShape* kDrawing::MakeIcon(const SSize& cell, const ksText& nameStyle)
{
    kShape* icon = nullptr;
    if (m_pSymbolInfo) {
        icon = m_pSymbolInfo->MakeLabelledIcon(cell, nameStyle, m_strName, true);
    } else {
        kSymbolServices* services = SymbolServices();
        if (!services)
            return nullptr;
        std::unique_ptr<kShape> frame(
            services->MakeLabelBox(SPoint(kButtonWidth / 2, kButtonHeight / 2), kButtonWidth, kButtonHeight));
        if (!frame)
            return nullptr;
        frame->GetStyle().SetPresetStyle(7);
        std::vector<kShape*> parts{frame.release()};
        icon = services->MakeIcon(parts);
        for (kShape* part : parts)
            delete part;
        if (icon) {
            const std::string attributes = GetAttributeText();
            if (!attributes.empty())
                icon->SetAttributeText(attributes);
        }
    }
    if (icon)
        icon->SetAttribute("Name", m_strName);
    return icon;
}
