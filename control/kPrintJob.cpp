/*
 * Lays a drawing out over printer pages and prints it, leaving the geometry, the scale search and
 * the page output to m_tiling. The page grid and the list of fitting scales are computed on first
 * demand, and a flag for each remembers that this was done. SetTileCount changes the drawing's own
 * scale and lays the pages out again at once, so later page counts and prints follow it.
 */
#include "kPrintJob.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/DefaultPrinterDC.h"
#include "common/application/MeasurementFields.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/kDrawing.h"
#include "platform/base/NumberFormat.h"
#include "platform/gdi/CDC.h"

#include <algorithm>

namespace {

// The border's drawing area lies 0.2 inch inside the margins.
constexpr int kBorderInsetHundredths = 20;
// The scales found step up by a tenth each.
constexpr int kScaleGrowth = 10;

// The most pages a grid may have each way.
int GridMax(kSettings& settings)
{
    // An unset value gives 10, and a setting of 40 gives 25.
    return std::min(settings.GetInt("Print", "GridMax", 10), 25);
}

} // namespace

kPrintJob::kPrintJob(kDrawing* drawing, int scale, const std::string& name, const std::string& left,
                     const std::string& top, const std::string& right, const std::string& bottom, unsigned flags)
    : m_pDrawing(drawing), m_nScale(scale), m_strName(name), m_nNoProgress(flags & kPrintNoProgress),
      m_nBorder(flags & kPrintBorder), m_nMonochrome(flags & kPrintMonochrome), m_nScaleText(flags & kPrintScaleText),
      m_nTrimMarks(flags & kPrintTrimMarks), m_tiling(drawing)
{
    // The flag members hold the masked bit, not 1: kPrintBorder leaves 4 in m_nBorder, so they are
    // compared with 0.
    m_tiling.m_bBorder = m_nBorder != 0;
    m_tiling.m_nBorderInset = kBorderInsetHundredths;
    m_tiling.m_nColorMode = m_nMonochrome ? Sdc::kColorMonochrome : Sdc::kColorPrint;
    m_tiling.m_nMinScale = kStandardScales[0];
    m_tiling.m_nOnePageScale = kStandardScales[0];
    m_bMetric = drawing->Environment().Settings().GetInt("WorldSettings", "UnitType", 0) == 1;
    SetMargins(left, top, right, bottom);
    // The layout at the drawing's scale and the tile options wait until something asks:
    // a print fitted to one page needs neither.
    if (std::unique_ptr<CDC> printer{CreateDefaultPrinterDC(TheApp())})
        m_tiling.ComputePageGeometry(*printer);
}

kPrintJob::~kPrintJob() = default;

// Only the margins change here. A layout or option list already made stays as it is until
// ComputePageLayout, SetTileCount or BuildTileOptions runs.
void kPrintJob::SetMargins(const std::string& left, const std::string& top, const std::string& right,
                           const std::string& bottom)
{
    m_tiling.m_dLeftMargin = PaperMarginInches(left);
    m_tiling.m_dTopMargin = PaperMarginInches(top);
    m_tiling.m_dRightMargin = PaperMarginInches(right);
    m_tiling.m_dBottomMargin = PaperMarginInches(bottom);
}

void kPrintJob::ComputePageLayout()
{
    std::unique_ptr<CDC> printer(CreateDefaultPrinterDC(TheApp()));
    m_tiling.ComputePageLayout(printer.get());
    // Set even when no printer could be had, so EnsurePageLayout does not try again; a direct call
    // to ComputePageLayout does.
    m_bLaidOut = true;
}

void kPrintJob::EnsurePageLayout()
{
    if (!m_bLaidOut)
        ComputePageLayout();
}

void kPrintJob::EnsureTileOptions()
{
    if (!m_bOptionsBuilt)
        BuildTileOptions();
}

const std::vector<std::unique_ptr<kPrintTileOption>>& kPrintJob::GetTileOptions()
{
    EnsureTileOptions();
    return m_options;
}

// Both ends of the range come out of the option search, so asking for either one builds the
// options first.
int kPrintJob::GetMinScale()
{
    EnsureTileOptions();
    return m_tiling.m_nMinScale;
}

int kPrintJob::GetMaxScale()
{
    EnsureTileOptions();
    return m_tiling.m_nMaxScale;
}

int kPrintJob::GetPagesAcross()
{
    EnsurePageLayout();
    return m_tiling.m_nPagesAcross;
}

int kPrintJob::GetPagesDown()
{
    EnsurePageLayout();
    return m_tiling.m_nPagesDown;
}

