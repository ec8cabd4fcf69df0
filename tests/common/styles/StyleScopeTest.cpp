// What a style scope changes in a drawing context and puts back, read from a recording
// device context.
#include "StyleTestSupport.h"

#include "common/styles/kStyleScope.h"
#include "common/styles/ksFill.h"
#include "tests/common/context/SdcTestSupport.h"

#include <cstring>

namespace {

// A link that writes every item of the scope, for the items no kind of this test writes.
class EveryItemLink : public kBaseStyle
{
public:
    // The values differ from what the fixture's context holds, so each setter has an effect that
    // can be seen. The pattern foreground and the text colour are given different values because
    // they are separate items: the first goes to the platform's text colour, the second to the
    // context's own m_crText.
    void ApplyTo(kStyleScope& scope) override
    {
        kFontRec font;
        font.lfHeight = -400;
        scope.SetFont(font);
        scope.SetPenColor(0x0000FF);
        scope.SetSolidBrush();
        scope.SetBrushColor(0x00FF00);
        scope.SetBkColor(0xFF0000);
        scope.SetBkMode(TRANSPARENT);
        scope.SetROP2(R2_XORPEN);
        scope.SetPatternForeground(0x808080);
        scope.SetTextColor(0x0000FF);
        scope.SetTextBkColor(0xFFFFFF);
        scope.SetHAlign(Sdc::kAlignRight);
        scope.SetVAlign(Sdc::kAlignBottom);
        kBaseStyle::ApplyTo(scope);
    }
};

// Everything a scope may change, as the context holds it.
struct ContextState {
    // Background and text colours are kept twice, as the context's own members and as the platform
    // device context reports them. The two can differ once a colour mode maps colours, and a
    // restore must bring back both.
    LOGFONT font;
    PenRec pen;
    LOGBRUSH brush;
    COLORREF bkColor, platformBkColor, platformTextColor, textColor, textBkColor;
    int bkMode, rop2;
    BYTE hAlign, vAlign;

    static ContextState Of(Sdc& dc)
    {
        ContextState s;
        s.font = dc.GetFont();
        s.pen = dc.GetPen();
        s.brush = dc.GetBrush();
        s.bkColor = dc.m_crBk;
        // The qualified CDC:: calls go past the context class to the platform's current colour.
        s.platformBkColor = dc.CDC::GetBkColor();
        s.platformTextColor = dc.CDC::GetTextColor();
        s.textColor = dc.m_crText;
        s.textBkColor = dc.m_crTextBk;
        s.bkMode = dc.GetBkMode();
        s.rop2 = dc.GetROP2();
        s.hAlign = dc.m_nHAlign;
        s.vAlign = dc.m_nVAlign;
        return s;
    }
    // The font, pen and brush records are compared byte by byte, so a restore must return the very
    // same contents. Even the bytes behind the end of the font's face name count.
    bool operator==(const ContextState& o) const
    {
        return std::memcmp(&font, &o.font, sizeof font) == 0 && std::memcmp(&pen, &o.pen, sizeof pen) == 0 &&
               std::memcmp(&brush, &o.brush, sizeof brush) == 0 && bkColor == o.bkColor &&
               platformBkColor == o.platformBkColor && platformTextColor == o.platformTextColor &&
               textColor == o.textColor && textBkColor == o.textBkColor && bkMode == o.bkMode && rop2 == o.rop2 &&
               hAlign == o.hAlign && vAlign == o.vAlign;
    }
};

// Google Test finds this function by argument lookup, so it must stay in the namespace of
// ContextState. Of the font it prints only the height: two states that differ in another font
// field compare unequal but print alike.
void PrintTo(const ContextState& s, std::ostream* os)
{
    *os << "font " << s.font.lfHeight << " pen " << s.pen.pen.lopnStyle << "/" << s.pen.pen.lopnWidth.x << "/"
        << std::hex << s.pen.pen.lopnColor << std::dec << " dash " << s.pen.dashStyle << "/" << s.pen.dashUnit << "/"
        << s.pen.customDash << "/" << s.pen.customGap << " brush " << s.brush.lbStyle << "/" << std::hex
        << s.brush.lbColor << "/" << s.brush.lbHatch << " bk " << s.bkColor << "/" << s.platformBkColor
        << " text " << s.platformTextColor << "/" << s.textColor << "/" << s.textBkColor << std::dec << " modes "
        << s.bkMode << "/" << s.rop2 << " align " << int(s.hAlign) << "/" << int(s.vAlign);
}

// A US-scale context (5 logical units a pixel at zoom 1) with a pen, a brush and a font
// selected before the scope starts.
class StyleScopeTest : public ScaledSdcTest
{
protected:
    // The base fixture must run first, since it provides m_sdc. The snapshot is taken before any
    // scope exists, and clearing the recorder afterwards keeps the setup's own calls out of the
    // counts in the tests.
    void SetUp() override
    {
        ScaledSdcTest::SetUp();
        m_before = ContextState::Of(*m_sdc);
        Recorder().Clear();
    }

