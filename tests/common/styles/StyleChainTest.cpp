// Where setters put their links, how queries walk the chain, copying, merging, scaling
// and the preset styles.
#include "StyleTestSupport.h"

#include "common/styles/ksAnnot.h"
#include "common/styles/ksCmd.h"
#include "common/styles/ksDrawTracker.h"
#include "common/styles/ksDrwMod.h"
#include "common/styles/ksFill.h"
#include "common/styles/ksLn.h"
#include "common/styles/ksText.h"

#include <gtest/gtest.h>

namespace {

// The value -1 as an unsigned colour. The fill getters report it, with pattern 0, for a chain that
// has no fill, and a text background can hold it as a set value.
constexpr COLORREF kNone = 0xFFFFFFFF;

COLORREF LineColor(const kBaseStyle& chain)
{
    // No test sets this colour, so a query that fails or leaves its argument alone cannot look
    // like a match in the caller's comparison.
    COLORREF c = 0x12345678;
    EXPECT_TRUE(chain.GetLineColor(c));
    return c;
}

// Two placement rules meet here. Line, fill and drawing mode links go to the end of the chain,
// while text, annotation, command and tracker links go directly behind the head, so the newest of
// those comes first.
TEST(StyleChain, LineFillAndModeSettersAppendAtTheEndOthersInsertBehindTheHead)
{
    kStyleHead head;
    head.SetLineColor(0x0000FF)->SetLinePattern(2);
    EXPECT_EQ(Kinds(head), Names({"ksLn"})); // one link took both

    // head -> ksText -> ksLn: the fill goes behind the line, the attributes in front.
    kStyleHead chain;
    chain.SetLineColor(1);
    chain.GetOrAddText(kFontRec(), 0, 0);
    ASSERT_EQ(Kinds(chain), Names({"ksText", "ksLn"}));
    chain.SetFill(0x00FF00, 1);
    EXPECT_EQ(Kinds(chain), Names({"ksText", "ksLn", "ksFill"}));
    ksAnnot* annot = chain.GetOrAddAnnot();
    EXPECT_EQ(Kinds(chain), Names({"ksAnnot", "ksText", "ksLn", "ksFill"}));
    EXPECT_EQ(chain.GetOrAddAnnot(), annot);

    // The drawing mode link lands behind ksFill, while the command and then the tracker go in
    // front. The tracker was added last and therefore leads the chain.
    chain.SetROP2(7);
    chain.GetOrAddCmd();
    chain.GetOrAddDrawTracker();
    EXPECT_EQ(Kinds(chain), Names({"ksDrawTracker", "ksCmd", "ksAnnot", "ksText", "ksLn", "ksFill", "ksDrwMod"}));
    // Each get-or-add finds what is there.
    chain.GetOrAddCmd();
    chain.GetOrAddDrawTracker();
    chain.GetOrAddText(kFontRec(), 1, 1);
    EXPECT_EQ(Kinds(chain).size(), 7u);

    // The first call removes the only tracker and the second finds none, so the result tells
    // whether a link was actually taken out.
    EXPECT_TRUE(chain.RemoveDrawTracker());
    EXPECT_FALSE(chain.RemoveDrawTracker());
    EXPECT_TRUE(chain.RemoveText());
    EXPECT_EQ(Kinds(chain), Names({"ksCmd", "ksAnnot", "ksLn", "ksFill", "ksDrwMod"}));
}

TEST(StyleChain, TheTextStyleSetterFillsTheChainsTextStyleOrInsertsOne)
{
    kFontRec font;
    font.lfHeight = -300;
    kStyleHead head;
    head.SetLineColor(1);
    head.SetTextStyle(font, 1, 2, 0x0000FF, 0xFFFFFF, 5);
    EXPECT_EQ(Kinds(head), Names({"ksText", "ksLn"}));
    ksText* text = head.FindText();
    // The text and the constraints are not arguments of SetTextStyle. They show below that a
    // second call refills the same link and leaves its other values alone, rather than replacing
    // the link.
    text->SetText("kept");
    text->SetConstraints(0);

    font.lfHeight = -400;
    // The background colour -1 is stored like any other colour: GetTextBkColor still answers true
    // and hands it back.
    head.SetTextStyle(font, 2, 0, 0x00FF00, 0xFFFFFFFF, 7);
    EXPECT_EQ(head.FindText(), text);
    EXPECT_EQ(Kinds(head), Names({"ksText", "ksLn"}));
    kFontRec got;
    // The starting values differ from the expected 2 and 0, so a getter that answers true without
    // writing its result is caught.
    BYTE h = 9, v = 9;
    COLORREF c = 0, bk = 0;
    ASSERT_TRUE(text->GetFont(got) && text->GetHAlign(h) && text->GetVAlign(v) && text->GetTextColor(c) &&
                text->GetTextBkColor(bk));
    EXPECT_EQ(got.lfHeight, -400);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(c, 0x00FF00u);
    EXPECT_EQ(bk, kNone);
    EXPECT_EQ(text->GetMargin(), 7);
    EXPECT_EQ(text->Text(), "kept");
    EXPECT_EQ(text->GetConstraints(), 0);

    // A copy of a given style only when the chain has none.
    kStyleHead other;
    // The chain is empty, so it gets its own new link with the text of the given style. The second
    // call passes a different style but gets the existing link back, and its argument is ignored.
    ksText* copy = other.GetOrAddTextCopy(*text);
    EXPECT_NE(copy, text);
    EXPECT_EQ(copy->Text(), "kept");
    EXPECT_EQ(other.GetOrAddTextCopy(ksText()), copy);
}

TEST(StyleChain, AQueryStopsAtTheFirstLinkOfItsKindEvenWhenItHasNoValue)
{
    kStyleHead head;
    head.SetLinePattern(1); // first ksLn: pattern only
    auto* later = new ksLn;
    later->SetLineColor(0x00FF00);
    // Append does not merge kinds, so the chain now holds two ksLn links. The colour sits only in
    // the second, and the chain takes over the link made with new.
    head.Append(later);
    COLORREF c = 0;
    // The first ksLn answers for the whole chain. It has no colour, so the query fails although
    // 0x00FF00 is stored one link further on.
    EXPECT_FALSE(head.GetLineColor(c));
    short pattern = 0;
    EXPECT_TRUE(head.GetLinePattern(pattern));
    EXPECT_EQ(pattern, 1);
    // A kind the chain does not hold answers false at the end.
    WORD fill = 0;
    EXPECT_FALSE(head.GetFillPattern(fill));
    EXPECT_EQ(head.FindCmd(), nullptr);
    EXPECT_EQ(head.FindDragTracker(), nullptr);
}

TEST(StyleChain, LineDashesBelongToTheCustomPatternOnly)
{
    ksLn ln;
    WORD dash = 0, gap = 0;
    short pattern = -1;
    // Setting dash lengths also switches the line to pattern 5, the only pattern here for which
    // GetLineDash answers true.
    ln.SetLineDash(40, 20);
    ASSERT_TRUE(ln.GetLineDash(dash, gap));
    EXPECT_EQ(dash, 40);
    EXPECT_EQ(gap, 20);
    ASSERT_TRUE(ln.GetLinePattern(pattern));
    EXPECT_EQ(pattern, 5);

    // Choosing pattern 3 makes the dash query fail, even though nobody cleared the lengths 40 and
    // 20 explicitly.
    ln.SetLinePattern(3);
    EXPECT_FALSE(ln.GetLineDash(dash, gap));
    ASSERT_TRUE(ln.GetLinePattern(pattern));
    EXPECT_EQ(pattern, 3);

    ksLn zero;
    // A dash length of zero gives pattern 0 instead of 5, whatever the gap is, so there are no
    // dashes to report.
    zero.SetLineDash(0, 20);
    EXPECT_FALSE(zero.GetLineDash(dash, gap));
    ASSERT_TRUE(zero.GetLinePattern(pattern));
    EXPECT_EQ(pattern, 0);
}

TEST(StyleChain, HeadFillDecisionAndHollowBit)
{
    struct Case {
        const char* name;
        COLORREF color;
        int pattern;
        bool hollow;
        COLORREF fillColor;
        WORD fillPattern;
    };
    // In the second case 0x10000 has only bit 16 set. Its low 16 bits are 0, so it counts as
    // pattern 0 and the colour 5 is dropped in favour of -1.
    const Case cases[] = {
        {"pattern 0 is no fill", 5, 0, true, kNone, 0},
        {"only the low 16 bits of the pattern count", 5, 0x10000, true, kNone, 0},
        {"colour -1 is no fill", kNone, 1, true, kNone, 0},
        {"a solid fill", 0x00FFFF, 1, false, 0x00FFFF, 1},
        {"a pattern fill", 0x0000FF, 4, false, 0x0000FF, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kStyleHead head;
        head.SetNoFill(); // a previous decision is replaced
        head.SetFill(c.color, c.pattern);
        // Both a real fill and no fill count as a decision, so this flag is set in all five cases.
        // Whether the chain is hollow is kept apart from it.
        EXPECT_EQ(head.GetFlags(), kBaseStyle::kFlagFillDecided);
        EXPECT_EQ(head.IsHollow(), c.hollow);
        COLORREF color = 0;
        WORD pattern = 9;
        // No fill is an explicit value, not an unset one: the getters answer true and give colour
        // -1 and pattern 0.
        ASSERT_TRUE(head.GetFillColor(color));
        ASSERT_TRUE(head.GetFillPattern(pattern));
        EXPECT_EQ(color, c.fillColor);
        EXPECT_EQ(pattern, c.fillPattern);
        // SetNoFill and SetFill worked on the same link; a second ksFill would show up here.
        EXPECT_EQ(Kinds(head), Names({"ksFill"}));
    }
}

// A chain with every persistent kind set, in an unusual order.
void BuildRichChain(kStyleHead& head)
{
    // The call order fixes the link order: ksDrawTracker, ksAnnot, ksText, ksCmd, ksDrwMod,
    // ksFill, ksLn. The pattern colour creates the ksFill link before any line exists, which is
    // why the fill precedes the line.
    head.GetOrAddCmd()->m_strPrompt = "Click";
    head.SetROP2(7)->SetBkMode(1)->SetBkColor(0x00FF00);
    head.SetPatternColor(0x808080);
    head.SetLineDash(30, 10);
    head.SetLineColor(0x0000FF);
    head.SetFill(0xFF0000, 3);
    head.SetLineWidth(25);
    head.GetOrAddText(kFontRec(), 1, 2)->SetTextColor(0x00FFFF);
    head.GetOrAddAnnot()->SetText("Class=Car");
    head.GetOrAddDrawTracker();
}

TEST(StyleChain, CopyingGivesOneLinkPerKindAndEverySetValue)
{
    kStyleHead source;
    BuildRichChain(source);
    kStyleHead target;
    target.SetLineColor(0x111111)->SetLinePattern(4); // replaced: the target is reset
    // The walk meets ksAnnot, ksText and ksCmd in that order and inserts each behind the target's
    // head, which leaves ksCmd first. ksDrwMod, ksFill and ksLn are appended and keep their order.
    source.CopyTo(target);

    // The kinds inserted behind the head come out in reverse; the appended ones in order.
    EXPECT_EQ(Kinds(target), Names({"ksCmd", "ksText", "ksAnnot", "ksDrwMod", "ksFill", "ksLn"}));
    WORD width = 0, dash = 0, gap = 0;
    ASSERT_TRUE(target.GetLineWidth(width));
    EXPECT_EQ(width, 25);
    EXPECT_EQ(LineColor(target), 0x0000FFu);
    ASSERT_TRUE(target.GetLineDash(dash, gap));
    EXPECT_EQ(dash, 30);
    EXPECT_EQ(gap, 10);
    COLORREF c = 0;
    ASSERT_TRUE(target.GetFillColor(c));
    EXPECT_EQ(c, 0xFF0000u);
    ASSERT_TRUE(target.GetPatternColor(c));
    EXPECT_EQ(c, 0x808080u);
    EXPECT_FALSE(target.IsHollow());
    EXPECT_EQ(target.FindCmd()->m_strPrompt, "Click");
    EXPECT_EQ(target.FindAnnot()->GetText(), "Class=Car");
    ASSERT_TRUE(target.FindText()->GetTextColor(c));
    EXPECT_EQ(c, 0x00FFFFu);
    EXPECT_EQ(target.FindDrawTracker(), nullptr); // transient kinds stay with the source

    // The copy constructor and CopyFrom give the same chain.
    kStyleHead constructed(source);
    EXPECT_EQ(Kinds(constructed), Kinds(target));
    kStyleHead from;
    from.CopyFrom(source);
    EXPECT_EQ(Kinds(from), Kinds(target));
    // Copying a chain onto itself keeps it.
    source.CopyTo(source);
    // Copying resets its target first, so copying onto itself has to be recognised before that
    // reset, or the links would be gone before they could be read.
    from.CopyFrom(from);
    EXPECT_EQ(Kinds(from), Kinds(target));
}

TEST(StyleChain, CopyingTakesTheFillDecisionAndTheRawWidth)
{
    kStyleHead hollow;
    hollow.SetNoFill();
    kStyleHead target;
    hollow.CopyTo(target);
    EXPECT_TRUE(target.GetFlags() & kBaseStyle::kFlagFillDecided);
    EXPECT_TRUE(target.IsHollow());
    COLORREF c = 0;
    ASSERT_TRUE(target.GetFillColor(c));
    EXPECT_EQ(c, kNone);

    // An unset width travels as a raw value, still unset.
    kStyleHead raw;
    raw.SetLineWidth(40);
    kStyleHead unset;
    // Merging hands over the width 40 without marking it as set, so GetLineWidth fails while
    // GetRawLineWidth gives 40. The copy has to preserve exactly this state.
    unset.MergeFrom(raw);
    kStyleHead copy;
    unset.CopyTo(copy);
    WORD w = 0;
    EXPECT_FALSE(copy.GetLineWidth(w));
    EXPECT_EQ(copy.GetRawLineWidth(), 40);

    // Appending keeps what the target had.
    kStyleHead keeps;
    keeps.SetLineColor(0x0000FF);
    // Unlike CopyTo on a head, AppendTo does not reset the target: the line colour stays and the
    // no-fill decision is added.
    hollow.AppendTo(keeps);
    EXPECT_EQ(LineColor(keeps), 0x0000FFu);
    EXPECT_TRUE(keeps.IsHollow());
}

TEST(StyleChain, DrawingModeCopyLeavesTheBackgroundColourBehind)
{
    ksDrwMod mode;
    mode.SetROP2(7)->SetBkMode(1)->SetBkColor(0x00FF00);
    kStyleHead target;
    mode.CopyTo(target);
    const auto* copied = dynamic_cast<const ksDrwMod*>(target.GetNext());
    ASSERT_NE(copied, nullptr);
    // Comparing the flags for equality, not just testing bits, proves that nothing beyond the ROP2
    // and the background mode is marked as set.
    EXPECT_EQ(copied->GetFlags(), ksDrwMod::kFlagROP2 | ksDrwMod::kFlagBkMode);
    EXPECT_EQ(copied->m_nROP2, 7);
    EXPECT_EQ(copied->m_nBkMode, 1);
}

TEST(StyleChain, ScalingRoundsHalvesTowardZeroAndKeepsZeroLengths)
{
    kStyleHead head;
    head.SetLineWidth(7);
    head.SetLineDash(7, 0);
    auto* ln = static_cast<ksLn*>(head.GetNext());
    // The fields are written directly because SetLineDash with a dash of 0 would select pattern 0.
    // This way a zero dash and a nonzero gap go through the scaling together.
    ln->m_nDash = 0;
    ln->m_nGap = 7;
    // 7 times 1.5 is 10.5, which becomes 10 and not 11; a length of 0 stays 0.
    head.Scale(1.5);
    EXPECT_EQ(head.GetRawLineWidth(), 10);
    EXPECT_EQ(ln->m_nDash, 0);
    EXPECT_EQ(ln->m_nGap, 10);
    // A factor that would leave 16 bits stops at the largest length instead of wrapping.
    head.Scale(10000.0);
    // 10 times 10000 is 100000, more than 65535, so the width and the gap both stop at 0xFFFF. The
    // factor -1 below then gives a negative length, which becomes 0.
    EXPECT_EQ(head.GetRawLineWidth(), 0xFFFF);
    EXPECT_EQ(ln->m_nGap, 0xFFFF);
    head.Scale(-1.0);
    EXPECT_EQ(head.GetRawLineWidth(), 0);
}

TEST(StyleChain, MergingFillsOnlyWhatTheOwnHeadLeavesOpen)
{
    kStyleHead container;
    container.SetLineWidth(30);
    container.SetFill(0x00FF00, 1);
    // This replaces the green fill just set, so what the container passes on is the decision to
    // have no fill.
    container.SetNoFill();
    kFontRec big;
    big.lfHeight = -400;
    container.GetOrAddText(kFontRec(), 2, 2)->SetFont(big);

    kStyleHead member;
    member.GetOrAddText(kFontRec(), 0, 0);
    // The member has neither a width nor a fill decision and takes both from the container. The
    // width arrives as a raw value only, so GetLineWidth still fails.
    member.MergeFrom(container);
    WORD w = 0;
    EXPECT_FALSE(member.GetLineWidth(w));
    EXPECT_EQ(member.GetRawLineWidth(), 30);
    EXPECT_TRUE(member.IsHollow());
    // The text style takes what it leaves unset, still unset.
    EXPECT_EQ(member.FindText()->Font().lfHeight, -400);
    kFontRec font;
    // The inherited height can be read through Font(), but GetFont reports only a font the style
    // set itself.
    EXPECT_FALSE(member.FindText()->GetFont(font));

    kStyleHead decided;
    decided.SetLineWidth(5);
    decided.SetFill(0x0000FF, 1);
    // The member has its own width and its own fill decision, so neither the container's 30 nor
    // its no-fill gets in.
    decided.MergeFrom(container);
    EXPECT_EQ(decided.GetRawLineWidth(), 5);
    EXPECT_FALSE(decided.IsHollow());
}

TEST(StyleChain, AMemberMarkedIpfcTakesTheContainerFillColourWithItsOwnPattern)
{
    kStyleHead container;
    container.SetFill(0x00FF00, 1);
    for (const char* value : {"1", "0"}) {
        SCOPED_TRACE(value);
        kStyleHead member;
        member.SetFill(0x0000FF, 5);
        member.GetOrAddAnnot()->SetText(std::string("IPFC=") + value);
        // The member has decided its fill, which would normally keep the container's out. With
        // IPFC=1 the colour becomes 0x00FF00 while pattern 5 stays; with IPFC=0 both remain the
        // member's own.
        member.MergeFrom(container);
        COLORREF c = 0;
        WORD pattern = 0;
        ASSERT_TRUE(member.GetFillColor(c));
        ASSERT_TRUE(member.GetFillPattern(pattern));
        EXPECT_EQ(c, value[0] == '1' ? 0x00FF00u : 0x0000FFu);
        EXPECT_EQ(pattern, 5);
    }
}

TEST(StyleChain, InheritingDropsTheOwnLineOrFill)
{
    kStyleHead source;
    source.SetLineWidth(12);
    source.SetNoFill();
    kStyleHead head;
    head.SetLineWidth(3);
    head.SetLineColor(0x0000FF);
    head.SetFill(0x00FF00, 1);
    // The whole ksLn link goes, including the colour the source never set. The source's width 12
    // is kept as a raw value in the head and no new line link is made.
    head.InheritLineStyle(source);
    WORD w = 0;
    EXPECT_FALSE(head.GetLineWidth(w));
    EXPECT_EQ(head.GetRawLineWidth(), 12);
    EXPECT_EQ(Kinds(head), Names({"ksFill"}));
    // The own fill link and the decision flag are dropped, yet the hollow state comes from the
    // source. The head is hollow without counting as decided, so it could still be told apart from
    // one that chose no fill itself.
    head.InheritFillStyle(source);
    EXPECT_EQ(Kinds(head), Names({}));
    EXPECT_FALSE(head.GetFlags() & kBaseStyle::kFlagFillDecided);
    EXPECT_TRUE(head.IsHollow());
}

TEST(StyleChain, PresetStyles)
{
    struct Preset {
        int n;
        bool lineColorSet;
        COLORREF lineColor;
        short linePattern;
        COLORREF fillColor; // -1: none
        int bkMode;         // 0: unset
        int rop2;           // 0: unset
    };
    // A row with neither a background mode nor a ROP2, such as 0 and 7, must produce no ksDrwMod
    // link. Row 6 sets only the ROP2 and still needs one.
    const Preset presets[] = {
        {0, false, 0, 0, kNone, 0, 0},
        {1, true, 0x00FF00, 2, kNone, 1, 0},
        {2, true, 0xFFFFFF, 0, kNone, 1, 7},
        {3, true, 0xFFFFFF, 0, kNone, 1, 7},
        {4, true, 0xFFFFFF, 0, kNone, 1, 7},
        {5, true, 0xFF00FF, 0, kNone, 1, 7},
        {6, true, 0x000000, 0, 0x00FF00, 0, 13},
        {7, true, 0xFF0000, 0, 0xFFFFFF, 0, 0},
    };
    for (const Preset& p : presets) {
        SCOPED_TRACE(p.n);
        kStyleHead head;
        head.SetLineDash(40, 20); // whatever was there goes
        head.GetOrAddCmd();
        head.SetPresetStyle(p.n);
        COLORREF c = 0;
        short pattern = -1;
        WORD w = 9, fillPattern = 9;
        EXPECT_EQ(head.GetLineColor(c), p.lineColorSet);
        if (p.lineColorSet) {
            EXPECT_EQ(c, p.lineColor);
        }
        ASSERT_TRUE(head.GetLinePattern(pattern));
        EXPECT_EQ(pattern, p.linePattern);
        ASSERT_TRUE(head.GetLineWidth(w));
        EXPECT_EQ(w, 0);
        ASSERT_TRUE(head.GetFillColor(c));
        ASSERT_TRUE(head.GetFillPattern(fillPattern));
        EXPECT_EQ(c, p.fillColor);
        EXPECT_EQ(fillPattern, p.fillColor == kNone ? 0 : 1);
        EXPECT_EQ(head.IsHollow(), p.fillColor == kNone);
        // The line and fill queries asserted above guarantee the first two links. The third may be
        // missing; GetNext then gives null and the cast passes null through, which is why the
        // pointer is checked only after the kinds.
        const auto* mode = dynamic_cast<const ksDrwMod*>(head.GetNext()->GetNext()->GetNext());
        const BYTE wantFlags = (p.bkMode ? ksDrwMod::kFlagBkMode : 0) | (p.rop2 ? ksDrwMod::kFlagROP2 : 0);
        if (wantFlags == 0) {
            EXPECT_EQ(Kinds(head), Names({"ksLn", "ksFill"}));
            continue;
        }
        EXPECT_EQ(Kinds(head), Names({"ksLn", "ksFill", "ksDrwMod"}));
        ASSERT_NE(mode, nullptr);
        EXPECT_EQ(mode->GetFlags(), wantFlags);
        if (p.bkMode) {
            EXPECT_EQ(mode->m_nBkMode, p.bkMode);
        }
        if (p.rop2) {
            EXPECT_EQ(mode->m_nROP2, p.rop2);
        }
    }
    kStyleHead other;
    other.SetLineColor(1);
    // 8 lies past the last preset in the table. The old line colour is removed all the same,
    // leaving an empty chain with no flags.
    other.SetPresetStyle(8);
    EXPECT_EQ(Kinds(other), Names({}));
    EXPECT_EQ(other.GetFlags(), 0);
}

TEST(StyleChain, RemovingAClassTakesTheFirstLinkOfItOrDerivedFromIt)
{
    kStyleHead head;
    head.SetLineColor(1);
    auto* second = new ksLn;
    head.Append(second);
    head.SetFill(2, 1);
    EXPECT_TRUE(head.RemoveStyleOfClass(RUNTIME_CLASS(ksLn)));
    EXPECT_EQ(head.GetNext(), second);
    // The remaining chain is the second ksLn followed by ksFill. Both derive from kBaseStyle, so
    // asking for the base class removes whichever comes first, here the line.
    EXPECT_TRUE(head.RemoveStyleOfClass(RUNTIME_CLASS(kBaseStyle))); // every kind is one
    EXPECT_EQ(Kinds(head), Names({"ksFill"}));
    EXPECT_FALSE(head.RemoveStyleOfClass(RUNTIME_CLASS(ksCmd)));
    // Reset clears the flags along with the links, so a fill decision does not outlive the ksFill
    // link it came with.
    head.Reset();
    EXPECT_EQ(head.GetNext(), nullptr);
    EXPECT_EQ(head.GetFlags(), 0);
    EXPECT_FALSE(head.IsHollow());
}

TEST(StyleChain, ALongChainIsDeletedWithoutDeepRecursion)
{
    auto head = std::make_unique<kStyleHead>();
    // With this many links, a destructor that deleted its successor recursively would need 200000
    // nested calls and could exhaust the stack. Deletion has to walk the chain in a loop.
    for (int i = 0; i < 200000; ++i)
        head->InsertBehind(new ksCmd);
    head.reset(); // leak detection checks every link went
}

} // namespace
