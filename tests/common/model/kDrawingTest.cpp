// The drawing: the default drawing and its scale, layers and the current layer, index
// paths and the effective styles along them, drawing layer by layer, scale changes and
// the coordinate fit, copies, properties and the record in every version it is read in.
#include "DrawingRecordBytes.h"
#include "LayerTestSupport.h"

#include "common/application/CQvDrawApp.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/model/CorruptFileException.h"
#include "common/model/kFMPt.h"
#include "common/model/kStationLn.h"
#include "common/model/kStreetsLayer.h"
#include "common/styles/ksFill.h"
#include "common/styles/ksText.h"
#include "platform/base/CException.h"
#include "tests/support/common/application/ScopedModuleApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

using kDrawingTest = RecordingDrawingTest;

// The drawing "D" (US scale) with the layers named, each holding the shapes given.
std::unique_ptr<kDrawing> DrawingWith(const std::vector<std::string>& names)
{
    auto drawing = std::make_unique<kDrawing>("D", kUsScale, ModuleEnvironment());
    // Layers get ids 1, 2, 3 and so on in the order of the names, and the paths in the tests below
    // count on it: with {"A", "B"}, path {2, 1} is the first member of "B".
    for (const std::string& name : names)
        drawing->AddLayerByName(name);
    return drawing;
}

kShape* At(kDrawing& drawing, const kIndexPath& path)
{
    // The range runs over the whole path. An empty path gives the range 0 to 0, which resolves to
    // the drawing itself.
    return drawing.FindByPath(path, 0, static_cast<int>(path.size()));
}

// --- the default drawing -------------------------------------------------------------

TEST_F(kDrawingTest, DefaultDrawingInEitherUnitSystem)
{
    struct Case {
        const char* name;
        const char* profile;
        kScale scale;
        const char* face;
    };
    const Case cases[] = {
        {"imperial", "", kScale(kPaperInch, kWorldFoot, 20.0, 120), "Arial"},
        {"metric", "[WorldSettings]\nUnitType=1\n[Fonts]\nTextTypeFace=Liberation Sans\n",
         kScale(kPaperCentimetre, kWorldMetre, 2.5, 400), "Liberation Sans"},
    };
    for (const Case& c : cases) {
        // The profile has to be in place before the drawing is made, because CreateDefault picks
        // the unit system and the text face from the environment at that moment.
        m_world.ReloadProfile(c.profile);
        std::unique_ptr<kDrawing> drawing(kDrawing::CreateDefault(m_world.Environment()));
        EXPECT_EQ(&drawing->Environment(), &m_world.Environment()) << c.name;
        EXPECT_EQ(drawing->GetName(), "Drawing") << c.name;
        EXPECT_EQ(drawing->GetScale(), c.scale) << c.name;
        // Id 0 stands for no current layer. Layer ids start at 1, so the two cannot be confused.
        EXPECT_EQ(drawing->GetCurrentLayerId(), 0) << c.name;
        EXPECT_EQ(LayerNames(*drawing), (std::vector<std::string>{"Streets", "Symbols", "Field Measurements"}))
            << c.name;
        EXPECT_EQ(Ids(drawing->Layers()), (std::vector<int>{1, 2, 3})) << c.name;
        EXPECT_NE(kStreetsLayer::Of(drawing->FindLayer("Streets")), nullptr) << c.name;
        EXPECT_EQ(drawing->FindLayer("Symbols")->GetRuntimeClass(), RUNTIME_CLASS(kLayer)) << c.name;

        // The drawing's style: black lines on a white solid fill, and its text at the
        // setting's 18 inches in the final scale.
        const kStyleHead& style = drawing->GetStyle();
        // The colour starts at 1, which is not black, so a getter that left it untouched could not
        // pass the first check.
        COLORREF color = 1;
        WORD pattern = 0;
        EXPECT_TRUE(style.GetLineColor(color) && color == RGB(0, 0, 0)) << c.name;
        EXPECT_TRUE(style.GetFillColor(color) && color == RGB(255, 255, 255)) << c.name;
        EXPECT_TRUE(style.GetFillPattern(pattern) && pattern == ksFill::kPatternSolid) << c.name;
        const ksText* text = style.FindText();
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_STREQ(text->Font().lfFaceName, c.face) << c.name;
        // Logical units in one real inch. The world unit is a foot of 12 inches in the imperial
        // case and a metre of 39.37 inches in the metric one, so one expected size serves both.
        const double inch = c.scale.WorldToLogical(1.0) / (std::string(c.name) == "metric" ? 39.37 : 12.0);
        // In a LOGFONT a negative height asks for the character height, so only the magnitude is
        // compared. The 2 percent leaves room for rounding to whole logical units.
        EXPECT_TRUE(NearRelative(std::abs(text->Font().lfHeight), 18 * inch, 0.02)) << c.name;
        // The streets are striped 4 inches wide in the final scale.
        EXPECT_TRUE(NearRelative(drawing->FindLayer("Streets")->LineWidth(), 4 * inch, 0.05)) << c.name;

        // The measurement layer writes in its line colour, small.
        kLayer* measurement = nullptr;
        // The layer comes back through the reference argument and is dereferenced right below, so
        // the test has to stop here if there is none.
        ASSERT_TRUE(drawing->FindMeasurementLayer(measurement)) << c.name;
        // The two colours start out different, so the comparison below cannot succeed on two
        // values that were never filled in.
        COLORREF line = 0, textColor = 1;
        ASSERT_TRUE(measurement->GetStyle().GetLineColor(line));
        const ksText* small = measurement->GetStyle().FindText();
        ASSERT_NE(small, nullptr);
        EXPECT_TRUE(small->GetTextColor(textColor) && textColor == line) << c.name;
        // The 12-point default font has height -240, which is 20 units a point, so -160 is 8
        // points. Unlike the drawing's text, this height is the same number in both unit systems.
        EXPECT_EQ(small->Font().lfHeight, -160) << c.name;
        EXPECT_EQ(small->GetMargin(), 1) << c.name;
    }
}

