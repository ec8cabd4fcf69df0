// Laying out a text style's text with Liberation Sans (for "Arial") at 96 dpi: wrapping into
// the box less the margin, reusing the cached lines, the bounds of the laid-out text, and
// fitting a text into a box by choosing its font height.
#include "common/styles/kStyleHead.h"
#include "common/styles/kStyleScope.h"
#include "common/styles/TextLayout.h"
#include "common/styles/ksText.h"
#include "platform/base/NumberFormat.h"
#include "tests/common/context/SdcTestSupport.h"
#include "tests/platform/base/ArchiveTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>

namespace {

const std::string kSentence = "The quick brown fox jumps over the lazy dog";

kFontRec FontOfHeight(int height)
{
    kFontRec font;
    font.lfHeight = height;
    return font;
}

// A context over the recording device at zoom 1 of the US scale: 5 logical units a pixel,
// a 12-point font 80 units high.
class TextLayoutTest : public ScaledSdcTest
{
protected:
    void SetUp() override
    {
        ScaledSdcTest::SetUp();
        m_sdc->SelectFontRec(FontOfHeight(-240));
        Recorder().Clear();
    }

    // The texts put out, in order.
    std::vector<std::string> DrawnTexts()
    {
        std::vector<std::string> texts;
        for (const std::string& line : LinesStartingWith("TextOut(")) {
            const std::size_t open = line.find('"');
            texts.push_back(line.substr(open + 1, line.rfind('"') - open - 1));
        }
        return texts;
    }
    // The heights of the fonts selected, in order (negative: character heights).
    std::vector<int> SelectedFontHeights()
    {
        std::vector<int> heights;
        for (const std::string& line : LinesStartingWith("SelectObject(font ")) {
            int height = 0;
            if (std::sscanf(line.c_str(), "SelectObject(font %d", &height) == 1)
                heights.push_back(height);
        }
        return heights;
    }
    int Width(const std::string& text) { return sdc().GetTextExtent(text).cx; }
    // The height of "A" in the font, measured without leaving the font selected.
    int HeightOfA(const kFontRec& font)
    {
        const LOGFONT previous = sdc().GetFont();
        sdc().SelectFontRec(font);
        const int height = sdc().GetTextExtent("A").cy;
        sdc().SelectFontRec(previous);
        return height;
    }

};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : " ") + line;
    return text;
}

// ---- drawing in a box -----------------------------------------------------------------

TEST_F(TextLayoutTest, WrapsIntoTheBoxLessTheMargin)
{
    ksText text(FontOfHeight(-240), Sdc::kAlignLeft, Sdc::kAlignTop, 0, kNoColor, 3);
    text.SetText(kSentence);
    const SRect box(0, 1000, 1000, 0);
    text.DrawInRect(sdc(), box, 0.0);

    const std::vector<std::string> drawn = DrawnTexts();
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(Joined(drawn), kSentence);
    const int inset = HeightOfA(FontOfHeight(-240)) * 20 / 100;
    ASSERT_GT(inset, 0);
    for (const std::string& line : drawn)
        EXPECT_LE(Width(line), box.right - box.left - 2 * inset) << line;
    ASSERT_NE(text.Layout(), nullptr);
    EXPECT_EQ(text.Layout()->lines, drawn);
    EXPECT_EQ(text.Layout()->width, 1000);
    EXPECT_EQ(text.Layout()->mode, 2);

    // Left aligned, the margin moves the lines in by a fifth of the height of "A".
    sdc().m_nHAlign = Sdc::kAlignLeft;
    for (const int margin : {0, 3}) {
        ksText one(FontOfHeight(-240), Sdc::kAlignLeft, Sdc::kAlignTop, 0, kNoColor, margin);
        one.SetText("Hi");
        Recorder().Clear();
        one.DrawInRect(sdc(), box, 0.0);
        const std::vector<std::string> out = LinesStartingWith("TextOut(");
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].rfind(FormatPrintf("TextOut(%d,", margin ? inset : 0), 0), 0u) << out[0];
    }
}

