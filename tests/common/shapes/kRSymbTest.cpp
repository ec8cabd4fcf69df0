#include "ShapeWorld.h"

#include "common/figures/cfRect.h"
#include "common/figures/olLn.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kIcon.h"
#include "common/shapes/kLnWrap.h"
#include "common/shapes/kRSymb.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "platform/services/CMenu.h"
#include "platform/services/ModifierKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

Bytes StoreSymbol(kShape& shape)
{
    return StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
}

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
    std::vector<kShape*> parts = {new kCfWrap(SRect(0, 200, 400, 0))};
    parts.insert(parts.end(), extra.begin(), extra.end());
    return new kRSymb(parts, 0);
}

TEST(kRSymbRecord, GoldenBytesRoundTripAndVersionOne)
{
    std::unique_ptr<kRSymb> symbol(NewBoxSymbol());
    symbol->SetId(4);
    symbol->SetBarId(kRSymb::kLabelBarId);
    kStyleHead empty;
    const Bytes shapePart = Concat({Bytes{2}, Long(4), StoreBytes([&](CArchive& ar) { empty.Serialize(ar); })});
    const Bytes parts = StoreBytes([&](CArchive& ar) { const_cast<kShapeList&>(symbol->Parts()).Serialize(ar); });
    const Bytes written = StoreSymbol(*symbol);
    EXPECT_EQ(written, Concat({Bytes{2}, shapePart, parts, MatrixRecord(kIdentity), Bytes{0}}));

    kRSymb read;
    EXPECT_EQ(LoadBytes(written, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_EQ(StoreSymbol(read), written);
    EXPECT_EQ(read.PropertyBarId(), kRSymb::kSymbolBarId);

    kRSymb old;
    const Bytes version1 = Concat({Bytes{1}, shapePart, parts, MatrixRecord(kIdentity)});
    EXPECT_EQ(LoadBytes(version1, [&](CArchive& ar) { old.Serialize(ar); }), 0u);
    EXPECT_EQ(old.GetTextPosition(), 0);

    kIcon icon;
    EXPECT_EQ(LoadBytes(Concat({Bytes{1}, written}), [&](CArchive& ar) { icon.Serialize(ar); }), 0u);
    EXPECT_EQ(StoreSymbol(icon), Concat({Bytes{1}, written}));
}

TEST(kRSymbRecord, AMatrixThatIsNoFiniteThreeByThreeIsDamaged)
{
    std::unique_ptr<kRSymb> symbol(NewBoxSymbol());
    kStyleHead empty;
    const Bytes shapePart = Concat({Bytes{2}, Long(1), StoreBytes([&](CArchive& ar) { empty.Serialize(ar); })});
    const Bytes parts = StoreBytes([&](CArchive& ar) { const_cast<kShapeList&>(symbol->Parts()).Serialize(ar); });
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
    EXPECT_EQ(nested->PlacedWeight(), 2);
    for (int level = 1; level <= 6; ++level) {
        std::vector<kShape*> one = {nested.release()};
        nested = std::make_unique<kRSymb>(one, 0);
        EXPECT_EQ(nested->PlacedWeight(), 2LL << level) << level;
    }
    const Bytes record = StoreSymbol(*nested);
    kRSymb read;
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_EQ(read.PlacedWeight(), nested->PlacedWeight());
}

class kRSymbGeometry : public ScaledSdcTest
{
};

TEST_F(kRSymbGeometry, OnePartUnderTheIdentity)
{
    std::unique_ptr<kRSymb> symbol(NewBoxSymbol());
    SRect partBounds;
    symbol->Parts().GetFirst()->GetBounds(partBounds);
    EXPECT_EQ(symbol->GetFrame().GetBounds(), partBounds);
    EXPECT_EQ(symbol->GetFrame().GetAngle(), 0.0);
    EXPECT_EQ(symbol->PlacedParts().GetFirst()->GetId(), symbol->Parts().GetFirst()->GetId());
}

TEST_F(kRSymbGeometry, FrameFollowsTheTransformedXAxis)
{
    struct Case {
        const char* what;
        std::function<void(kRSymb&)> change;
        double angle;
    };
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
        const double axis = std::atan2(double(x.y - o.y), double(x.x - o.x));
        EXPECT_NEAR(std::remainder(symbol->GetFrame().GetAngle() - axis, kTurn), 0.0, 1e-6) << c.what;
        EXPECT_NEAR(std::remainder(axis - c.angle, kTurn), 0.0, 1e-6) << c.what;
    }
}

TEST_F(kRSymbGeometry, ScaleDoublesWidthsFontsAndDistanceFromTheOrigin)
{
    auto* line = new kLnWrap(new olLn(SPoint(0, 0), SPoint(400, 0)));
    line->GetStyle().SetLineWidth(6);
    std::unique_ptr<kRSymb> symbol(NewBoxSymbol({line}));
    kFontRec font;
    font.lfHeight = 100;
    symbol->GetStyle().GetOrAddText(font, 1, 1)->SetText("Car");
    symbol->MoveBy(SSize(1000, 500));
    const SPoint centre = symbol->GetFrame().GetFrameCentre();
    symbol->Scale(2.0);
    EXPECT_EQ(symbol->GetFrame().GetFrameCentre(), SPoint(centre.x * 2, centre.y * 2));
    WORD width = 0;
    symbol->Parts().GetMembers().back()->GetStyle().GetLineWidth(width);
    EXPECT_EQ(width, 12);
    kFontRec scaled;
    symbol->GetStyle().FindText()->GetFont(scaled);
    EXPECT_EQ(scaled.lfHeight, 200);
    EXPECT_EQ(symbol->GetFrame().GetWidth(), 800);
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
    EXPECT_EQ(symbolGrips.size(), iconGrips.size() + 1);
}

TEST_F(kRSymbGeometry, LabelAnglesByPosition)
{
    std::unique_ptr<kRSymb> symbol(NewBoxSymbol());
    symbol->GetStyle().GetOrAddText(kFontRec(), 1, 1)->SetText("Unit 1");
    struct Case {
        BYTE position;
        double angle;
    };
    const Case cases[] = {{0, 0.0}, {1, 4.712388975}, {2, 0.0}, {3, 1.570796325}};
    for (const Case& c : cases) {
        Bytes record = StoreSymbol(*symbol);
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

TEST_F(kRSymbInput, ADropEquallyNearLeftAndTopPutsTheLabelLeft)
{
    // The frame is 400 x 200 about (200, 100): the left midpoint (0, 100) and the top
    // midpoint (200, 200) lie equally far from (50, 250).
    kRSymb* symbol = NewBoxSymbol();
    symbol->SetAttribute("Class", "unit");
    Add(symbol);
    kToolMsgRecord drop(m_context.get(), 2, SPoint(50, 250));
    drop.m_strMessage = "SETTEXT";
    drop.m_strArgs[0] = "UNIT";
    drop.m_strArgs[1] = "Driver";
    ExpectOneStep("drop", [&] {
        kCmdGroup group(m_drawing.get());
        for (DWORD id : ShapePath())
            group.PushPath(id);
        Symbol().OnToolMessage(drop, group);
        ASSERT_EQ(group.GetCommandCount(), 1);
    }, true);
    EXPECT_EQ(Symbol().GetTextPosition(), 3);
    EXPECT_EQ(Symbol().GetText(), "Driver");
}

TEST_F(kRSymbInput, FrontToBackTwiceGivesTheMatrixBack)
{
    kRSymb* symbol = NewBoxSymbol();
    symbol->Rotate(0.7, SPoint(30, 40));
    Add(symbol);
    const Matrix before = Symbol().GetTransform();
    ExpectOneStep("first", [&] { Command(kRSymb::kCmdFrontToBack); }, true, "Flip Front to Back");
    ExpectOneStep("second", [&] { Key(0x71); }, true, "Flip Front to Back");
    for (UINT r = 0; r < 3; ++r)
        for (UINT c = 0; c < 3; ++c)
            EXPECT_NEAR(Symbol().GetTransform().At(r, c), before.At(r, c), 1e-6);
    ExpectNoStep("key up", [&] { Key(0x71, 1, 1); });
    ExpectOneStep("top to bottom", [&] { Key(0x72); }, true, "Flip Top to Bottom");
}

TEST_F(kRSymbInput, PropertiesTitleFollowsTheLayer)
{
    Add(NewBoxSymbol());
    Command(kRSymb::kCmdProperties);
    ASSERT_FALSE(m_dialogs.calls.empty());
    EXPECT_EQ(m_dialogs.calls.back().title, "Symbol Properties");
}

TEST_F(kRSymbInput, UngroupWithAndWithoutCtrl)
{
    struct Case {
        const char* what;
        bool ctrl;
        COLORREF partLine;
    };
    const Case cases[] = {{"merged", false, 0x0000FF}, {"own styles", true, 0x00FF00}};
    for (const Case& c : cases) {
        FreshDrawing();
        auto* part = new kCfWrap(SRect(0, 100, 100, 0));
        part->GetStyle().SetLineColor(0x00FF00);
        kRSymb* symbol = NewBoxSymbol({part});
        symbol->GetStyle().SetLineColor(0x0000FF);
        Add(symbol);
        FakeModifierKeys keys;
        keys.ctrl = c.ctrl;
        ExpectOneStep(c.what, [&] { Command(kRSymb::kCmdUngroup); }, true, "Ungroup");
        const auto& members = Layer()->Members().GetMembers();
        ASSERT_EQ(members.size(), 2u) << c.what;
        COLORREF line = 0;
        members.back()->GetStyle().GetLineColor(line);
        EXPECT_EQ(line, c.partLine) << c.what;
        EXPECT_EQ(Layer()->Members().Selected().size(), 2u) << c.what;
    }
}

TEST_F(kRSymbInput, MenuOffersFrontToBackForASymbolWithAFront)
{
    kRSymb* symbol = NewBoxSymbol();
    symbol->SetAttribute("HasFront", "TRUE");
    Add(symbol);
    Mouse(kMouseEvent::kRightUp, SPoint(200, 100));
    CMenu* menu = Context().GetPopupMenu();
    ASSERT_NE(menu, nullptr);
    CMenu* popup = menu->GetSubMenu(0);
    CMenu* flip = nullptr;
    for (int i = 0; i < popup->GetMenuItemCount(); ++i)
        if (popup->GetMenuString(i) == "Flip")
            flip = popup->GetSubMenu(i);
    ASSERT_NE(flip, nullptr);
    EXPECT_EQ(flip->GetMenuItemID(0), kRSymb::kCmdFrontToBack);
    EXPECT_EQ(flip->GetMenuString(0), "Front to Back");
}

} // namespace