TEST_F(kDrawingTest, TheDrawingReachesTheEnvironmentItIsMadeWithAndItsCopiesToo)
{
    kEnvironment own;
    kDrawing plain(own);
    kDrawing named("Named", kScale(), own);
    // A second environment becomes the module's one after both drawings exist. A drawing that
    // looked up the module's environment when asked would now answer with the wrong address.
    kEnvironment module;
    module.EnterModule();
    for (const kDrawing* drawing : {&plain, &named})
        EXPECT_EQ(&drawing->Environment(), &own);
    // The copy and the clone are made while the other environment is in force, so they can only
    // reach "own" by taking it from their source.
    kDrawing copy(named);
    EXPECT_EQ(&copy.Environment(), &own);
    std::unique_ptr<kShape> clone(named.Clone());
    EXPECT_EQ(&static_cast<kDrawing&>(*clone).Environment(), &own);
    // The module is left while its environment still exists, so later tests do not find a
    // destroyed one in force.
    module.LeaveModule();
}

TEST_F(kDrawingTest, TheMeasurementLayerComesOnlyWithStreetsAndOnlyOnce)
{
    // Without a "Streets" layer there is nothing to measure against, so no "Field Measurements"
    // layer is added.
    auto plain = DrawingWith({"Symbols"});
    plain->EnsureMeasurementLayer();
    EXPECT_EQ(LayerNames(*plain), std::vector<std::string>{"Symbols"});
    // The resolution is raised all the same.
    EXPECT_EQ(plain->GetScale().m_nResolution, 120);

    // The measurement layer is already there, in the middle of the list. It must be neither added
    // again nor moved to the end.
    auto streets = DrawingWith({"Streets", "Field Measurements", "Symbols"});
    streets->EnsureMeasurementLayer();
    EXPECT_EQ(LayerNames(*streets), (std::vector<std::string>{"Streets", "Field Measurements", "Symbols"}));

    // With a world unit of inches the resolution stays at 24, where the US scale above was raised
    // to 120.
    kDrawing other("D", kScale(kPaperInch, kWorldInch, 1.0, 24), ModuleEnvironment());
    other.EnsureMeasurementLayer();
    EXPECT_EQ(other.GetScale().m_nResolution, 24);
}

// --- layers --------------------------------------------------------------------------

TEST_F(kDrawingTest, LayersByNameTakeTheDrawingsStyle)
{
    kDrawing drawing("D", kUsScale, ModuleEnvironment());
    // The width is set before any layer is added, so the 7 found on a new layer below comes from
    // the drawing's style.
    drawing.GetStyle().SetLineWidth(7);
    kLayer* exact = drawing.AddLayerByName("Streets");
    // Names are compared with case. Only the exact "Streets" makes a streets layer; "streets"
    // makes a plain layer beside it, and "STREETS" finds neither.
    kLayer* lower = drawing.AddLayerByName("streets");
    EXPECT_NE(kStreetsLayer::Of(exact), nullptr);
    EXPECT_EQ(lower->GetRuntimeClass(), RUNTIME_CLASS(kLayer));
    EXPECT_EQ(lower->LineWidth(), 7u);
    EXPECT_EQ(drawing.FindLayer("streets"), lower);
    EXPECT_EQ(drawing.FindLayerById(1), exact);
    EXPECT_EQ(drawing.FindLayer("STREETS"), nullptr);
    // A null layer is ignored: the count stays at the two layers added above.
    drawing.AddLayer(nullptr);
    EXPECT_EQ(drawing.Layers().GetCount(), 2u);

    // The shape is added selected, so clearing the layer has to empty the selection as well. An id
    // left behind there would name a shape that is gone.
    lower->AddShape(Box(), true);
    drawing.ClearLayer("streets");
    EXPECT_TRUE(lower->Members().IsEmpty());
    EXPECT_TRUE(lower->Members().Selected().empty());
}

TEST_F(kDrawingTest, DeletingTheCurrentLayerLeavesNoCurrentLayer)
{
    auto drawing = DrawingWith({"A", "B"});
    InvalidationLog context;
    ASSERT_TRUE(drawing->SetCurrentLayerByName("B", context));
    EXPECT_EQ(drawing->GetCurrentLayerName(), "B");
    EXPECT_FALSE(drawing->DeleteLayer("C"));
    // Removing "A" moves "B" from position 1 to position 0, yet "B" stays current, because the
    // current layer is remembered by id and not by position.
    EXPECT_TRUE(drawing->DeleteLayer("A"));
    EXPECT_EQ(drawing->GetCurrentLayerName(), "B");
    EXPECT_TRUE(drawing->DeleteLayer("B"));
    EXPECT_EQ(drawing->GetCurrentLayerId(), 0);
    EXPECT_EQ(drawing->GetCurrentLayerName(), "");
    // New layers never reuse an id.
    EXPECT_EQ(drawing->AddLayerByName("C")->GetId(), 3);
}