TEST_F(TextLayoutTest, RedrawAtTheSameWidthReusesTheLines)
{
    ksText text(FontOfHeight(-240), Sdc::kAlignLeft, Sdc::kAlignTop, 0, kNoColor, 3);
    text.SetText(kSentence);
    text.DrawInRect(sdc(), SRect(0, 1000, 1000, 0), 0.0);
    const TextLayout* first = text.Layout();
    ASSERT_NE(first, nullptr);
    const std::vector<std::string> lines = first->lines;
    const SPointQuad upright = first->corners;

    // Another height, a turn: the same width, mode and font draw the cached lines.
    Recorder().Clear();
    text.DrawInRect(sdc(), SRect(500, 3000, 1500, 0), std::numbers::pi / 2);
    EXPECT_EQ(text.Layout(), first);
    EXPECT_EQ(DrawnTexts(), lines);
    const SRect turned = text.Layout()->corners.Bounds();
    EXPECT_NE(turned, upright.Bounds());
    EXPECT_GT(turned.top - turned.bottom, turned.right - turned.left); // stood on its side

    const struct {
        const char* name;
        std::function<void(ksText&, SRect&)> change;
    } rewraps[] = {
        {"width", [](ksText&, SRect& box) { box.right += 600; }},
        {"wrap mode", [](ksText& t, SRect&) { t.SetConstraints(0); }},
        {"font in the context", [this](ksText&, SRect&) { sdc().SelectFontRec(FontOfHeight(-360)); }},
    };
    for (const auto& c : rewraps) {
        ksText fresh(FontOfHeight(-240), Sdc::kAlignLeft, Sdc::kAlignTop, 0, kNoColor, 3);
        fresh.SetText(kSentence);
        sdc().SelectFontRec(FontOfHeight(-240));
        SRect box(0, 1000, 1000, 0);
        fresh.DrawInRect(sdc(), box, 0.0);
        const TextLayout* before = fresh.Layout();
        c.change(fresh, box);
        Recorder().Clear();
        fresh.DrawInRect(sdc(), box, 0.0);
        ASSERT_NE(fresh.Layout(), nullptr) << c.name;
        EXPECT_NE(fresh.Layout(), before) << c.name;
        EXPECT_EQ(fresh.Layout()->lines, DrawnTexts()) << c.name;
        EXPECT_EQ(Joined(DrawnTexts()), kSentence) << c.name;
    }
}

TEST_F(TextLayoutTest, WhatDropsTheCachedLines)
{
    const struct {
        const char* name;
        std::function<void(ksText&)> change;
        bool drops;
    } cases[] = {
        {"DropCaches", [](ksText& t) { t.DropCaches(); }, true},
        {"Scale", [](ksText& t) { t.Scale(2.0); }, true},
        {"SetText", [](ksText& t) { t.SetText("other"); }, true},
        {"SetFont", [](ksText& t) { t.SetFont(FontOfHeight(-300)); }, true},
        {"SetHAlign", [](ksText& t) { t.SetHAlign(2); }, true},
        {"SetVAlign", [](ksText& t) { t.SetVAlign(1); }, true},
        {"MergeFrom", [](ksText& t) { t.MergeFrom(ksText()); }, true},
        {"reading",
         [](ksText& t) {
             const Bytes bytes = StoreBytes([&](CArchive& ar) { t.Serialize(ar); });
             LoadBytes(bytes, [&](CArchive& ar) { t.Serialize(ar); });
         },
         true},
        {"SetTextColor", [](ksText& t) { t.SetTextColor(0xFF); }, false},
        {"SetTextBkColor", [](ksText& t) { t.SetTextBkColor(0xFF); }, false},
        {"SetConstraints", [](ksText& t) { t.SetConstraints(1); }, false},
        {"ScaleFont", [](ksText& t) { t.ScaleFont(1.2); }, false},
    };
    for (const auto& c : cases) {
        ksText text(FontOfHeight(-240), 0, 0);
        text.SetText("Hello");
        text.DrawInRect(sdc(), SRect(0, 500, 1000, 0), 0.0);
        ASSERT_NE(text.Layout(), nullptr) << c.name;
        c.change(text);
        EXPECT_EQ(text.Layout() == nullptr, c.drops) << c.name;
    }
}

TEST_F(TextLayoutTest, NothingToDrawLeavesNoLines)
{
    ksText text(FontOfHeight(-240), 0, 0);
    text.DrawInRect(sdc(), SRect(0, 500, 1000, 0), 0.0);
    text.SetText("   ");
    text.DrawInRect(sdc(), SRect(0, 500, 1000, 0), 0.0);
    EXPECT_TRUE(DrawnTexts().empty());
    EXPECT_EQ(text.Layout(), nullptr);
}

