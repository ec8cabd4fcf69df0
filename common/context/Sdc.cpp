// Construction over a device context, restoration, mapping, zoom, conversions and colour
// modes of the scaled drawing context. Drawing and text are in SdcDraw.cpp and SdcText.cpp.
#include "Sdc.h"
#include "common/application/GeometrySettings.h"
#include "common/application/ReportZeroDivisor.h"
#include "common/application/kSettings.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/TruncateToInt.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/DeviceContext.h"
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// (value - origin) x numerator / denominator, rounded, plus the target origin: the product
// is formed in 64 bits so coordinates near the ends of the range do not wrap.
int ConvertCoordinate(int value, int fromOrigin, int numerator, int denominator, int toOrigin)
{
    if (denominator == 0)
        return 0;
    // With x 250, window origin 50, extents 500 over 1000 and viewport origin 10, this gives 200 *
    // 500 / 1000 = 100, and the result is 110.
    const long long product = (static_cast<long long>(value) - fromOrigin) * numerator;
    const int scaled = RoundToInt(static_cast<double>(product) / denominator);
    return SaturateToInt(static_cast<long long>(scaled) + toOrigin);
}

} // namespace

Sdc::Sdc(kSettings& settings)
{
    Init();
    SetSettings(settings);
}

Sdc::Sdc(CDC* dc, const kScale& scale, kSettings& settings, BOOL noSave)
{
    Init();
    SetSettings(settings);
    m_scale = scale;
    if (!dc)
        return;
    m_hDC = dc->m_hDC;
    m_hAttribDC = dc->m_hAttribDC;
    m_bPrinting = dc->m_bPrinting;
    // Must come before ApplyFontCaching, which combines the shortcut with the caching flag
    // remembered here.
    RememberOriginalState();
    ApplyFontCaching();
    // When nothing is saved, m_nSavedDC stays 0 and RestoreOriginalState puts back the objects,
    // colours and modes but not the mapping.
    if (!m_bPrinting && !noSave && m_hDC) {
        m_nSavedDC = m_hDC->SaveDC();
        if (m_hAttribDC && m_hAttribDC != m_hDC)
            m_nSavedAttribDC = m_hAttribDC->SaveDC();
    }
    CaptureMapping();
}

Sdc::~Sdc()
{
    // The wrapped context is borrowed: put back and let go, never deleted here.
    DetachDC();
}

void Sdc::Init()
{
    // The class declares these three records without initialisers, so they are zeroed before
    // anything compares or reads them.
    std::memset(static_cast<void*>(&m_fontRec), 0, sizeof m_fontRec);
    std::memset(static_cast<void*>(&m_curLogPen), 0, sizeof m_curLogPen);
    std::memset(static_cast<void*>(&m_curLogBrush), 0, sizeof m_curLogBrush);
}

void Sdc::SetSettings(kSettings& settings)
{
    m_pSettings = &settings;
    m_bGrayInactiveLayers = settings.GetInt("Visual", "GrayInactiveLayers", 1) != 0 ? TRUE : FALSE;
    const int capacity = ReadGdiCacheCapacity(settings);
    m_penCache.SetCapacity(capacity);
    m_brushCache.SetCapacity(capacity);
    m_fontCache.SetCapacity(capacity);
    // Read at once rather than at the first request, so that the kept values and their change
    // count belong to the new store from here on.
    ReadKeptSettings(settings);
}

void Sdc::ReadKeptSettings(kSettings& settings) const
{
    // The count before the reads: a change a read itself brings about (the installation
    // found) makes the next call read again rather than keep a stale value.
    m_keptChanges = settings.Changes();
    m_kept.arcPixelGap = GetArcPixelGap(settings);
    m_kept.showApexMarks = settings.GetInt("Visual", "ShowApexMarks", 0) != 0;
    m_pKeptFrom = &settings;
}

const Sdc::KeptSettings& Sdc::Kept() const
{
    // Asked for every curve drawn: a count compared, the store read only after a change.
    kSettings& settings = *m_pSettings;
    // The store's address is compared as well as its count, because two different stores can have
    // the same number of changes.
    if (&settings != m_pKeptFrom || settings.Changes() != m_keptChanges)
        ReadKeptSettings(settings);
    return m_kept;
}

