#include "kPageTiling.h"
#include "common/application/kEnvironment.h"
#include "common/application/UnitRatios.h"
#include "common/context/PrintZoom.h"
#include "common/context/Sdc.h"
#include "common/context/SolidPenRec.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/TruncateToInt16.h"
#include "kDrawing.h"
#include "kExtentParts.h"
#include "platform/base/NumberFormat.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPrintJob.h"
#include "platform/gdi/CRgn.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace {

// The search for fitting scales gives up after this many passes: a drawing whose extent
// does not shrink with the scale (text at a fixed paper size) never fits one page.
constexpr int kMaxScalePasses = 2000;
// Extents kept by one tiling; the oldest goes first.
constexpr std::size_t kMaxKeptExtents = 64;

int CeilPages(double length, double page)
{
    if (page <= 0.0)
        return 1;
    const double pages = std::ceil(length / page);
    return pages < 1.0 ? 1 : pages > 1e6 ? 1000000 : int(pages);
}

// In 64 bits: a rectangle may span the whole int range.
long long Width(const RECT& r)
{
    return static_cast<long long>(r.right) - r.left;
}

long long Height(const RECT& r)
{
    return static_cast<long long>(r.bottom) - r.top;
}

// a x b / c, rounded.
int MulDivRound(int a, int b, int c)
{
    return c == 0 ? 0 : static_cast<int>(std::lround(double(a) * b / c));
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The denominators the search for fitting scales steps through: from the first, each
// grows by n / growth (at least 1); at most kMaxScalePasses of them, none above int.
std::vector<int> ScaleSteps(long long first, int growth)
{
    std::vector<int> steps;
    for (long long n = first; int(steps.size()) < kMaxScalePasses && n <= std::numeric_limits<int>::max();
         n += std::max(1LL, n / growth))
        steps.push_back(int(n));
    return steps;
}

// The scale 1:n in feet on inch paper or metres on centimetre paper, at the drawing's own
// resolution in that unit: what a search measures each step at, so that no step scales the
// drawing's shapes. A coarse unit of the drawing's own (a pixel) can round the converted
// resolution to nothing: the scale keeps at least one logical unit a world unit.
kScale StepScaleOf(const kScale& own, int n, bool metric)
{
    const int world = metric ? kWorldMetre : kWorldFoot;
    const short resolution =
        std::max<short>(1, TruncateToInt16(RoundToInt(WorldUnitRatio(world, own.m_nWorldUnit) * own.m_nResolution)));
    if (metric)
        return kScale(kPaperCentimetre, kWorldMetre, n * 0.01, resolution);
    return kScale(kPaperInch, kWorldFoot, n / 12.0, resolution);
}

} // namespace

bool kPageTiling::ReusingExtents() const
{
    return !m_pDrawing || m_pDrawing->Environment().GetShortcuts().reusingExtents;
}

const kPageTiling::Measured* kPageTiling::Kept(CDC& printer, const RECT& usable, const SPoint& centre) const
{
    const kScale& scale = m_pDrawing->GetScale();
    const int dpiX = printer.GetDeviceCaps(LOGPIXELSX);
    const int dpiY = printer.GetDeviceCaps(LOGPIXELSY);
    for (const Measured& kept : m_measured) {
        if (kept.scale == scale && SameRect(kept.usable, usable) && kept.centre == centre && kept.dpiX == dpiX &&
            kept.dpiY == dpiY)
            return &kept;
    }
    return nullptr;
}

bool kPageTiling::PartsFit(const kScale& scale) const
{
    return m_pParts && m_nPartsWorldUnit == scale.m_nWorldUnit && m_nPartsResolution == scale.m_nResolution;
}

