// The pictures of a drawing: bitmaps, packed device-independent bitmaps, Windows and
// enhanced metafiles of its output pass, and its icon for the icon library.
#include "kDrawing.h"
#include "kExtentParts.h"
#include "kSymbolServices.h"
#include "common/application/kEnvironment.h"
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
#include <optional>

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

// How a drawing fills a picture of W x H pixels at a resolution, less the margin T: the
// picture's size (cropped with the fit flag), the isotropic mapping that centres the drawing
// in it, and the text factor. Every picture of the drawing is laid out so, whatever it is
// drawn on.
struct PictureFit
{
    int W = 0, H = 0;
    SIZE windowExt{}, viewportExt{};
    SPoint centre;
    double textZoom = 1.0;
};

// Measured on the device, which draws at its own pixels per inch.
PictureFit FitPicture(kDrawing& drawing, CDC& device, int pixelsPerInch, int W, int H, int T, bool fitToDrawing)
{
    PictureFit fit;
    Sdc measure(&device, drawing.GetScale(), drawing.Environment().Settings(), TRUE);
    measure.SetShortcuts(drawing.Environment().GetShortcuts());
    measure.SetAppEnv(drawing.Environment().App().m_env);
    RECT target{0, 0, W, H};
    // Each try of the fit measures the drawing again, each at another size: what keeps its
    // extent at any scale is measured once, and texts bound inside the rest go unmeasured
    // (a first picture of a big drawing shaped every text at each try).
    std::optional<kExtentParts> parts;
    if (drawing.Environment().GetShortcuts().fittingInParts)
        parts.emplace(drawing, measure);
    const auto measureExtent = [&](SRect& extent) {
        if (parts)
            extent = parts->Measure(measure);
        else
            drawing.GetExtent(extent, measure, false);
    };
    SRect extent;
    measureExtent(extent);
    measure.ZoomToFit(target, extent, T);
    double textZoom = measure.ResetTextZoom();
    const int ppi = device.GetDeviceCaps(LOGPIXELSX);
    if (ppi != pixelsPerInch && ppi != 0) {
        textZoom = textZoom * pixelsPerInch / ppi;
        measure.SetTextZoom(textZoom, TRUE);
    }
    // Texts are laid out at the text factor: the fit is tested with them included.
    SRect deviceExtent;
    for (;;) {
        measureExtent(extent);
        deviceExtent = extent;
        measure.LPtoDPRect(deviceExtent);
        if (DeviceWidth(deviceExtent) <= W - 2 * T && DeviceHeight(deviceExtent) <= H - 2 * T)
            break;
        target.right -= 4;
        target.bottom -= 4;
        if (target.right - target.left < (W - 2 * T) / 4 || target.bottom - target.top < (H - 2 * T) / 4)
            break;
        measure.ZoomToFit(target, extent, T);
        measure.SetTextZoom(textZoom, TRUE);
    }
    if (fitToDrawing) {
        W = std::min(W, SaturateToInt(static_cast<long long>(DeviceWidth(deviceExtent)) + 2 * T));
        H = std::min(H, SaturateToInt(static_cast<long long>(DeviceHeight(deviceExtent)) + 2 * T));
    }
    fit.W = W;
    fit.H = H;
    fit.windowExt = device.GetWindowExt();
    fit.viewportExt = device.GetViewportExt();
    fit.centre = extent.Center();
    fit.textZoom = textZoom;
    return fit;
}

