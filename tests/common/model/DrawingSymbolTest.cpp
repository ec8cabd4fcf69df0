// Symbols built from a layer's members (placed, articulated and line symbols and the
// finishing every symbol gets), the drawing's symbol and drag image with their street
// lane width and source, icon refresh through the layers, the metafile copy and the
// picture of chosen members. The symbol shapes above the model are stand-ins made by
// recording symbol services; they answer to the class names the model asks for.
#include "tests/support/common/application/TestEnvironment.h"
#include "LayerTestSupport.h"
#include "SymbolStandIns.h"

#include "common/figures/cfCrossWalk.h"
#include "common/figures/cfRect.h"
#include "common/figures/olLn.h"
#include "common/model/kStreetServices.h"
#include "common/model/kSymbolServices.h"
#include "common/styles/ksText.h"
#include "platform/base/RuntimeClassRegistry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// --- stand-ins for the shapes above the model -------------------------------------------

// One part of a line symbol as the services were asked for it.
struct PartRequest {
    std::string kind; // "figure", "shape" or "shadow"
    int along = 0;
    int across = 0;
    int spacing = 0;
    int offset = 0;
    // Compares all five fields, so a test can check a whole vector of requests, with its order, in
    // one expectation.
    bool operator==(const PartRequest&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print requests in a failed
// expectation; without it the values would appear as raw bytes.
void PrintTo(const PartRequest& p, std::ostream* os)
{
    *os << p.kind << " along " << p.along << " across " << p.across << " spacing " << p.spacing << " offset "
        << p.offset;
}

// A part that is nothing but the request that made it, so a finished line symbol can be read back
// as the list of calls that built it.
class LinePart : public kShape
{
public:
    explicit LinePart(PartRequest r) : request(std::move(r)) {}
    PartRequest request;
};

class LineSymbol : public kShape
{
public:
    // The symbol owns its parts; MakeLnSymb fills them in the order in which it was handed them,
    // and the tests rely on that order.
    std::vector<std::unique_ptr<kShape>> parts;
    std::unique_ptr<outlineFigure> axis;
};

// Symbol services that make the stand-ins and record what they were asked.
class RecordingSymbolServices : public kSymbolServices
{
public:
    RecordingSymbolServices()
    {
        m_environment.Provide<kSymbolServices>(this);
        m_environment.Provide<kStreetServices>(&m_streets);
    }

    kShape* MakeLabelBox(const SPoint&, int, int) override { return nullptr; }
    kShape* MakeIcon(std::vector<kShape*>&) override { return nullptr; }
    std::unique_ptr<kDrawing> LoadDrawing(kEnvironment&, const std::string&, const std::string&) override { return nullptr; }
    kShape* MakeSymbolImage(kDrawing&, const kScale&) override { return nullptr; }

    // Takes ownership of the parts. Clearing the caller's vector leaves it no pointers to shapes
    // that now belong to the symbol. fromList is not set here, which is how the tests tell this
    // path from MakeRSymbFromList.
    kShape* MakeRSymb(std::vector<kShape*>& parts, BYTE textPosition) override
    {
        auto* symbol = new Placed(SRect(0, 1, 1, 0));
        for (kShape* part : parts)
            symbol->parts.emplace_back(part);
        parts.clear();
        symbol->textPosition = textPosition;
        return symbol;
    }
    // The members stay with their list, so the symbol gets clones of them. fromList marks the
    // result as made from the whole list rather than from parts the caller had picked and copied.
    kShape* MakeRSymbFromList(const kShapeList& members, BYTE textPosition) override
    {
        auto* symbol = new Placed(SRect(0, 1, 1, 0));
        for (const auto& member : members.GetMembers())
            symbol->parts.emplace_back(member->Clone());
        symbol->textPosition = textPosition;
        symbol->fromList = true;
        return symbol;
    }
    // The cast to a reference throws std::bad_cast for a shape that is not a Placed, so asking for
    // the outline of another kind of shape fails the test instead of passing unnoticed.
    void ShowOutlineOnly(kShape& symbol) override { ++dynamic_cast<Placed&>(symbol).outlineOnly; }
    // Null means that the shape has no figure to repeat. In the line symbol test such members, the
    // boxes, become "shape" parts, while a line or a rectangle becomes a "figure" part.
    const kFigure* FigureOf(const kShape& shape) override
    {
        const auto* holder = dynamic_cast<const FigureHolder*>(&shape);
        return holder ? holder->figure.get() : nullptr;
    }
    // Notes the axis length and the figure's class at the time of the call, since the returned
    // part keeps neither of them. The offset stays 0 because it has a meaning just for shadows.
    kShape* MakeMultiFigWrap(const kFigure& figure, const outlineFigure& axis, int along, int across,
                             int spacing) override
    {
        axes.push_back(axis.GetLength());
        figures.push_back(figure.GetRuntimeClass()->m_lpszClassName);
        return new LinePart({"figure", along, across, spacing, 0});
    }
    kShape* MakeMultiShapeWrap(const kShape&, const outlineFigure& axis, int along, int across, int spacing) override
    {
        axes.push_back(axis.GetLength());
        return new LinePart({"shape", along, across, spacing, 0});
    }
    // A shadow is given an offset and no axis, so it adds nothing to axes; a symbol with six
    // repeated parts and two shadows leaves six lengths there.
    kShape* MakeLnShadow(const kShape&, int offset) override { return new LinePart({"shadow", 0, 0, 0, offset}); }
    // Takes over both the parts and the axis: the vector is emptied and the caller's axis pointer
    // is null afterwards.
    kShape* MakeLnSymb(std::vector<kShape*>& parts, std::unique_ptr<outlineFigure>& axis) override
    {
        auto* symbol = new LineSymbol;
        for (kShape* part : parts)
            symbol->parts.emplace_back(part);
        parts.clear();
        symbol->axis = std::move(axis);
        return symbol;
    }

    // The axis lengths the repeated parts were laid out on, and the classes of the
    // figures they repeat.
    std::vector<double> axes;
    std::vector<std::string> figures;

private:
    // The streets' lane width, recorded on the stand-in street.
    struct LaneWidths : kStreetServices {
        // Appends instead of overwriting, so that a width set twice shows up as two entries.
        void SetLaneWidth(kShape& street, int width) override
        {
            dynamic_cast<Street&>(street).laneWidths.push_back(width);
        }
    } m_streets;
    TestEnvironment m_environment;
};

// --- helpers -------------------------------------------------------------------------

LineShape* Line(const SPoint& a, const SPoint& b, const std::string& attributes = "")
{
    auto* line = new LineShape(new olLn(a, b));
    if (!attributes.empty())
        line->SetAttributeText(attributes);
    return line;
}

SymbolBox* BoxAt(const SPoint& centre, const std::string& attributes = "")
{
    // A square of side 4 around the centre, with y growing upwards: centre (30, 20) gives left 28,
    // top 22, right 32, bottom 18. The centre is what later appears as a part's along and across.
    auto* box = new SymbolBox(SRect(centre.x - 2, centre.y + 2, centre.x + 2, centre.y - 2));
    if (!attributes.empty())
        box->SetAttributeText(attributes);
    return box;
}

std::vector<PartRequest> Requests(const LineSymbol& symbol)
{
    // Reads the parts back as requests, in order. A part that is no LinePart makes the reference
    // cast throw.
    std::vector<PartRequest> out;
    for (const auto& part : symbol.parts)
        out.push_back(dynamic_cast<const LinePart&>(*part).request);
    return out;
}

std::string TextOf(const kShape& shape)
{
    // Keeps a missing text apart from an empty one: the symbol text "@5:" leaves an empty text,
    // while a layer without symbol text leaves none at all.
    const ksText* text = shape.GetStyle().FindText();
    return text ? text->Text() : "<none>";
}

// --- building a symbol from a layer ----------------------------------------------------

class LayerSymbol : public ::testing::Test
{
protected:
    // The caller of MakeSymbol owns the result, so it is put into a unique_ptr at once; a null
    // result passes through as an empty pointer.
    std::unique_ptr<kShape> Make() { return std::unique_ptr<kShape>(m_layer.MakeSymbol(kUsScale, &m_services)); }

    RecordingSymbolServices m_services;
    kLayer m_layer{"Symbol"};
};

// Covers the choice made for a layer with one member. Most kinds are cloned as they are; a plain
// line or closed figure is wrapped in a placed symbol instead. The crosswalk shows that the figure
// matters and not just the shape's class: it sits in a ClosedShape like the rectangle, yet is
// copied.
TEST_F(LayerSymbol, ASingleMemberIsCopiedUnlessItIsAPlainLineOrClosedFigure)
{
    struct Case {
        const char* name;
        kShape* (*make)();
        bool copied;
    };
    const Case cases[] = {
        {"measuring tape", [] { return static_cast<kShape*>(new Tape(new olLn({0, 0}, {50, 0}))); }, true},
        {"parking stalls", [] { return static_cast<kShape*>(new Parking(new olLn({0, 0}, {50, 0}))); }, true},
        {"line symbol", [] { return static_cast<kShape*>(new LineSymbolShape(new olLn({0, 0}, {50, 0}))); }, true},
        {"crosswalk",
         [] { return static_cast<kShape*>(new ClosedShape(new cfCrossWalk(olLn({0, 0}, {0, 40}), 20, 5, 5, 5, 5))); },
         true},
        {"other shape", [] { return static_cast<kShape*>(BoxAt({5, 5})); }, true},
        {"closed figure", [] { return static_cast<kShape*>(new ClosedShape(new cfRect(SRect(0, 10, 40, 0)))); }, false},
        {"line", [] { return static_cast<kShape*>(new LineShape(new olLn({0, 0}, {50, 0}))); }, false},
    };
    for (const Case& c : cases) {
        kLayer layer("Symbol");
        kShape* member = c.make();
        layer.AddShape(member, false);
        std::unique_ptr<kShape> symbol(layer.MakeSymbol(kUsScale, &m_services));
        ASSERT_NE(symbol, nullptr) << c.name;
        if (c.copied) {
            // A different address with the same runtime class shows a clone, not the member itself
            // handed out.
            EXPECT_NE(symbol.get(), member) << c.name;
            EXPECT_EQ(symbol->GetRuntimeClass(), member->GetRuntimeClass()) << c.name;
            continue;
        }
        auto* placed = dynamic_cast<Placed*>(symbol.get());
        ASSERT_NE(placed, nullptr) << c.name;
        EXPECT_TRUE(placed->fromList) << c.name;
        EXPECT_EQ(placed->textPosition, 0) << c.name;
        ASSERT_EQ(placed->parts.size(), 1u) << c.name;
        EXPECT_EQ(placed->parts[0]->GetRuntimeClass(), member->GetRuntimeClass()) << c.name;
    }
}

// A prefix of "@", a digit from 1 to 5 and ":" sets the position to the digit less one and is cut
// from the text: "@3:Car" gives position 2 and "Car". Without a valid prefix the text stays whole,
// and a member with "TxtPosn" 5 gives position 4; otherwise the position is 0.
TEST_F(LayerSymbol, TextPositionAndTextOfAPlacedSymbol)
{
    struct Case {
        const char* name;
        const char* symbolText;
        bool memberBelow; // a member with "TxtPosn" 5
        int position;
        const char* text;
    };
    const Case cases[] = {
        {"prefix 3", "@3:Car", false, 2, "Car"},
        {"prefix wins over TxtPosn", "@1:Car", true, 0, "Car"},
        {"prefix 5 alone", "@5:", false, 4, ""},
        {"digit out of range", "@6:Car", false, 0, "@6:Car"},
        {"too short for a prefix", "@3", true, 4, "@3"},
        {"no colon", "@3-Car", false, 0, "@3-Car"},
        {"TxtPosn 5", "", true, 4, "<none>"},
        {"nothing", "", false, 0, "<none>"},
    };
    for (const Case& c : cases) {
        kLayer layer("Symbol");
        if (*c.symbolText)
            layer.SetAttribute("SymbolText", c.symbolText);
        layer.AddShape(BoxAt({0, 0}), false);
        // The other value is 4 and not absent, which shows that a "TxtPosn" of 4 does not move the
        // text: those cases expect position 0 unless a prefix says otherwise.
        layer.AddShape(BoxAt({20, 0}, c.memberBelow ? "TxtPosn=5" : "TxtPosn=4"), false);
        std::unique_ptr<kShape> symbol(layer.MakeSymbol(kUsScale, &m_services));
        auto* placed = dynamic_cast<Placed*>(symbol.get());
        ASSERT_NE(placed, nullptr) << c.name;
        EXPECT_TRUE(placed->fromList) << c.name;
        EXPECT_EQ(placed->parts.size(), 2u) << c.name;
        EXPECT_EQ(placed->textPosition, c.position) << c.name;
        EXPECT_EQ(TextOf(*placed), c.text) << c.name;
    }
}

// The tape is copied rather than wrapped, so this checks that the finishing reaches a plain copy
// too. The prefix "@3:" is cut even though a tape has no text position, and "~" becomes a line
// break: "@3:Big~Car" ends as "Big" and "Car" on two lines.
TEST_F(LayerSymbol, EverySymbolTakesTheLayersStyleAndTextButNoDrawingModeOrMessage)
{
    m_layer.GetStyle().SetLineColor(RGB(0, 0, 255));
    m_layer.SetAttributeText("SymbolText=@3:Big~Car;DCMode=LPaint;ToolMsg=Go;Cmd=Paint");
    auto* tape = new Tape(new olLn({0, 0}, {50, 0}));
    // Red on the member against blue on the layer: the blue found on the symbol can come just from
    // the layer's style replacing the member's own.
    tape->GetStyle().SetLineColor(RGB(255, 0, 0));
    m_layer.AddShape(tape, false);

    const std::unique_ptr<kShape> symbol = Make();
    ASSERT_NE(dynamic_cast<Tape*>(symbol.get()), nullptr);
    COLORREF color = 0;
    EXPECT_TRUE(symbol->GetStyle().GetLineColor(color));
    EXPECT_EQ(color, RGB(0, 0, 255));
    EXPECT_EQ(symbol->GetAttribute("Cmd"), "Paint");
    EXPECT_EQ(symbol->GetAttribute("DCMode"), "");
    EXPECT_EQ(symbol->GetAttribute("ToolMsg"), "");
    // The text of several lines, centred on white.
    const ksText* text = symbol->GetStyle().FindText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "Big\r\nCar");
    BYTE align = 0;
    EXPECT_TRUE(text->GetHAlign(align) && align == Sdc::kAlignCentre);
    EXPECT_TRUE(text->GetVAlign(align) && align == Sdc::kAlignMiddle);
    EXPECT_TRUE(text->GetTextBkColor(color) && color == RGB(255, 255, 255));
    // The layer keeps its own.
    EXPECT_EQ(m_layer.GetAttribute("DCMode"), "LPaint");
}

// A member named "ArticPrimary" makes the symbol articulated. Its parts are clones of the members
// passed through MakeRSymb, so of the four members here the one that cannot be cloned drops out
// and three remain.
TEST_F(LayerSymbol, ArticulatedSymbolOfTheMembersThatCanBeCopied)
{
    m_layer.AddShape(BoxAt({0, 0}), false);
    auto* fixed = BoxAt({10, 0});
    fixed->clonable = false;
    m_layer.AddShape(fixed, false);
    m_layer.AddShape(BoxAt({20, 0}, "Name=ArticPrimary"), false);
    // The articulated part decides before a later axis could.
    m_layer.AddShape(Line({0, 0}, {100, 0}, "AXIS"), false);
    m_layer.SetAttribute("SymbolText", "@3:Car");

    const std::unique_ptr<kShape> symbol = Make();
    auto* placed = dynamic_cast<Placed*>(symbol.get());
    ASSERT_NE(placed, nullptr);
    EXPECT_FALSE(placed->fromList);
    // The prefix "@3:" would mean position 2 for an ordinary placed symbol; an articulated one
    // stays at 0, although the prefix is still cut from the text.
    EXPECT_EQ(placed->textPosition, 0);
    EXPECT_EQ(placed->parts.size(), 3u);
    EXPECT_EQ(TextOf(*placed), "Car");

    // None when no member can be copied.
    kLayer fixedOnly("Symbol");
    // Both boxes refuse to be cloned, so there are no parts left and the result is null rather
    // than an empty symbol.
    for (SymbolBox* box : {BoxAt({0, 0}, "Name=ArticPrimary"), BoxAt({10, 0})}) {
        box->clonable = false;
        fixedOnly.AddShape(box, false);
    }
    EXPECT_EQ(fixedOnly.MakeSymbol(kUsScale, &m_services), nullptr);
}

// Each repeated part is placed by its member's centre, along and across the axis. The spacing is
// the axis length, 100, unless "Repeat" gives a readable distance. Lines marked to stretch become
// shadows at their distance from the axis.
TEST_F(LayerSymbol, LineSymbolPartsAlongTheAxis)
{
    // The axis runs 100 units to the right along y = 0; 10 ft are 240 units here.
    m_layer.AddShape(BoxAt({30, 20}), false);
    // The axis is the second member on purpose: the box before it still becomes the first part, so
    // the axis has to be found before the parts are laid out.
    m_layer.AddShape(Line({0, 0}, {100, 0}, "Axis=1"), false);
    m_layer.AddShape(BoxAt({40, -8}, "Repeat=10 ft"), false);
    // The terminator wins over the repeat distance: the spacing is -1, not the 240 that "10 ft"
    // would give.
    m_layer.AddShape(BoxAt({50, 5}, "RTerminator=1;Repeat=10 ft"), false);
    // A distance that cannot be read falls back to the axis length, 100, as if there were no
    // "Repeat".
    m_layer.AddShape(BoxAt({60, 6}, "Repeat=several"), false);
    m_layer.AddShape(Line({10, 12}, {30, 12}), false);
    // The centre of this rectangle is ((70 + 90) / 2, (30 + 10) / 2), which gives the part at 80
    // along and 20 across.
    auto* closed = new ClosedShape(new cfRect(SRect(70, 30, 90, 10)));
    closed->GetStyle().SetLineColor(RGB(0, 128, 0));
    m_layer.AddShape(closed, false);
    m_layer.AddShape(Line({20, 7}, {80, 7}, "Stretch"), false);
    // Differs from the line before in the case of the name, in having a value and in lying below
    // the axis, so the same rule must give a negative offset, -9.
    m_layer.AddShape(Line({20, -9}, {80, -9}, "STRETCH=1"), false);
    m_layer.AddShape(BoxAt({20, 30}, "Stretch"), false); // not a line: nothing

    const std::unique_ptr<kShape> symbol = Make();
    auto* lineSymbol = dynamic_cast<LineSymbol*>(symbol.get());
    ASSERT_NE(lineSymbol, nullptr);
    // Ten members make eight parts: the axis and the box marked to stretch add none. The order is
    // that of the members.
    const std::vector<PartRequest> expected{
        {"shape", 30, 20, 100, 0}, {"shape", 40, -8, 240, 0}, {"shape", 50, 5, -1, 0},
        {"shape", 60, 6, 100, 0},  {"figure", 20, 12, 100, 0}, {"figure", 80, 20, 100, 0},
        {"shadow", 0, 0, 0, 7},    {"shadow", 0, 0, 0, -9},
    };
    EXPECT_EQ(Requests(*lineSymbol), expected);
    EXPECT_EQ(m_services.figures, (std::vector<std::string>{"olLn", "cfRect"}));
    // Every part was laid out on the axis, which the symbol then owns: a copy.
    EXPECT_EQ(m_services.axes, std::vector<double>(6, 100.0));
    ASSERT_NE(lineSymbol->axis, nullptr);
    EXPECT_EQ(lineSymbol->axis->GetStart(), SPoint(0, 0));
    EXPECT_EQ(lineSymbol->axis->GetEnd(), SPoint(100, 0));
    // A figure part draws in its member's style.
    COLORREF color = 0;
    EXPECT_TRUE(lineSymbol->parts[5]->GetStyle().GetLineColor(color));
    EXPECT_EQ(color, RGB(0, 128, 0));
}

TEST_F(LayerSymbol, TheAxisItselfIsDrawnOnlyWhenAskedAndAnAxisAloneMakesNoSymbol)
{
    m_layer.AddShape(Line({0, 0}, {100, 0}, "AXIS"), false);
    EXPECT_EQ(Make(), nullptr);

    // The stretched axis lies on the reference line: offset 0. The reference line spans
    // the whole layer, so a stretched line beyond the axis's ends is measured square to it.
    kLayer drawn("Symbol");
    drawn.AddShape(Line({0, 0}, {100, 0}, "AXIS;DRAW=TRUE"), false);
    // Starts 50 units past the end of the axis. Measured to the axis's nearest point, (100, 0),
    // the distance would be about 50.2; measured square to the extended line it is 4.
    drawn.AddShape(Line({150, 4}, {200, 4}, "STRETCH"), false);
    std::unique_ptr<kShape> symbol(drawn.MakeSymbol(kUsScale, &m_services));
    auto* lineSymbol = dynamic_cast<LineSymbol*>(symbol.get());
    ASSERT_NE(lineSymbol, nullptr);
    EXPECT_EQ(Requests(*lineSymbol), (std::vector<PartRequest>{{"shadow", 0, 0, 0, 0}, {"shadow", 0, 0, 0, 4}}));
}

// This way of making a symbol ignores axis, text and style: no members give null, one gives its
// clone, and several give a placed symbol of those that can be cloned.
TEST_F(LayerSymbol, SymbolsFromMembersForADragImage)
{
    EXPECT_EQ(m_layer.MakeSymbolFromMembers(&m_services), nullptr);
    // A single member is copied whatever it is, and nothing of the layer is added.
    m_layer.SetAttribute("DCMode", "LPaint");
    // A lone axis gives no symbol through MakeSymbol, yet here it is copied like any other member.
    auto* line = Line({0, 0}, {100, 0}, "AXIS");
    m_layer.AddShape(line, false);
    std::unique_ptr<kShape> copy(m_layer.MakeSymbolFromMembers(&m_services));
    ASSERT_NE(dynamic_cast<LineShape*>(copy.get()), nullptr);
    EXPECT_NE(copy.get(), line);
    EXPECT_EQ(copy->GetAttribute("DCMode"), "");

    auto* fixed = BoxAt({10, 0});
    fixed->clonable = false;
    m_layer.AddShape(fixed, false);
    m_layer.AddShape(BoxAt({20, 0}), false);
    std::unique_ptr<kShape> symbol(m_layer.MakeSymbolFromMembers(&m_services));
    auto* placed = dynamic_cast<Placed*>(symbol.get());
    ASSERT_NE(placed, nullptr);
    EXPECT_FALSE(placed->fromList);
    EXPECT_EQ(placed->textPosition, 0);
    // Three members, one of which cannot be cloned, leave the line and the last box.
    EXPECT_EQ(placed->parts.size(), 2u);
    EXPECT_EQ(placed->GetAttribute("DCMode"), "");
}

TEST(LayerSymbolWithoutServices, OnlyACopyOfASingleMemberCanBeMade)
{
    // A precondition: the rest means something just while the module's environment offers no
    // symbol services, so the test stops here if it does.
    ASSERT_EQ(kEnvironment::Module().Find<kSymbolServices>(), nullptr);
    kLayer layer("Symbol");
    layer.AddShape(BoxAt({0, 0}), false);
    std::unique_ptr<kShape> copy(layer.MakeSymbol(kUsScale, nullptr));
    EXPECT_NE(dynamic_cast<SymbolBox*>(copy.get()), nullptr);
    layer.AddShape(BoxAt({10, 0}), false);
    // Two members have to be combined by the services, so both ways of making a symbol give null
    // without them, instead of falling back to the first member.
    EXPECT_EQ(layer.MakeSymbol(kUsScale, nullptr), nullptr);
    EXPECT_EQ(layer.MakeSymbolFromMembers(nullptr), nullptr);
}

// --- the drawing's symbol and drag image -----------------------------------------------

class DrawingSymbol : public RecordingDrawingTest
{
protected:
    // The symbol drawing "Sedan" of the file "cars.qvds" with a "Symbol" layer holding
    // the shapes.
    kLayer& SymbolLayer(std::initializer_list<kShape*> shapes)
    {
        kLayer* layer = m_drawing.AddLayerByName("Symbol");
        for (kShape* shape : shapes)
            layer->AddShape(shape, false);
        return *layer;
    }