kPageTiling::Measured kPageTiling::Measure(CDC& printer, const RECT& usable, const SPoint& centre)
{
    const kScale& scale = m_pDrawing->GetScale();
    const int dpiX = printer.GetDeviceCaps(LOGPIXELSX);
    const int dpiY = printer.GetDeviceCaps(LOGPIXELSY);
    if (ReusingExtents()) {
        if (const Measured* kept = Kept(printer, usable, centre))
            return *kept;
    }
    Measured measured{scale, usable, centre, dpiX, dpiY, SRect(), 1.0};
    const int saved = printer.SaveDC();
    {
        Sdc measure(&printer, scale, m_pDrawing->Environment().Settings(), TRUE);
        measure.SetShortcuts(m_pDrawing->Environment().GetShortcuts());
        measure.SetAppEnv(m_pDrawing->Environment().App().m_env);
        measure.SetZoom(1.0, usable, centre);
        if (ReusingExtents()) {
            if (!PartsFit(scale)) {
                m_pParts = std::make_shared<kExtentParts>(*m_pDrawing, measure);
                m_nPartsWorldUnit = scale.m_nWorldUnit;
                m_nPartsResolution = scale.m_nResolution;
            }
            measured.extent = m_pParts->Measure(measure);
        } else {
            m_pDrawing->GetExtent(measured.extent, measure, false);
        }
        measured.unitsPerPixel = measure.m_dLogUnitsPerPixel;
    }
    printer.RestoreDC(saved);
    if (ReusingExtents()) {
        if (m_measured.size() >= kMaxKeptExtents)
            m_measured.erase(m_measured.begin());
        m_measured.push_back(measured);
    }
    return measured;
}

SRect kPageTiling::MeasureFurthest(CDC& printer, const RECT& usable, const SPoint& centre, bool& whole)
{
    const kScale& scale = m_pDrawing->GetScale();
    whole = true;
    // Where the part would measure as many members as the whole, the whole is measured.
    if (!ReusingExtents() || !PartsFit(scale) || m_pParts->FurthestCount() >= m_pParts->MeasuredCount())
        return Measure(printer, usable, centre).extent;
    if (const Measured* kept = Kept(printer, usable, centre))
        return kept->extent;
    whole = false;
    SRect extent;
    const int saved = printer.SaveDC();
    {
        Sdc measure(&printer, scale, m_pDrawing->Environment().Settings(), TRUE);
        measure.SetShortcuts(m_pDrawing->Environment().GetShortcuts());
        measure.SetAppEnv(m_pDrawing->Environment().App().m_env);
        measure.SetZoom(1.0, usable, centre);
        extent = m_pParts->MeasureFurthest(measure);
    }
    printer.RestoreDC(saved);
    return extent;
}

void kPageTiling::ScaleForSearch(const kScale& scale)
{
    if (ReusingExtents() && PartsFit(scale) &&
        m_pDrawing->SetRatioForMeasure(scale, [this] { m_pParts->DiscardMeasuredCaches(); }))
        return;
    m_pDrawing->SetScale(scale);
}

RECT kPageTiling::PrintableRect(CDC& printer) const
{
    return ::GetPrintableRect(&printer, m_dLeftMargin, m_dTopMargin, m_dRightMargin, m_dBottomMargin);
}

RECT kPageTiling::UsableRect(CDC& printer, const RECT& printable) const
{
    RECT usable = printable;
    if (m_bBorder) {
        // In 64 bits and saturated: a printable rectangle at the ends of the int range (from
        // absurd margins) or a huge inset must not wrap around.
        const long long insetX = static_cast<long long>(printer.GetDeviceCaps(LOGPIXELSX)) * m_nBorderInset / 100;
        const long long insetY = static_cast<long long>(printer.GetDeviceCaps(LOGPIXELSY)) * m_nBorderInset / 100;
        usable.left = SaturateToInt(static_cast<long long>(printable.left) + insetX);
        usable.right = SaturateToInt(static_cast<long long>(printable.right) - insetX);
        usable.top = SaturateToInt(static_cast<long long>(printable.top) + insetY);
        usable.bottom = SaturateToInt(static_cast<long long>(printable.bottom) - insetY);
    }
    return usable;
}

kScale kPageTiling::ScaleOf(const kScale& own, int n, bool metric)
{
    // The drawing is given this scale, and its file must read it back: a scale near 1:1
    // of a coarse resolution holds too few logical units an inch of paper, and takes the
    // least resolution that serves (the shapes scaled with it).
    const kScale scale = StepScaleOf(own, n, metric);
    return scale.WithResolution(scale.m_nResolution);
}