// ---- bounds -----------------------------------------------------------------------------

TEST_F(TextLayoutTest, BoundsAreMeasuredInTheChainsFont)
{
    kStyleHead head;
    head.SetTextStyle(FontOfHeight(-480), Sdc::kAlignLeft, Sdc::kAlignTop, 0, kNoColor, 3);
    ksText& text = *head.FindText();
    text.SetText("Wide text");
    const SRect box(1000, 2000, 5000, 0);

    const kFontRec before(FontOfHeight(-240));
    SRect bounds;
    text.GetTextBounds(bounds, box, 0.0, sdc(), head);
    EXPECT_TRUE(before == sdc().GetFont()); // the scope put the context back
    EXPECT_TRUE(DrawnTexts().empty());

    const int a = HeightOfA(FontOfHeight(-480));
    sdc().SelectFontRec(FontOfHeight(-480));
    const int width = Width("Wide text");
    sdc().SelectFontRec(before);
    EXPECT_EQ(bounds.left, box.left + a * 20 / 100);
    EXPECT_EQ(bounds.top, box.top - a * 10 / 100);
    EXPECT_EQ(bounds.right - bounds.left, width);

    // Turned a quarter, the block stands on its side (corners rounded to whole units).
    SRect turned;
    text.GetTextBounds(turned, box, std::numbers::pi / 2, sdc(), head);
    EXPECT_NEAR(turned.right - turned.left, bounds.top - bounds.bottom, 2);
    EXPECT_NEAR(turned.top - turned.bottom, bounds.right - bounds.left, 2);

    text.SetText("");
    text.GetTextBounds(bounds, box, 0.0, sdc(), head);
    EXPECT_EQ(bounds, box);
    text.SetText("  ");
    text.GetTextBounds(bounds, box, 0.0, sdc(), head);
    EXPECT_EQ(bounds, SRect());
}

// A text's bounds do not depend on what was measured or drawn before: measured afresh, again
// at other sizes, after a draw in its box (which takes the lines measured there) and on the
// plain path that keeps nothing, upright and turned, they are the same.
TEST_F(TextLayoutTest, BoundsAreTheSameWhateverWasMeasuredOrDrawnBefore)
{
    for (const double angle : {0.0, 0.3}) {
        SCOPED_TRACE(angle);
        kStyleHead head;
        head.SetTextStyle(FontOfHeight(-300), Sdc::kAlignCentre, Sdc::kAlignMiddle, 0, kNoColor, 3);
        ksText& text = *head.FindText();
        text.SetText(kSentence);
        const SRect box(0, 2000, 2000, 0);
        auto bounds = [&] {
            SRect b;
            text.GetTextBounds(b, box, angle, sdc(), head);
            return b;
        };
        const SRect fresh = bounds();
        EXPECT_EQ(bounds(), fresh);

        // Measured at another text zoom (the same font record, another height) in between,
        // then drawn: the draw puts out the lines measured at its height.
        const double zoom = sdc().m_dTextZoom;
        auto zoomed = [&](double factor) {
            sdc().SetTextZoom(zoom * factor, FALSE);
            const SRect b = bounds();
            sdc().SetTextZoom(zoom, FALSE);
            return b;
        };
        const SRect larger = zoomed(1.5);
        EXPECT_GT(larger.top - larger.bottom, fresh.top - fresh.bottom);
        EXPECT_EQ(bounds(), fresh);
        {
            kStyleScope scope;
            scope.Apply(sdc(), head);
            Recorder().Clear();
            text.DrawInRect(sdc(), box, angle);
            scope.Restore();
        }
        ASSERT_NE(text.Layout(), nullptr);
        EXPECT_EQ(DrawnTexts(), text.Layout()->lines);
        EXPECT_EQ(Joined(DrawnTexts()), kSentence);
        // The drawn block is grown by what the drawing may touch; the bounds are not.
        EXPECT_TRUE(text.Layout()->corners.Bounds().Contains(fresh));
        EXPECT_NE(text.Layout()->corners.Bounds(), fresh);
        EXPECT_EQ(bounds(), fresh);
        EXPECT_EQ(zoomed(1.5), larger);

        const kEnvironment::Shortcuts keeping = sdc().GetShortcuts();
        kEnvironment::Shortcuts plainPath = keeping;
        plainPath.keepingTextLayouts = false;
        sdc().SetShortcuts(plainPath);
        const SRect plain = bounds();
        sdc().SetShortcuts(keeping);
        EXPECT_EQ(plain, fresh);
    }
}