    // Recorded calls since the last look.
    std::vector<std::string> Calls()
    {
        // The lines are copied before the recorder is cleared, so each call of Calls() returns
        // just what happened since the one before.
        std::vector<std::string> lines = Lines();
        Recorder().Clear();
        return lines;
    }

    // The context as SetUp left it. Tests that change the zoom, the colour mode or the pen
    // themselves take a fresh snapshot instead, because this one no longer fits.
    ContextState m_before;
};

// Setting one property must cost one platform call to apply and one to restore. The loop then
// checks that the pen is the sole item marked as written, so that restoring leaves the others
// alone.
TEST_F(StyleScopeTest, ALineColourChangesThePenOnlyAndRestoringGivesTheOldPenBack)
{
    kStyleHead chain;
    chain.SetLineColor(0x0000FF);
    kStyleScope scope;
    scope.Apply(sdc(), chain);
    const std::vector<std::string> applied = Calls();
    ASSERT_EQ(applied.size(), 1u);
    // rfind with position 0 can match only at the start, so this tests for a prefix. The rest of
    // the line describes the pen and is not fixed here.
    EXPECT_EQ(applied[0].rfind("SelectObject(pen ", 0), 0u) << applied[0];
    EXPECT_EQ(sdc().GetPen().pen.lopnColor, 0x0000FFu);
    EXPECT_EQ(sdc().GetPen().pen.lopnWidth.x, 0); // thinner than a pixel: cosmetic
    for (int item = 0; item < kStyleScope::kItemCount; ++item)
        EXPECT_EQ(scope.IsWritten(static_cast<kStyleScope::Item>(item)), item == kStyleScope::kItemPen);

    scope.Restore();
    const std::vector<std::string> restored = Calls();
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].rfind("SelectObject(pen ", 0), 0u);
    EXPECT_EQ(ContextState::Of(sdc()), m_before);
}