void Sdc::SetShortcuts(const kEnvironment::Shortcuts& shortcuts)
{
    m_shortcuts = shortcuts;
    ApplyFontCaching();
}

// Fonts stay cached when the shortcut allows it and the device already had caching on when it was
// taken over. With no handle nothing is set; shortcuts given that early take effect when AttachDC
// calls this again.
void Sdc::ApplyFontCaching()
{
    if (m_hDC || m_hAttribDC)
        CDC::SetCachingFonts(m_shortcuts.cachingFonts && m_bOrigCachingFonts);
}

kSettings& Sdc::Settings() const
{
    return *m_pSettings;
}

void Sdc::RememberOriginalState()
{
    m_pOrigFont = CDC::GetCurrentFont();
    m_pOrigPen = CDC::GetCurrentPen();
    m_pOrigBrush = CDC::GetCurrentBrush();
    m_crOrigText = CDC::GetTextColor();
    m_crOrigBk = CDC::GetBkColor();
    m_nOrigBkMode = CDC::GetBkMode();
    m_nOrigRop2 = CDC::GetROP2();
    m_bOrigCachingFonts = CDC::CachingFonts();
}

void Sdc::AttachDC(HDC dc)
{
    // The old context is put back even when the new handle is null, so attaching null amounts to
    // detaching.
    if (m_hDC || m_hAttribDC)
        DetachDC();
    if (!dc)
        return;
    m_hDC = dc;
    m_hAttribDC = dc;
    m_bPrinting = dc->BackEnd().Info().printing ? TRUE : FALSE;
    RememberOriginalState();
    ApplyFontCaching();
    m_nSavedDC = dc->SaveDC();
    // Both handles are the same context here, so the one SaveDC covers them and there is no second
    // state to restore.
    m_nSavedAttribDC = 0;
    CaptureMapping();
}

void Sdc::DetachDC()
{
    // Has to run first: it needs m_hDC, and it deselects the cached objects before the caches
    // below let go of them. After a detach the handle is null, so the destructor's later call
    // restores nothing.
    RestoreOriginalState();
    // Nothing of the caches is selected any more: the context holds its own objects again.
    m_penCache.RemoveAll();
    m_brushCache.RemoveAll();
    m_fontCache.RemoveAll();
    m_pFont = nullptr;
    m_pPen = nullptr;
    m_pBrush = nullptr;
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
}

void Sdc::RestoreOriginalState()
{
    if (!m_hDC)
        return;
    // The explicit reselection matters even with a saved state, since a context wrapped with
    // noSave or for printing has none. Where no original object is known, a stock one takes the
    // place of the cached one.
    if (m_pOrigFont)
        CDC::SelectObject(m_pOrigFont);
    else
        CDC::SelectStockObject(SYSTEM_FONT);
    if (m_pOrigPen)
        CDC::SelectObject(m_pOrigPen);
    else
        CDC::SelectStockObject(BLACK_PEN);
    if (m_pOrigBrush)
        CDC::SelectObject(m_pOrigBrush);
    else
        CDC::SelectStockObject(WHITE_BRUSH);
    // The base class setters are named on purpose: this class's SetTextColor merely remembers its
    // argument, and its SetBkColor would map the colour and overwrite the requested one.
    CDC::SetTextColor(m_crOrigText);
    CDC::SetBkColor(m_crOrigBk);
    CDC::SetBkMode(m_nOrigBkMode);
    CDC::SetROP2(m_nOrigRop2);
    CDC::SetCachingFonts(m_bOrigCachingFonts);
    if (m_nSavedDC != 0)
        m_hDC->RestoreDC(m_nSavedDC);
    if (m_nSavedAttribDC != 0 && m_hAttribDC && m_hAttribDC != m_hDC)
        m_hAttribDC->RestoreDC(m_nSavedAttribDC);
    // Cleared so that a second call, such as the destructor's after an explicit restore, does not
    // ask for the same saved state again.
    m_nSavedDC = 0;
    m_nSavedAttribDC = 0;
    // Whatever was selected through this context is no longer.
    m_pFont = nullptr;
    m_pPen = nullptr;
    m_pBrush = nullptr;
}

// --- mapping ---------------------------------------------------------------------------

void Sdc::SetScale(const kScale& scale, double zoom)
{
    m_scale = scale;
    m_dZoom = zoom;
}