TEST_F(kDrawingTest, AnotherLayerBecomesCurrentOnlyWhenItExists)
{
    auto drawing = DrawingWith({"A", "B"});
    kLayer* a = drawing->FindLayer("A");
    kLayer* b = drawing->FindLayer("B");
    // The boxes have their left edges at 0 and 100, which is how the repainted rectangles are told
    // apart at the end.
    a->AddShape(Box(0), true);
    b->AddShape(Box(100), false);
    InvalidationLog context;
    ASSERT_TRUE(drawing->SetCurrentLayerByName("A", context));
    // Making "A" current may already have reported rectangles. They are dropped so that the
    // refused calls below can be checked for reporting none.
    context.rects.clear();

    // Names and positions that name no layer change nothing: the old layer stays current
    // and keeps its selection.
    EXPECT_FALSE(drawing->SetCurrentLayerByName("Z", context));
    // Positions count from 0, so with two layers 2 is the first one past the end.
    EXPECT_FALSE(drawing->SetCurrentLayer(2, context));
    EXPECT_FALSE(drawing->SetCurrentLayer(-1, context));
    EXPECT_EQ(drawing->GetCurrentLayer(), a);
    EXPECT_EQ(a->Members().Selected(), kShapeSelList::Selection{1});
    EXPECT_TRUE(context.rects.empty());

    // A real change deactivates the old layer and repaints both.
    ASSERT_TRUE(drawing->SetCurrentLayer(1, context));
    EXPECT_EQ(drawing->GetCurrentLayer(), b);
    EXPECT_TRUE(a->Members().Selected().empty());
    std::vector<int> lefts;
    for (const SRect& r : context.rects)
        lefts.push_back(r.left);
    // Only the presence of both left edges is checked. The order of the rectangles, and how many
    // there are, stays free.
    EXPECT_NE(std::find(lefts.begin(), lefts.end(), 0), lefts.end());
    EXPECT_NE(std::find(lefts.begin(), lefts.end(), 100), lefts.end());
}

TEST_F(kDrawingTest, TheLaneWidthOverrideIsTakenOnce)
{
    // The template steps reach the override under either name.
    for (void (kDrawing::*apply)() : {&kDrawing::ApplyLaneWidthOverride, &kDrawing::ApplyScaleToStreets}) {
        // Each round needs a new drawing, because applying the override removes the attribute that
        // the next round starts from.
        auto drawing = DrawingWith({"Streets", "Symbols"});
        kLayer* streets = drawing->FindLayer("Streets");
        streets->SetAttribute("LWOverride", "1");
        // The same attribute on another layer serves as a control: it must survive, since only the
        // streets layer's override is taken.
        drawing->FindLayer("Symbols")->SetAttribute("LWOverride", "1");
        ((*drawing).*apply)();
        // An attribute that has been taken reads back as empty text, so a second call would find
        // no override to apply.
        EXPECT_EQ(streets->GetAttribute("LWOverride"), "");
        EXPECT_EQ(drawing->FindLayer("Symbols")->GetAttribute("LWOverride"), "1");
    }
}

// --- paths and selection -------------------------------------------------------------

TEST_F(kDrawingTest, PathsNameTheDrawingItsLayersAndTheirMembers)
{
    auto drawing = DrawingWith({"A", "B"});
    kLayer* b = drawing->FindLayer("B");
    b->AddShape(Box(), false);
    kShape* member = b->Members().GetFirst();

    EXPECT_EQ(At(*drawing, {}), drawing.get());
    EXPECT_EQ(At(*drawing, {2}), b);
    EXPECT_EQ(At(*drawing, {2, 1}), member);
    // An id that names nothing gives null at the layer level as well as at the member level. The
    // search does not fall back to the nearest shape it did find.
    EXPECT_EQ(At(*drawing, {9}), nullptr);
    EXPECT_EQ(At(*drawing, {2, 9}), nullptr);
    EXPECT_EQ(drawing->FindByPath2(kIndexPath{2, 1}, 0, 2), member);
}

TEST_F(kDrawingTest, SelectingByPathSelectsThatShapeAlone)
{
    auto drawing = DrawingWith({"A", "B"});
    kLayer* a = drawing->FindLayer("A");
    kLayer* b = drawing->FindLayer("B");
    // There is one selected shape in the other layer and one in the target layer itself, so
    // selecting by path has to clear both.
    a->AddShape(Box(), true);
    b->AddShape(Box(), false);
    b->AddShape(Box(), true);
    InvalidationLog context;

    drawing->SelectByPath({2, 1}, context);
    EXPECT_TRUE(a->Members().Selected().empty());
    EXPECT_EQ(b->Members().Selected(), kShapeSelList::Selection{1});
    EXPECT_TRUE(drawing->IsSelectedAtPath({2, 1}));
    // Only the exact path of the selected shape counts. A neighbour, the layer above it and a path
    // that goes deeper than the shape all answer no.
    EXPECT_FALSE(drawing->IsSelectedAtPath({2, 2}));
    EXPECT_FALSE(drawing->IsSelectedAtPath({2}));
    EXPECT_FALSE(drawing->IsSelectedAtPath({2, 1, 1}));

    // The path of the single selected shape comes from the current layer.
    kIndexPath path;
    // A shape is selected at this point, but there is no current layer to look in, so no path is
    // added.
    EXPECT_FALSE(drawing->AddIdTo(path));
    // Making "B" current must keep the selection that "B" already has; the checks below depend on
    // it.
    drawing->SetCurrentLayerByName("B", context);
    EXPECT_TRUE(drawing->AddIdTo(path));
    EXPECT_EQ(path, (kIndexPath{2, 1}));
    SRect bounds;
    EXPECT_TRUE(drawing->GetSelectionBounds(bounds));
    // The rectangle is left, top, right, bottom with y growing upwards, so the top of 10 is
    // greater than the bottom of 0.
    EXPECT_EQ(bounds, SRect(0, 10, 10, 0));

    // A path that ends at a layer selects no member, but the old selection is cleared all the
    // same.
    drawing->SelectByPath({2}, context);
    EXPECT_TRUE(b->Members().Selected().empty());
}