// A width is compared with the size of a pixel. At zoom 2.5 a pixel is 5 / 2.5 = 2 units, so width
// 3 gives a solid pen 3 wide. At zoom 1.25 it is 4 units, so the same width gives a pen of width 0
// with style 2. In both cases the record keeps pattern 2 and unit 3 for dashes.
TEST_F(StyleScopeTest, AWidePenIsSolidAndAThinOneIsACosmeticPenKeepingItsDashes)
{
    struct Case {
        double zoom; // US scale: 5 logical units a pixel at zoom 1
        double unitsPerPixel;
        UINT penStyle;
        int penWidth;
    };
    const Case cases[] = {{2.5, 2.0, PS_SOLID, 3}, {1.25, 4.0, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitsPerPixel);
        sdc().SetZoom(c.zoom, kWindow, SPoint(0, 0));
        ASSERT_TRUE(NearRelative(sdc().m_dLogUnitsPerPixel, c.unitsPerPixel, 1e-9));
        // Taken after SetZoom, so the comparison at the end sees the scope's changes and not those
        // of the zoom.
        const ContextState before = ContextState::Of(sdc());
        kStyleHead chain;
        chain.SetLineWidth(3);
        chain.SetLinePattern(2);
        kStyleScope scope;
        scope.Apply(sdc(), chain);
        const PenRec pen = sdc().GetPen();
        EXPECT_EQ(pen.pen.lopnStyle, c.penStyle);
        EXPECT_EQ(pen.pen.lopnWidth.x, c.penWidth);
        EXPECT_EQ(pen.dashStyle, 2);
        EXPECT_EQ(pen.dashUnit, 3);
        scope.Restore();
        EXPECT_EQ(ContextState::Of(sdc()), before);
    }
}

// SetLineDash selects dash style 5 and stores both lengths in the pen record, while the platform
// pen itself stays solid. Width 40 is 8 pixels at 5 units a pixel, well above the cosmetic limit.
TEST_F(StyleScopeTest, CustomDashesAreDrawnByTheContextOverASolidPen)
{
    kStyleHead chain;
    chain.SetLineWidth(40);
    chain.SetLineDash(30, 10);
    kStyleScope scope;
    scope.Apply(sdc(), chain);
    const PenRec pen = sdc().GetPen();
    EXPECT_EQ(pen.pen.lopnStyle, PS_SOLID);
    EXPECT_EQ(pen.dashStyle, 5);
    EXPECT_EQ(pen.customDash, 30);
    EXPECT_EQ(pen.customGap, 10);
    scope.Restore();
    EXPECT_EQ(ContextState::Of(sdc()), m_before);
}

