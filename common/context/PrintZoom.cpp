/*
 * Turns a page size, its margins and a drawing's bounds into a text zoom, the reciprocal of the
 * zoom at which the drawing fits the page. The two public zoom functions build a device rectangle
 * from the context's resolution and pass it to a shared helper, which lets a temporary Sdc do the
 * fitting. Nothing is drawn, and the borrowed context's state is saved before the fit and restored
 * after it. Without a context the zooms are 1.0.
 */
#include "PrintZoom.h"
#include "Sdc.h"
#include "common/application/LengthTexts.h"
#include "common/application/UnitRatios.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "common/application/kScale.h"
#include "common/geometry/TruncateToInt.h"
#include "platform/gdi/CDC.h"
#include <algorithm>

namespace {

// A margin text in inches; a text that names no unit counts as one inch.
double MarginInches(const std::string& text)
{
    int unit = 0;
    double value = 0.0;
    if (!ParseMeasurement(text, unit, value))
        return 1.0;
    return value * WorldUnitRatio(unit, kWorldInch);
}

// The text zoom that fits the bounds into the device rectangle with the margin, on a
// temporary context over dc whose state is put back afterwards.
double FitTextZoom(const kScale& scale, const SRect& bounds, kSettings& settings, CDC* dc, const RECT& rect,
                   int margin)
{
    if (bounds.IsEmpty() || !dc)
        return 1.0;
    const int saved = dc->SaveDC();
    double textZoom = 1.0;
    {
        // TRUE keeps the Sdc from saving the context again, as SaveDC above has done so. The inner
        // scope makes its destructor reselect the original objects before RestoreDC runs.
        Sdc fit(dc, scale, settings, TRUE);
        fit.ZoomToFit(rect, bounds, margin);
        textZoom = fit.ResetTextZoom();
    }
    dc->RestoreDC(saved);
    return textZoom;
}

} // namespace

RECT GetPrintableRect(CDC* dc, double left, double top, double right, double bottom)
{
    RECT rect;
    if (!dc)
        return rect;
    const double dpiX = dc->GetDeviceCaps(LOGPIXELSX);
    const double dpiY = dc->GetDeviceCaps(LOGPIXELSY);
    const double offsetX = dc->GetDeviceCaps(PHYSICALOFFSETX);
    const double offsetY = dc->GetDeviceCaps(PHYSICALOFFSETY);
    const double pageWidth = dc->GetDeviceCaps(PHYSICALWIDTH);
    const double pageHeight = dc->GetDeviceCaps(PHYSICALHEIGHT);
    // At 600 dpi a 0.5 inch margin is 300 pixels; with a printable area starting 100 pixels in,
    // left becomes 200. A margin narrower than that offset gives 0.
    rect.left = std::max(0, TruncateToInt(TruncateToInt(dpiX * left) - offsetX));
    rect.top = std::max(0, TruncateToInt(TruncateToInt(dpiY * top) - offsetY));
    // The larger of margin and offset comes off the far edge, then the offset again to count from
    // the printable corner: 5100 - 300 - 100 = 4700.
    rect.right = TruncateToInt(pageWidth - std::max(dpiX * right, offsetX) - offsetX);
    rect.bottom = TruncateToInt(pageHeight - std::max(dpiY * bottom, offsetY) - offsetY);
    return rect;
}

double ComputeFitZoom(const kScale& scale, const SRect& bounds, kSettings& settings, CDC* dc, double width,
                      double height, double margin)
{
    if (!dc)
        return 1.0;
    const double dpiX = dc->GetDeviceCaps(LOGPIXELSX);
    const double dpiY = dc->GetDeviceCaps(LOGPIXELSY);
    const RECT rect{0, 0, TruncateToInt(dpiX * width), TruncateToInt(dpiY * height)};
    return FitTextZoom(scale, bounds, settings, dc, rect, TruncateToInt(dpiX * margin));
}

double ComputePrintZoom(const kPrtSettingsDrawing& page, const kScale& scale, const SRect& bounds,
                        kSettings& settings, CDC* dc)
{
    if (!dc)
        return 1.0;
    const double top = MarginInches(page.m_strTopMargin);
    const double bottom = MarginInches(page.m_strBottomMargin);
    const double left = MarginInches(page.m_strLeftMargin);
    const double right = MarginInches(page.m_strRightMargin);
    const int dpiX = dc->GetDeviceCaps(LOGPIXELSX);
    const int dpiY = dc->GetDeviceCaps(LOGPIXELSY);
    RECT rect;
    if (dc->GetDeviceCaps(PHYSICALWIDTH) == 0)
        rect = RECT{0, 0, TruncateToInt((8.5 - left - right) * dpiX), TruncateToInt((11.0 - top - bottom) * dpiY)};
    else
        rect = GetPrintableRect(dc, left, top, right, bottom);
    // A quarter inch more is kept free on every side, measured with the horizontal resolution.
    return FitTextZoom(scale, bounds, settings, dc, rect, dpiX / 4);
}