    // Declared before the drawing, so the services are registered when the drawing is built and
    // are still alive while it is destroyed.
    RecordingSymbolServices m_services;
    kDrawing m_drawing{"Sedan", kUsScale, ModuleEnvironment()};
};

TEST_F(DrawingSymbol, TheSymbolLayersSymbolNamesItsSource)
{
    m_drawing.SetAttribute("File", "cars.qvds");
    EXPECT_EQ(m_drawing.MakeSymbol(kUsScale), nullptr);
    m_drawing.AddLayerByName("Symbols"); // not the symbol layer
    EXPECT_EQ(m_drawing.MakeSymbol(kUsScale), nullptr);

    SymbolLayer({BoxAt({0, 0}), BoxAt({20, 0})}).SetAttribute("SymbolText", "@3:Car");
    std::unique_ptr<kShape> symbol(m_drawing.MakeSymbol(kUsScale));
    auto* placed = dynamic_cast<Placed*>(symbol.get());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->textPosition, 2);
    // The source is the "File" attribute, a backslash and the drawing's name.
    EXPECT_EQ(placed->GetAttribute("Source"), "cars.qvds\\Sedan");
    // A symbol is not a drag image: its look stays.
    EXPECT_EQ(placed->outlineOnly, 0);
}

// The width is converted to the units of the scale passed in, not those of the drawing: 10 ft are
// 240 units in kUsScale and 1200 in the finer one, and 12 ft are 12 * 24 = 288. For a zero or
// unreadable width the street is left as it is, with no call at all.
TEST_F(DrawingSymbol, AStreetTakesTheTravelLaneWidthInTheScaleAskedFor)
{
    struct Case {
        const char* name;
        const char* profile;
        kScale scale;
        std::vector<int> widths;
    };
    const kScale fine(kPaperInch, kWorldFoot, 20.0, 120);
    const Case cases[] = {
        {"default 10 ft", "", kUsScale, {240}},
        {"default in a finer scale", "", fine, {1200}},
        {"12 ft", "[StreetDefaults]\nTravelLaneWidth=12 ft\n", kUsScale, {288}},
        {"zero", "[StreetDefaults]\nTravelLaneWidth=0 ft\n", kUsScale, {}},
        {"unreadable", "[StreetDefaults]\nTravelLaneWidth=wide\n", kUsScale, {}},
    };
    m_drawing.SetAttribute("File", "roads.qvds");
    SymbolLayer({new Street(SRect(0, 10, 100, -10))});
    for (const Case& c : cases) {
        // The same drawing serves each case, so the new width has to be read from the profile when
        // the symbol is made, not kept from an earlier one.
        m_world.ReloadProfile(c.profile);
        std::unique_ptr<kShape> symbol(m_drawing.MakeSymbol(c.scale));
        auto* street = dynamic_cast<Street*>(symbol.get());
        ASSERT_NE(street, nullptr) << c.name;
        EXPECT_EQ(street->laneWidths, c.widths) << c.name;
        EXPECT_EQ(street->GetAttribute("Source"), "roads.qvds\\Sedan") << c.name;
    }
    // Other shapes are left alone.
    kDrawing other("Tree", kUsScale, ModuleEnvironment());
    other.AddLayerByName("Symbol")->AddShape(BoxAt({0, 0}), false);
    std::unique_ptr<kShape> tree(other.MakeSymbol(kUsScale));
    EXPECT_NE(dynamic_cast<SymbolBox*>(tree.get()), nullptr);
}