TEST_F(kDrawingTest, EffectiveStylesComeFromTheNearestLevelThatSetsThem)
{
    auto drawing = DrawingWith({"L"});
    kLayer* layer = drawing->FindLayer("L");
    // The layer is green and 3 wide, the first member blue and 5 wide, and the second member sets
    // nothing. The fill is left to the drawing, so each level is the nearest source for some query
    // below.
    layer->GetStyle().SetLineColor(RGB(0, 255, 0));
    layer->GetStyle().SetLineWidth(3);
    auto* own = Box();
    own->GetStyle().SetLineColor(RGB(0, 0, 255));
    own->GetStyle().SetLineWidth(5);
    layer->AddShape(own, false);
    layer->AddShape(Box(), false);
    kDrawing bare{ModuleEnvironment()};

    struct Case {
        const char* name;
        kDrawing* drawing;
        kIndexPath path;
        // Every query has this one signature with its result widened to DWORD, so that colours,
        // widths and patterns fit in one table. The lambdas below capture nothing, which is what
        // lets them convert to a plain function pointer.
        DWORD (*query)(kDrawing&, const kIndexPath&, int&);
        DWORD value;
        // 0 when the target of the path sets the value itself, 1 when it comes from a level above
        // or from the built-in default.
        int inherited;
    };
    const auto lineColor = [](kDrawing& d, const kIndexPath& p, int& f) -> DWORD { return d.GetPathLineColor(p, f); };
    const auto lineWidth = [](kDrawing& d, const kIndexPath& p, int& f) -> DWORD { return d.GetPathLineWidth(p, f); };
    const auto fillColor = [](kDrawing& d, const kIndexPath& p, int& f) -> DWORD { return d.GetPathFillColor(p, f); };
    const auto fillPattern = [](kDrawing& d, const kIndexPath& p, int& f) -> DWORD {
        return d.GetPathFillPattern(p, f);
    };
    const auto patternColor = [](kDrawing& d, const kIndexPath& p, int& f) -> DWORD {
        return d.GetPathPatternColor(p, f);
    };
    const auto linePattern = [](kDrawing& d, const kIndexPath& p, int& f) -> DWORD {
        return static_cast<DWORD>(d.GetPathLinePattern(p, f));
    };
    // The missing member {1, 9} still gets an answer: the levels that do exist are used, so it
    // takes the layer's green and is marked as inherited. FindByPath gives null for such a path.
    const Case cases[] = {
        {"the member's own colour", drawing.get(), {1, 1}, lineColor, RGB(0, 0, 255), 0},
        {"the layer's colour", drawing.get(), {1, 2}, lineColor, RGB(0, 255, 0), 1},
        {"the layer itself", drawing.get(), {1}, lineColor, RGB(0, 255, 0), 0},
        {"the drawing's fill", drawing.get(), {1, 2}, fillColor, RGB(255, 255, 255), 1},
        {"the member's width", drawing.get(), {1, 1}, lineWidth, 5, 0},
        {"the layer's width", drawing.get(), {1, 2}, lineWidth, 3, 1},
        {"a missing member", drawing.get(), {1, 9}, lineColor, RGB(0, 255, 0), 1},
        {"default line colour", &bare, {}, lineColor, 0, 1},
        {"default line pattern", &bare, {}, linePattern, 0, 1},
        {"default line width", &bare, {}, lineWidth, 0, 1},
        {"default fill colour", &bare, {}, fillColor, RGB(255, 255, 255), 1},
        {"default fill pattern", &bare, {}, fillPattern, 1, 1},
        {"default pattern colour", &bare, {}, patternColor, 0, 1},
    };
    for (const Case& c : cases) {
        // The flag starts at -1, which matches neither expected value, so a query that does not
        // write it fails.
        int inherited = -1;
        EXPECT_EQ(c.query(*c.drawing, c.path, inherited), c.value) << c.name;
        EXPECT_EQ(inherited, c.inherited) << c.name;
    }
}

TEST_F(kDrawingTest, TheEffectiveTextStyleTakesTextAndMarginFromTheTargetOnly)
{
    auto drawing = DrawingWith({"L"});
    kLayer* layer = drawing->FindLayer("L");
    ksText* layerText = layer->GetStyle().GetOrAddText(kFontRec(), 0, 0);
    // The alignment is set on the layer only and the text colour on the member only, while both
    // have a text. The result below shows which properties come down from above and which do not.
    layerText->SetHAlign(Sdc::kAlignRight);
    layerText->SetText("layer");
    auto* member = Box();
    ksText* memberText = member->GetStyle().GetOrAddText(kFontRec(), 0, 0);
    memberText->SetTextColor(RGB(255, 0, 0));
    memberText->SetText("member");
    layer->AddShape(member, false);

    const std::unique_ptr<ksText> effective = drawing->GetPathTextStyle({1, 1});
    BYTE align = 0;
    COLORREF color = 0;
    EXPECT_TRUE(effective->GetHAlign(align) && align == Sdc::kAlignRight);
    EXPECT_TRUE(effective->GetVAlign(align) && align == Sdc::kAlignMiddle);
    EXPECT_TRUE(effective->GetTextColor(color) && color == RGB(255, 0, 0));
    EXPECT_EQ(effective->Text(), "member");
    // The font is still the drawing's. The plain font record that the layer and the member were
    // given on creation does not override it.
    EXPECT_EQ(effective->Font(), drawing->GetStyle().FindText()->Font());
    // When the path ends at the layer, the layer is the target, and so its own text is the one
    // returned.
    EXPECT_EQ(drawing->GetPathTextStyle({1})->Text(), "layer");

    // Nothing set anywhere: the 12-point Arial with no property marked as set.
    const std::unique_ptr<ksText> none = kDrawing(ModuleEnvironment()).GetPathTextStyle({});
    EXPECT_EQ(none->GetFlags(), 0);
    EXPECT_EQ(none->Font().lfHeight, -240);
    EXPECT_EQ(none->GetMargin(), 3);
}

// --- drawing -------------------------------------------------------------------------

class kDrawingPasses : public RecordingDrawingTest
{
protected:
    void SetUp() override
    {
        RecordingDrawingTest::SetUp();
        m_drawing = DrawingWith({"Streets", "Symbols", "Field Measurements"});
        int x = 10;
        // The layers get strokes at x = 10, 20 and 30 in their order, so an x value in a result
        // tells which layer drew it. All are added selected, so the overlay pass has to choose
        // among them.
        for (kLayer* layer : m_drawing->GetLayers()) {
            layer->AddShape(new StrokeShape(x), true);
            x += 10;
        }
    }

    static constexpr COLORREF kRed = RGB(255, 0, 0);
    static constexpr COLORREF kGray = RGB(128, 128, 128);