// A zoom changes the mapping, not the font or its height: the text is measured in other
// device pixels, so its bounds and lines in logical units come out otherwise; a text zoom
// changes the height the same font record is selected at, and nothing else. Measured and
// drawn at zoom 1, then measured and drawn at another zoom, the text gives what the plain
// path that keeps nothing gives there.
TEST_F(TextLayoutTest, KeptLayoutsFollowAZoomChangeAsThePlainPath)
{
    const kEnvironment::Shortcuts keeping = sdc().GetShortcuts();
    kEnvironment::Shortcuts plainPath = keeping;
    plainPath.keepingTextLayouts = false;
    const SRect box(0, 2000, 2000, 0);
    struct Seen {
        SRect bounds;
        std::vector<std::string> drawn;
        bool operator==(const Seen&) const = default;
    };
    // The bounds measured, then the output of a draw in the box (lines and places).
    const auto measureAndDraw = [&](ksText& text, kStyleHead& head) {
        Seen seen;
        text.GetTextBounds(seen.bounds, box, 0.3, sdc(), head);
        kStyleScope scope;
        scope.Apply(sdc(), head);
        Recorder().Clear();
        text.DrawInRect(sdc(), box, 0.3);
        seen.drawn = LinesStartingWith("TextOut(");
        scope.Restore();
        return seen;
    };
    // A window twice the size at twice the zoom shows as many logical units: the window's
    // extent stays, the viewport's doubles.
    const RECT twice{0, 0, 2 * kWindow.right, 2 * kWindow.bottom};
    const struct {
        double zoom;
        RECT window;
        double textZoom;
    } cases[] = {{0.5, kWindow, 1.0}, {1.7, kWindow, 1.0}, {3.0, kWindow, 1.0}, {2.0, twice, 1.0},
                 {1.0, kWindow, 1.5}, {1.0, kWindow, 0.8}};
    const double textZoom = sdc().m_dTextZoom;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.zoom << " in " << c.window.right << " pixels, text zoom "
                                          << c.textZoom);
        kStyleHead head;
        // No margin: the box the text is laid out in is the same at every zoom.
        head.SetTextStyle(FontOfHeight(-300), Sdc::kAlignCentre, Sdc::kAlignMiddle, 0, kNoColor, 0);
        ksText& text = *head.FindText();
        text.SetText(kSentence);
        const Seen atOne = measureAndDraw(text, head);
        sdc().SetZoom(c.zoom, c.window, SPoint(0, 0));
        sdc().SetTextZoom(textZoom * c.textZoom, FALSE);
        const Seen kept = measureAndDraw(text, head);
        sdc().SetShortcuts(plainPath);
        const Seen plain = measureAndDraw(text, head);
        sdc().SetShortcuts(keeping);
        sdc().SetTextZoom(textZoom, FALSE);
        sdc().SetZoom(1.0, kWindow, SPoint(0, 0));
        EXPECT_EQ(kept.bounds, plain.bounds);
        EXPECT_EQ(kept.drawn, plain.drawn);
        // The zoom changes what the text measures: a layout kept from zoom 1 would not do.
        EXPECT_NE(plain.bounds, atOne.bounds);
        // And back at zoom 1 the text is as it was.
        EXPECT_EQ(measureAndDraw(text, head), atOne);
    }
}

TEST_F(TextLayoutTest, AppliedThroughAScope)
{
    kStyleHead head;
    ksText* text = head.GetOrAddText(FontOfHeight(-480), Sdc::kAlignRight, Sdc::kAlignBottom);
    {
        kStyleScope scope;
        scope.Apply(sdc(), head);
        EXPECT_TRUE(scope.IsWritten(kStyleScope::kItemFont));
        EXPECT_TRUE(scope.Wanted().font == FontOfHeight(-480));
        EXPECT_EQ(sdc().m_nHAlign, Sdc::kAlignRight);
        EXPECT_EQ(sdc().m_nVAlign, Sdc::kAlignBottom);
        EXPECT_FALSE(scope.IsWritten(kStyleScope::kItemTextColor)); // not set
        EXPECT_FALSE(scope.IsWritten(kStyleScope::kItemTextBkColor));
        scope.Restore();
    }
    text->SetTextColor(0x0000FF);
    text->SetTextBkColor(0x00FF00);
    kStyleScope scope;
    scope.Apply(sdc(), head);
    EXPECT_EQ(sdc().m_crText, 0x0000FFu);
    EXPECT_EQ(sdc().m_crTextBk, 0x00FF00u);
    scope.Restore();
    EXPECT_EQ(sdc().m_crTextBk, kNoColor);
}