TEST_F(DrawingSymbol, TheDragImageLayerWhenItHoldsSomethingElseTheSymbolInOutline)
{
    m_drawing.SetAttribute("File", "cars.qvds");
    EXPECT_EQ(m_drawing.MakeDragImage(kUsScale), nullptr);

    SymbolLayer({BoxAt({0, 0}), BoxAt({20, 0})});
    kLayer* drag = m_drawing.AddLayerByName("Drag Image");
    // An empty drag layer: the symbol, with its source, in outline.
    std::unique_ptr<kShape> image(m_drawing.MakeDragImage(kUsScale));
    auto* placed = dynamic_cast<Placed*>(image.get());
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->fromList);
    EXPECT_EQ(placed->outlineOnly, 1);
    EXPECT_EQ(placed->GetAttribute("Source"), "cars.qvds\\Sedan");

    // A drag layer with shapes: their symbol, without a source.
    drag->AddShape(BoxAt({0, 0}), false);
    drag->AddShape(BoxAt({5, 5}), false);
    drag->AddShape(BoxAt({10, 10}), false);
    image.reset(m_drawing.MakeSymbolDragImage(kUsScale));
    placed = dynamic_cast<Placed*>(image.get());
    ASSERT_NE(placed, nullptr);
    // Not made from the list: the drag layer's shapes were cloned one by one and joined through
    // MakeRSymb, unlike the symbol layer's two boxes above.
    EXPECT_FALSE(placed->fromList);
    EXPECT_EQ(placed->parts.size(), 3u);
    EXPECT_EQ(placed->outlineOnly, 1);
    EXPECT_EQ(placed->GetAttribute("Source"), "");

    // A single shape that is no placed symbol keeps its look.
    drag->Members().DeleteAll();
    drag->AddShape(BoxAt({0, 0}), false);
    image.reset(m_drawing.MakeDragImage(kUsScale));
    EXPECT_NE(dynamic_cast<SymbolBox*>(image.get()), nullptr);
}

