/*
 * Checks kRSymb, and kIcon beside it, first as an archive record, then as geometry on a bare
 * object, then as a shape in a drawing edited by commands, keys, mouse and tool messages. A symbol
 * keeps its parts as defined, a matrix, and the parts as that matrix places them, and the geometry
 * tests compare these three. The last byte of a version 2 record is the text position, which two
 * tests overwrite to reach a chosen state. The input tests add a symbol to a layer, run an edit
 * inside ExpectOneStep or ExpectNoStep, then look the symbol up again and measure it.
 */
#include "ServicesWorld.h"
#include "ShapeWorld.h"

#include "common/figures/cfRect.h"
#include "common/figures/olLn.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kIcon.h"
#include "common/model/kMultiShapeWrap.h"
#include "common/shapes/kLnSymb.h"
#include "common/shapes/kLnWrap.h"
#include "common/shapes/ShapeSteps.h"
#include "common/shapes/kRSymb.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "platform/services/CMenu.h"
#include "platform/profile/AppProfile.h"
#include "platform/services/ModifierKeys.h"
#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// Takes any kShape, so that the same helper gives the bytes of a kRSymb and of a kIcon. The
// reference is not const because Serialize serves loading as well as storing.
Bytes StoreSymbol(kShape& shape)
{
    return StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
}

// Builds a matrix record by hand: a byte 1, then rows, columns and element count as words, then
// the elements as doubles. The count comes from the vector and is not checked against rows times
// cols, so the caller must keep them in step. The identity gives 1 + 2 + 2 + 2 + 9 * 8 = 79 bytes.
Bytes MatrixRecord(const std::vector<double>& elements, WORD rows = 3, WORD cols = 3)
{
    Bytes bytes = Concat({Bytes{1}, Word(rows), Word(cols), Word(static_cast<WORD>(elements.size()))});
    for (double e : elements)
        bytes = Concat({bytes, Double(e)});
    return bytes;
}

const std::vector<double> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// A symbol of one box 400 wide and 200 high centred on (200, 100) of its own coordinates.
kRSymb* NewBoxSymbol(std::vector<kShape*> extra = {})
{
    // The box goes in before the extra parts. Tests rely on this order: GetFirst() is the box, and
    // the last member is the last extra part.
    std::vector<kShape*> parts = {new kCfWrap(SRect(0, 200, 400, 0))};
    parts.insert(parts.end(), extra.begin(), extra.end());
    return new kRSymb(parts, 0);
}