    std::unique_ptr<kDrawing> m_drawing;
    InvalidationLog m_context;
};

TEST_F(kDrawingPasses, WithoutACurrentLayerEveryLayerDrawsInItsColours)
{
    // Even in the editing window nothing is grayed while no layer is current, since there is then
    // no layer to set off from the others.
    sdc().m_bEditorWindow = TRUE;
    m_drawing->Draw(sdc());
    EXPECT_EQ(Strokes(), (std::vector<DrawnStroke>{{10, 10, kRed, R2_COPYPEN},
                                                   {20, 10, kRed, R2_COPYPEN},
                                                   {30, 10, kRed, R2_COPYPEN}}));
}

TEST_F(kDrawingPasses, InactiveLayersAreGrayedOnlyInTheEditingWindow)
{
    m_drawing->SetCurrentLayerByName("Symbols", m_context);
    m_drawing->Draw(sdc());
    // Reading the strokes also empties the record: the check after the second Draw sees three
    // strokes and not six.
    for (const DrawnStroke& s : Strokes())
        EXPECT_EQ(s.color, kRed) << s.x;

    sdc().m_bEditorWindow = TRUE;
    m_drawing->Draw(sdc());
    // The measurement layer is never grayed.
    EXPECT_EQ(Strokes(), (std::vector<DrawnStroke>{{10, 10, kGray, R2_COPYPEN},
                                                   {20, 10, kRed, R2_COPYPEN},
                                                   {30, 10, kRed, R2_COPYPEN}}));
    // Graying works through the context's colour mode, so the mode has to be back to normal
    // afterwards or later drawing would come out gray.
    EXPECT_EQ(sdc().m_nColorMode, Sdc::kColorNormal);
}

TEST_F(kDrawingPasses, ClippedDrawingGraysInactiveLayersInAnyContext)
{
    m_drawing->SetCurrentLayerByName("Symbols", m_context);
    // The clip ends at x = 25, so the measurement layer's stroke at 30 is left out. The editing
    // flag is not set, yet the first layer is grayed, unlike in Draw.
    EXPECT_EQ(m_drawing->DrawIfVisible(sdc(), SRect(0, 100, 25, -100)), 1);
    EXPECT_EQ(Strokes(), (std::vector<DrawnStroke>{{10, 10, kGray, R2_COPYPEN}, {20, 10, kRed, R2_COPYPEN}}));
}

TEST_F(kDrawingPasses, TheOverlayPassShowsOnlyTheCurrentLayersSelection)
{
    // All three shapes are selected, but without a current layer the overlay pass adds nothing to
    // the three ordinary strokes.
    m_drawing->DrawPasses(sdc(), true);
    EXPECT_EQ(Strokes().size(), 3u);

    m_drawing->SetCurrentLayerByName("Symbols", m_context);
    sdc().m_bEditorWindow = TRUE;
    m_drawing->DrawPasses(sdc(), true);
    const std::vector<DrawnStroke> strokes = Strokes();
    ASSERT_EQ(strokes.size(), 4u);
    // The extra stroke comes last, so it lies on top of all the layers. Its shifted y marks it as
    // drawn by the overlay pass and not by the layer's own pass.
    EXPECT_EQ(strokes[3], (DrawnStroke{20, StrokeShape::kOverlayY + 10, kRed, R2_COPYPEN}));

    // Outside the clip nothing is drawn, though the selection's handles are made.
    EXPECT_EQ(m_drawing->DrawClippedPasses(sdc(), SRect(500, 100, 600, -100), true), 1);
    EXPECT_TRUE(Strokes().empty());
    // With the same clip but no overlay pass the result is 0, so the 1 above came from the
    // selection alone.
    EXPECT_EQ(m_drawing->DrawClippedPasses(sdc(), SRect(500, 100, 600, -100), false), 0);
}

TEST_F(kDrawingPasses, TheOutputPassLeavesOutWhatTheMeasurementLayerDoesNotPrint)
{
    m_drawing->SetCurrentLayerByName("Symbols", m_context);
    m_drawing->DrawOutputPass(sdc(), Sdc::kColorNormal);
    EXPECT_EQ(StrokeXs(Strokes()), (std::vector<int>{10, 20}));
    // The print steps' pass is the same, and leaves the context's colour mode as it was.
    sdc().m_nColorMode = Sdc::kColorNormal;
    m_drawing->DrawLabelPass(sdc(), Sdc::kColorPrint);
    EXPECT_EQ(StrokeXs(Strokes()), (std::vector<int>{10, 20}));
    EXPECT_EQ(sdc().m_nColorMode, Sdc::kColorNormal);
}

// --- scale ---------------------------------------------------------------------------

TEST_F(kDrawingTest, AScaleChangeMovesShapesOnlyWhenTheLogicalUnitsChange)
{
    auto drawing = DrawingWith({"L"});
    kLayer* layer = drawing->FindLayer("L");
    auto* point = new kFMPt(SPoint(100, -40), kFMPt::kMarkPlus, kFMPt::kFrameNone);
    layer->AddShape(point, false);
    layer->GetStyle().SetLineWidth(10);
    const int textHeight = drawing->GetStyle().FindText()->Font().lfHeight;
    // This fills the handle cache in the point's style. The assertion that follows makes sure it
    // is there, so that finding it gone later means the scale change dropped it.
    point->ShowHandles(sdc());
    ASSERT_NE(point->GetStyle().FindHandleCache(), nullptr);

    // The new paper unit and ratio change how the drawing is put on paper, not how long a world
    // foot is in logical units, so the point stays. The cached handles are dropped even so.
    drawing->SetScale(kScale(kPaperCentimetre, kWorldFoot, 50.0, 24));
    EXPECT_EQ(point->GetPosition(), SPoint(100, -40));
    EXPECT_EQ(drawing->GetScale(), kScale(kPaperCentimetre, kWorldFoot, 50.0, 24));
    EXPECT_EQ(point->GetStyle().FindHandleCache(), nullptr);

    // Only the resolution changes, from 24 to 120, so everything in logical units grows by 5: the
    // point from (100, -40) to (500, -200), the line width from 10 to 50, and the text height
    // alike.
    drawing->SetScale(kScale(kPaperCentimetre, kWorldFoot, 50.0, 120));
    EXPECT_EQ(point->GetPosition(), SPoint(500, -200));
    EXPECT_EQ(layer->LineWidth(), 50u);
    EXPECT_EQ(drawing->GetStyle().FindText()->Font().lfHeight, textHeight * 5);
}