// The lane width could be set both while the symbol is made and again for the drag image; one
// entry of 240 in the list shows that it happened a single time.
TEST_F(DrawingSymbol, AStreetDragImageTakesTheLaneWidthOnce)
{
    // Through the symbol, and from the drag layer.
    SymbolLayer({new Street(SRect(0, 10, 100, -10))});
    std::unique_ptr<kShape> image(m_drawing.MakeDragImage(kUsScale));
    ASSERT_NE(dynamic_cast<Street*>(image.get()), nullptr);
    EXPECT_EQ(dynamic_cast<Street&>(*image).laneWidths, std::vector<int>{240});

    m_drawing.AddLayerByName("Drag Image")->AddShape(new Street(SRect(0, 10, 50, -10)), false);
    image.reset(m_drawing.MakeDragImage(kUsScale));
    auto* street = dynamic_cast<Street*>(image.get());
    ASSERT_NE(street, nullptr);
    // The right edge at 50 tells the drag layer's street from the symbol layer's, which reaches
    // 100.
    EXPECT_EQ(street->m_rect, SRect(0, 10, 50, -10));
    EXPECT_EQ(street->laneWidths, std::vector<int>{240});
}

// --- icons -------------------------------------------------------------------------------

// A layer that holds icons: it notes what it was asked to bring up to date with.
class SyncingLayer : public kLayer
{
public:
    // The answer is fixed on construction: nonzero says that the layer changed, zero that it did
    // not.
    SyncingLayer(const std::string& name, int answer) : kLayer(name), m_answer(answer) {}
    int SyncWithFiles(const std::vector<std::string>& files, const SSize& iconSize, const ksText& nameStyle,
                      kEnvironment&) override
    {
        asked.push_back(files);
        sizes.push_back(iconSize);
        faces.push_back(nameStyle.Font().lfFaceName);
        return m_answer;
    }
    std::vector<std::vector<std::string>> asked;
    std::vector<SSize> sizes;
    std::vector<std::string> faces;

private:
    int m_answer;
};

