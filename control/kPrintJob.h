#pragma once
// The control's print job: a copy of the drawing printed without any dialog on the
// application's current printer, at a chosen scale on one page or tiled over several, with
// optional border lines, trim marks at the seams and a caption with the job name and the
// scale. The job offers the scales that fit the drawing on fewer and fewer pages (its tile
// options). It measures the drawing only when something asks: a print fitted to one page
// looks for that scale alone and builds no tile options, and each extent is measured once.
#include "kPrintTileOption.h"
#include "common/model/kPageTiling.h"

#include <memory>
#include <string>
#include <vector>

class CDC;
class kDrawing;

// The flags a job is made with.
enum ControlPrintFlags : unsigned {
    kPrintNoProgress = 0x1, // always set: no wait cursor or progress window
    kPrintBorder = 0x4,     // border lines along the margins, the drawing 0.2 in inside them
    kPrintMonochrome = 0x8, // the drawing in monochrome instead of the printer's colours
    kPrintScaleText = 0x10, // the last page carries the job name and the scale
    kPrintTrimMarks = 0x20, // marks at the seams of tiled pages
};

class kPrintJob
{
public:
    static constexpr const char* kFitOnePage = "Fit to 1 page ";
    static constexpr const char* kFitPages = "Fit to %d pages";
    // The scales of the print to scale lists; a job uses only the first.
    static constexpr int kStandardScales[18] = {36, 60, 72, 96, 120, 144, 240, 360, 600,
                                                25, 50, 100, 150, 200, 250, 300, 350, 400};

    // Works on the drawing (the caller's copy, whose scale it changes). The margins are
    // paper lengths ("1.5 in"); a text that does not read as one counts 1 in.
    kPrintJob(kDrawing* drawing, int scale, const std::string& name, const std::string& left,
              const std::string& top, const std::string& right, const std::string& bottom, unsigned flags);
    ~kPrintJob();
    kPrintJob(const kPrintJob&) = delete;
    kPrintJob& operator=(const kPrintJob&) = delete;

    void SetMargins(const std::string& left, const std::string& top, const std::string& right,
                    const std::string& bottom);
    // Measures the drawing at its scale on the printer's pages inside the margins.
    void ComputePageLayout();
    // The scales that fit the drawing on fewer and fewer pages, at most Print/GridMax each
    // way, down to one page.
    void BuildTileOptions();
    void ClearTileOptions();
    // Prints at 1 : scale, kept within the smallest and largest denominators.
    void SetTileCount(int scale);
    // Every page on the current printer; the pages, 0 without a printer or when the job
    // did not reach it (GetFailure then says what became of it).
    int Print();
    const std::string& GetFailure() const { return m_strFailure; }
    void PrintTile(CDC& dc, double zoom, const RECT& printable, const RECT& area, int index);

    // Built when first asked for.
    const std::vector<std::unique_ptr<kPrintTileOption>>& GetTileOptions();
    int GetScale() const { return m_nScale; }
    int GetMinScale();
    int GetMaxScale();
    // The scale that fits one page; the tile options are built only when the drawing
    // fits no page at any scale the search tries.
    int GetOnePageScale();
    int GetPagesAcross();
    int GetPagesDown();
    // The pages Print sends at the scale set.
    int PageCount()
    {
        EnsurePageLayout();
        return m_tiling.PageCount();
    }
    const RECT& GetDrawingArea() const { return m_tiling.m_rcUsable; }
    const RECT& GetPrintableRect() const { return m_tiling.m_rcPrintable; }

private:
    void EnsureTileOptions();
    void EnsurePageLayout();

    kDrawing* m_pDrawing;
    int m_nScale;
    std::string m_strName;
    unsigned m_nNoProgress;
    unsigned m_nBorder;
    unsigned m_nMonochrome;
    unsigned m_nScaleText;
    unsigned m_nTrimMarks;
    std::vector<std::unique_ptr<kPrintTileOption>> m_options;
    // The margins, the drawing area, the page grid and the range of denominators.
    kPageTiling m_tiling;
    bool m_bMetric = false;
    bool m_bOptionsBuilt = false;
    bool m_bLaidOut = false;
    // The one-page scale found without the tile options; 0 while none was looked for.
    int m_nFittedScale = 0;
    // What became of the last job that failed.
    std::string m_strFailure;
};