// The unit pair of the scale picks the mapping. Unit 1 on either side gives one logical unit per
// pixel with y up; paper 3 with world 5 gives the fixed metric mode; both ignore zoom and centre.
// Other pairs derive their extents from the scale and the zoom. If either unit is 0, the present
// mapping stays.
void Sdc::SetMapping(const RECT& deviceRect, const SPoint& worldCentre)
{
    const int paper = m_scale.m_nPaperUnit;
    const int world = m_scale.m_nWorldUnit;
    if (paper == 0 || world == 0)
        return;
    const int width = SaturateToInt(static_cast<long long>(deviceRect.right) - deviceRect.left);
    const int height = SaturateToInt(static_cast<long long>(deviceRect.bottom) - deviceRect.top);
    if (paper == 1 || world == 1) {
        CDC::SetMapMode(MM_ISOTROPIC);
        // In isotropic mode the window extent has to be set before the viewport extent, because
        // the platform adjusts the viewport to it when that is set.
        CDC::SetWindowExt(width, height);
        CDC::SetViewportExt(width, SaturateToInt(-static_cast<long long>(height)));
        CDC::SetViewportOrg(0, 0);
        CDC::SetWindowOrg(0, 0);
    } else if (paper == 3 && world == 5) {
        CDC::SetMapMode(MM_HIMETRIC);
        CDC::SetViewportOrg(0, 0);
        CDC::SetWindowOrg(0, 0);
    } else {
        const int dpiX = CDC::GetDeviceCaps(LOGPIXELSX);
        const int dpiY = CDC::GetDeviceCaps(LOGPIXELSY);
        if (dpiX == 0 || dpiY == 0) {
            ReportZeroDivisor(__FILE__, __LINE__);
            return;
        }
        // A zoom that is no number or not above 0 would give no extent at all.
        if (!(m_dZoom > 0.0) || !std::isfinite(m_dZoom)) {
            ReportZeroDivisor(__FILE__, __LINE__);
            return;
        }
        // At 96 dpi a width of 960 pixels is 10 inches. The logical units for 10 inches are
        // divided by the zoom, so zoom 2 spreads half as many units over the same pixels and the
        // picture doubles in size.
        const int extX = TruncateToInt(m_scale.InchesToLogical(static_cast<double>(width) / dpiX) / m_dZoom);
        const int extY = TruncateToInt(m_scale.InchesToLogical(static_cast<double>(height) / dpiY) / m_dZoom);
        CDC::SetMapMode(MM_ISOTROPIC);
        CDC::SetWindowExt(extX, extY);
        CDC::SetViewportExt(width, SaturateToInt(-static_cast<long long>(height)));
        if (paper == 2 && world == 4) {
            CDC::SetViewportOrg(0, 0);
            CDC::SetWindowOrg(0, 0);
        } else {
            // Tying the middle of the rectangle to the world centre puts that point there at any
            // zoom. A rectangle from 100 to 500 has its viewport origin at 300.
            CDC::SetViewportOrg(SaturateToInt(deviceRect.left + static_cast<long long>(width) / 2),
                                SaturateToInt(deviceRect.top + static_cast<long long>(height) / 2));
            CDC::SetWindowOrg(worldCentre.x, worldCentre.y);
        }
    }
    // Reads back what the device accepted, as isotropic mode may shrink a viewport extent. This
    // also recomputes m_dZoom, which can therefore differ slightly from the zoom asked for.
    CaptureMapping();
}

void Sdc::SetZoom(double zoom, const RECT& deviceRect, const SPoint& worldCentre)
{
    m_dZoom = zoom;
    SetMapping(deviceRect, worldCentre);
}