using DrawingIcons = RecordingDrawingTest;

TEST_F(DrawingIcons, EveryLayerIsAskedAndAnyChangeCounts)
{
    kFontRec font;
    std::strcpy(font.lfFaceName, "Courier");
    const ksText style(font, Sdc::kAlignCentre, Sdc::kAlignTop);
    const std::vector<std::string> files{"a.qvt", "b.qvt"};

    kDrawing drawing("*Icons*", kPixelScale, ModuleEnvironment());
    drawing.AddLayerByName("Plain");
    // With a plain layer alone nothing changes, so the answer is false.
    EXPECT_FALSE(drawing.AddIconFromFile(files, SSize(60, 20), style));

    auto* changed = new SyncingLayer("IconsLayer1", 1);
    auto* unchanged = new SyncingLayer("IconsLayer2", 0);
    // The changing layer goes in first on purpose. A loop that stopped at the first change would
    // leave the second layer's records empty and fail the checks below.
    drawing.AddLayer(changed);
    drawing.AddLayer(unchanged);
    EXPECT_TRUE(drawing.AddIconFromFile(files, SSize(60, 20), style));
    // The layer after the one that changed was asked all the same.
    for (SyncingLayer* layer : {changed, unchanged}) {
        EXPECT_EQ(layer->asked, std::vector<std::vector<std::string>>{files});
        EXPECT_EQ(layer->sizes, std::vector<SSize>{SSize(60, 20)});
        EXPECT_EQ(layer->faces, std::vector<std::string>{"Courier"});
    }
    kDrawing calm("*Icons*", kPixelScale, ModuleEnvironment());
    calm.AddLayer(new SyncingLayer("IconsLayer1", 0));
    EXPECT_FALSE(calm.AddIconFromFile(files, SSize(60, 20), style));
}

