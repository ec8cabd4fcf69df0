/*
 * Checks how a symbol made of a path and the parts beside it is stored, transformed, hit, labelled
 * and changed by keys and commands. NewSymbol builds the subject along kPath, and Offsets turns
 * its parts into signed distances that the tests compare before and after a change. The record
 * tests put the expected bytes together from simpler records, then read them back. The input tests
 * add the symbol to a drawing and wrap each action to check whether it counts as one step.
 */
#include "ShapeWorld.h"

#include "common/application/kEnvironment.h"
#include "common/figures/cfRect.h"
#include "common/figures/olLn.h"
#include "common/model/kMultiFigWrap.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kLnShadow.h"
#include "common/shapes/kLnSymb.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

Bytes StoreSymbolShape(kShape& shape)
{
    return StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
}

// The path runs towards larger x and y grows upward, so its left side has positive y: a shadow at
// offset -48 starts at (0, -48).
const olLn kPath(SPoint(0, 0), SPoint(2400, 0));

// A symbol along the path: two parallel lines at the offsets and, when asked, a square
// repeated every 600 units 200 to the left.
kLnSymb* NewSymbol(int left, int right, bool repeated)
{
    kLnWrap path(kPath);
    std::vector<kShape*> parts = {new kLnShadow(path, left), new kLnShadow(path, right)};
    if (repeated)
        parts.push_back(new kMultiFigWrap(cfRect(SPoint(0, 0), 100, 100, 0.0), kPath, 0, 200, 600));
    return new kLnSymb(parts, new olLn(kPath));
}

// Gives the distances in the order of the parts, so NewSymbol(48, -96, true) yields {48, -96,
// 200}. The sign tells the side of the path, and parts of other classes are left out.
std::vector<int> Offsets(const kLnSymb& symbol)
{
    std::vector<int> offsets;
    for (const auto& part : symbol.Parts().GetMembers()) {
        if (auto* shadow = dynamic_cast<const kLnShadow*>(part.get()))
            offsets.push_back(shadow->GetOffset());
        else if (auto* figures = dynamic_cast<const kMultiFigWrap*>(part.get()))
            offsets.push_back(figures->GetPlacement().m_nAcross);
    }
    return offsets;
}

