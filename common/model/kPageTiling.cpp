#include "kPageTiling.h"
#include "common/application/UnitRatios.h"
#include "common/context/PrintZoom.h"
#include "common/context/Sdc.h"
#include "common/context/SolidPenRec.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/TruncateToInt16.h"
#include "kDrawing.h"
#include "platform/base/NumberFormat.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPrintJob.h"
#include "platform/gdi/CRgn.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The search for fitting scales gives up after this many passes: a drawing whose extent
// does not shrink with the scale (text at a fixed paper size) never fits one page.
constexpr int kMaxScalePasses = 2000;

int CeilPages(double length, double page)
{
    if (page <= 0.0)
        return 1;
    const double pages = std::ceil(length / page);
    return pages < 1.0 ? 1 : pages > 1e6 ? 1000000 : int(pages);
}

int Width(const RECT& r)
{
    return r.right - r.left;
}

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

// a x b / c, rounded.
int MulDivRound(int a, int b, int c)
{
    return c == 0 ? 0 : static_cast<int>(std::lround(double(a) * b / c));
}

} // namespace

RECT kPageTiling::PrintableRect(CDC& printer) const
{
    return ::GetPrintableRect(&printer, m_dLeftMargin, m_dTopMargin, m_dRightMargin, m_dBottomMargin);
}

RECT kPageTiling::UsableRect(CDC& printer, const RECT& printable) const
{
    RECT usable = printable;
    if (m_bBorder) {
        const int insetX = printer.GetDeviceCaps(LOGPIXELSX) * m_nBorderInset / 100;
        const int insetY = printer.GetDeviceCaps(LOGPIXELSY) * m_nBorderInset / 100;
        usable.left += insetX;
        usable.right -= insetX;
        usable.top += insetY;
        usable.bottom -= insetY;
    }
    return usable;
}

kScale kPageTiling::ScaleOf(const kScale& own, int n, bool metric)
{
    const double resolution = own.m_nResolution;
    if (metric)
        return kScale(kPaperCentimetre, kWorldMetre, n * 0.01,
                      TruncateToInt16(RoundToInt(WorldUnitRatio(kWorldMetre, own.m_nWorldUnit) * resolution)));
    return kScale(kPaperInch, kWorldFoot, n / 12.0,
                  TruncateToInt16(RoundToInt(WorldUnitRatio(kWorldFoot, own.m_nWorldUnit) * resolution)));
}

void kPageTiling::ComputePageLayout(CDC* printer)
{
    m_nPagesAcross = m_nPagesDown = 1;
    m_rcExtent = SRect();
    if (!printer)
        return;
    const int dpiX = printer->GetDeviceCaps(LOGPIXELSX);
    const int dpiY = printer->GetDeviceCaps(LOGPIXELSY);
    m_rcPrintable = PrintableRect(*printer);
    m_rcUsable = UsableRect(*printer, m_rcPrintable);
    m_dPageWidth = dpiX > 0 ? double(Width(m_rcUsable)) / dpiX : 0.0;
    m_dPageHeight = dpiY > 0 ? double(Height(m_rcUsable)) / dpiY : 0.0;
    SRect bounds;
    m_pDrawing->GetBounds(bounds);
    if (bounds.IsEmpty()) {
        m_szPage = SSize(0, 0);
        m_nBorderWidth = 0;
    } else {
        const int saved = printer->SaveDC();
        const kScale& scale = m_pDrawing->GetScale();
        {
            Sdc measure(printer, scale, TRUE);
            measure.SetZoom(1.0, m_rcUsable, bounds.Center());
            m_pDrawing->GetExtent(m_rcExtent, measure, false);
            m_nBorderWidth = TruncateToInt16(dpiX / 64.0 * measure.m_dLogUnitsPerPixel);
        }
        printer->RestoreDC(saved);
        m_nPagesAcross = CeilPages(scale.LogicalToInches(double(m_rcExtent.right) - m_rcExtent.left), m_dPageWidth);
        m_nPagesDown = CeilPages(scale.LogicalToInches(double(m_rcExtent.top) - m_rcExtent.bottom), m_dPageHeight);
        m_szPage = SSize(scale.InchesToLogical(m_dPageWidth), scale.InchesToLogical(m_dPageHeight));
    }
    // The grid centred on the extent.
    const long long gridWidth = static_cast<long long>(m_nPagesAcross) * m_szPage.dx;
    const long long gridHeight = static_cast<long long>(m_nPagesDown) * m_szPage.dy;
    const long long growX = (gridWidth - (static_cast<long long>(m_rcExtent.right) - m_rcExtent.left)) / 2;
    const long long growY = (gridHeight - (static_cast<long long>(m_rcExtent.top) - m_rcExtent.bottom)) / 2;
    m_rcGrid = SRect(SaturateToInt(m_rcExtent.left - growX), SaturateToInt(m_rcExtent.top + growY),
                     SaturateToInt(m_rcExtent.right + growX), SaturateToInt(m_rcExtent.bottom - growY));
}