// Copies the device's mapping into the members that the conversions use, and derives the pixel
// size and the zoom from it. Anything that changes the world mapping on the device must call this
// afterwards, or the conversions keep working with the old one.
void Sdc::CaptureMapping()
{
    if (!m_hDC && !m_hAttribDC)
        return;
    m_nMapMode = static_cast<UINT>(CDC::GetMapMode());
    const SIZE windowExt = CDC::GetWindowExt();
    const SIZE viewportExt = CDC::GetViewportExt();
    const POINT windowOrg = CDC::GetWindowOrg();
    const POINT viewportOrg = CDC::GetViewportOrg();
    m_windowExt = SSize(windowExt.cx, windowExt.cy);
    m_viewportExt = SSize(viewportExt.cx, viewportExt.cy);
    m_windowOrg = SPoint(windowOrg.x, windowOrg.y);
    m_viewportOrg = SPoint(viewportOrg.x, viewportOrg.y);
    // A size per pixel: a mirrored axis does not make it negative.
    m_dLogUnitsPerPixel =
        m_viewportExt.dx != 0 ? std::fabs(static_cast<double>(m_windowExt.dx) / m_viewportExt.dx) : 1.0;
    // Extents of 1, as in plain pixel mode, say nothing about the drawing's scale, so m_dZoom then
    // keeps its value.
    if (m_windowExt.dx > 1 && m_viewportExt.dx > 1) {
        const int dpiX = CDC::GetDeviceCaps(LOGPIXELSX);
        // The window's width on paper as it is: in whole twips (LogicalToInches) a narrow
        // window or a fine scale would measure nothing.
        const double inches = m_scale.LogicalToPaperInches(m_windowExt.dx);
        if (dpiX == 0 || inches == 0.0) {
            ReportZeroDivisor(__FILE__, __LINE__);
            return;
        }
        // The device inches divided by the paper inches they show: 960 pixels at 96 dpi are 10
        // inches, and if the window spans 20 paper inches the zoom is 0.5.
        m_dZoom = (static_cast<double>(m_viewportExt.dx) / dpiX) / inches;
    }
}

void Sdc::ZoomToFit(const RECT& deviceRect, const SRect& worldBounds, int margin)
{
    const SPoint centre = worldBounds.Center();
    // Zoom 1 serves as the yardstick: the target's logical size under it, divided by the size of
    // the bounds, is the zoom wanted.
    SetZoom(1.0, deviceRect, centre);

    const int m = static_cast<std::int16_t>(margin);
    SRect target(SaturateToInt(static_cast<long long>(deviceRect.left) + m),
                 SaturateToInt(static_cast<long long>(deviceRect.top) + m),
                 SaturateToInt(static_cast<long long>(deviceRect.right) - m),
                 SaturateToInt(static_cast<long long>(deviceRect.bottom) - m));
    // Margins wider than the rectangle would turn it inside out. With a width of 50 and a margin
    // of 30 the sides are 30 and 20, and the right one is moved to 40.
    if (static_cast<long long>(target.right) - target.left < 10)
        target.right = SaturateToInt(static_cast<long long>(target.left) + 10);
    if (static_cast<long long>(target.bottom) - target.top < 10)
        target.bottom = SaturateToInt(static_cast<long long>(target.top) + 10);

    DPtoLPRect(target);
    const double w = std::fabs(static_cast<double>(target.right) - target.left);
    const double h = std::fabs(static_cast<double>(target.top) - target.bottom);
    const double wB = std::fabs(static_cast<double>(worldBounds.right) - worldBounds.left);
    const double hB = std::fabs(static_cast<double>(worldBounds.top) - worldBounds.bottom);
    if (w == 0.0 || h == 0.0)
        ReportZeroDivisor(__FILE__, __LINE__);
    // An axis whose factor is no finite positive number (a drawing without width or
    // height, or a degenerate target) does not limit the zoom.
    auto factor = [](double bounds, double logical) {
        if (logical == 0.0)
            return HUGE_VAL;
        // This equals logical / bounds: bounds of 2000 against 1000 logical units give 1 / (1 + 1)
        // = 0.5. Bounds of 0 divide by zero, give infinity and are turned into HUGE_VAL, so the
        // other axis decides.
        const double z = 1.0 / ((bounds - logical) / logical + 1.0);
        return std::isfinite(z) && z > 0.0 ? z : HUGE_VAL;
    };
    const double zx = factor(wB, w);
    const double zy = factor(hB, h);
    // The smaller factor wins, so that the bounds fit in both directions.
    const double zoom = zx < zy ? zx : zy;
    // The fewest logical units a pixel may cover: 0.25 allows about four pixels per unit, 0.5 in
    // the editor window about two.
    const double limit = m_bEditorWindow ? 0.5 : 0.25;
    if (std::isfinite(zoom)) {
        SetZoom(zoom, deviceRect, centre);
    } else {
        // Nothing to fit in either direction: as close as the limit below allows.
        SetZoom(m_dZoom * (m_dLogUnitsPerPixel / limit), deviceRect, centre);
    }
    // Units per pixel fall as the zoom rises, so scaling the zoom by their ratio to the limit
    // lands on the limit. At 0.1 units per pixel and a limit of 0.25 the zoom is multiplied by
    // 0.4.
    if (m_dLogUnitsPerPixel < limit)
        SetZoom(m_dZoom * (m_dLogUnitsPerPixel / limit), deviceRect, centre);
}

