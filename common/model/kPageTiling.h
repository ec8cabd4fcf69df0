#pragma once
// A drawing printed at its own scale over a grid of pages: the page layout on a printer
// (the printable rectangle inside the margins, the usable one inside the border, how many
// pages the drawing needs and the grid centred on it), the search for the scales that fit
// the drawing on fewer and fewer pages, and the pages themselves with their labels,
// alignment marks and caption. Print to Scale and the control's print job both print so.
#include "common/application/kScale.h"
#include "common/geometry/SPoint.h"
#include "common/geometry/SRect.h"
#include "common/geometry/SSize.h"
#include "platform/base/WinTypes.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDC;
class kDrawing;
class kExtentParts;

class kPageTiling
{
public:
    static constexpr const char* kPageLabel = "Page %d of %d     Row %d, Column %d";
    static constexpr const char* kScaleText = "Scale: ";

    explicit kPageTiling(kDrawing* drawing) : m_pDrawing(drawing) {}

    // The printable device rectangle inside the margins, and the usable one inside that
    // (inset by the border's share of an inch when there is a border).
    RECT PrintableRect(CDC& printer) const;
    RECT UsableRect(CDC& printer, const RECT& printable) const;

    // Lays the drawing out on the printer's pages at the drawing's scale. Without a printer
    // only the page count is reset (1 x 1) and the extent emptied.
    void ComputePageLayout(CDC* printer);
    // Only the page's part of the layout: the printable and usable rectangles and the page
    // size in inches, no extent.
    void ComputePageGeometry(CDC& printer);

    // The scale 1 : n in the user's unit system (metric: centimetre to metre, else inch to
    // foot) with the logical units of the drawing's scale keeping their size, unless the
    // scale needs finer ones (or coarser) to be one a drawing's file reads back.
    static kScale ScaleOf(const kScale& own, int n, bool metric);

    // Searches the denominators from the one that fits the drawing on gridMax x gridMax
    // pages upward, growing each step by n / growth (at least 1), until one fits a single
    // page. Each denominator that needs fewer pages than any before (at most gridMax each
    // way) is reported to found, and sets the smallest, largest and one-page denominators.
    // pass runs once per step measured. The drawing's scale is given back afterwards.
    // With kept extents only the steps around those where the pages change are measured
    // (between two steps that need the same pages, every step needs them), as the
    // one-page search does; the plain path measures every step. A step needs no more
    // pages across or down than a smaller one, so where the members that reached furthest
    // out before already need as many pages as the last step below, the others are not
    // measured.
    void FindFittingScales(CDC& printer, int gridMax, int growth, bool metric, const std::function<void()>& pass,
                           const std::function<void(int n, int across, int down, int pages)>& found);
    // The denominator that search reports as fitting one page, without the others: the
    // first of its steps at which the drawing fits one page. Few steps are measured: first
    // where the drawing's bounds, with what stuck out of them at paper size at the last
    // step measured, would fit, then down from a step that fits until one does not. That
    // takes the drawing to need no fewer pages at a smaller denominator. False (nothing
    // set) when the search would find none. The drawing's scale is given back afterwards.
    bool FindOnePageScale(CDC& printer, int gridMax, int growth, bool metric, int& n);

    // One page of the grid at the zoom into the printable and usable device rectangles:
    // the drawing clipped to the usable rectangle, and the sheet's border lines.
    void PrintTile(CDC& dc, double zoom, const RECT& printable, const RECT& usable, int index) const;
    // The words and marks around a printed page: the page label of a grid, the trim marks
    // at the seams when asked, and the caption on the last page when asked.
    void PrintPageText(CDC& dc, int index, const std::string& caption, bool trimMarks, bool withCaption) const;
    // Every page of the grid as one job on the printer; the pages printed, 0 when the job
    // did not reach the printer or its file, failure then saying what became of it.
    int PrintPages(CDC& dc, const std::string& jobName, const std::string& caption, bool trimMarks,
                   bool withCaption, std::string& failure) const;

    int PageCount() const { return m_nPagesAcross * m_nPagesDown; }

    // The drawing's extent on the printer at a scale is measured once and kept (with the
    // page set-up it was measured under) while the tiling lives, and at another scale
    // only what follows the scale (texts, labels) is measured again: the drawing must not
    // change meanwhile. With the drawing's environment's shortcut off, every layout and
    // search step measures the whole drawing anew: the plain path the kept one must equal.
    bool ReusingExtents() const;

    kDrawing* m_pDrawing;
    // The page margins, inches.
    double m_dLeftMargin = 1.0;
    double m_dTopMargin = 1.0;
    double m_dRightMargin = 1.0;
    double m_dBottomMargin = 1.0;
    bool m_bBorder = true;
    // How far the usable rectangle lies inside the printable one with a border, in
    // hundredths of an inch (of the printer's pixels per inch, truncated).
    int m_nBorderInset = 25;
    // The colour mode of the drawing's print pass (Sdc).
    int m_nColorMode = 2;

    double m_dPageWidth = 6.0;
    double m_dPageHeight = 8.5;
    int m_nMinScale = 36;
    int m_nMaxScale = 360;
    int m_nOnePageScale = 36;
    int m_nPagesAcross = 1;
    int m_nPagesDown = 1;
    std::int16_t m_nBorderWidth = 0;
    SRect m_rcExtent;
    SRect m_rcGrid;
    SSize m_szPage;
    RECT m_rcPrintable{0, 0, 0, 0};
    RECT m_rcUsable{0, 0, 0, 0};

private:
    // The extent at the drawing's scale on a context mapped to the usable rectangle at the
    // centre, zoom 1, and the logical units per device pixel there.
    struct Measured
    {
        kScale scale;
        RECT usable;
        SPoint centre;
        int dpiX = 0;
        int dpiY = 0;
        SRect extent;
        double unitsPerPixel = 1.0;
    };
    Measured Measure(CDC& printer, const RECT& usable, const SPoint& centre);
    // The extent kept from a measure at the drawing's scale on that page; null when none is.
    const Measured* Kept(CDC& printer, const RECT& usable, const SPoint& centre) const;
    // A part of that extent, never more, from the kept parts and the members that reached
    // furthest out when measured before; the extent itself (whole set) where it is kept or
    // the part would be no cheaper.
    SRect MeasureFurthest(CDC& printer, const RECT& usable, const SPoint& centre, bool& whole);
    // Whether the kept parts were measured in the scale's logical units.
    bool PartsFit(const kScale& scale) const;
    // The drawing at a search step's scale: with kept parts in its logical units only the
    // members measured at each step drop their caches; the search gives the drawing its
    // own scale back through kDrawing::SetScale, which drops every cache.
    void ScaleForSearch(const kScale& scale);
    // The search's first denominator: the smallest at which the drawing's bounds fit
    // gridMax x gridMax pages.
    long long FirstDenominator(int gridMax) const;
    // The pages a search step needs, and the extent's size in paper inches there.
    struct Fit
    {
        long long across = 1;
        long long down = 1;
        double width = 0.0;
        double height = 0.0;
    };
    struct Search;
    // The first step at which the drawing fits one page; the step count when none does.
    int FirstOnePageStep(Search& search);
    // The pages at every step up to last, measuring only where they change.
    std::vector<Fit> FitsUpTo(Search& search, int last);
    std::vector<Measured> m_measured;
    // The members that keep their extent at every scale, measured once while the logical
    // units stay those they were measured in (another unit converts the geometry).
    std::shared_ptr<kExtentParts> m_pParts;
    int m_nPartsWorldUnit = 0;
    int m_nPartsResolution = 0;
};