TEST_F(kDrawingTest, FittingIntoTheCoordinateRangeCentresAndCoarsens)
{
    // The application must be declared before the guard that installs it, so that it is destroyed
    // after the guard has let go of it.
    CQvDrawApp app;
    app.m_nCoordinateMax = 10000;
    ScopedModuleApp module(app);
    struct Case {
        const char* name;
        SPoint a, b;
        std::int16_t resolution;
        bool changed;
        std::int16_t newResolution;
        bool fits;
    };
    // The limit is 10000. From 10000 to 19000 is 9000 wide, so centring is enough. At 50000 wide,
    // 24 * 0.18 = 4.32 gives 4, and 50000 * 4 / 24 is about 8333, which fits. With resolution 2
    // the product is 0.36 and is held at 1, which leaves about 25000, so that row does not expect
    // a fit.
    const Case cases[] = {
        {"within the limit", {-5000, -100}, {5000, 100}, 24, false, 24, true},
        {"off centre, fits once centred", {10000, 0}, {19000, 100}, 24, true, 24, true},
        {"50 000 wide: 0.18 of the resolution", {10000, 0}, {60000, 100}, 24, true, 4, true},
        {"never below 1", {10000, 0}, {60000, 100}, 2, true, 1, false},
    };
    for (const Case& c : cases) {
        kDrawing drawing("D", kScale(kPaperInch, kWorldFoot, 20.0, c.resolution), ModuleEnvironment());
        kLayer* layer = drawing.AddLayerByName("L");
        auto* a = new kFMPt(c.a, 2, 0);
        auto* b = new kFMPt(c.b, 2, 0);
        layer->AddShape(a, false);
        layer->AddShape(b, false);
        EXPECT_EQ(drawing.FitToCoordinateRange(), c.changed) << c.name;
        EXPECT_EQ(drawing.GetScale().m_nResolution, c.newResolution) << c.name;
        // A drawing that already fits must keep its exact coordinates, so the checks for centring
        // do not apply to it.
        if (!c.changed) {
            EXPECT_EQ(a->GetPosition(), c.a) << c.name;
            continue;
        }
        SRect bounds;
        drawing.GetBounds(bounds);
        // Centred bounds have edges that add up to 0. An odd extent cannot be halved exactly in
        // whole units, so a difference of 1 is allowed.
        EXPECT_LE(std::abs(bounds.left + bounds.right), 1) << c.name;
        EXPECT_LE(std::abs(bounds.top + bounds.bottom), 1) << c.name;
        if (c.fits) {
            EXPECT_LE(bounds.Width(), 10000) << c.name;
        }
    }
}

// --- properties ----------------------------------------------------------------------

TEST_F(kDrawingTest, TheFileNameCommandSetsOnlyTheDrawingsAttribute)
{
    auto drawing = DrawingWith({"L"});
    kLayer* layer = drawing->FindLayer("L");
    layer->GetStyle().GetOrAddText(kFontRec(), 0, 0);
    // The second argument is 2, which would double the layer's text if the command were passed on
    // as a size change. The height of -240 below shows that it was not.
    drawing->SetProperty("Cmd=FileName;Value=C:\\Scenes\\a.qvd", "2");
    EXPECT_EQ(drawing->GetAttribute("FileName"), "C:\\Scenes\\a.qvd");
    EXPECT_EQ(layer->GetStyle().FindText()->Font().lfHeight, -240);

    const int before = drawing->GetStyle().FindText()->Font().lfHeight;
    // A plain property goes to the layers as well as to the drawing: the layer's height goes from
    // -240 to -480, and the drawing's own doubles too.
    drawing->SetProperty("TxtSize", "2");
    EXPECT_EQ(layer->GetStyle().FindText()->Font().lfHeight, -480);
    EXPECT_EQ(drawing->GetStyle().FindText()->Font().lfHeight, before * 2);
}

TEST_F(kDrawingTest, ShapesCentredOnAShapeAreNamedByTheirPaths)
{
    class Carrier : public ShapeTestBox
    {
    public:
        using ShapeTestBox::ShapeTestBox;
        // The carrier lies exactly where a matching box does and differs only in this answer, so
        // its position cannot be the reason it is left out.
        bool CarriesShapes() const override { return true; }
    };
    auto drawing = DrawingWith({"A", "B"});
    drawing->FindLayer("A")->AddShape(new ShapeTestBox(SRect(40, 60, 60, 40)), false);
    drawing->FindLayer("B")->AddShape(new ShapeTestBox(SRect(500, 600, 600, 500)), false);
    drawing->FindLayer("B")->AddShape(new ShapeTestBox(SRect(45, 55, 55, 45)), false);
    drawing->FindLayer("B")->AddShape(new Carrier(SRect(45, 55, 55, 45)), false);
    // The target's centre is (50, 50). The box in "A" and the second one in "B" share it, the
    // first in "B" is centred on (550, 550), and the carrier would have been {2, 3}. The target
    // itself belongs to no layer.
    const ShapeTestBox target(SRect(0, 100, 100, 0));
    std::vector<kIndexPath> paths;
    drawing->CollectShapesCentredOn(target, paths);
    EXPECT_EQ(paths, (std::vector<kIndexPath>{{1, 1}, {2, 2}}));
}

// --- copies --------------------------------------------------------------------------