void Sdc::ResizeViewport(int width, int height)
{
    const int negHeight = SaturateToInt(-static_cast<long long>(height));
    if (m_viewportExt.dx == 0 || m_viewportExt.dy == 0) {
        CDC::SetViewportOrg(width / 2, height / 2);
        CDC::SetViewportExt(width, negHeight);
    } else if (m_scale.m_nPaperUnit == 1 || m_scale.m_nWorldUnit == 1) {
        CDC::SetWindowExt(width, height);
        CDC::SetViewportOrg(0, 0);
        CDC::SetWindowOrg(0, 0);
        CDC::SetViewportExt(width, negHeight);
    } else {
        // The origin is kept as a fraction of the extent. With origin 300 and extent -600 the
        // fraction is -0.5, and a new extent of -800 puts the origin at 400.
        const double fx = static_cast<double>(m_viewportOrg.x) / m_viewportExt.dx;
        const double fy = static_cast<double>(m_viewportOrg.y) / m_viewportExt.dy;
        CDC::SetViewportExt(width, negHeight);
        // The extent is read back because isotropic mode may have reduced it, and the origin must
        // be a fraction of the extent in force.
        const SIZE set = CDC::GetViewportExt();
        CDC::SetViewportOrg(RoundToInt(fx * set.cx), RoundToInt(fy * set.cy));
    }
    CaptureMapping();
}

void Sdc::Scroll(CWnd*, int dx, int dy)
{
    const POINT origin = CDC::GetViewportOrg();
    const int saved = CDC::SaveDC();
    // The pixels are moved in plain pixel mode, where dx and dy are device pixels. RestoreDC has
    // to come before the origin is shifted, or it would undo the shift.
    CDC::SetMapMode(MM_TEXT);
    // The surface drawn on (the window's back buffer) moves its pixels.
    CDC::ScrollDC(dx, dy, nullptr, nullptr, nullptr, nullptr);
    CDC::RestoreDC(saved);
    CDC::SetViewportOrg(SaturateToInt(static_cast<long long>(origin.x) + dx),
                        SaturateToInt(static_cast<long long>(origin.y) + dy));
    CaptureMapping();
}

void Sdc::SetDeviceMapping()
{
    // Captured first, because RestoreMapping rebuilds the world mapping from these members. Until
    // then the conversions still go through the captured world mapping, which lets world points be
    // placed in pixels. Calls must not be nested: a second one would capture the pixel mapping in
    // place of the world one.
    CaptureMapping();
    CDC::SetMapMode(MM_TEXT);
    CDC::SetViewportOrg(0, 0);
    CDC::SetWindowOrg(0, 0);
}

void Sdc::RestoreMapping()
{
    // The mode goes first, since the platform ignores extents while a fixed mode such as MM_TEXT
    // is set. The window extent then precedes the viewport extent, as isotropic mode requires.
    CDC::SetMapMode(static_cast<int>(m_nMapMode));
    CDC::SetWindowExt(m_windowExt.dx, m_windowExt.dy);
    CDC::SetViewportExt(m_viewportExt.dx, m_viewportExt.dy);
    CDC::SetViewportOrg(m_viewportOrg.x, m_viewportOrg.y);
    CDC::SetWindowOrg(m_windowOrg.x, m_windowOrg.y);
}

void Sdc::SetTextZoom(double factor, BOOL alsoSecond)
{
    m_dTextZoom = factor;
    if (alsoSecond)
        m_dTextFactor = factor;
}

double Sdc::ResetTextZoom()
{
    // With a zoom of 0 both factors keep their earlier values and the old text zoom is returned.
    // Otherwise a zoom of 0.5 gives 2.0.
    if (m_dZoom == 0.0)
        ReportZeroDivisor(__FILE__, __LINE__);
    else
        m_dTextZoom = m_dTextFactor = 1.0 / m_dZoom;
    return m_dTextZoom;
}