void kPageTiling::ComputePageGeometry(CDC& printer)
{
    const int dpiX = printer.GetDeviceCaps(LOGPIXELSX);
    const int dpiY = printer.GetDeviceCaps(LOGPIXELSY);
    m_rcPrintable = PrintableRect(printer);
    m_rcUsable = UsableRect(printer, m_rcPrintable);
    m_dPageWidth = dpiX > 0 ? double(Width(m_rcUsable)) / dpiX : 0.0;
    m_dPageHeight = dpiY > 0 ? double(Height(m_rcUsable)) / dpiY : 0.0;
}

void kPageTiling::ComputePageLayout(CDC* printer)
{
    m_nPagesAcross = m_nPagesDown = 1;
    m_rcExtent = SRect();
    if (!printer)
        return;
    ComputePageGeometry(*printer);
    const int dpiX = printer->GetDeviceCaps(LOGPIXELSX);
    SRect bounds;
    m_pDrawing->GetBounds(bounds);
    if (bounds.IsEmpty()) {
        m_szPage = SSize(0, 0);
        m_nBorderWidth = 0;
    } else {
        const kScale& scale = m_pDrawing->GetScale();
        const Measured measured = Measure(*printer, m_rcUsable, bounds.Center());
        m_rcExtent = measured.extent;
        m_nBorderWidth = TruncateToInt16(dpiX / 64.0 * measured.unitsPerPixel);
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

long long kPageTiling::FirstDenominator(int gridMax) const
{
    SRect bounds;
    m_pDrawing->GetBounds(bounds);
    const kScale& own = m_pDrawing->GetScale();
    const double worldPerInch = WorldUnitRatio(kWorldInch, own.m_nWorldUnit);
    const double resolution = own.m_nResolution > 0 ? own.m_nResolution : 1;
    const double width = (double(bounds.right) - bounds.left) / resolution;
    const double height = (double(bounds.top) - bounds.bottom) / resolution;
    double start = 1.0;
    if (m_dPageWidth > 0.0 && worldPerInch > 0.0)
        start = std::max(start, std::ceil(width / (gridMax * m_dPageWidth * worldPerInch)));
    if (m_dPageHeight > 0.0 && worldPerInch > 0.0)
        start = std::max(start, std::ceil(height / (gridMax * m_dPageHeight * worldPerInch)));
    return static_cast<long long>(std::min(start, 1e9));
}

// What a search step needs: the page inside the margins, the drawing's bounds and scale,
// and the denominators stepped through. Measures with the tiling's kept extents.
struct kPageTiling::Search
{
    Search(kPageTiling& tiling, CDC& printer, int gridMax, int growth, bool metric, const std::function<void()>& pass)
        : tiling(tiling), printer(printer), metric(metric), pass(pass), remembered(tiling.m_pDrawing->GetScale())
    {
        tiling.m_pDrawing->GetBounds(bounds);
        const int dpiX = printer.GetDeviceCaps(LOGPIXELSX);
        const int dpiY = printer.GetDeviceCaps(LOGPIXELSY);
        usable = tiling.UsableRect(printer, tiling.PrintableRect(printer));
        usableWidth = dpiX > 0 ? double(Width(usable)) / dpiX : 0.0;
        usableHeight = dpiY > 0 ? double(Height(usable)) / dpiY : 0.0;
        if (!bounds.IsEmpty() && gridMax > 0 && growth > 0)
            steps = ScaleSteps(tiling.FirstDenominator(gridMax), growth);
    }
    // The drawing gets its own scale back.
    ~Search()
    {
        if (scaled)
            tiling.m_pDrawing->SetScale(remembered);
    }

    int Count() const { return int(steps.size()); }
    kScale ScaleAt(int i) const { return StepScaleOf(remembered, steps[i], metric); }
    // The bounds' size in paper inches at a step.
    double BoundsWidth(int i) const { return ScaleAt(i).LogicalToInches(double(bounds.right) - bounds.left); }
    double BoundsHeight(int i) const { return ScaleAt(i).LogicalToInches(double(bounds.top) - bounds.bottom); }
    Fit PagesFor(double width, double height) const
    {
        return Fit{CeilPages(width, usableWidth), CeilPages(height, usableHeight), width, height};
    }
    // The drawing measured at a step, once a search.
    Fit At(int i)
    {
        if (const auto found = measured.find(i); found != measured.end())
            return found->second;
        const Fit fit = FitOf(i, [this] { return tiling.Measure(printer, usable, bounds.Center()).extent; });
        measured.emplace(i, fit);
        return fit;
    }
    // No more pages than the step needs, from the members that reached furthest out at
    // the steps measured before; what it needs where it was measured whole.
    Fit AtLeast(int i)
    {
        if (const auto found = measured.find(i); found != measured.end())
            return found->second;
        bool whole = false;
        const Fit fit = FitOf(i, [&] { return tiling.MeasureFurthest(printer, usable, bounds.Center(), whole); });
        if (whole)
            measured.emplace(i, fit);
        return fit;
    }
    template <class ExtentOf>
    Fit FitOf(int i, ExtentOf extentOf)
    {
        if (pass && passed.insert(i).second)
            pass();
        const kScale scale = ScaleAt(i);
        tiling.ScaleForSearch(scale);
        scaled = true;
        const SRect extent = extentOf();
        return PagesFor(scale.LogicalToInches(double(extent.right) - extent.left),
                        scale.LogicalToInches(double(extent.top) - extent.bottom));
    }

    kPageTiling& tiling;
    CDC& printer;
    bool metric;
    std::function<void()> pass;
    const kScale remembered;
    SRect bounds;
    RECT usable{0, 0, 0, 0};
    double usableWidth = 0.0;
    double usableHeight = 0.0;
    std::vector<int> steps;
    std::map<int, Fit> measured;
    std::set<int> passed;
    bool scaled = false;
};

int kPageTiling::FirstOnePageStep(Search& search)
{
    const int count = search.Count();
    const auto onePage = [&](const Fit& fit) { return fit.across == 1 && fit.down == 1; };
    // The first step from `from` on at which the drawing's bounds, with the paper-size
    // overhang of an extent measured before, would fit one page; count when none would.
    const auto predict = [&](int from, double overhangX, double overhangY) {
        for (int i = std::max(from, 0); i < count; ++i) {
            if (onePage(search.PagesFor(search.BoundsWidth(i) + overhangX, search.BoundsHeight(i) + overhangY)))
                return i;
        }
        return count;
    };
    // Steps known not to fit (up to below) and to fit (from above). Below a step that
    // fits, the steps are tried one, two, four... further down.
    int below = -1;
    int above = count;
    int down = 1;
    int guess = predict(0, 0.0, 0.0);
    while (above != below + 1) {
        int i = 0;
        if (above == count) {
            i = guess < count ? std::max(below + 1, guess) : below + 1;
        } else {
            i = std::max(below + 1, above - down);
            down *= 2;
        }
        if (i >= count)
            break;
        // A part of the extent that needs more than a page proves the step does.
        Fit fit = search.AtLeast(i);
        if (onePage(fit))
            fit = search.At(i);
        if (onePage(fit)) {
            above = i;
        } else {
            below = i;
            down = 1;
            // What sticks out of the bounds keeps its paper size at the steps after.
            guess = predict(i + 1, std::max(0.0, fit.width - search.BoundsWidth(i)),
                            std::max(0.0, fit.height - search.BoundsHeight(i)));
        }
    }
    return above != below + 1 ? count : above;
}

std::vector<kPageTiling::Fit> kPageTiling::FitsUpTo(Search& search, int last)
{
    std::vector<Fit> fits(std::size_t(last) + 1);
    const auto same = [](const Fit& a, const Fit& b) { return a.across == b.across && a.down == b.down; };
    const auto measure = [&](int i) { fits[i] = search.At(i); };
    // Above a step known, the step needs no more pages; when a part of its extent needs
    // as many, so does the whole.
    const auto measureAbove = [&](int lo, int i) {
        const Fit least = search.AtLeast(i);
        fits[i] = same(least, fits[lo]) ? least : search.At(i);
    };
    measure(0);
    if (last > 0)
        measure(last);
    // Between two steps that need the same pages every step needs them; otherwise a step
    // between is measured: where the bounds with what stuck out at the lower step say
    // the pages change, and just before, else halfway.
    std::vector<std::pair<int, int>> spans{{0, last}};
    while (!spans.empty()) {
        const auto [lo, hi] = spans.back();
        spans.pop_back();
        if (hi - lo <= 1)
            continue;
        if (same(fits[lo], fits[hi])) {
            std::fill(fits.begin() + lo + 1, fits.begin() + hi, fits[lo]);
            continue;
        }
        const double overX = std::max(0.0, fits[lo].width - search.BoundsWidth(lo));
        const double overY = std::max(0.0, fits[lo].height - search.BoundsHeight(lo));
        int change = hi;
        for (int i = lo + 1; i < hi; ++i) {
            if (!same(search.PagesFor(search.BoundsWidth(i) + overX, search.BoundsHeight(i) + overY), fits[lo])) {
                change = i;
                break;
            }
        }
        int mid = lo + (hi - lo) / 2;
        if (change - 1 > lo)
            mid = change - 1;
        else if (change < hi)
            mid = change;
        measureAbove(lo, mid);
        spans.emplace_back(mid, hi);
        spans.emplace_back(lo, mid);
    }
    return fits;
}

void kPageTiling::FindFittingScales(CDC& printer, int gridMax, int growth, bool metric,
                                    const std::function<void()>& pass,
                                    const std::function<void(int n, int across, int down, int pages)>& found)
{
    m_nMinScale = 36;
    m_nMaxScale = 360;
    Search search(*this, printer, gridMax, growth, metric, pass);
    const int count = search.Count();
    if (count == 0)
        return;
    long long best = std::numeric_limits<int>::max();
    bool first = true;
    const auto take = [&](int i, const Fit& fit) {
        const int n = search.steps[i];
        if (fit.across <= gridMax && fit.down <= gridMax && fit.across * fit.down < best) {
            if (first)
                m_nMinScale = n;
            first = false;
            best = fit.across * fit.down;
            if (best == 1)
                m_nOnePageScale = n;
            if (found)
                found(n, int(fit.across), int(fit.down), int(best));
            m_nMaxScale = n;
        }
    };
    if (!ReusingExtents()) {
        // The plain search: every step measured until one fits a page.
        for (int i = 0; i < count && best > 1; ++i)
            take(i, search.At(i));
        return;
    }
    const int onePage = FirstOnePageStep(search);
    const std::vector<Fit> fits = FitsUpTo(search, std::min(onePage, count - 1));
    for (int i = 0; i < int(fits.size()) && best > 1; ++i)
        take(i, fits[i]);
}

bool kPageTiling::FindOnePageScale(CDC& printer, int gridMax, int growth, bool metric, int& found)
{
    Search search(*this, printer, gridMax, growth, metric, nullptr);
    if (search.Count() == 0)
        return false;
    const int step = FirstOnePageStep(search);
    if (step >= search.Count())
        return false;
    found = search.steps[step];
    return true;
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
        Sdc draw(&dc, m_pDrawing->GetScale(), m_pDrawing->Environment().Settings(), TRUE);
        draw.SetShortcuts(m_pDrawing->Environment().GetShortcuts());
        draw.SetAppEnv(m_pDrawing->Environment().App().m_env);
        draw.SetZoom(zoom, usable, tile.Center());
        CRgn clip;
        clip.CreateRectRgn(usable.left, usable.top, usable.right, usable.bottom);
        dc.SelectClipRgn(&clip);
        m_pDrawing->DrawLabelPass(draw, m_nColorMode);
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
                            bool withCaption, std::string& failure) const
{
    failure.clear();
    const int pages = PageCount();
    CPrintJob job(dc);
    if (!job.Start(jobName)) {
        failure = job.GetFailure();
        return 0;
    }
    int printed = 0;
    for (int index = 0; index < pages; ++index) {
        if (!job.StartPage())
            break;
        PrintTile(dc, 1.0, m_rcPrintable, m_rcUsable, index);
        PrintPageText(dc, index, caption, trimMarks, withCaption);
        if (job.EndPage())
            ++printed;
    }
    // The pages count once the job was handed over whole.
    if (!job.End() || printed != pages) {
        failure = job.GetFailure();
        return 0;
    }
    return printed;
}