// --- the picture of chosen members ---------------------------------------------------

using DrawingCopies = RecordingDrawingTest;

// Members are drawn in the order of the ids given, not in layer order: ids 1, 2 and 3 are the
// strokes at 10, 20 and 30, so {3, 1} draws 30 and then 10. The result is 1 when each id was found
// and 0 otherwise.
TEST_F(DrawingCopies, OnlyTheListedMembersOfTheNamedLayerAreDrawnInNormalColours)
{
    kDrawing drawing("D", kUsScale, ModuleEnvironment());
    kLayer* shapes = drawing.AddLayerByName("Shapes");
    for (int x : {10, 20, 30})
        shapes->AddShape(new StrokeShape(x, RGB(255, 0, 0)), false);
    drawing.AddLayerByName("Other")->AddShape(new StrokeShape(40), false);

    // Gray is set beforehand so that the pure red expected below proves the drawing switched to
    // normal colours itself.
    sdc().SetColorMode(Sdc::kColorGray);
    EXPECT_EQ(drawing.DrawShapesOfLayer(sdc(), "Shapes", {3, 1}), 1);
    EXPECT_EQ(Strokes(), (std::vector<DrawnStroke>{{30, 10, RGB(255, 0, 0), R2_COPYPEN},
                                                   {10, 10, RGB(255, 0, 0), R2_COPYPEN}}));
    // An id that names no member of that layer is skipped and reported.
    EXPECT_EQ(drawing.DrawShapesOfLayer(sdc(), "Shapes", {4, 2}), 0);
    // Id 2 is still drawn after the unknown id 4. Expecting 20 alone relies on Strokes() giving
    // just what was drawn since it was last read.
    EXPECT_EQ(StrokeXs(Strokes()), std::vector<int>{20});
    // No such layer: nothing drawn.
    EXPECT_EQ(drawing.DrawShapesOfLayer(sdc(), "shapes", {1}), 0);
    EXPECT_TRUE(Strokes().empty());
}

} // namespace