// ---- fitting ----------------------------------------------------------------------------

TEST_F(TextLayoutTest, FittingStartsFromTheBoxShareOfEachLineAndShrinksUntilItFits)
{
    for (const double textZoom : {1.0, 2.0}) {
        sdc().SetTextZoom(textZoom, TRUE);
        sdc().SelectFontRec(FontOfHeight(-240));
        const int contextHeight = sdc().m_nFontHeight;
        Recorder().Clear();

        ksText text(FontOfHeight(-240), Sdc::kAlignLeft, Sdc::kAlignTop);
        text.SetText("One\r\nTwo\r\nThree");
        const SRect box(0, 300, 5000, 0);
        text.FitTextToRect(sdc(), box, 0.0, false, kNoColor);

        // Three lines in 300 units start at 100 units a line, whatever the text zoom.
        const std::vector<int> heights = SelectedFontHeights();
        ASSERT_GE(heights.size(), 3u) << textZoom; // the start does not fit with its leading
        EXPECT_EQ(heights.front(), -100) << textZoom;
        for (std::size_t i = 1; i + 1 < heights.size(); ++i)
            EXPECT_LE(-heights[i], std::ceil(0.95 * -heights[i - 1])) << textZoom << " pass " << i;
        EXPECT_LE(heights.size() - 1, 6u);
        // The context's font is back.
        EXPECT_EQ(heights.back(), -contextHeight) << textZoom;
        EXPECT_TRUE(kFontRec(FontOfHeight(-240)) == sdc().GetFont());

        const std::vector<std::string> lines = {"One", "Two", "Three"};
        EXPECT_EQ(DrawnTexts(), lines) << textZoom;
        ASSERT_NE(text.Layout(), nullptr);
        EXPECT_EQ(text.Layout()->lines, lines);
        EXPECT_LE(text.Layout()->extent.dy, 300) << textZoom;
        EXPECT_GT(text.Layout()->extent.dy, 300 * 0.8) << textZoom; // not shrunk more than needed
    }
}

TEST_F(TextLayoutTest, FittingWrapsLongTextsAndNarrowsTheFontToTheWidth)
{
    ksText text(FontOfHeight(-240), Sdc::kAlignLeft, Sdc::kAlignTop);
    text.SetText(kSentence + " " + kSentence);
    const SRect box(0, 400, 800, 0);
    text.FitTextToRect(sdc(), box, 0.0, false, kNoColor);
    const std::vector<std::string> drawn = DrawnTexts();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(Joined(drawn), kSentence + " " + kSentence);
    ASSERT_NE(text.Layout(), nullptr);
    // One line's share of the box to start with, narrowed pass by pass until it fits.
    const std::vector<int> heights = SelectedFontHeights();
    ASSERT_GE(heights.size(), 3u);
    EXPECT_EQ(heights.front(), -400);
    EXPECT_LE(heights.size(), 6u + 1u);
    EXPECT_LE(text.Layout()->extent.dx, 800);
    EXPECT_LE(text.Layout()->extent.dy, 400);
    EXPECT_GT(drawn.size(), 2u);
}

TEST_F(TextLayoutTest, TheSixthPassDrawsWhateverTheFontThenIs)
{
    // Two units cannot hold three lines of any font: six heights are tried, the last drawn.
    ksText text(FontOfHeight(-240), Sdc::kAlignLeft, Sdc::kAlignTop);
    text.SetText("a\r\nb\r\nc");
    text.FitTextToRect(sdc(), SRect(0, 2, 5000, 0), 0.0, false, kNoColor);
    EXPECT_EQ(SelectedFontHeights().size(), 6u + 1u); // and the context's own again
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TextLayoutTest, ShrinkOnlyNeverEnlargesTheContextsFont)
{
    const struct {
        const char* name;
        kFontRec contextFont;
        int boxHeight;
        bool shrinkOnly;
        int firstHeight;
    } cases[] = {
        {"box asks for more", FontOfHeight(-240), 300, true, -80},
        {"free to grow", FontOfHeight(-240), 300, false, -100},
        {"box asks for less", FontOfHeight(-240), 90, true, -30},
        {"a logical context height", FontOfHeight(50), 300, true, -50},
    };
    for (const auto& c : cases) {
        sdc().SelectFontRec(c.contextFont);
        Recorder().Clear();
        ksText text(FontOfHeight(-240), 0, 0);
        text.SetText("a\r\nb\r\nc");
        text.FitTextToRect(sdc(), SRect(0, c.boxHeight, 5000, 0), 0.0, c.shrinkOnly, kNoColor);
        const std::vector<int> heights = SelectedFontHeights();
        ASSERT_FALSE(heights.empty()) << c.name;
        EXPECT_EQ(heights.front(), c.firstHeight) << c.name;
    }
}