void kPageTiling::FindFittingScales(CDC& printer, int gridMax, int growth, bool metric,
                                    const std::function<void()>& pass,
                                    const std::function<void(int n, int across, int down, int pages)>& found)
{
    m_nMinScale = 36;
    m_nMaxScale = 360;
    SRect bounds;
    m_pDrawing->GetBounds(bounds);
    if (bounds.IsEmpty() || gridMax <= 0 || growth <= 0)
        return;
    const kScale remembered = m_pDrawing->GetScale();
    const double worldPerInch = WorldUnitRatio(kWorldInch, remembered.m_nWorldUnit);
    const double resolution = remembered.m_nResolution > 0 ? remembered.m_nResolution : 1;
    const double width = (double(bounds.right) - bounds.left) / resolution;
    const double height = (double(bounds.top) - bounds.bottom) / resolution;
    double start = 1.0;
    if (m_dPageWidth > 0.0 && worldPerInch > 0.0)
        start = std::max(start, std::ceil(width / (gridMax * m_dPageWidth * worldPerInch)));
    if (m_dPageHeight > 0.0 && worldPerInch > 0.0)
        start = std::max(start, std::ceil(height / (gridMax * m_dPageHeight * worldPerInch)));
    long long n = static_cast<long long>(std::min(start, 1e9));

    const int dpiX = printer.GetDeviceCaps(LOGPIXELSX);
    const int dpiY = printer.GetDeviceCaps(LOGPIXELSY);
    const int saved = printer.SaveDC();
    const RECT usable = UsableRect(printer, PrintableRect(printer));
    const double usableWidth = dpiX > 0 ? double(Width(usable)) / dpiX : 0.0;
    const double usableHeight = dpiY > 0 ? double(Height(usable)) / dpiY : 0.0;

    long long best = std::numeric_limits<int>::max();
    bool first = true;
    for (int step = 0; best > 1 && step < kMaxScalePasses && n <= std::numeric_limits<int>::max(); ++step) {
        if (pass)
            pass();
        const kScale scale = ScaleOf(m_pDrawing->GetScale(), int(n), metric);
        m_pDrawing->SetScale(scale);
        SRect extent;
        {
            Sdc measure(&printer, scale, TRUE);
            measure.SetZoom(1.0, usable, bounds.Center());
            m_pDrawing->GetExtent(extent, measure, false);
        }
        const long long across = CeilPages(scale.LogicalToInches(double(extent.right) - extent.left), usableWidth);
        const long long down = CeilPages(scale.LogicalToInches(double(extent.top) - extent.bottom), usableHeight);
        if (across <= gridMax && down <= gridMax && across * down < best) {
            if (first)
                m_nMinScale = int(n);
            first = false;
            best = across * down;
            if (best == 1)
                m_nOnePageScale = int(n);
            if (found)
                found(int(n), int(across), int(down), int(best));
            m_nMaxScale = int(n);
        }
        n += std::max(1LL, n / growth);
    }
    printer.RestoreDC(saved);
    m_pDrawing->SetScale(remembered);
}