// --- conversions -----------------------------------------------------------------------

int Sdc::LogicalToDeviceX(int x) const
{
    return ConvertCoordinate(x, m_windowOrg.x, m_viewportExt.dx, m_windowExt.dx, m_viewportOrg.x);
}

int Sdc::LogicalToDeviceY(int y) const
{
    // With y up the viewport extent is negative, so a higher point has a smaller device y: y 100
    // with extents -500 over 1000 and viewport origin 250 gives 250 - 50 = 200.
    return ConvertCoordinate(y, m_windowOrg.y, m_viewportExt.dy, m_windowExt.dy, m_viewportOrg.y);
}

int Sdc::DeviceToLogicalX(int x) const
{
    // The inverse of LogicalToDeviceX, with the roles of window and viewport exchanged. Both
    // directions round, so a round trip may not return the exact starting value.
    return ConvertCoordinate(x, m_viewportOrg.x, m_windowExt.dx, m_viewportExt.dx, m_windowOrg.x);
}

int Sdc::DeviceToLogicalY(int y) const
{
    return ConvertCoordinate(y, m_viewportOrg.y, m_windowExt.dy, m_viewportExt.dy, m_windowOrg.y);
}

void Sdc::LPtoDP(SPoint& point) const
{
    point.Set(LogicalToDeviceX(point.x), LogicalToDeviceY(point.y));
}

void Sdc::LPtoDPRect(SRect& rect) const
{
    rect = SRect(LogicalToDeviceX(rect.left), LogicalToDeviceY(rect.top), LogicalToDeviceX(rect.right),
                 LogicalToDeviceY(rect.bottom));
}

void Sdc::DPtoLP(SPoint& point) const
{
    point.Set(DeviceToLogicalX(point.x), DeviceToLogicalY(point.y));
}

void Sdc::DPtoLPRect(SRect& rect) const
{
    // Corners are converted where they stand and not sorted. With y up the result has top above
    // bottom in value, which is why ZoomToFit takes absolute differences.
    rect = SRect(DeviceToLogicalX(rect.left), DeviceToLogicalY(rect.top), DeviceToLogicalX(rect.right),
                 DeviceToLogicalY(rect.bottom));
}

double Sdc::LogicalToDeviceLength(double length) const
{
    if (m_windowExt.dx == 0)
        return 0.0;
    // Measured with the horizontal extents and left unrounded; the sign is dropped, so a mirrored
    // axis still gives a positive length.
    return std::fabs(length * m_viewportExt.dx / m_windowExt.dx);
}

double Sdc::GetFlatness() const
{
    // The permitted gap is in pixels, so it is scaled to the current zoom: a gap of 2 at 5 logical
    // units per pixel gives 10 units. Zooming in makes curves finer.
    return m_dLogUnitsPerPixel * Kept().arcPixelGap;
}

bool Sdc::ShowApexMarks() const
{
    return Kept().showApexMarks;
}

// --- colours ---------------------------------------------------------------------------

void Sdc::SetColorMode(int mode)
{
    if (mode == m_nColorMode)
        return;
    m_nColorMode = mode;
    CDC::SetBkColor(MapColor(m_crBk));
    CDC::SetTextColor(MapColor(0));
    // m_crPen and m_crBrush hold the colours as requested, while the current records hold them
    // mapped. An object is selected again when its mapped colour changes, and going back to an
    // earlier mode starts from the requested colour.
    if (m_pPen && MapColor(m_crPen) != m_curLogPen.lopnColor)
        SelectPenRec(GetPen());
    if (m_pBrush && MapColor(m_crBrush) != m_curLogBrush.lbColor)
        SelectBrushRec(GetBrush());
}