TEST_F(kDrawingTest, AssignTakesTheContentsButKeepsIdAndPrintSettings)
{
    auto source = DrawingWith({"Streets", "Symbols"});
    source->FindLayer("Symbols")->AddShape(Box(0, 3), true);
    source->GetStyle().SetLineWidth(12);
    InvalidationLog context;
    source->SetCurrentLayerByName("Symbols", context);
    kPrtSettingsDrawing settings;
    settings.m_strPrinterName = "Source printer";
    source->SetPrintSettings(settings);
    kDrawing target("T", kScale(kPaperCentimetre, kWorldMetre, 2.5, 100), ModuleEnvironment());
    // The target's id and printer name differ from the source's, so it is visible which side each
    // of them comes from after the assignment.
    target.SetId(7);
    settings.m_strPrinterName = "Target printer";
    target.SetPrintSettings(settings);

    target.Assign(*source);
    EXPECT_EQ(target.GetName(), "D");
    EXPECT_EQ(target.GetId(), 7);
    EXPECT_EQ(target.GetScale(), kUsScale);
    EXPECT_EQ(target.LineWidth(), 12u);
    EXPECT_EQ(LayerNames(target), (std::vector<std::string>{"Streets", "Symbols"}));
    EXPECT_NE(kStreetsLayer::Of(target.FindLayer("Streets")), nullptr);
    EXPECT_EQ(Ids(target.FindLayer("Symbols")->Members()), std::vector<int>{1});
    // "Symbols" is current in the source, but the target ends up with no current layer although it
    // received the layers.
    EXPECT_EQ(target.GetCurrentLayerId(), 0);
    kPrtSettingsDrawing kept;
    ASSERT_TRUE(target.GetPrintSettings(kept));
    EXPECT_EQ(kept.m_strPrinterName, "Target printer");

    std::unique_ptr<kShape> clone(source->Clone());
    auto* copy = dynamic_cast<kDrawing*>(clone.get());
    ASSERT_NE(copy, nullptr);
    // A clone starts without print settings even though its source has them. Assign, in contrast,
    // leaves the target with the settings it had.
    EXPECT_FALSE(copy->HasPrintSettings());
    EXPECT_EQ(LayerNames(*copy), LayerNames(*source));
    // The copy's layers are its own.
    copy->FindLayer("Symbols")->Members().DeleteAll();
    EXPECT_EQ(source->FindLayer("Symbols")->Members().GetCount(), 1u);
}

// --- records -------------------------------------------------------------------------

// The contents of a drawing without layers: a layer list of version 2 whose six-byte
// body (no layers, next id) is stored inline, the current layer id and the scale.
Bytes EmptyContents(std::int32_t nextId, std::int32_t current, const kScale& scale)
{
    // The two sixes are the expanded and the stored size of the list's body; being equal, they
    // mark it as not compressed. The six bytes are a 2-byte count of 0 and the 4-byte next id. The
    // current layer id and the scale follow outside that body.
    return Bytes().u8(2).i32(6).i32(6).u16(0).i32(nextId).i32(current).add(ScaleRecord(scale));
}

TEST_F(kDrawingTest, RecordGoldenBytes)
{
    kDrawing drawing{ModuleEnvironment()};
    drawing.SetName("Scene");
    drawing.SetId(1);
    // The bytes are written out by hand so that a change of layout shows even if reading and
    // writing change together. The two zero words are the null references for the symbol shape and
    // the print settings, and the scale is the one a drawing has when none is given.
    EXPECT_EQ(Store(drawing), Bytes()
                                  .u8(6)
                                  .add(ShapeRecord(1))
                                  .add(Name("Scene"))
                                  .u16(0)
                                  .u16(0)
                                  .add(EmptyContents(0, 0, kScale(0, 0, 10.0, 100)))
                                  .data);
}

TEST_F(kDrawingTest, RecordOfASymbolDrawingCarriesTheSymbolLayersText)
{
    // The symbol shape is written as a new object with its class name, and takes the place of the
    // first of the two null references in the plain record.
    const std::vector<BYTE> symbolInfo =
        Bytes().newClass("ShapeTestBox").add(BoxData(0, SRect(1, 2, 3, 0), 4)).data;
    kDrawing drawing{ModuleEnvironment()};
    {
        const std::vector<BYTE> bytes = Bytes()
                                            .u8(6)
                                            .add(ShapeRecord(0))
                                            .add(Name("Sym"))
                                            .add(Bytes{symbolInfo})
                                            .u16(0)
                                            .add(EmptyContents(0, 0, kUsScale))
                                            .data;
        Load(drawing, bytes);
    }
    ASSERT_NE(drawing.GetSymbolInfo(), nullptr);
    // The attribute is set on the layer named "Symbol", not on the symbol shape. Storing copies
    // the layer's text to the symbol shape, which is where the drawing read back has it.
    drawing.AddLayerByName("Symbol")->SetAttribute("Class", "Sign");
    const std::vector<BYTE> written = Store(drawing);
    kDrawing read{ModuleEnvironment()};
    Load(read, written);
    EXPECT_EQ(read.GetSymbolInfo()->GetAttribute("Class"), "Sign");
    drawing.SetSymbolInfoText("");
    EXPECT_EQ(drawing.GetSymbolInfo()->GetAttributeText(), "");
}