void kPageTiling::PrintTile(CDC& dc, double zoom, const RECT& printable, const RECT& usable, int index) const
{
    if (m_rcExtent.IsEmpty() || m_nPagesAcross < 1)
        return;
    const int saved = dc.SaveDC();
    const int row = index / m_nPagesAcross;
    const int column = index % m_nPagesAcross;
    const long long tileLeft = static_cast<long long>(m_rcGrid.left) + static_cast<long long>(column) * m_szPage.dx;
    const long long tileTop = static_cast<long long>(m_rcGrid.top) - static_cast<long long>(row) * m_szPage.dy;
    const SRect tile(SaturateToInt(tileLeft), SaturateToInt(tileTop), SaturateToInt(tileLeft + m_szPage.dx),
                     SaturateToInt(tileTop - m_szPage.dy));
    {
        Sdc draw(&dc, m_pDrawing->GetScale(), TRUE);
        draw.SetZoom(zoom, usable, tile.Center());
        CRgn clip;
        clip.CreateRectRgn(usable.left, usable.top, usable.right, usable.bottom);
        dc.SelectClipRgn(&clip);
        m_pDrawing->DrawOutputPass(draw, m_nColorMode);
        dc.SelectClipRgn(nullptr);

        if (m_bBorder) {
            SRect outer(printable.left, printable.top, printable.right, printable.bottom);
            SRect inner(usable.left, usable.top, usable.right, usable.bottom);
            draw.DPtoLPRect(outer);
            draw.DPtoLPRect(inner);
            draw.SelectPenRec(SolidPenRec(m_nBorderWidth, 0));
            const bool firstRow = row == 0;
            const bool lastRow = row == m_nPagesDown - 1;
            const bool firstColumn = column == 0;
            const bool lastColumn = column == m_nPagesAcross - 1;
            // An edge lies on the sheet's outside and reaches to where the next page goes on.
            const int x0 = firstColumn ? outer.left : inner.left;
            const int x1 = lastColumn ? outer.right : inner.right;
            const int y0 = firstRow ? outer.top : inner.top;
            const int y1 = lastRow ? outer.bottom : inner.bottom;
            auto line = [&draw](int ax, int ay, int bx, int by) {
                draw.MoveTo(SPoint(ax, ay));
                draw.LineTo(SPoint(bx, by));
            };
            if (firstRow)
                line(x0, outer.top, x1, outer.top);
            if (lastRow)
                line(x0, outer.bottom, x1, outer.bottom);
            if (firstColumn)
                line(outer.left, y0, outer.left, y1);
            if (lastColumn)
                line(outer.right, y0, outer.right, y1);
        }
    }
    dc.RestoreDC(saved);
}

void kPageTiling::PrintPageText(CDC& dc, int index, const std::string& caption, bool trimMarks,
                                bool withCaption) const
{
    const int pages = PageCount();
    const int row = m_nPagesAcross > 0 ? index / m_nPagesAcross : 0;
    const int column = m_nPagesAcross > 0 ? index % m_nPagesAcross : 0;
    const int dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    const int gap = MulDivRound(5, dpiY, 72);
    const int mark = MulDivRound(20, dpiY, 72);
    CFont font;
    font.CreateFont(-MulDivRound(7, dpiY, 72), 0, 0, 0, 0, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "Arial");
    CFont* oldFont = dc.SelectObject(&font);
    CGdiObject* oldPen = dc.SelectStockObject(BLACK_PEN);
    dc.SetBkMode(TRANSPARENT);
    if (pages > 1) {
        // Above the sheet's top edge, clear of the border line drawn along it.
        dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
        const int x = column == 0 ? m_rcPrintable.left : m_rcUsable.left + gap;
        dc.TextOut(x, m_rcPrintable.top - gap, FormatPrintf(kPageLabel, index + 1, pages, row + 1, column + 1));
        if (trimMarks && row != 0) {
            dc.MoveTo(m_rcPrintable.left, m_rcUsable.top);
            dc.LineTo(m_rcPrintable.left - mark, m_rcUsable.top);
            dc.MoveTo(m_rcPrintable.right, m_rcUsable.top);
            dc.LineTo(m_rcPrintable.right + mark, m_rcUsable.top);
        }
        if (trimMarks && column != 0) {
            dc.MoveTo(m_rcUsable.left, m_rcPrintable.top);
            dc.LineTo(m_rcUsable.left, m_rcPrintable.top - mark);
            dc.MoveTo(m_rcUsable.left, m_rcPrintable.bottom);
            dc.LineTo(m_rcUsable.left, m_rcPrintable.bottom + mark);
        }
    }
    if (withCaption && index == pages - 1) {
        if (m_bBorder) {
            dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
            dc.TextOut(m_rcPrintable.right - gap, m_rcPrintable.bottom - gap, caption);
        } else {
            dc.SetTextAlign(TA_RIGHT | TA_TOP);
            dc.TextOut(m_rcPrintable.right, m_rcPrintable.bottom + gap, caption);
        }
    }
    dc.SelectObject(oldFont);
    if (oldPen)
        dc.SelectObject(oldPen);
}

int kPageTiling::PrintPages(CDC& dc, const std::string& jobName, const std::string& caption, bool trimMarks,
                            bool withCaption) const
{
    const int pages = PageCount();
    CPrintJob job(dc);
    if (!job.Start(jobName))
        return 0;
    int printed = 0;
    for (int index = 0; index < pages; ++index) {
        if (!job.StartPage())
            break;
        PrintTile(dc, 1.0, m_rcPrintable, m_rcUsable, index);
        PrintPageText(dc, index, caption, trimMarks, withCaption);
        job.EndPage();
        ++printed;
    }
    job.End();
    return printed;
}