// The fitted mapping on the device, and the drawing's output pass through it.
void DrawFitted(kDrawing& drawing, CDC& device, const PictureFit& fit, int colorMode)
{
    device.SetMapMode(MM_ISOTROPIC);
    device.SetWindowExt(fit.windowExt);
    device.SetViewportExt(fit.viewportExt);
    device.SetViewportOrg(fit.W / 2, fit.H / 2);
    device.SetWindowOrg(fit.centre.x, fit.centre.y);
    Sdc draw(&device, drawing.GetScale(), drawing.Environment().Settings(), FALSE);
    draw.SetShortcuts(drawing.Environment().GetShortcuts());
    draw.SetAppEnv(drawing.Environment().App().m_env);
    draw.SetTextZoom(fit.textZoom, TRUE);
    drawing.DrawOutputPass(draw, colorMode);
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
    const PictureFit fit = FitPicture(*this, memory, pixelsPerInch, W, H, T, fitToDrawing);
    W = fit.W;
    H = fit.H;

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
    // The bitmap is this function's own until it returns.
    memory.SetBatchDrawing(true);
    DrawFitted(*this, memory, fit, monochrome ? Sdc::kColorMonochrome : Sdc::kColorPrint);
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
            clone->SetScale(m_scale.WithResolution(m_scale.m_nResolution * factor));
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
        Sdc measure(&screen, drawing->m_scale, Environment().Settings(), TRUE);
        measure.SetShortcuts(Environment().GetShortcuts());
        measure.SetAppEnv(Environment().App().m_env);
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
        Sdc draw(&metafile, drawing->m_scale, Environment().Settings(), FALSE);
        draw.SetShortcuts(Environment().GetShortcuts());
        draw.SetAppEnv(Environment().App().m_env);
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
    SRect bounds;
    GetBounds(bounds);
    if (bounds.IsEmpty())
        return HENHMETAFILE{};
    // A printer that exists only as a description, never one of the system's: the same
    // drawing makes the same metafile on every machine.
    std::unique_ptr<CDC> reference(CreateReferencePrinterDC());
    if (!reference)
        return HENHMETAFILE{};
    const int ppi = std::max(reference->GetDeviceCaps(LOGPIXELSX), 1);
    CMetaFileDC metafile;
    if (!metafile.CreateEnhanced(reference.get(), kMetafileDescription))
        return HENHMETAFILE{};
    const int W = Pixels(ppi, width);
    const int H = Pixels(ppi, height);
    if (W > 0 && H > 0) {
        // A chosen size: the frame is that size and the drawing is laid out in it as the
        // bitmaps lay it out, at the reference's resolution.
        const int T = std::min({std::max(Pixels(ppi, margin), kMinMargin), W / 4, H / 4});
        const PictureFit fit = FitPicture(*this, *reference, ppi, W, H, T, false);
        metafile.SetFrame(RECT{0, 0, fit.W, fit.H});
        DrawFitted(*this, metafile, fit, Sdc::kColorPrint);
        return metafile.CloseEnhanced();
    }
    // Without one, one logical unit of the drawing is 0.01 mm; the picture's top left corner
    // lies at the device origin, where the records stay in positive device units.
    const int saved = reference->SaveDC();
    reference->SetMapMode(MM_HIMETRIC);
    SRect extent;
    {
        Sdc measure(reference.get(), m_scale, Environment().Settings(), FALSE);
        measure.SetShortcuts(Environment().GetShortcuts());
        measure.SetAppEnv(Environment().App().m_env);
        GetExtent(extent, measure, false);
    }
    reference->RestoreDC(saved);
    metafile.SetMapMode(MM_HIMETRIC);
    POINT corner{extent.left, extent.top};
    metafile.LPtoDP(&corner);
    metafile.SetViewportOrg(-corner.x, -corner.y);
    {
        Sdc draw(&metafile, m_scale, Environment().Settings(), FALSE);
        draw.SetShortcuts(Environment().GetShortcuts());
        draw.SetAppEnv(Environment().App().m_env);
        DrawOutputPass(draw, Sdc::kColorPrint);
    }
    return metafile.CloseEnhanced();
}

kShape* kDrawing::MakeIcon(const SSize& cell, const ksText& nameStyle)
{
    kShape* icon = nullptr;
    if (m_pSymbolInfo) {
        icon = m_pSymbolInfo->MakeLabelledIcon(Environment(), cell, nameStyle, m_strName, true);
    } else {
        kSymbolServices* services = Environment().Find<kSymbolServices>();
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
