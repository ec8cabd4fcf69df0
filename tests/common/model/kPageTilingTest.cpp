// The page tiling on the reference printer (600 dpi, Letter): the usable rectangle's
// arithmetic at the ends of the int range, and the kept extents and the one-page search
// against the plain path that measures every step anew.
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/kDrawing.h"
#include "common/model/kExtentServices.h"
#include "common/model/kLayer.h"
#include "common/model/kPageTiling.h"
#include "platform/base/CodePage1252.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/ReferencePrinter.h"
#include "tests/support/common/application/TestEnvironment.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// A box with a label at its top-right corner, in a 10-point font whatever the scale unless
// given another height (negative: twips of paper, positive: logical units of the world), as
// printing lays it out on the context; counts how often it is measured. It keeps what it
// measured until its caches are dropped, as shapes keep the bounds they drew, and counts
// the drops.
class LabelledBox : public kShape
{
public:
    LabelledBox(const SRect& box, std::string text, int fontHeight = -200)
        : m_box(box), m_text(std::move(text)), m_nFontHeight(fontHeight)
    {
    }

    void GetBounds(SRect& bounds) const override { bounds = m_box; }
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool) override
    {
        if (m_bKept) {
            bounds = m_kept;
            return;
        }
        Measure(bounds, dc);
        m_kept = bounds;
        m_bKept = true;
    }
    void DiscardCaches() override
    {
        kShape::DiscardCaches();
        m_bKept = false;
        ++(m_text.empty() ? s_droppedUnlabelled : s_droppedLabelled);
    }
    kShape* Clone() const override { return new LabelledBox(m_box, m_text, m_nFontHeight); }
    const std::string& Text() const { return m_text; }
    // A rectangle holding the bounds on the context, from a bound of the label's width.
    void Bound(SRect& bound, Sdc& dc) const
    {
        bound = m_box;
        if (m_text.empty())
            return;
        SelectFont(dc);
        const SIZE size = dc.GetTextExtentBound(Utf8ToCodePage1252(m_text));
        bound.Union(SRect(m_box.right, SaturateToInt(static_cast<long long>(m_box.top) + size.cy),
                          SaturateToInt(static_cast<long long>(m_box.right) + size.cx), m_box.top));
    }

    static inline int s_measured = 0;
    static inline int s_measuredUnlabelled = 0;
    static inline int s_droppedLabelled = 0;
    static inline int s_droppedUnlabelled = 0;

private:
    void Measure(SRect& bounds, Sdc& dc)
    {
        ++s_measured;
        if (m_text.empty())
            ++s_measuredUnlabelled;
        bounds = m_box;
        if (m_text.empty())
            return;
        SelectFont(dc);
        const SIZE size = dc.GetTextExtent(m_text);
        // At the smallest scales a label measures past the int range in world units.
        bounds.Union(SRect(m_box.right, SaturateToInt(static_cast<long long>(m_box.top) + size.cy),
                           SaturateToInt(static_cast<long long>(m_box.right) + size.cx), m_box.top));
    }

    void SelectFont(Sdc& dc) const
    {
        LOGFONT font{};
        font.lfHeight = m_nFontHeight;
        std::strcpy(font.lfFaceName, "Arial");
        dc.SelectFontRec(font);
    }

    SRect m_box;
    std::string m_text;
    int m_nFontHeight;
    SRect m_kept;
    bool m_bKept = false;
};

// 1 in = 20 ft at 24 units a foot.
std::unique_ptr<kDrawing> MakeDrawing(const std::vector<LabelledBox*>& shapes)
{
    auto drawing = std::make_unique<kDrawing>("Tiling", kScale(kPaperInch, kWorldFoot, 20.0, 24), ModuleEnvironment());
    kLayer* layer = drawing->AddLayerByName("Symbols");
    for (LabelledBox* shape : shapes)
        layer->AddShape(shape, false);
    return drawing;
}