COLORREF Sdc::MapColor(COLORREF color) const
{
    if (m_nColorMode == kColorPrint || m_nColorMode == kColorMonochrome)
        return MapMonochrome(color);
    if (m_nColorMode == kColorGray && m_bGrayInactiveLayers) {
        if (color == 0)
            return 0x808080;
        if (color == 0xFFFFFF || color == kNoColor)
            return color;
        // Weighted brightness from 0 to 255. Pure red gives 30 * 255 / 100 = 76 and becomes middle
        // grey; yellow gives 226 and keeps that as its grey level.
        const int lum = (30 * GetRValue(color) + 59 * GetGValue(color) + 11 * GetBValue(color)) / 100;
        if (lum > 128) {
            const BYTE g = static_cast<BYTE>(lum);
            const COLORREF nearest = CDC::GetNearestColor(RGB(g, g, g));
            // A device with few colours may answer with black, or with no colour at all; middle
            // grey is used then, so that a light colour does not come out black.
            return nearest == 0 || nearest == CLR_INVALID ? 0x808080 : nearest;
        }
        return 0x808080;
    }
    // Reached in normal mode, and in grey mode when graying is switched off. The high byte is
    // replaced by the palette flag, so compare mapped colours with mapped ones.
    return (color & 0x00FFFFFF) | PALETTERGB_FLAG;
}

COLORREF Sdc::MapMonochrome(COLORREF color) const
{
    if (color == 0 || color == 0xFFFFFF || color == kNoColor)
        return color;
    if (m_nColorMode == kColorPrint) {
        const int colours = CDC::GetDeviceCaps(NUMCOLORS);
        // In print mode a device with more than two colours, or one that reports -1 for a great
        // many, gets the colour unchanged.
        if (colours > 2 || colours == -1)
            return color;
    }
    const int sum = GetRValue(color) + GetGValue(color) + GetBValue(color);
    // 382 is about half of the largest sum, 765. Pure red sums to 255 and turns dark grey; (200,
    // 200, 0) sums to 400 and turns light grey.
    return sum < 382 ? 0x808080 : 0xC0C0C0;
}

COLORREF Sdc::GetEffectiveTextColor() const
{
    const COLORREF text = MapColor(m_crText);
    if (text == m_crText)
        return text;
    // The ground is the text background if one is set, otherwise the brush colour. Mapping can
    // make two colours equal: in monochrome mode, red text on a blue brush becomes 0x808080 on
    // 0x808080, so the text is switched to 0xC0C0C0 to stay readable.
    const COLORREF ground = m_crTextBk != kNoColor ? m_crTextBk : m_crBrush;
    if (text == MapColor(ground))
        return text == 0x808080 ? 0xC0C0C0 : 0x808080;
    return text;
}

COLORREF Sdc::SetBkColor(COLORREF color)
{
    const COLORREF previous = m_crBk;
    m_crBk = color;
    CDC::SetBkColor(MapColor(color));
    return previous;
}

COLORREF Sdc::SetTextColor(COLORREF color)
{
    const COLORREF previous = m_crText;
    m_crText = color;
    return previous;
}

COLORREF Sdc::SetTextBkColor(COLORREF color)
{
    const COLORREF previous = m_crTextBk;
    m_crTextBk = color;
    return previous;
}

// --- text extents ----------------------------------------------------------------------

SIZE Sdc::GetTextExtent(const std::string& text) const
{
    if (!m_hAttribDC && !m_hDC)
        return SIZE{1, 1};
    return CDC::GetTextExtent(text);
}

SIZE Sdc::GetCharsExtent(const char* chars, int count) const
{
    if (!chars || count < 0)
        return SIZE{1, 1};
    // count characters of UTF-8: stop before the count+1st lead byte (or the end).
    std::size_t end = 0;
    int seen = 0;
    while (chars[end] != '\0') {
        // Continuation bytes have the form 10xxxxxx and do not count. For a two-byte letter
        // followed by "a" and a count of 1, the loop stops at "a" with end 2. A text shorter than
        // count is measured whole.
        const bool lead = (static_cast<unsigned char>(chars[end]) & 0xC0) != 0x80;
        if (lead && seen++ == count)
            break;
        ++end;
    }
    return GetTextExtent(std::string(chars, end));
}

kAppEnv& Sdc::AppEnv() const
{
    if (m_pAppEnv)
        return *m_pAppEnv;
    // Made at the first request and then kept. A record given later through SetAppEnv takes
    // precedence, but this one lives until the context goes, so references handed out earlier stay
    // valid.
    if (!m_ownAppEnv)
        m_ownAppEnv = std::make_unique<kAppEnv>();
    return *m_ownAppEnv;
}