int kPrintJob::GetOnePageScale()
{
    // The short search runs only while there are no options and no earlier find, and m_tiling
    // reuses its extents. A find is kept in m_nFittedScale and answers later calls until the
    // options are built; from then on m_tiling's own value is returned.
    if (!m_bOptionsBuilt && m_nFittedScale == 0 && m_tiling.ReusingExtents()) {
        SRect bounds;
        m_pDrawing->GetBounds(bounds);
        std::unique_ptr<CDC> printer(bounds.IsEmpty() ? nullptr : CreateDefaultPrinterDC(TheApp()));
        int n = 0;
        if (printer && m_tiling.FindOnePageScale(*printer, GridMax(m_pDrawing->Environment().Settings()), kScaleGrowth, m_bMetric, n))
            m_nFittedScale = n;
    }
    // A scale still at 0 means the short search was not run or found nothing, so the full option
    // search has to answer.
    if (m_bOptionsBuilt || m_nFittedScale == 0) {
        EnsureTileOptions();
        return m_tiling.m_nOnePageScale;
    }
    return m_nFittedScale;
}

// The built flag is left alone: after a build, GetTileOptions returns the emptied list until
// BuildTileOptions is called directly.
void kPrintJob::ClearTileOptions()
{
    m_options.clear();
}

void kPrintJob::BuildTileOptions()
{
    ClearTileOptions();
    // Set before the search, so that an empty drawing or an absent printer also counts as built,
    // with no options, and is not tried again at every query.
    m_bOptionsBuilt = true;
    const int gridMax = GridMax(m_pDrawing->Environment().Settings());
    m_tiling.m_nMinScale = kStandardScales[0];
    // Starting value for the search. When no search runs, the range stays 36 to 360, and the
    // doubling at the end makes it 36 to 720.
    m_tiling.m_nMaxScale = 360;
    SRect bounds;
    m_pDrawing->GetBounds(bounds);
    std::unique_ptr<CDC> printer(bounds.IsEmpty() ? nullptr : CreateDefaultPrinterDC(TheApp()));
    if (printer) {
        m_tiling.FindFittingScales(*printer, gridMax, kScaleGrowth, m_bMetric, nullptr,
                                   [this](int n, int across, int down, int pages) {
                                       auto option = std::make_unique<kPrintTileOption>();
                                       option->m_nScale = n;
                                       option->m_nAcross = across;
                                       option->m_nDown = down;
                                       // One page takes the fixed label; 6 pages give "Fit to 6
                                       // pages".
                                       option->m_strLabel = pages == 1 ? kFitOnePage : FormatPrintf(kFitPages, pages);
                                       m_options.push_back(std::move(option));
                                   });
    }
    // Doubled in 64 bits, because a denominator above 1073741823 would overflow an int before it
    // could be limited.
    m_tiling.m_nMaxScale = SaturateToInt(2LL * m_tiling.m_nMaxScale);
}

void kPrintJob::SetTileCount(int scale)
{
    // The one-page scale found alone lies within the range the tile options give (from
    // the first option's scale to twice the last's): it needs no options to be kept in it.
    if (m_bOptionsBuilt || scale != m_nFittedScale || m_nFittedScale == 0) {
        EnsureTileOptions();
        // With a range of 36 to 720, a request for 20 becomes 36 and one for 1000 becomes 720.
        if (scale <= m_tiling.m_nMinScale)
            scale = m_tiling.m_nMinScale;
        else if (scale >= m_tiling.m_nMaxScale)
            scale = m_tiling.m_nMaxScale;
    }
    m_nScale = scale;
    // The drawing takes its new scale before the layout, which measures it at that scale.
    // ComputePageLayout is called directly, since EnsurePageLayout would keep a grid made for the
    // old scale.
    m_pDrawing->SetScale(kPageTiling::ScaleOf(m_pDrawing->GetScale(), scale, m_bMetric));
    ComputePageLayout();
}

int kPrintJob::Print()
{
    // Cleared first, so that GetFailure speaks of this print and not of an earlier one.
    m_strFailure.clear();
    std::unique_ptr<CDC> printer(CreateDefaultPrinterDC(TheApp()));
    if (!printer) {
        m_strFailure = "there is no printer";
        return 0;
    }
    EnsurePageLayout();
    const std::string caption = m_strName + "     " + kPageTiling::kScaleText + m_pDrawing->GetScale().DescribeShort();
    return m_tiling.PrintPages(*printer, m_strName, caption, m_nTrimMarks != 0, m_nScaleText != 0, m_strFailure);
}

// Draws one page into the caller's device context; the page grid has to exist before index can
// pick a page from it.
void kPrintJob::PrintTile(CDC& dc, double zoom, const RECT& printable, const RECT& area, int index)
{
    EnsurePageLayout();
    m_tiling.PrintTile(dc, zoom, printable, area, index);
}