TEST_F(TextLayoutTest, FittingPutsBackTheTextBackground)
{
    sdc().SetTextBkColor(0x123456);
    ksText text(FontOfHeight(-240), 0, 0);
    text.SetText("on green");
    text.FitTextToRect(sdc(), SRect(0, 300, 5000, 0), 0.0, false, 0x00FF00);
    EXPECT_EQ(sdc().m_crTextBk, 0x123456u);
    EXPECT_FALSE(DrawnTexts().empty());
}

TEST_F(TextLayoutTest, ZeroTextZoomIsReportedAndNotDividedBy)
{
    sdc().SetTextZoom(0.0, TRUE);
    sdc().SelectFontRec(FontOfHeight(-240));
    ksText text(FontOfHeight(-240), 0, 0);
    text.SetText("a\r\nb");
    text.FitTextToRect(sdc(), SRect(0, 300, 5000, 0), 0.0, false, kNoColor);
    EXPECT_EQ(ZeroDivisorReports(), 1);
    ASSERT_FALSE(m_messages.messages.empty());
    EXPECT_EQ(m_messages.messages.front().text.rfind("Divisor is 0 at Common/styles ", 0), 0u);
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(kFontRec(FontOfHeight(-240)) == sdc().GetFont());
}

TEST_F(TextLayoutTest, FittingNothingDrawsNothing)
{
    const struct {
        const char* name;
        const char* text;
        SRect box;
    } cases[] = {
        {"empty text", "", SRect(0, 300, 5000, 0)},
        {"no width", "a", SRect(10, 300, 10, 0)},
        {"no height", "a", SRect(0, 0, 5000, 0)},
        {"upside down", "a", SRect(0, 0, 5000, 300)},
        {"inside out", "a", SRect(5000, 300, 0, 0)},
    };
    for (const auto& c : cases) {
        Recorder().Clear();
        ksText text(FontOfHeight(-240), 0, 0);
        text.SetText(c.text);
        text.FitTextToRect(sdc(), c.box, 0.0, false, kNoColor);
        EXPECT_TRUE(Lines().empty()) << c.name;
        EXPECT_EQ(text.Layout(), nullptr) << c.name;
    }
}

TEST_F(TextLayoutTest, FitFactor)
{
    const std::vector<std::string> plain = {"abc"};
    const std::vector<std::string> spaced = {"aaaa bbbb", "c"};
    const int spacedWidth = Width("aaaa bbbb");
    const struct {
        const char* name;
        std::vector<std::string> lines;
        int w, e, boxWidth, boxHeight;
        double factor;
    } cases[] = {
        {"too wide", plain, 200, 50, 100, 100, 0.5},
        {"too high", plain, 50, 400, 100, 100, 0.25},
        {"both: the smaller", plain, 200, 400, 100, 100, 0.25},
        // A line with a blank wider than the box: at least the factor that fits one more row.
        {"broken word", spaced, 10 * spacedWidth, 100, spacedWidth - 1, 100, (100.0 / 3) / (100.0 / 2)},
        {"broken word, at most 0.9", {"aaaa bbbb"}, 10 * spacedWidth, 100, spacedWidth - 1, 1000, 0.9},
        {"broken word, the plain factor when larger", spaced, spacedWidth, 100, spacedWidth - 1, 100,
         (spacedWidth - 1.0) / spacedWidth},
        {"wide without a blank", {"aaaabbbb"}, 10 * spacedWidth, 100, spacedWidth - 1, 100,
         (spacedWidth - 1.0) / (10 * spacedWidth)},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TextFitFactor(sdc(), c.lines, c.w, c.e, c.boxWidth, c.boxHeight), c.factor) << c.name;
}

} // namespace