// Boxes over 600 x 400 ft, labels on some of them: the world's extent decides.
std::unique_ptr<kDrawing> World()
{
    std::vector<LabelledBox*> shapes;
    for (int i = 0; i < 60; ++i) {
        const int x = (i % 10) * 60 * 24;
        const int y = (i / 10) * 66 * 24;
        const std::string label = i % 4 == 0 ? "Unit " + std::to_string(i) : "";
        shapes.push_back(new LabelledBox(SRect(x, y + 240, x + 480, y), label));
    }
    return MakeDrawing(shapes);
}

// Two boxes 100 ft apart with long labels: at small scales the paper-size labels stick
// far out of the world's bounds and decide.
std::unique_ptr<kDrawing> Labels()
{
    const std::string text = "Final rest of unit 2, facing north, 14 ft from the curb line";
    return MakeDrawing({new LabelledBox(SRect(0, 240, 240, 0), text), new LabelledBox(SRect(2400, 480, 2640, 240), text)});
}

// 150 labelled boxes over 900 x 600 ft in heights that round to another device size from
// one step to the next (odd twips of paper, odd logical units of the world): the labels
// along the edges decide, and those inside are measured only where the pages change.
std::unique_ptr<kDrawing> Crowd()
{
    const int heights[] = {-190, 37, -211, 41, -163, 29};
    std::vector<LabelledBox*> shapes;
    for (int i = 0; i < 150; ++i) {
        const int x = (i % 15) * 60 * 24;
        const int y = (i / 15) * 60 * 24;
        shapes.push_back(new LabelledBox(SRect(x, y + 240, x + 480, y), "Unit " + std::to_string(i) + " final rest",
                                         heights[i % 6]));
    }
    return MakeDrawing(shapes);
}

// A label only: its paper size never shrinks, so it never fits a narrow page.
std::unique_ptr<kDrawing> Banner()
{
    return MakeDrawing({new LabelledBox(SRect(0, 24, 24, 0), std::string(400, 'W'))});
}

struct ReferencePrinter
{
    std::unique_ptr<CDC> dc{CreateReferencePrinterDC()};
};

// While it lives the boxes without a label keep their extent at every scale, as the
// shape library says of its plain shapes; bounded, the labelled ones are bounded from
// their label's length, as the library bounds its text boxes.
struct UnlabelledBoxesKeep : kExtentServices
{
    explicit UnlabelledBoxesKeep(bool bounded = false) : m_bBounded(bounded)
    {
        m_environment.Provide<kExtentServices>(this);
    }
    bool KeepsExtentAtAnyScale(const kShape& shape) const override
    {
        const auto* box = dynamic_cast<const LabelledBox*>(&shape);
        return box && box->Text().empty();
    }
    bool BoundExtent(kShape& shape, Sdc& dc, SRect& bound) const override
    {
        const auto* box = dynamic_cast<const LabelledBox*>(&shape);
        if (!m_bBounded || !box)
            return false;
        box->Bound(bound, dc);
        return true;
    }
    bool m_bBounded;
    TestEnvironment m_environment;
};

// The plain path while it lives, for the drawings that reach the module's environment.
struct PlainPath
{
    PlainPath() : kept(kEnvironment::Module().GetShortcuts())
    {
        kEnvironment::Shortcuts plain = kept;
        plain.reusingExtents = false;
        kEnvironment::Module().SetShortcuts(plain);
    }
    ~PlainPath() { kEnvironment::Module().SetShortcuts(kept); }
    const kEnvironment::Shortcuts kept;
};

} // namespace