TEST(kLnShadowRecord, GoldenBytesAndRoundTrip)
{
    kLnWrap source(kPath);
    kLnShadow shadow(source, -48);
    shadow.SetId(2);
    // The shadow's record holds that of a plain line with the same id, so this line is made from
    // the shadow's own, already shifted figure and not from the path.
    kLnWrap plain(shadow.GetFigure());
    plain.SetId(2);
    const Bytes expected = Concat({Bytes{1}, StoreSymbolShape(plain), Bytes{1}, Long(0), Long(-48)});
    const Bytes written = StoreSymbolShape(shadow);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(shadow.GetStartPoint(), SPoint(0, -48));
    kLnShadow read;
    EXPECT_EQ(LoadBytes(written, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_EQ(read.GetOffset(), -48);
    EXPECT_EQ(StoreSymbolShape(read), written);

    // Scaling must change the offset along with the figure, from -48 to -96, or the line and its
    // stated distance would disagree.
    read.Scale(2.0);
    EXPECT_EQ(read.GetOffset(), -96);
    const kEnvironment bare;
    std::unique_ptr<kShape> ungrouped(read.CloneForUngroup(bare));
    EXPECT_EQ(ungrouped->GetRuntimeClass(), RUNTIME_CLASS(kLnWrap));
}

TEST(kLnSymbRecord, GoldenBytesRoundTripAndLayoutAfterReading)
{
    std::unique_ptr<kLnSymb> symbol(NewSymbol(48, -48, true));
    symbol->SetId(5);
    kLnWrap path(kPath);
    path.SetId(5);
    // The path's record, then the parts' list, in one archive.
    const Bytes expected = StoreBytes([&](CArchive& ar) {
        ar << BYTE(1);
        path.Serialize(ar);
        const_cast<kShapeList&>(symbol->Parts()).Serialize(ar);
    });
    const Bytes written = StoreSymbolShape(*symbol);
    EXPECT_EQ(written, expected);
    kLnSymb read;
    EXPECT_EQ(LoadBytes(written, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_EQ(StoreSymbolShape(read), written);
    SRect before;
    SRect after;
    // Equal bytes alone would not show that the parts are laid out again after reading, so the
    // bounds are compared too.
    symbol->GetBounds(before);
    read.GetBounds(after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(read.ClassCode(), 48);
}

TEST(kLnSymbGeometry, SidesFlipExactlyWhenTheTransformTurnsThePageOver)
{
    struct Case {
        const char* what;
        Matrix matrix;
        bool flips;
    };
    Matrix turn;
    turn.SetRotation(1.2, SPoint(300, 100));
    Matrix mirror;
    mirror.SetSize(3, 3);
    mirror.SetMirrorX();
    Matrix shift;
    shift.SetSize(3, 3);
    shift.SetTranslation(SPoint(40, -70));
    // A turn and a shift keep left on the left, so the signed offsets stay. A mirror swaps the
    // sides, so each sign has to change for the parts to remain where the mirrored page shows
    // them: {48, -96, 200} becomes {-48, 96, -200}.
    const Case cases[] = {{"turn", turn, false}, {"mirror", mirror, true}, {"shift", shift, false}};
    for (const Case& c : cases) {
        std::unique_ptr<kLnSymb> symbol(NewSymbol(48, -96, true));
        symbol->Transform(c.matrix);
        const std::vector<int> expected = c.flips ? std::vector<int>{-48, 96, -200} : std::vector<int>{48, -96, 200};
        EXPECT_EQ(Offsets(*symbol), expected) << c.what;
        // Every shadow still lies at its offset beside the transformed path.
        for (const auto& part : symbol->Parts().GetMembers()) {
            if (auto* shadow = dynamic_cast<const kLnShadow*>(part.get())) {
                EXPECT_NEAR(symbol->GetFigure().Distance(shadow->GetStartPoint()), std::abs(shadow->GetOffset()), 2)
                    << c.what;
            }
        }
    }
}

TEST(kLnSymbGeometry, WithoutPartsNeverNearAndHitOnlyOnItsPath)
{
    std::vector<kShape*> none;
    kLnSymb symbol(none, new olLn(kPath));
    // Distance answers for the parts alone and so finds nothing even on the path itself, while
    // HitTest also accepts the path within the tolerance of 3.
    EXPECT_EQ(symbol.Distance(SPoint(100, 0)), kShape::kNeverHit);
    EXPECT_TRUE(symbol.HitTest(SPoint(100, 0), 3.0));
    EXPECT_FALSE(symbol.HitTest(SPoint(100, 300), 3.0));
}

class kLnSymbLabel : public ScaledSdcTest
{
};

TEST_F(kLnSymbLabel, ClearsTheHighestPartOnItsSide)
{
    // Position 1: the middle of the path, on its left, where the squares stand.
    std::unique_ptr<kLnSymb> bare(NewSymbol(10, -10, false));
    std::unique_ptr<kLnSymb> crowded(NewSymbol(10, -10, true));
    SRect free;
    SRect pushed;
    double angle = 0.0;
    for (kLnSymb* symbol : {bare.get(), crowded.get()})
        symbol->GetStyle().GetOrAddText(kFontRec(), 1, 1)->SetText("Fence");
    ASSERT_TRUE(bare->PlaceText(sdc(), free, angle));
    ASSERT_TRUE(crowded->PlaceText(sdc(), pushed, angle));
    EXPECT_NEAR(angle, 0.0, 1e-6);
    // The squares reach 250 above the path (200 across plus half their side).
    EXPECT_LT(free.bottom, 250);
    // With y growing upward, bottom is the label's edge nearest the path. The equal centres below
    // show that the squares push the label straight away from the path and not along it.
    EXPECT_GE(pushed.bottom, 250);
    EXPECT_EQ(pushed.Center().x, free.Center().x);
}

// --- keys and commands through the drawing ---------------------------------------------------

class kLnSymbInput : public ShapeWorld
{
protected:
    void SetUp() override
    {
        ShapeWorld::SetUp();
        SetString(kLnSymb::kFlipSidesNameId, "Flip Side to Side");
    }
    kLnSymb& Symbol() { return Shape<kLnSymb>(); }
};

TEST_F(kLnSymbInput, F3FlipsSidesAndTwiceRestoresThem)
{
    Add(NewSymbol(48, -96, true));
    ExpectOneStep("first", [&] { Key(0x72); }, true, "Flip Side to Side");
    EXPECT_EQ(Offsets(Symbol()), (std::vector<int>{-48, 96, -200}));
    ExpectOneStep("second", [&] { Key(0x72); }, true, "Flip Side to Side");
    EXPECT_EQ(Offsets(Symbol()), (std::vector<int>{48, -96, 200}));
    // Only the press may flip: if the release flipped as well, one stroke of the key would undo
    // itself.
    ExpectNoStep("key up", [&] { Key(0x72, 1, 2); });
}

TEST_F(kLnSymbInput, TenDegreesTurnsThePrototypesAsOneStep)
{
    Add(NewSymbol(48, -96, true));
    // Looks the prototype up afresh at each call, because the command may have replaced the part.
    const auto prototypeBounds = [&] {
        for (const auto& part : Symbol().Parts().GetMembers())
            if (auto* figures = dynamic_cast<const kMultiFigWrap*>(part.get()))
                return figures->GetPrototype()->GetBounds();
        return SRect();
    };
    const SRect before = prototypeBounds();
    ExpectOneStep("left", [&] { Command(kCmdIdRotateLeft10); }, true, "Rotate Shape");
    // A square of side 100 turned by 10 degrees is about 100 * (0.985 + 0.174) = 116 wide, so
    // wider bounds prove the turn. The path and the offsets must stay as they were.
    EXPECT_GT(prototypeBounds().right - prototypeBounds().left, before.right - before.left);
    EXPECT_EQ(Symbol().GetStartPoint(), kPath.GetStart());
    EXPECT_EQ(Offsets(Symbol()), (std::vector<int>{48, -96, 200}));
}

TEST_F(kLnSymbInput, UngroupGivesLinesAndATextBoxAllSelected)
{
    kLnSymb* symbol = NewSymbol(48, -96, false);
    symbol->GetStyle().SetLineColor(0x0000FF);
    symbol->GetStyle().GetOrAddText(kFontRec(), 1, 1)->SetText("Rail");
    Add(symbol);
    std::vector<std::string> classes;
    ExpectOneStep(
        "ungroup",
        [&] {
            Command(kCmdIdUngroup);
            std::vector<DWORD> added;
            for (const auto& member : Layer()->Members().GetMembers()) {
                // The fixture's own shapes are passed over, so that only what the ungrouping added
                // is counted.
                if (dynamic_cast<CmdTestQuad*>(member.get()))
                    continue;
                classes.push_back(member->GetRuntimeClass()->m_lpszClassName);
                added.push_back(static_cast<DWORD>(member->GetId()));
            }
            std::vector<DWORD> selected = Layer()->Members().Selected();
            // Only the selection is sorted, so the comparison relies on the new members standing
            // in the layer in rising order of id.
            std::sort(selected.begin(), selected.end());
            EXPECT_EQ(selected, added);
        },
        true, "Ungroup");
    // Each shadow becomes a plain line and the label a text box after them. The symbol itself must
    // be gone, or its class would appear here.
    EXPECT_EQ(classes, (std::vector<std::string>{"kLnWrap", "kLnWrap", "kCfTxt"}));
    for (const auto& member : Layer()->Members().GetMembers()) {
        COLORREF line = 0;
        if (dynamic_cast<kLnWrap*>(member.get()) && member->GetStyle().GetLineColor(line)) {
            EXPECT_EQ(line, 0x0000FFu);
        }
    }
}

} // namespace