TEST_F(kDrawingTest, RecordRoundTripsTheDefaultDrawing)
{
    std::unique_ptr<kDrawing> drawing(kDrawing::CreateDefault(m_world.Environment()));
    drawing->FindLayer("Symbols")->AddShape(Box(5, 6), true);
    InvalidationLog context;
    drawing->SetCurrentLayerByName("Symbols", context);
    kPrtSettingsDrawing settings;
    settings.m_nOrientation = 2;
    drawing->SetPrintSettings(settings);
    const std::vector<BYTE> bytes = Store(*drawing);

    kDrawing read{ModuleEnvironment()};
    Load(read, bytes);
    // Storing the drawing again must give the same bytes, which also covers the fields that the
    // checks below do not ask for.
    EXPECT_EQ(Store(read), bytes);
    EXPECT_EQ(LayerNames(read), LayerNames(*drawing));
    EXPECT_EQ(read.GetScale(), drawing->GetScale());
    EXPECT_EQ(read.GetCurrentLayerName(), "Symbols");
    kPrtSettingsDrawing readSettings;
    ASSERT_TRUE(read.GetPrintSettings(readSettings));
    EXPECT_EQ(readSettings.m_nOrientation, 2);
    // The geometry memento is the contents alone, and restores them.
    HGLOBAL geometry = drawing->SaveGeometry();
    kDrawing restored{ModuleEnvironment()};
    ASSERT_TRUE(restored.RestoreGeometry(geometry));
    // Restoring leaves the memory block with the caller, so it is freed here, once it has been
    // read.
    GlobalFree(geometry);
    EXPECT_EQ(LayerNames(restored), LayerNames(*drawing));
    // The current layer id belongs to the contents, so the memento brings the current layer back,
    // which Assign does not.
    EXPECT_EQ(restored.GetCurrentLayerName(), "Symbols");
}

TEST_F(kDrawingTest, OlderRecordsReadInTheirOwnLayouts)
{
    const kScale scale(kPaperInch, kWorldFoot, 20.0, 48);
    // Next id 4 and current layer 3 go with an empty layer list, so neither number could be worked
    // out from the layers; both have to be read from the record.
    const Bytes contents = EmptyContents(4, 3, scale);
    const std::vector<BYTE> settings = [] {
        kPrtSettingsDrawing s;
        s.m_strPrinterName = "P";
        return Store(s);
    }();
    const Bytes inlineSettings{settings};
    // The version-5 body: print settings reference and contents.
    const Bytes body = Bytes().u16(0).add(contents);
    // Equal sizes mark a body as stored inline, so the compressed case only tests inflating if the
    // deflated body has a different length.
    ASSERT_NE(Deflate(body).data.size(), body.data.size());

    struct Case {
        const char* name;
        Bytes record;
        int current;
    };
    const auto head = [](unsigned version) { return Bytes().u8(version).add(ShapeRecord(0)); };
    // Up to version 4 the contents come before the name, and from version 5 on after it. The
    // current layer is 3 in every record, but it is kept only from version 5 on; the older ones
    // read as 0.
    const Case cases[] = {
        {"0", head(0).add(contents).add(Name("Old")), 0},
        {"1", head(1).add(contents).add(Name("Old")), 0},
        {"2: inline print settings dropped", head(2).add(contents).add(Name("Old")).add(inlineSettings), 0},
        {"3", head(3).add(contents).add(Name("Old")).add(inlineSettings), 0},
        {"4: print settings reference", head(4).add(contents).add(Name("Old")).u16(0), 0},
        {"5: inline body", head(5).add(Name("Old")).u16(0).add(SizedBody(body, false)), 3},
        {"5: compressed body", head(5).add(Name("Old")).u16(0).add(SizedBody(body, true)), 3},
        {"7 reads as 6", head(7).add(Name("Old")).u16(0).u16(0).add(contents), 3},
    };
    for (const Case& c : cases) {
        kDrawing drawing{ModuleEnvironment()};
        ASSERT_NO_THROW(Load(drawing, c.record.data)) << c.name;
        EXPECT_EQ(drawing.GetName(), "Old") << c.name;
        EXPECT_EQ(drawing.GetScale(), scale) << c.name;
        EXPECT_EQ(drawing.GetCurrentLayerId(), c.current) << c.name;
        // This holds for versions 2 and 3 as well, whose records do carry settings with a printer
        // name: they are read past and dropped.
        EXPECT_FALSE(drawing.HasPrintSettings()) << c.name;
        EXPECT_EQ(drawing.Layers().GetNextId(), 4) << c.name;
    }
}

// A version-5 body that does not inflate, or whose stated size no stream of its length
// can give, is a damaged file.
TEST_F(kDrawingTest, AVersionFiveBodyThatDoesNotInflateIsDamage)
{
    const Bytes garbage = Bytes().i32(0x12345678).i32(0x9ABCDEF0);
    // 64 bytes could come out of an 8-byte stream, so there the inflating itself has to fail.
    // Deflate expands by about 1032 to 1 at most, some 8 KB here, so a stated size of 2 to the
    // 30th has to be refused as impossible.
    for (std::int32_t expanded : {64, 1 << 30}) {
        kDrawing drawing{ModuleEnvironment()};
        const Bytes record =
            Bytes().u8(5).add(ShapeRecord(0)).add(Name("Bad")).u16(0).i32(expanded).i32(8).add(garbage);
        EXPECT_THROW(Load(drawing, record.data), CorruptFileException) << expanded;
    }
}

TEST_F(kDrawingTest, EveryTruncationFailsCleanly)
{
    // The record is made to hold many kinds of object, among them a box, a station line with a
    // point, a field point and print settings, so that the cuts fall inside each of their layouts.
    std::unique_ptr<kDrawing> drawing(kDrawing::CreateDefault(m_world.Environment()));
    drawing->FindLayer("Symbols")->AddShape(Box(5, 6), true);
    auto* line = new kStationLn;
    line->AddPoint(new kStationPt(1, 2, "3", "4"));
    drawing->FindLayer("Field Measurements")->AddShape(line, false);
    drawing->FindLayer("Field Measurements")->AddShape(new kFMPt(SPoint(7, 8), 2, 1), false);
    kPrtSettingsDrawing settings;
    drawing->SetPrintSettings(settings);
    const std::vector<BYTE> bytes = Store(*drawing);
    // The loop stops one short of the full size, because the complete record is the one length
    // that loads. The cut at 0 is the empty stream.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // Each cut is read into a new drawing, so what a failed load left half filled cannot
        // affect the next one.
        kDrawing read{ModuleEnvironment()};
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(Load(read, cut), CArchiveException) << n;
    }
}

} // namespace