TEST(kRSymbRecord, GoldenBytesRoundTripAndVersionOne)
{
    std::unique_ptr<kRSymb> symbol(NewBoxSymbol());
    symbol->SetId(4);
    // The bar id is set to a value other than the one expected after loading. The golden bytes
    // have no place for it, and the symbol read back reports kSymbolBarId.
    symbol->SetBarId(kRSymb::kLabelBarId);
    kStyleHead empty;
    // The part shared by shapes is spelled out here: its own version 2, the id 4 given above, and
    // an empty style. Changing the id in one place without the other breaks the comparison.
    const Bytes shapePart = Concat({Bytes{2}, Long(4), StoreBytes([&](CArchive& ar) { empty.Serialize(ar); })});
    // Parts() gives a const list while Serialize is not const, hence the cast; the archive is a
    // storing one.
    const Bytes parts = StoreBytes([&](CArchive& ar) { const_cast<kShapeList&>(symbol->Parts()).Serialize(ar); });
    const Bytes written = StoreSymbol(*symbol);
    // The leading 2 is the record's version and the closing 0 the text position. The matrix is the
    // identity because nothing has moved the symbol yet.
    EXPECT_EQ(written, Concat({Bytes{2}, shapePart, parts, MatrixRecord(kIdentity), Bytes{0}}));

    kRSymb read;
    EXPECT_EQ(LoadBytes(written, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_EQ(StoreSymbol(read), written);
    EXPECT_EQ(read.PropertyBarId(), kRSymb::kSymbolBarId);

    kRSymb old;
    // A version 1 record ends after the matrix. The text position is then missing from the bytes
    // and has to come out as 0.
    const Bytes version1 = Concat({Bytes{1}, shapePart, parts, MatrixRecord(kIdentity)});
    EXPECT_EQ(LoadBytes(version1, [&](CArchive& ar) { old.Serialize(ar); }), 0u);
    EXPECT_EQ(old.GetTextPosition(), 0);

    kIcon icon;
    // An icon's record is a version byte of its own, 1, followed by a whole symbol record, so the
    // bytes written above can be reused behind that byte.
    EXPECT_EQ(LoadBytes(Concat({Bytes{1}, written}), [&](CArchive& ar) { icon.Serialize(ar); }), 0u);
    EXPECT_EQ(StoreSymbol(icon), Concat({Bytes{1}, written}));
}

TEST(kRSymbRecord, AMatrixThatIsNoFiniteThreeByThreeIsDamaged)
{
    std::unique_ptr<kRSymb> symbol(NewBoxSymbol());
    kStyleHead empty;
    const Bytes shapePart = Concat({Bytes{2}, Long(1), StoreBytes([&](CArchive& ar) { empty.Serialize(ar); })});
    const Bytes parts = StoreBytes([&](CArchive& ar) { const_cast<kShapeList&>(symbol->Parts()).Serialize(ar); });
    // Index 4 lies on the diagonal and index 6 off it. Each case spoils one thing and leaves the
    // rest of the record well formed, so the exception comes from the matrix; the 2 by 2 one even
    // has the right count of four finite elements.
    std::vector<double> nan = kIdentity;
    nan[4] = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> infinite = kIdentity;
    infinite[6] = std::numeric_limits<double>::infinity();
    const Bytes cases[] = {
        MatrixRecord({1, 0, 0, 1}, 2, 2),
        MatrixRecord(nan),
        MatrixRecord(infinite),
    };
    for (const Bytes& matrix : cases) {
        kRSymb read;
        EXPECT_THROW(LoadBytes(Concat({Bytes{2}, shapePart, parts, matrix, Bytes{0}}),
                               [&](CArchive& ar) { read.Serialize(ar); }),
                     CArchiveException);
    }
}

TEST(kRSymbRecord, NestingDoublesTheWeightOfARebuild)
{
    // Each level holds its parts twice, defined and placed: a chain of symbols one
    // inside the other weighs twice as much each level, and a record is refused once
    // its rebuild would pass the bound.
    std::unique_ptr<kRSymb> nested(NewBoxSymbol());
    // One box counts twice, once as defined and once as placed.
    EXPECT_EQ(nested->HeldShapeCount(), 2);
    for (int level = 1; level <= 6; ++level) {
        // The vector holds plain pointers, so release() gives the inner symbol up before the new
        // outer one takes it over; with get() two owners would delete it. Each round doubles the
        // count: 4 at level 1, 8 at level 2, and 2 << 6 = 128 at level 6.
        std::vector<kShape*> one = {nested.release()};
        nested = std::make_unique<kRSymb>(one, 0);
        EXPECT_EQ(nested->HeldShapeCount(), 2LL << level) << level;
    }
    const Bytes record = StoreSymbol(*nested);
    kRSymb read;
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_EQ(read.HeldShapeCount(), nested->HeldShapeCount());
}

TEST(kRSymbRecord, ASymbolThatMayHoldOverAMillionShapesIsDamaged)
{
    // A line symbol repeating a symbol of 128 shapes every unit may place thousands of
    // copies along a longer line (fewer than the bound on copies, for the weight); a
    // placed symbol holds that twice, over the bound. Here the line is short.
    std::unique_ptr<kRSymb> heavy(NewBoxSymbol());
    for (int level = 1; level <= 6; ++level) {
        std::vector<kShape*> one = {heavy.release()};
        heavy = std::make_unique<kRSymb>(one, 0);
    }
    // The figures below depend on this weight, so the test stops here if nesting ever counts
    // differently.
    ASSERT_EQ(heavy->HeldShapeCount(), 128);
    const olLn path(SPoint(0, 0), SPoint(3, 0));
    std::vector<kShape*> repeated = {new kMultiShapeWrap(*heavy, path, 0, 0, 1)};
    auto* line = new kLnSymb(repeated, new olLn(SPoint(0, 0), SPoint(3, 0)));
    // Over half the bound is enough, because the symbol built around the line doubles its weight
    // and so passes kMaxHeldShapes. The upper limit leaves room for two copies of the 128 shapes
    // above the bound, which shows that the count for the line is itself held down.
    EXPECT_GT(line->HeldShapeCount(), kShape::kMaxHeldShapes / 2);
    EXPECT_LE(line->HeldShapeCount(), kShape::kMaxHeldShapes + 2 * 128);
    std::vector<kShape*> parts = {line};
    kRSymb symbol(parts, 0);
    kRSymb read;
    EXPECT_THROW(LoadBytes(StoreSymbol(symbol), [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException);
}

// Joins a scaled sdc() for grips and labels with a services world, whose Store() is the profile
// that a test can write before it asks a symbol.
class kRSymbGeometry : public ScaledSdcTest
{
protected:
    ServicesWorld m_world;
};

TEST_F(kRSymbGeometry, OnePartUnderTheIdentity)
{
    std::unique_ptr<kRSymb> symbol(NewBoxSymbol());
    SRect partBounds;
    symbol->Parts().GetFirst()->GetBounds(partBounds);
    // The frame is compared with the part's own GetBounds and not with the numbers of the box,
    // since drawn bounds may reach past the figure by the line width.
    EXPECT_EQ(symbol->GetFrame().GetBounds(), partBounds);
    EXPECT_EQ(symbol->GetFrame().GetAngle(), 0.0);
    // The placed copy carries the id of the part it was made from, so the two lists can be matched
    // by id.
    EXPECT_EQ(symbol->PlacedParts().GetFirst()->GetId(), symbol->Parts().GetFirst()->GetId());
}

TEST_F(kRSymbGeometry, FrameFollowsTheTransformedXAxis)
{
    struct Case {
        const char* what;
        std::function<void(kRSymb&)> change;
        double angle;
    };
    // Mirroring top to bottom leaves the +x axis where it was, hence 0; mirroring side to side
    // reverses it, hence a half turn, although neither is a rotation.
    const std::vector<Case> cases = {
        {"turned a quarter", [](kRSymb& s) { s.Rotate(kTruePi / 2, SPoint(0, 0)); }, kTruePi / 2},
        {"turned half", [](kRSymb& s) { s.Rotate(kTruePi, SPoint(0, 0)); }, kTruePi},
        {"mirrored top to bottom", [](kRSymb& s) { s.FlipV(); }, 0.0},
        {"mirrored side to side", [](kRSymb& s) { s.FlipH(); }, kTruePi},
    };
    for (const Case& c : cases) {
        std::unique_ptr<kRSymb> symbol(NewBoxSymbol());
        c.change(*symbol);
        // The symbol's own +x axis, transformed.
        SPoint o(0, 0);
        SPoint x(1000, 0);
        o.Transform(symbol->GetTransform());
        x.Transform(symbol->GetTransform());
        // Subtracting the transformed origin removes the translation and leaves the direction. The
        // point lies 1000 units out because SPoint holds whole units, and a short axis would lose
        // its angle to rounding.
        const double axis = std::atan2(double(x.y - o.y), double(x.x - o.x));
        // The remainder folds the difference to the nearest whole turn, so that half a turn and
        // minus half a turn, or 0 and a full turn, count as the same angle.
        EXPECT_NEAR(std::remainder(symbol->GetFrame().GetAngle() - axis, kTurn), 0.0, 1e-6) << c.what;
        EXPECT_NEAR(std::remainder(axis - c.angle, kTurn), 0.0, 1e-6) << c.what;
    }
}

TEST_F(kRSymbGeometry, ScaleDoublesWidthsFontsAndDistanceFromTheOrigin)
{
    auto* line = new kLnWrap(new olLn(SPoint(0, 0), SPoint(400, 0)));
    line->GetStyle().SetLineWidth(6);
    std::unique_ptr<kRSymb> symbol(NewBoxSymbol({line}));
    // A height in logical units (positive) scales with the drawing; one in points not.
    kFontRec font;
    font.lfHeight = 100;
    ksText* text = symbol->GetStyle().GetOrAddText(font, 1, 1);
    text->SetFont(font);
    text->SetText("Car");
    // Moves the box's centre from (200, 100) to (1200, 600), away from the origin. Scaling by 2
    // must then give (2400, 1200); scaling about the symbol's own centre would leave it in place
    // and fail.
    symbol->MoveBy(SSize(1000, 500));
    // Fetches the first placed part at each call and keeps no pointer to it, so the check does not
    // depend on the placed shapes outliving Scale.
    const auto placedBoxCentre = [&] {
        return dynamic_cast<const kCfWrap&>(*symbol->PlacedParts().GetFirst()).GetFigure()->GetCentre();
    };
    const SPoint centre = placedBoxCentre();
    kFontRec before;
    symbol->GetStyle().FindText()->GetFont(before);
    ASSERT_EQ(before.lfHeight, 100);
    symbol->Scale(2.0);
    EXPECT_EQ(placedBoxCentre(), SPoint(centre.x * 2, centre.y * 2));
    WORD width = 0;
    // The line is the last of the defined parts. Its width doubles there, from 6 to 12, while the
    // box is measured among the placed parts, where 400 becomes 800.
    symbol->Parts().GetMembers().back()->GetStyle().GetLineWidth(width);
    EXPECT_EQ(width, 12);
    kFontRec scaled;
    symbol->GetStyle().FindText()->GetFont(scaled);
    EXPECT_EQ(scaled.lfHeight, 2 * before.lfHeight);
    const auto* box = dynamic_cast<const kCfWrap*>(symbol->PlacedParts().GetFirst());
    EXPECT_EQ(box->GetFigure()->GetBounds().right - box->GetFigure()->GetBounds().left, 800);
}

TEST_F(kRSymbGeometry, AnIconHasNoRotationGrip)
{
    std::vector<kShape*> parts = {new kCfWrap(SRect(0, 200, 400, 0))};
    kIcon icon(parts, 0);
    std::unique_ptr<kRSymb> symbol(NewBoxSymbol());
    kHandleList iconGrips;
    kHandleList symbolGrips;
    icon.CreateHandles(sdc(), iconGrips);
    symbol->CreateHandles(sdc(), symbolGrips);
    // Both are built from the same box, so the one grip more is the difference between the two
    // classes and not between their frames.
    EXPECT_EQ(symbolGrips.size(), iconGrips.size() + 1);
}

// A symbol whose frame a file put at the end of the coordinate range has its turning grip
// there too, not at an undefined place beyond it.
TEST_F(kRSymbGeometry, TheTurningGripOfAFrameAtTheEndOfTheRangeStaysAtTheEnd)
{
    // The grip lies half the width plus 15 pixels from the centre. Here 2147483600 + 500 already
    // passes the largest int, so x stays at 2147483647, and y is untouched at angle 0.
    EXPECT_EQ(FrameGripPoint(SPoint(2147483600, 7), 1000, 0.0, sdc()), SPoint(2147483647, 7));
    // The smallest int is written as a subtraction because 2147483648 does not fit an int as a
    // literal.
    EXPECT_EQ(FrameGripPoint(SPoint(-2147483647, 7), -2147483647, 0.0, sdc()).x, -2147483647 - 1);
    // The ordinary case: half of 200 is 100, and the pixels are turned into logical units and
    // rounded up. At 10 units a pixel the grip would be at 100 + 250 = 350.
    EXPECT_EQ(FrameGripPoint(SPoint(100, 7), 200, 0.0, sdc()).x,
              100 + static_cast<int>(std::ceil(100 + sdc().m_dLogUnitsPerPixel * 15.0)));
}

TEST_F(kRSymbGeometry, AVehicleLabelFrameStaysLevelWhenTheProfileSaysSo)
{
    // A label-frame part turned by 0.5 without a "Rotate" attribute.
    auto* frame = new kCfWrap(new cfRect(SPoint(200, 100), 200, 80, 0.5), kCfWrap::kShapeBarId);
    frame->SetAttribute("TxtPosn", "5");
    std::unique_ptr<kRSymb> symbol(NewBoxSymbol({frame}));
    symbol->SetAttribute("Class", "Unit");
    struct Case {
        int profile;
        double angle;
    };
    // The same symbol is asked twice with the profile value changed in between, so the setting has
    // to be read at each call. With 0 the part's own angle of 0.5 comes back, with 1 the label is
    // level.
    for (const Case& c : {Case{0, 0.5}, Case{1, 0.0}}) {
        m_world.Store().WriteInt("Symbols", "NoRotateTextInVehicle", c.profile);
        SRect rect;
        // The angle and the flag start at values the test does not expect, so a call that returns
        // true without setting them is noticed.
        double angle = -1.0;
        bool noGrow = true;
        ASSERT_TRUE(symbol->FindLabelFrame(rect, angle, noGrow, m_world.Store()));
        EXPECT_NEAR(angle, c.angle, 1e-3) << c.profile;
        EXPECT_FALSE(noGrow);
    }
}

TEST_F(kRSymbGeometry, LabelAnglesByPosition)
{
    std::unique_ptr<kRSymb> symbol(NewBoxSymbol());
    symbol->GetStyle().GetOrAddText(kFontRec(), 1, 1)->SetText("Unit 1");
    struct Case {
        BYTE position;
        double angle;
    };
    // Side labels read along their edge: three quarter turns for position 1, one for position 3.
    // The numbers are 1.570796325 and three times that, not exact fractions of pi. Exact ones
    // would be off by about 1.8e-9 and 5.4e-9, more than the tolerance of 1e-9, so do not put
    // kTruePi in their place.
    const Case cases[] = {{0, 0.0}, {1, 4.712388975}, {2, 0.0}, {3, 1.570796325}};
    for (const Case& c : cases) {
        Bytes record = StoreSymbol(*symbol);
        // The text position is set through the record, whose last byte it is. A field added behind
        // it would make this patch the wrong byte.
        record.back() = c.position;
        kRSymb placed;
        LoadBytes(record, [&](CArchive& ar) { placed.Serialize(ar); });
        SRect rect;
        double angle = -1.0;
        ASSERT_TRUE(placed.PlaceLabel(sdc(), rect, angle));
        EXPECT_NEAR(angle, c.angle, 1e-9) << int(c.position);
    }
}

// --- through the drawing -----------------------------------------------------------------------

class kRSymbInput : public ShapeWorld
{
protected:
    void SetUp() override
    {
        ShapeWorld::SetUp();
        SetString(87, "Move Text");
    }
    // Looks the symbol up at each use. ExpectOneStep undoes and redoes the edit, so a reference
    // taken before a step should not be used after it.
    kRSymb& Symbol() { return Shape<kRSymb>(); }
    // A rectangle part marked as the label's frame.
    static kShape* LabelFrame()
    {
        auto* frame = new kCfWrap(SRect(100, 150, 300, 50));
        frame->SetAttribute("TxtPosn", "5");
        return frame;
    }
};

TEST_F(kRSymbInput, NextTextPositionCycles)
{
    struct Case {
        const char* what;
        bool labelFrame;
        std::vector<BYTE> positions;
    };
    // A new symbol starts at 0 and comes back to 0. Position 4 takes part in the cycle when a part
    // is marked as the label's frame, and is passed over otherwise.
    const Case cases[] = {
        {"four sides", false, {1, 2, 3, 0}},
        {"with a label frame", true, {1, 2, 3, 4, 0}},
    };
    for (const Case& c : cases) {
        FreshDrawing();
        Add(c.labelFrame ? NewBoxSymbol({LabelFrame()}) : NewBoxSymbol());
        for (BYTE expected : c.positions) {
            ExpectOneStep(c.what, [&] { Verb("NEXTTEXTPOSITION"); }, true, "Move Text");
            EXPECT_EQ(Symbol().GetTextPosition(), expected) << c.what;
        }
    }
}

TEST_F(kRSymbInput, AStoredPositionAboveFourGoesToZero)
{
    kRSymb* symbol = NewBoxSymbol();
    ::Bytes record = StoreSymbol(*symbol);
    // Loading accepts the 7 as it stands. The next step then gives 0, neither 8 nor an error, so a
    // strange stored value is cured by the first use of the verb.
    record.back() = 7;
    LoadBytes(record, [&](CArchive& ar) { symbol->Serialize(ar); });
    Add(symbol);
    ExpectOneStep("from 7", [&] { Verb("NEXTTEXTPOSITION"); }, true, "Move Text");
    EXPECT_EQ(Symbol().GetTextPosition(), 0);
}

TEST_F(kRSymbInput, ADropEquallyNearLeftAndTopPutsTheLabelLeft)
{
    // On a square frame the left-top corner lies exactly as far from the left and the
    // top midpoints; the left edge is tested first.
    UsePlainLayer();
    std::vector<kShape*> parts = {new kCfWrap(SRect(0, 400, 400, 0))};
    auto* symbol = new kRSymb(parts, 0);
    symbol->SetAttribute("Class", "unit");
    Add(symbol);
    // Corner 0 is the left top one. On this square both midpoints are half a side away, about 200
    // units, so the order of the tests alone decides.
    const SPoint corner = Symbol().GetFrame().GetCorner(0);
    // Sends one tool message at the corner, as a drag over or as a drop, and returns what the
    // symbol gave as feedback. TakeFeedback hands the object over, so the unique_ptr has to delete
    // it.
    const auto drop = [&](const std::string& name, int kind) {
        kToolMsgRecord record(m_context.get(), kind, corner);
        record.m_strMessage = "SETTEXT";
        record.m_strArgs[0] = name;
        record.m_strArgs[1] = "Driver";
        m_drawing->OnToolMessage(record);
        return std::unique_ptr<CObject>(record.TakeFeedback());
    };
    // The first argument is matched with the symbol's "Class" attribute: "Person" is refused
    // without a step, while "UNIT" below matches "unit", so case does not count.
    ExpectNoStep("another class", [&] { drop("Person", kToolMsgRecord::kDrop); });
    const std::unique_ptr<CObject> preview = drop("UNIT", kToolMsgRecord::kDragOver);
    EXPECT_NE(dynamic_cast<kRSymb*>(preview.get()), nullptr);
    ExpectOneStep("drop", [&] { drop("UNIT", kToolMsgRecord::kDrop); }, true, "Set Text");
    EXPECT_EQ(Symbol().GetTextPosition(), 3);
    EXPECT_EQ(Symbol().GetText(), "Driver");
}

TEST_F(kRSymbInput, FrontToBackTwiceGivesTheMatrixBack)
{
    kRSymb* symbol = NewBoxSymbol();
    // A turn about a point off the centre fills both the rotation and the translation of the
    // matrix, so an error in either would show after two flips.
    symbol->Rotate(0.7, SPoint(30, 40));
    Add(symbol);
    const Matrix before = Symbol().GetTransform();
    ExpectOneStep("first", [&] { Command(kCmdIdFlipFrontToBack); }, true, "Flip Front to Back");
    // The second flip comes by key where the first came by command, which also shows that both
    // lead to the same operation and step name.
    ExpectOneStep("second", [&] { Key(0x71); }, true, "Flip Front to Back");
    for (UINT r = 0; r < 3; ++r)
        for (UINT c = 0; c < 3; ++c)
            EXPECT_NEAR(Symbol().GetTransform().At(r, c), before.At(r, c), 1e-6);
    ExpectOneStep("top to bottom", [&] { Key(0x72); }, true, "Flip Top to Bottom");
}

TEST_F(kRSymbInput, PropertiesTitleFollowsTheLayer)
{
    // A drawing with a "Symbol" layer also shows the annotation page.
    struct Case {
        const char* layer;
        const char* title;
        std::vector<UINT> pages;
    };
    // The layer's name decides both the title and the list of pages, and the pages are compared in
    // order.
    const Case cases[] = {{"Layer", "Symbol Properties", {96, 94, 7031}},
                          {"Symbol", "Shape Properties", {96, 94, 7031, 7046}}};
    for (const Case& c : cases) {
        m_drawing = std::make_unique<kDrawing>("Drawing", kUsScale, ModuleEnvironment());
        // The context keeps a plain pointer, and the assignment above has destroyed the previous
        // drawing. It must be pointed at the new one before anything uses the context.
        m_context->SetDrawing(m_drawing.get());
        auto* layer = new HubLayer(c.layer);
        m_drawing->AddLayer(layer);
        // The fixture finds its layer by this id, so it has to follow the layer that was just
        // added.
        m_layerId = layer->GetId();
        m_drawing->SetCurrentLayerByName(c.layer, *m_context);
        Add(NewBoxSymbol());
        // The answer must be ready before the command opens the sheet, and it has to change
        // something so that there is an "Edit Style" step to record.
        AcceptSheetWithLineColor(0x00FF00);
        ExpectOneStep(c.title, [&] { Command(kCmdIdProperties); }, true, "Edit Style");
        ASSERT_FALSE(m_dialogs.calls.empty());
        EXPECT_EQ(m_dialogs.calls.back().title, c.title);
        std::vector<UINT> pages;
        for (const auto& page : m_dialogs.calls.back().pages)
            pages.push_back(page.dialogId);
        EXPECT_EQ(pages, c.pages) << c.title;
    }
}

TEST_F(kRSymbInput, FunctionKeysActOnKeyDownOnly)
{
    Add(NewBoxSymbol());
    ExpectOneStep("F3 down", [&] { Key(0x72); }, true, "Flip Top to Bottom");
    // The same codes as typed characters reach the default handling: they type, they
    // never flip.
    const Matrix flipped = Symbol().GetTransform();
    // 0x71 to 0x73 are the key codes of F2 to F4 and also the characters q, r and s. The kind of
    // event alone tells them apart, which is why the text ends as "qrs".
    for (UINT key : {0x71u, 0x72u, 0x73u}) {
        Key(key, 1, kKeyEvent::kCharacter);
        for (UINT r = 0; r < 3; ++r)
            for (UINT c = 0; c < 3; ++c)
                EXPECT_EQ(Symbol().GetTransform().At(r, c), flipped.At(r, c)) << key;
    }
    EXPECT_EQ(Symbol().GetText(), "qrs");
    // F4 takes the next symbol of a ring. This one has no "Ring" attribute, so the key leaves no
    // step behind.
    ExpectNoStep("F4 without a ring", [&] { Key(0x73); });
}

TEST_F(kRSymbInput, AFlipMirrorsAboutTheSymbolsOwnCentreLine)
{
    // Front to back keeps the vertical centre line of the parts, top to bottom the
    // horizontal one; both change the orientation.
    struct Case {
        UINT command;
        SPoint p, q; // the line kept, in the symbol's own coordinates
    };
    // The box is centred on (200, 100), so its vertical centre line is x = 200 and its horizontal
    // one y = 100. Two points on each are enough to fix the line.
    const Case cases[] = {{kCmdIdFlipFrontToBack, SPoint(200, 0), SPoint(200, 200)},
                          {kCmdIdFlipTopToBottom, SPoint(0, 100), SPoint(400, 100)}};
    for (const Case& c : cases) {
        FreshDrawing();
        kRSymb* symbol = NewBoxSymbol();
        // With the symbol turned, its own centre lines are no longer parallel to the drawing's
        // axes. A flip about the drawing's axes would then move the kept points.
        symbol->Rotate(0.6, SPoint(-300, 800));
        Add(symbol);
        const Matrix before = Symbol().GetTransform();
        Command(c.command);
        for (SPoint kept : {c.p, c.q}) {
            SPoint was = kept;
            SPoint now = kept;
            was.Transform(before);
            now.Transform(Symbol().GetTransform());
            // Each transformed point is rounded to whole units, so two roundings may differ by
            // about one unit each way; 1.5 allows for that.
            EXPECT_LE(was.Distance(now), 1.5) << c.command;
        }
        const Matrix& after = Symbol().GetTransform();
        // The determinant is 1 for a turn and -1 for a mirror image. It tells a real flip from a
        // half turn, which could also keep the centre line.
        const double det = after.At(0, 0) * after.At(1, 1) - after.At(0, 1) * after.At(1, 0);
        EXPECT_NEAR(det, -1.0, 1e-6) << c.command;
    }
}

TEST_F(kRSymbInput, ACornerResizeKeepsTheOppositeCorner)
{
    for (double turn : {0.0, 0.6}) {
        FreshDrawing();
        kRSymb* symbol = NewBoxSymbol();
        symbol->Rotate(turn, SPoint(200, 100));
        Add(symbol);
        const cfRect before = Symbol().GetFrame();
        kHandleList handles;
        Symbol().CreateHandles(*m_sdc, handles);
        const SPoint corner = before.GetCorner(2);
        // The press must hit the drawn grip, whose rectangle need not be centred on the corner it
        // reports. The corner itself is used if no grip reports it.
        const SPoint press = [&] {
            for (const auto& handle : handles)
                if (handle->m_reportedPoint == corner)
                    return handle->m_worldRect.Center();
            return corner;
        }();
        // Right and down is outward for corner 2, the right bottom one. At a turn of 0.6 the pull
        // still has a part along the symbol's own width, 120 * cos 0.6 - 60 * sin 0.6, about 65
        // units, so the width grows in both cases.
        const SPoint pulled(press.x + 120, press.y - 60);
        ExpectOneStep("corner", [&] {
            kMouseEvent down(m_context.get(), kMouseEvent::kLeftDown, 1, press, press);
            // ASSERT_TRUE returns from the enclosing function, here the lambda, so the mouse is
            // not moved if no drag has begun.
            ASSERT_TRUE(Symbol().BeginHandleDrag(down, *m_context));
            Mouse(kMouseEvent::kMove, pulled, kMouseEvent::kLeftButtonFlag);
            Mouse(kMouseEvent::kLeftUp, pulled);
        });
        const cfRect& after = Symbol().GetFrame();
        EXPECT_LE(after.GetCorner(0).Distance(before.GetCorner(0)), 1.5) << turn;
        EXPECT_GT(after.GetWidth(), before.GetWidth()) << turn;
        EXPECT_NEAR(after.GetAngle(), before.GetAngle(), 1e-3) << turn;
    }
}

TEST_F(kRSymbInput, AResizeOfAFrameWithoutHeightChangesNothing)
{
    // Drawn parts have bounds of some height (line widths); two empty symbols side by
    // side have a frame of width but no height.
    std::vector<kShape*> parts;
    for (int x : {10, 400}) {
        std::vector<kShape*> none;
        auto* empty = new kRSymb(none, 0);
        empty->MoveBy(SSize(x, 50));
        parts.push_back(empty);
    }
    Add(new kRSymb(parts, 0));
    // The two empty symbols lie at (10, 50) and (400, 50). Their heights must really add up to 0,
    // or the test would exercise an ordinary resize.
    ASSERT_EQ(Symbol().GetFrame().GetHeight(), 0);
    kHandleList handles;
    Symbol().CreateHandles(*m_sdc, handles);
    const SPoint corner = Symbol().GetFrame().GetCorner(2);
    SPoint press = corner;
    for (const auto& handle : handles)
        if (handle->m_reportedPoint == corner)
            press = handle->m_worldRect.Center();
    // The drag does begin and runs to its end, but no scale factor turns a height of 0 into
    // another height, so the whole gesture must leave nothing to undo.
    ExpectNoStep("flat frame", [&] {
        kMouseEvent down(m_context.get(), kMouseEvent::kLeftDown, 1, press, press);
        ASSERT_TRUE(Symbol().BeginHandleDrag(down, *m_context));
        Mouse(kMouseEvent::kMove, SPoint(press.x + 100, press.y - 100), kMouseEvent::kLeftButtonFlag);
        Mouse(kMouseEvent::kLeftUp, SPoint(press.x + 100, press.y - 100));
    });
}

TEST_F(kRSymbInput, UngroupWithAndWithoutCtrl)
{
    // Merged, every part takes the symbol's styles where its own leave them unset (it
    // looks as it did inside the symbol), and a part marked "TxtPosn" without a line
    // colour is dropped; with Ctrl every part keeps only its own style. The label
    // becomes a text box either way.
    struct Case {
        const char* what;
        bool ctrl;
        bool boxTakesTheSymbolsLine;
        std::vector<std::string> classes;
    };
    // Without Ctrl the hidden frame is dropped, leaving two shapes and the text; with Ctrl it
    // stays, which makes three and the text.
    const Case cases[] = {{"merged", false, true, {"kCfWrap", "kCfWrap", "kCfTxt"}},
                          {"own styles", true, false, {"kCfWrap", "kCfWrap", "kCfWrap", "kCfTxt"}}};
    for (const Case& c : cases) {
        FreshDrawing();
        auto* part = new kCfWrap(SRect(0, 100, 100, 0));
        part->GetStyle().SetLineColor(0x00FF00);
        auto* hidden = new kCfWrap(SRect(100, 150, 300, 50));
        hidden->SetAttribute("TxtPosn", "5");
        hidden->GetStyle().SetLineColor(kNoColor);
        kRSymb* symbol = NewBoxSymbol({part, hidden});
        symbol->GetStyle().SetLineColor(0x0000FF);
        symbol->GetStyle().GetOrAddText(kFontRec(), 1, 1)->SetText("Unit 1");
        Add(symbol);
        // Takes the place of the real keyboard state while it is in scope, so it has to be alive
        // when the ungroup command asks for Ctrl.
        FakeModifierKeys keys;
        keys.ctrl = c.ctrl;
        std::vector<std::string> classes;
        ExpectOneStep(
            c.what,
            [&] {
                // Classes and selection are read directly after the command, inside the step,
                // because ExpectOneStep goes on to undo and redo it.
                Command(kCmdIdUngroup);
                std::vector<DWORD> added;
                for (const auto& member : Layer()->Members().GetMembers()) {
                    classes.push_back(member->GetRuntimeClass()->m_lpszClassName);
                    added.push_back(static_cast<DWORD>(member->GetId()));
                }
                std::vector<DWORD> selected = Layer()->Members().Selected();
                // Both id lists are sorted because the order of selection need not be the order in
                // the layer.
                std::sort(selected.begin(), selected.end());
                std::sort(added.begin(), added.end());
                EXPECT_EQ(selected, added) << c.what;
            },
            true, "Ungroup");
        EXPECT_EQ(classes, c.classes) << c.what;
        const auto& members = Layer()->Members().GetMembers();
        COLORREF line = 0;
        // GetLineColor returns whether the style sets a colour at all. The box has none of its
        // own, so the answer is true exactly where the symbol's style was merged in.
        EXPECT_EQ(members.front()->GetStyle().GetLineColor(line), c.boxTakesTheSymbolsLine) << c.what;
        if (c.boxTakesTheSymbolsLine) {
            EXPECT_EQ(line, 0x0000FFu);
        }
        // The second part has its own green, which must win over the symbol's line colour in both
        // cases.
        ASSERT_TRUE((*std::next(members.begin()))->GetStyle().GetLineColor(line));
        EXPECT_EQ(line, 0x00FF00u) << c.what;
    }
}

TEST_F(kRSymbInput, MenuOffersFrontToBackForASymbolWithAFront)
{
    kRSymb* symbol = NewBoxSymbol();
    symbol->SetAttribute("HasFront", "TRUE");
    Add(symbol);
    // Releases the right button at the centre of the box, so that the click lands on the symbol
    // and its menu is built.
    Mouse(kMouseEvent::kRightUp, SPoint(200, 100));
    CMenu* menu = Context().GetPopupMenu();
    ASSERT_NE(menu, nullptr);
    CMenu* popup = menu->GetSubMenu(0);
    CMenu* flip = nullptr;
    // The flip menu is found by its caption, so items added to the popup around it do not disturb
    // the test; its first entry is then fixed by command id and text.
    for (int i = 0; i < popup->GetMenuItemCount(); ++i)
        if (popup->GetMenuString(i) == "Flip")
            flip = popup->GetSubMenu(i);
    ASSERT_NE(flip, nullptr);
    EXPECT_EQ(flip->GetMenuItemID(0), kCmdIdFlipFrontToBack);
    EXPECT_EQ(flip->GetMenuString(0), "Front to Back");
}

} // namespace