TEST_F(StyleScopeTest, FillsChooseTheBrushAndTheBackgroundColour)
{
    struct Case {
        const char* name;
        COLORREF color;
        int pattern;
        UINT brushStyle;
        DWORD patternId;
        bool bkColorWritten;
    };
    // Colour -1 and pattern 0 both give a null brush but differ in the background: colour -1 is no
    // colour and leaves it alone, while pattern 0 still comes with a valid colour, which is
    // written.
    const Case cases[] = {
        {"solid", 0x00FFFF, 1, BS_SOLID, 0, true},
        {"pattern", 0x0000FF, 4, BS_PATTERN, 4, true},
        {"colour -1", 0xFFFFFFFF, 1, BS_NULL, 0, false},
        {"pattern 0", 0x0000FF, 0, BS_NULL, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ksFill fill;
        fill.SetFill(c.color, c.pattern);
        kStyleScope scope;
        // A single link can be applied without a head in front of it.
        scope.Apply(sdc(), fill);
        ASSERT_TRUE(scope.IsWritten(kStyleScope::kItemBrush));
        EXPECT_EQ(scope.Wanted().brush.lbStyle, c.brushStyle);
        // The wanted brush carries the pattern's number in lbHatch, so pattern 4 shows up as 4.
        // That is why the check reads the scope's wish and not the context's brush.
        EXPECT_EQ(scope.Wanted().brush.lbHatch, c.patternId);
        if (c.brushStyle == BS_SOLID) {
            EXPECT_EQ(scope.Wanted().brush.lbColor, c.color);
        }
        EXPECT_EQ(scope.IsWritten(kStyleScope::kItemBkColor), c.bkColorWritten);
        if (c.bkColorWritten)
            EXPECT_EQ(sdc().m_crBk, c.color);
        else
            EXPECT_EQ(sdc().m_crBk, m_before.bkColor);
        scope.Restore();
        EXPECT_EQ(ContextState::Of(sdc()), m_before);
    }
}

// A pattern brush is painted in the platform's text colour, so the pattern colour goes there after
// mapping for the colour mode. The context's own m_crText must not move, or texts drawn under this
// style would change colour.
TEST_F(StyleScopeTest, APatternColourBecomesThePlatformTextColourMapped)
{
    kStyleHead chain;
    chain.SetPatternColor(0x808080);
    // The mode is set before the snapshot so that it belongs to the expected state. The Calls()
    // that follows throws away whatever the switch recorded, which leaves the count below to the
    // scope.
    sdc().SetColorMode(Sdc::kColorMonochrome);
    const ContextState before = ContextState::Of(sdc());
    Calls();
    kStyleScope scope;
    scope.Apply(sdc(), chain);
    EXPECT_EQ(sdc().CDC::GetTextColor(), sdc().MapColor(0x808080));
    EXPECT_EQ(sdc().m_crText, before.textColor); // text keeps its own colour
    EXPECT_EQ(Calls().size(), 1u);
    scope.Restore();
    EXPECT_EQ(ContextState::Of(sdc()), before);
}

TEST_F(StyleScopeTest, PresetSixDrawsABlackOutlineOverASolidGreenFillInCopyMode)
{
    // The context starts with an XOR mode and a dashed red pen, the opposite of what the preset
    // asks for. The solid black pen and the copy mode found later can then come from nothing but
    // the preset.
    sdc().SetROP2(R2_XORPEN);
    sdc().SelectPenRec(PenRec{LOGPEN{PS_DASH, POINT{0, 0}, 0x0000FF}, 0, 0, 0, 0});
    const ContextState before = ContextState::Of(sdc());
    kStyleHead chain;
    chain.SetPresetStyle(6);
    kStyleScope scope;
    scope.Apply(sdc(), chain);
    const PenRec pen = sdc().GetPen();
    EXPECT_EQ(pen.pen.lopnStyle, PS_SOLID);
    EXPECT_EQ(pen.pen.lopnColor, 0u);
    const LOGBRUSH brush = sdc().GetBrush();
    EXPECT_EQ(brush.lbStyle, BS_SOLID);
    EXPECT_EQ(brush.lbColor, 0x00FF00u);
    EXPECT_EQ(sdc().GetROP2(), R2_COPYPEN);
    scope.Restore();
    EXPECT_EQ(ContextState::Of(sdc()), before);
}

// Both links write the background colour, but the context receives just the final value in one
// call. The saved value must be the one from before the scope: saving again at the second write
// would keep 0x00FFFF and restore the wrong colour.
TEST_F(StyleScopeTest, TheLaterLinkWinsAnItemThatIsSavedOnce)
{
    kStyleHead chain;
    chain.SetFill(0x00FFFF, 1);    // fill: background colour 0x00FFFF ...
    chain.SetBkColor(0xFF0000);    // ... then the drawing mode's
    kStyleScope scope;
    scope.Apply(sdc(), chain);
    EXPECT_EQ(sdc().m_crBk, 0xFF0000u);
    EXPECT_EQ(scope.Saved().bkColor, m_before.bkColor);
    EXPECT_EQ(LinesStartingWith("SetBkColor(").size(), 1u);
    // Empties the recorder, so the next count covers the restore alone.
    Calls();
    scope.Restore();
    EXPECT_EQ(LinesStartingWith("SetBkColor(").size(), 1u);
    EXPECT_EQ(ContextState::Of(sdc()), m_before);
}

// Covers all items at once, including those that the chains in the other tests leave unwritten. A
// new item in the scope needs a setter call in EveryItemLink, or the loop here fails.
TEST_F(StyleScopeTest, EveryItemIsAppliedAndRestored)
{
    EveryItemLink chain;
    kStyleScope scope;
    scope.Apply(sdc(), chain);
    for (int item = 0; item < kStyleScope::kItemCount; ++item)
        EXPECT_TRUE(scope.IsWritten(static_cast<kStyleScope::Item>(item))) << item;
    EXPECT_EQ(sdc().GetFont().lfHeight, -400);
    EXPECT_EQ(sdc().GetPen().pen.lopnColor, 0x0000FFu);
    EXPECT_EQ(sdc().GetBrush().lbColor, 0x00FF00u);
    EXPECT_EQ(sdc().m_crBk, 0xFF0000u);
    EXPECT_EQ(sdc().GetBkMode(), TRANSPARENT);
    EXPECT_EQ(sdc().GetROP2(), R2_XORPEN);
    EXPECT_EQ(sdc().CDC::GetTextColor(), sdc().MapColor(0x808080));
    EXPECT_EQ(sdc().m_crText, 0x0000FFu);
    EXPECT_EQ(sdc().m_crTextBk, 0xFFFFFFu);
    EXPECT_EQ(sdc().m_nHAlign, Sdc::kAlignRight);
    EXPECT_EQ(sdc().m_nVAlign, Sdc::kAlignBottom);
    scope.Restore();
    EXPECT_EQ(ContextState::Of(sdc()), m_before);
}

// Measuring a text takes the font and the alignments only; the rest stays as it was.
TEST_F(StyleScopeTest, ATextLayoutTakesOnlyTheFontAndTheAlignments)
{
    // The chain asks for every item on purpose: the pen, brush, colours and modes it wants must be
    // held back by ApplyTextLayout.
    EveryItemLink chain;
    kStyleScope scope;
    scope.ApplyTextLayout(sdc(), chain);
    ContextState expected = m_before;
    // The font is copied from the context after the change, so comparing the states cannot reveal
    // a wrong font. The separate check of the height, -400, does that.
    expected.font = sdc().GetFont();
    expected.hAlign = Sdc::kAlignRight;
    expected.vAlign = Sdc::kAlignBottom;
    EXPECT_EQ(sdc().GetFont().lfHeight, -400);
    EXPECT_EQ(ContextState::Of(sdc()), expected);
    scope.Restore();
    EXPECT_EQ(ContextState::Of(sdc()), m_before);
}

// The outer scope first brings the context to the wanted values. The inner one then finds nothing
// to change, and its restore has nothing to put back, so neither step may reach the platform.
TEST_F(StyleScopeTest, AChainThatWantsWhatTheContextHoldsCausesNoCall)
{
    EveryItemLink chain;
    kStyleScope outer;
    outer.Apply(sdc(), chain);
    const ContextState applied = ContextState::Of(sdc());
    Calls();
    kStyleScope inner;
    inner.Apply(sdc(), chain);
    inner.Restore();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(ContextState::Of(sdc()), applied);
    outer.Restore();
    EXPECT_EQ(ContextState::Of(sdc()), m_before);
}

// The inner scope saves what the layer's scope left behind, not the fixture's state. Its restore
// therefore brings back the layer's red pen 0x0000FF, and the outer restore then the original one.
// Scopes must be restored innermost first: the other way round, the inner restore would put the
// layer's pen back last and leave it selected.
TEST_F(StyleScopeTest, NestedScopesEachRestoreWhatTheyChanged)
{
    kStyleHead layer;
    layer.SetLineColor(0x0000FF);
    layer.SetROP2(R2_XORPEN);
    kStyleHead member;
    member.SetLineColor(0x00FF00);
    member.SetFill(0xFF0000, 1);

    kStyleScope outer;
    outer.Apply(sdc(), layer);
    const ContextState inLayer = ContextState::Of(sdc());
    kStyleScope inner;
    inner.Apply(sdc(), member);
    EXPECT_EQ(sdc().GetPen().pen.lopnColor, 0x00FF00u);
    EXPECT_EQ(sdc().GetROP2(), R2_XORPEN); // inherited from the layer
    inner.Restore();
    EXPECT_EQ(ContextState::Of(sdc()), inLayer);
    outer.Restore();
    EXPECT_EQ(ContextState::Of(sdc()), m_before);
}

} // namespace