TEST(kPageTilingTest, UsableRectStaysInRangeAtTheEndsOfInt)
{
    ReferencePrinter printer;
    ASSERT_TRUE(printer.dc);
    kPageTiling tiling(nullptr);
    struct Case
    {
        RECT printable;
        int inset;
        RECT usable;
    };
    // 600 dpi: an inset of 25 hundredths is 150 pixels.
    const Case cases[] = {
        {{100, 200, 5000, 6000}, 25, {250, 350, 4850, 5850}},
        {{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, 25, {INT_MAX, INT_MAX, INT_MIN, INT_MIN}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 25, {INT_MIN + 150, INT_MIN + 150, INT_MAX - 150, INT_MAX - 150}},
        {{0, 0, 100, 100}, INT_MAX, {INT_MAX, INT_MAX, INT_MIN, INT_MIN}},
        {{0, 0, 100, 100}, INT_MIN, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
    };
    for (const Case& c : cases) {
        tiling.m_nBorderInset = c.inset;
        const RECT usable = tiling.UsableRect(*printer.dc, c.printable);
        EXPECT_EQ(usable.left, c.usable.left);
        EXPECT_EQ(usable.top, c.usable.top);
        EXPECT_EQ(usable.right, c.usable.right);
        EXPECT_EQ(usable.bottom, c.usable.bottom);
    }
    tiling.m_bBorder = false;
    const RECT wide{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    const RECT same = tiling.UsableRect(*printer.dc, wide);
    EXPECT_EQ(same.left, INT_MIN);
    EXPECT_EQ(same.right, INT_MAX);
}

// A print scale keeps the drawing's resolution in the new world unit, within what a
// drawing holds and reads back: never below one logical unit a world unit, never past 16
// bits, and with at least 19.2 logical units an inch of paper.
TEST(kPageTilingTest, APrintScaleKeepsAResolutionTheDrawingReadsBack)
{
    struct Case
    {
        kScale own;
        int n;
        bool metric;
        int resolution;
    };
    const Case cases[] = {
        {kScale(kPaperInch, kWorldFoot, 10.0, 100), 120, false, 100},
        {kScale(kPaperCentimetre, kWorldCentimetre, 1.0, 10), 100, true, 1000},
        // A metre is 0.3 ft: one unit a metre would round to none a foot.
        {kScale(kPaperCentimetre, kWorldMetre, 1.0, 1), 1200, false, 1},
        // At 1:120 one unit a foot is 10 an inch of paper, too few: 2 a foot.
        {kScale(kPaperCentimetre, kWorldMetre, 1.0, 1), 120, false, 2},
        // At 1:1 an inch of paper is 2 units at 24 a foot: 231 a foot.
        {kScale(kPaperInch, kWorldFoot, 20.0, 24), 1, false, 231},
        // 3000 a inch is 36000 a foot.
        {kScale(kPaperInch, kWorldInch, 1.0, 3000), 120, false, 32767},
    };
    for (const Case& c : cases) {
        const kScale scale = kPageTiling::ScaleOf(c.own, c.n, c.metric);
        EXPECT_EQ(scale.m_nResolution, c.resolution) << c.own.m_nWorldUnit << " " << c.own.m_nResolution;
        EXPECT_TRUE(scale.HasUsableDivisors());
    }
}

TEST(kPageTilingTest, MarginsBeyondThePageGiveAnEmptyLayout)
{
    // Margins of 3e38 in put the printable rectangle at the ends of int; the page is then
    // no size at all and the layout says one page, with nothing wrapped around.
    ReferencePrinter printer;
    std::unique_ptr<kDrawing> drawing = World();
    kPageTiling tiling(drawing.get());
    tiling.m_dLeftMargin = tiling.m_dTopMargin = 3e38;
    tiling.m_dRightMargin = tiling.m_dBottomMargin = 3e38;
    tiling.ComputePageLayout(printer.dc.get());
    EXPECT_LE(tiling.m_dPageWidth, 0.0);
    EXPECT_LE(tiling.m_dPageHeight, 0.0);
    EXPECT_EQ(tiling.PageCount(), 1);
}

TEST(kPageTilingTest, OnePageSearchFindsWhatTheWholeSearchFinds)
{
    ReferencePrinter printer;
    ASSERT_TRUE(printer.dc);
    struct Case
    {
        const char* name;
        std::unique_ptr<kDrawing> (*make)();
        int growth;
        bool metric;
        // Whether the bounds and the paper size of what sticks out tell where it fits.
        bool hinted;
    };
    const Case cases[] = {
        {"world", World, 10, false, true},           {"world metric", World, 20, true, true},
        {"labels", Labels, 10, false, true},         {"labels fine steps", Labels, 20, false, true},
        {"crowd", Crowd, 20, false, true},           {"crowd metric", Crowd, 10, true, true},
        {"banner", Banner, 10, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kDrawing> drawing = c.make();
        const kScale own = drawing->GetScale();
        int whole = 0;
        bool wholeFound = false;
        int wholeMeasures = 0;
        {
            PlainPath plain;
            kPageTiling tiling(drawing.get());
            tiling.ComputePageGeometry(*printer.dc);
            LabelledBox::s_measured = 0;
            tiling.FindFittingScales(*printer.dc, 10, c.growth, c.metric, nullptr, [&](int n, int, int, int pages) {
                if (pages == 1) {
                    whole = n;
                    wholeFound = true;
                }
            });
            wholeMeasures = LabelledBox::s_measured;
        }
        kPageTiling tiling(drawing.get());
        tiling.ComputePageGeometry(*printer.dc);
        LabelledBox::s_measured = 0;
        int alone = 0;
        EXPECT_EQ(tiling.FindOnePageScale(*printer.dc, 10, c.growth, c.metric, alone), wholeFound);
        EXPECT_EQ(drawing->GetScale(), own) << "the scale is given back";
        if (!wholeFound)
            continue;
        EXPECT_EQ(alone, whole);
        const int shapes = static_cast<int>(drawing->FindLayer("Symbols")->Members().GetCount());
        // Where the bounds and the labels' paper size tell where it fits, a few steps are
        // measured; the banner's label gives no such hint and its steps are walked.
        const int measures = LabelledBox::s_measured / shapes;
        if (c.hinted) {
            EXPECT_LE(measures, 5) << "the whole search measured " << wholeMeasures / shapes << " times";
        }
        // Laying the page out at that scale measures nothing again.
        drawing->SetScale(kPageTiling::ScaleOf(own, alone, c.metric));
        LabelledBox::s_measured = 0;
        tiling.ComputePageLayout(printer.dc.get());
        EXPECT_EQ(LabelledBox::s_measured, 0);
        EXPECT_EQ(tiling.PageCount(), 1);
    }
}

TEST(kPageTilingTest, KeptExtentsGiveThePlainLayoutsAndScales)
{
    ReferencePrinter printer;
    // What the labelled boxes measured with the unlabelled ones kept, by drawing.
    std::map<std::unique_ptr<kDrawing> (*)(), int> unbounded;
    for (const int services : {0, 1, 2}) {
        const bool split = services > 0;
        for (auto make : {World, Labels, Crowd, Banner}) {
            SCOPED_TRACE(services == 2 ? "labelled boxes bounded" : split ? "unlabelled boxes kept" : "every box measured");
            // Unlabelled boxes, when kept, are measured once for the tiling's life;
            // bounded labelled ones only where their bound reaches past the others.
            std::unique_ptr<UnlabelledBoxesKeep> keep(split ? new UnlabelledBoxesKeep(services == 2) : nullptr);
            std::unique_ptr<kDrawing> drawing = make();
            const int shapes = static_cast<int>(drawing->FindLayer("Symbols")->Members().GetCount());
            struct Result
            {
                std::vector<std::vector<int>> found;
                SRect extent, grid;
                int pages = 0;
                std::int16_t border = 0;
                int steps = 0;
                int passes = 0;
                int unlabelled = 0;
                int measured = 0;
            };
            const auto run = [&] {
                Result result;
                kPageTiling tiling(drawing.get());
                tiling.ComputePageLayout(printer.dc.get());
                LabelledBox::s_measured = LabelledBox::s_measuredUnlabelled = 0;
                tiling.FindFittingScales(
                    *printer.dc, 10, 20, false, [&] { ++result.passes; },
                    [&](int n, int across, int down, int pages) { result.found.push_back({n, across, down, pages}); });
                result.steps = LabelledBox::s_measured / shapes;
                result.measured = LabelledBox::s_measured;
                result.unlabelled = LabelledBox::s_measuredUnlabelled;
                // Twice, as the dialog's Apply does: the second is measured or kept.
                for (int pass = 0; pass < 2; ++pass) {
                    drawing->SetScale(kPageTiling::ScaleOf(drawing->GetScale(), result.found.front()[0], false));
                    tiling.ComputePageLayout(printer.dc.get());
                }
                result.extent = tiling.m_rcExtent;
                result.grid = tiling.m_rcGrid;
                result.pages = tiling.PageCount();
                result.border = tiling.m_nBorderWidth;
                return result;
            };
            const kScale own = drawing->GetScale();
            Result plain;
            {
                PlainPath path;
                plain = run();
            }
            drawing->SetScale(own);
            const Result kept = run();
            // The banner never fits a page: every one of its steps is walked by the plain path.
            ASSERT_GE(plain.found.size(), make == Banner ? 1u : 2u);
            EXPECT_EQ(kept.found, plain.found);
            // Only the steps around where the pages change are measured, each once; the
            // banner's label gives no hint where it would fit, and its steps are walked.
            if (make == Banner) {
                EXPECT_LE(kept.passes, plain.passes);
            } else {
                EXPECT_LT(kept.passes, plain.passes / 2) << "of " << plain.passes;
            }
            EXPECT_LE(kept.steps, kept.passes);
            // Where the labels along the edges already need the pages of the step below,
            // those inside are not measured.
            if (make == Crowd) {
                EXPECT_LT(kept.steps, kept.passes);
            }
            EXPECT_EQ(plain.passes, plain.steps);
            if (split) {
                EXPECT_EQ(kept.unlabelled, 0) << "measured with the page layout before the search";
            } else if (make == World) {
                EXPECT_GT(kept.unlabelled, 0);
            }
            const int labelled = kept.measured - kept.unlabelled;
            if (services == 1)
                unbounded[make] = labelled;
            // Labels inside the others' extent are not measured where the whole is.
            if (services == 2 && (make == World || make == Crowd)) {
                EXPECT_LT(labelled, unbounded[make]);
            }
            if (make == Banner)
                continue;
            EXPECT_EQ(kept.extent, plain.extent);
            EXPECT_EQ(kept.grid, plain.grid);
            EXPECT_EQ(kept.pages, plain.pages);
            EXPECT_GT(kept.pages, 1);
            EXPECT_EQ(kept.border, plain.border);
        }
    }
}

// A search step drops the caches of the members it measures, not those of the members kept
// at every scale; giving the drawing its scale back drops every cache, and the drawing then
// measures at its own scale as before. The plain path drops every cache at every step.
TEST(kPageTilingTest, SearchStepsDropOnlyTheCachesOfWhatTheyMeasure)
{
    ReferencePrinter printer;
    UnlabelledBoxesKeep keep;
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain path" : "kept extents");
        std::unique_ptr<PlainPath> path(plain ? new PlainPath : nullptr);
        std::unique_ptr<kDrawing> drawing = World();
        int unlabelled = 0;
        for (const auto& member : drawing->FindLayer("Symbols")->Members().GetMembers())
            unlabelled += static_cast<const LabelledBox&>(*member).Text().empty() ? 1 : 0;
        const int labelled = static_cast<int>(drawing->FindLayer("Symbols")->Members().GetCount()) - unlabelled;
        ASSERT_GT(unlabelled, 0);
        ASSERT_GT(labelled, 0);
        const kScale own = drawing->GetScale();
        kPageTiling tiling(drawing.get());
        tiling.ComputePageLayout(printer.dc.get());
        const SRect before = tiling.m_rcExtent;
        LabelledBox::s_droppedLabelled = LabelledBox::s_droppedUnlabelled = 0;
        int passes = 0;
        tiling.FindFittingScales(*printer.dc, 10, 20, false, [&] { ++passes; }, nullptr);
        EXPECT_EQ(drawing->GetScale(), own);
        ASSERT_GT(passes, 2);
        if (plain)
            EXPECT_EQ(LabelledBox::s_droppedUnlabelled, unlabelled * (passes + 1));
        else
            EXPECT_EQ(LabelledBox::s_droppedUnlabelled, unlabelled) << "once, when the scale is given back";
        EXPECT_GE(LabelledBox::s_droppedLabelled, labelled * (passes + 1));
        kPageTiling fresh(drawing.get());
        fresh.ComputePageLayout(printer.dc.get());
        EXPECT_EQ(fresh.m_rcExtent, before);
    }
}
