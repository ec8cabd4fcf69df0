// Text output, rotated blocks, measuring and word wrapping of the scaled drawing context,
// read from a recording device context with real font metrics (Liberation Sans).
#include "SdcTestSupport.h"

#include "common/context/kFontRec.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/base/NumberFormat.h"
#include "platform/gdi/GdiFont.h"
#include "platform/gdi/TEXTMETRIC.h"
#include "tests/support/common/application/ModuleEnvironment.h"

#include <QImage>

#include <QString>

namespace {

// Writes a colour as the recording does, with eight upper-case hex digits and leading zeros, so
// 0x808080 becomes 0x00808080 and can be compared as plain text.
std::string FormatHex(COLORREF colour)
{
    return FormatPrintf("0x%08X", colour);
}

class SdcTextTest : public ScaledSdcTest
{
protected:
    // The font is selected after the base set-up has built the context, and its metrics are read
    // while it is selected, so ascent and descent are in the same logical units as the recorded
    // coordinates. The second clearing removes the font selection from the recording; without it
    // the exact comparisons of lines below would start with set-up calls.
    void SetUp() override
    {
        ScaledSdcTest::SetUp();
        m_sdc->SelectFontRec(kFontRec()); // 12 points: 80 logical units
        ASSERT_TRUE(m_dc.GetTextMetrics(&m_tm));
        Recorder().Clear();
    }

    // Measures with whatever font the context holds at the moment of the call, so an expected
    // width has to be taken while the font under test is still selected.
    int Width(const std::string& text) { return sdc().GetTextExtent(text).cx; }

    // Metrics of the font chosen in SetUp. A test that selects another font can no longer derive
    // positions from them.
    TEXTMETRIC m_tm;
};

// ---- text output ----------------------------------------------------------------------

struct AlignCase
{
    const char* name;
    BYTE vertical;
    BYTE horizontal;
    // The SetTextAlign flags expected on the device. For the middle alignment they name the
    // baseline, as GDI has no flag for the vertical middle and the context has to move y itself.
    UINT align;
};

TEST_F(SdcTextTest, TextOutAlignsByTheContextsAlignmentAndPutsEverythingBack)
{
    // Besides the plain combinations the table pins two fallbacks: a horizontal value outside the
    // three known ones is centred, and text aligned to the bottom goes out left aligned even when
    // right is asked for.
    const AlignCase cases[] = {
        {"top left", Sdc::kAlignTop, Sdc::kAlignLeft, TA_TOP | TA_LEFT},
        {"top centre", Sdc::kAlignTop, Sdc::kAlignCentre, TA_TOP | TA_CENTER},
        {"top right", Sdc::kAlignTop, Sdc::kAlignRight, TA_TOP | TA_RIGHT},
        {"top, unknown horizontal", Sdc::kAlignTop, 7, TA_TOP | TA_CENTER},
        {"bottom right aligns left", Sdc::kAlignBottom, Sdc::kAlignRight, TA_BOTTOM | TA_LEFT},
        {"middle right", Sdc::kAlignMiddle, Sdc::kAlignRight, TA_BASELINE | TA_RIGHT},
    };
    // Read before anything is drawn, because this is the colour the last recorded call of each
    // case has to give back to the device.
    const COLORREF deviceText = m_dc.GetTextColor();
    for (const AlignCase& c : cases) {
        sdc().m_nVAlign = c.vertical;
        sdc().m_nHAlign = c.horizontal;
        Recorder().Clear();
        sdc().TextOut(100, 200, "Ab");
        const int a = m_tm.tmAscent;
        const int d = m_tm.tmDescent;
        // Middle alignment draws at the baseline, so y moves until the cell's centre lies on the
        // point. With an ascent of 70 and a descent of 20 the baseline is 200 + 20 - 45 = 175; as
        // y grows upward the cell then runs from 155 to 245, centred on 200.
        const int y = c.vertical == Sdc::kAlignMiddle ? 200 + d - (a + d) / 2 : 200;
        // The whole sequence is compared, order included: colour, background mode and alignment
        // are set, the text is drawn, and then the device's values return in the reverse order.
        // The background colour is written back as well, although this path sets none beforehand.
        const std::vector<std::string> expected{"SetTextColor(0x02000000)",
                                                "SetBkMode(1)",
                                                "SetTextAlign(" + std::to_string(c.align) + ")",
                                                "TextOut(100," + std::to_string(y) + ",\"Ab\")",
                                                "SetTextAlign(0)",
                                                "SetBkMode(2)",
                                                "SetBkColor(0x00FFFFFF)",
                                                "SetTextColor(" + FormatHex(deviceText) + ")"};
        EXPECT_EQ(Lines(), expected) << c.name;
    }
}

// Text and background are both set to black here. The text colour sent is then the gray 0x808080,
// which keeps the letters visible, while the background stays black and the mode becomes opaque
// (2) instead of transparent (1).
TEST_F(SdcTextTest, ATextBackgroundMakesTheTextOpaqueAndBlackOnBlackDrawsGray)
{
    sdc().m_nVAlign = Sdc::kAlignTop;
    sdc().m_nHAlign = Sdc::kAlignLeft;
    sdc().SetTextColor(0);
    sdc().SetTextBkColor(0);
    sdc().TextOut(0, 0, "x");
    const std::vector<std::string> expected{"SetTextColor(0x00808080)", "SetBkMode(2)", "SetBkColor(0x02000000)",
                                            "SetTextAlign(0)", "TextOut(0,0,\"x\")"};
    // Compares the calls up to and including the text output; putting the device back is covered
    // by the test above.
    EXPECT_EQ(std::vector<std::string>(Lines().begin(), Lines().begin() + 5), expected);
}

// ---- rotated blocks -------------------------------------------------------------------

SRect QuadBounds(const SPointQuad& q)
{
    // For a block that is not turned the bounds are the block itself, so its edges can be compared
    // directly; for a turned one they are the upright box around its corners.
    return q.Bounds();
}

// Checks where a two-line block lands in a box 2000 units wide and 1200 high. The box is centred
// on the origin and y grows upward, so its top is the larger number.
TEST_F(SdcTextTest, ABlockSitsInItsBoxByTheAlignment)
{
    const std::vector<std::string> lines{"First line", "2nd"};
    const SRect box(-1000, 600, 1000, -600);
    const int H = sdc().m_nLineHeight;
    // Expected top edge for each vertical alignment, counting two full line heights. With a line
    // height of 90 the middle case starts at 600 - (1200 - 180) / 2 = 90, and the bottom case at
    // -600 + 180 = -420.
    struct
    {
        BYTE vertical;
        int top;
    } verticals[] = {{Sdc::kAlignTop, box.top},
                     {Sdc::kAlignMiddle, box.top - (1200 - 2 * H) / 2},
                     {Sdc::kAlignBottom, box.bottom + 2 * H}};
    for (const auto& v : verticals) {
        sdc().m_nVAlign = v.vertical;
        sdc().m_nHAlign = Sdc::kAlignLeft;
        const SRect block = QuadBounds(sdc().MeasureTextInBox(lines, box, 0.0, 0));
        EXPECT_EQ(block.top, v.top) << int(v.vertical);
        EXPECT_EQ(block.left, box.left);
        // The block is as wide as its longest line, not as the box.
        EXPECT_EQ(block.right, box.left + Width("First line"));
        // One line step plus one character cell, not two line heights: below the last line only
        // the descent counts, whatever spacing the line height adds.
        EXPECT_EQ(block.top - block.bottom, H + m_tm.tmAscent + m_tm.tmDescent);
    }
    sdc().m_nVAlign = Sdc::kAlignTop;
    sdc().m_nHAlign = Sdc::kAlignRight;
    EXPECT_EQ(QuadBounds(sdc().MeasureTextInBox(lines, box, 0.0, 0)).right, box.right);
    sdc().m_nHAlign = Sdc::kAlignCentre;
    const SRect centred = QuadBounds(sdc().MeasureTextInBox(lines, box, 0.0, 0));
    // The box is centred on x = 0, so the edges of a centred block cancel out. The tolerance of 2
    // allows for halves lost to integer division.
    EXPECT_NEAR(centred.left + centred.right, 0, 2);
    // A margin grows the block by that many pixels; drawing grows it by two.
    const SRect plain = QuadBounds(sdc().MeasureTextInBox(lines, box, 0.0, 0));
    const SRect margin = QuadBounds(sdc().MeasureTextInBox(lines, box, 0.0, 3));
    EXPECT_EQ(plain.left - margin.left, 15); // 3 pixels of 5 units
    EXPECT_EQ(margin.top - plain.top, 15);
    // Drawing returns the block with its own margin of two pixels, which is 10 units at 5 units a
    // pixel.
    const SRect drawn = QuadBounds(sdc().DrawRotatedText(lines, box, 0.0));
    EXPECT_EQ(plain.left - drawn.left, 10);
    EXPECT_EQ(drawn.top - plain.top, 10);
    // No lines: the box itself.
    EXPECT_EQ(QuadBounds(sdc().DrawRotatedText({}, box, 0.7)), box);
}

TEST_F(SdcTextTest, ATinyAngleDrawsUprightAndAQuarterTurnTurnsTheFont)
{
    const std::vector<std::string> lines{"abc", "de"};
    const SRect box(0, 400, 800, 0);
    sdc().m_nVAlign = Sdc::kAlignTop;
    sdc().m_nHAlign = Sdc::kAlignLeft;
    // The upright drawing gives the reference quad for both comparisons below; its recorded calls
    // are then cleared so that those of the tiny angle stand alone.
    const SPointQuad upright = sdc().DrawRotatedText(lines, box, 0.0);
    Recorder().Clear();
    const SPointQuad tiny = sdc().DrawRotatedText(lines, box, 0.004);
    // An angle of 0.004 radians is about a quarter of a degree. No object at all is selected for
    // it, so the upright font already in the device is used.
    EXPECT_EQ(LinesStartingWith("SelectObject("), std::vector<std::string>{});
    EXPECT_EQ(QuadBounds(tiny), QuadBounds(upright));
    const int a = m_tm.tmAscent;
    const int H = sdc().m_nLineHeight;
    // Lines are drawn on their baselines. The first lies one ascent below the box's top at 400,
    // the second one line height further down.
    const std::vector<std::string> texts{"TextOut(0," + std::to_string(400 - a) + ",\"abc\")",
                                         "TextOut(0," + std::to_string(400 - a - H) + ",\"de\")"};
    EXPECT_EQ(LinesStartingWith("TextOut("), texts);
    EXPECT_EQ(LinesStartingWith("SetTextAlign("),
              (std::vector<std::string>{"SetTextAlign(" + std::to_string(TA_BASELINE) + ")", "SetTextAlign(0)"}));

    Recorder().Clear();
    const SPointQuad turned = sdc().DrawRotatedText(lines, box, kPiOver2);
    const std::vector<std::string> fonts = LinesStartingWith("SelectObject(font ");
    // Exactly two font selections are expected: the turned font for the whole block and then the
    // upright one again, not a change for each line.
    ASSERT_EQ(fonts.size(), 2u);
    // A quarter turn is 900 in the font's tenths of a degree, passed with a negative sign. The
    // height of 80 is the 12-point font: 16 pixels of 5 units. The comparison stops before the
    // rest of the line, which it leaves open.
    EXPECT_EQ(fonts[0].rfind("SelectObject(font -80 0 -900 -900 0 0 0 0 0 0 16 ", 0), 0u);
    EXPECT_EQ(fonts[1].rfind("SelectObject(font -80 0 0 0 0 0 0 0 0 0 0 ", 0), 0u);
    // The turn exists in the device font alone; the context's own font record stays upright, so
    // later text is not turned.
    EXPECT_EQ(sdc().GetFont().lfEscapement, 0);
    // The turned block is the upright one turned about the box's centre.
    SPointQuad expected = upright;
    // The reference is the quad returned by the upright drawing, margin included, turned about the
    // centre of the box and not about that of the block.
    expected.Rotate(kPiOver2, box.Center());
    // Two opposite corners are compared, with a tolerance of 2 units because the corners are
    // rounded to whole units at different steps.
    for (auto [p, q] : {std::pair{turned.p0, expected.p0}, std::pair{turned.p2, expected.p2}}) {
        EXPECT_NEAR(p.x, q.x, 2);
        EXPECT_NEAR(p.y, q.y, 2);
    }
    // Each line's baseline point turned with it: the first line starts left of the
    // centre's column by its ascent, at the top of the box turned to the left.
    const SPoint first(0, 400 - a);
    SPoint at = first;
    // The recorded text is compared exactly, with no tolerance, so the expected point goes through
    // the same rounding Rotate as whole coordinates, starting from the upright baseline point.
    at.Rotate(kPiOver2, box.Center());
    EXPECT_EQ(LinesStartingWith("TextOut(")[0], "TextOut(" + std::to_string(at.x) + "," + std::to_string(at.y) +
                                                    ",\"abc\")");
}

// The order matters because a fill drawn after the text would cover it. The angle of 0.5 is large
// enough to leave the upright path.
TEST_F(SdcTextTest, ATurnedBlockWithABackgroundIsFilledBeforeTheText)
{
    sdc().SetTextBkColor(0x00FFFF);
    sdc().DrawRotatedText({"abc"}, SRect(0, 400, 800, 0), 0.5);
    const std::vector<std::string>& lines = Lines();
    const auto polygon = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("Polygon(", 0) == 0;
    });
    const auto text = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
        return l.rfind("TextOut(", 0) == 0;
    });
    ASSERT_NE(polygon, lines.end());
    ASSERT_NE(text, lines.end());
    EXPECT_LT(polygon, text);
    // The brush and the empty pen have to be selected before the polygon is drawn, so they are
    // counted in the calls ahead of it. The brush has the background colour with 0x02 in its top
    // byte, as in the text colours above; the empty pen leaves the fill without an outline.
    EXPECT_EQ(std::count(lines.begin(), polygon, "SelectObject(brush 0 0x0200FFFF 0)"), 1);
    EXPECT_EQ(std::count(lines.begin(), polygon, "SelectObject(stock NULL_PEN)"), 1);
    // Turned text itself is drawn without an opaque box of its own.
    EXPECT_EQ(std::count(polygon, lines.end(), "SetBkMode(1)"), 1);
}

// ---- wrapping -------------------------------------------------------------------------

std::string Joined(const std::vector<std::string>& lines)
{
    // Adds no separator, so the result equals the original word only if splitting neither lost nor
    // added a character.
    std::string all;
    for (const std::string& line : lines)
        all += line;
    return all;
}

TEST_F(SdcTextTest, HardBreaksGiveTheirLinesInTheTypedAndWrappingModes)
{
    // Wide and high enough that neither edge forces a break; the lines come from the line breaks
    // alone.
    const SRect wide(0, 2000, 20000, 0);
    std::vector<std::string> lines;
    for (int mode : {Sdc::kWrapAsTyped, Sdc::kWrapSplitWords}) {
        sdc().WrapText("a\r\n\r\nb", lines, wide, mode);
        EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b"})) << mode;
    }
    // Bare line feeds in a row are one break.
    sdc().WrapText("a\n\nb\r", lines, wide, Sdc::kWrapAsTyped);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
    // Without a carriage return the text is one line as typed.
    sdc().WrapText("a\nb  ", lines, wide, Sdc::kWrapAsTyped);
    EXPECT_EQ(lines, std::vector<std::string>{"a\nb"});

    const SSize extent = sdc().WrapText("wide one\r\nx", lines, wide, Sdc::kWrapAsTyped);
    // The extent is the widest line by the number of lines times the line height, here two rows.
    EXPECT_EQ(extent, SSize(Width("wide one"), 2 * sdc().m_nLineHeight));
    // Text of blanks alone yields no line and a zero extent. The vector still held lines from the
    // call before, so this also shows that WrapText empties it.
    EXPECT_EQ(sdc().WrapText("   ", lines, wide, Sdc::kWrapSplitWords), SSize(0, 0));
    EXPECT_TRUE(lines.empty());
}

TEST_F(SdcTextTest, WordsWrapAtBlanksAndEveryLineFits)
{
    const std::string text = "The quick brown fox jumps over the lazy dog near the crossing";
    // Wide enough for each single word and high enough for all the rows. Neither the splitting of
    // words nor the spreading over the rows of a low box comes into play, so both modes must meet
    // the same checks.
    const SRect box(0, 5000, 3 * Width("quick brown"), 0);
    std::vector<std::string> lines;
    for (int mode : {Sdc::kWrapSplitWords, Sdc::kWrapWholeWords}) {
        const SSize extent = sdc().WrapText(text, lines, box, mode);
        ASSERT_GT(lines.size(), 1u) << mode;
        int widest = 0;
        std::string rejoined;
        for (const std::string& line : lines) {
            EXPECT_LE(Width(line), box.Width()) << line;
            EXPECT_NE(line.front(), ' ');
            EXPECT_NE(line.back(), ' ');
            widest = std::max(widest, Width(line));
            // A wrap removes the one blank at which it breaks, so joining the lines with single
            // blanks must restore the text. This catches words that are lost, doubled or cut.
            rejoined += (rejoined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(rejoined, text) << mode;
        EXPECT_EQ(extent, SSize(widest, static_cast<int>(lines.size()) * sdc().m_nLineHeight));
    }
    // A text that fits is one line with its own extent.
    const SSize own = sdc().WrapText("fox", lines, box, Sdc::kWrapSplitWords);
    EXPECT_EQ(lines, std::vector<std::string>{"fox"});
    EXPECT_EQ(own.dx, Width("fox"));
}

TEST_F(SdcTextTest, AWordWiderThanTheBoxIsSplitOnlyWhenAskedTo)
{
    const std::string word = "Unfallrekonstruktionsgutachten";
    const SRect narrow(0, 5000, Width("Unfall"), 0);
    std::vector<std::string> lines;
    // Keeping words whole, the long word takes a line of its own and sticks out of the box, and
    // the next word starts a new line. The height of 5000 leaves room for both rows.
    sdc().WrapText(word + " x", lines, narrow, Sdc::kWrapWholeWords);
    EXPECT_EQ(lines, (std::vector<std::string>{word, "x"}));

    sdc().WrapText(word, lines, narrow, Sdc::kWrapSplitWords);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(Joined(lines), word);
    for (const std::string& line : lines) {
        EXPECT_FALSE(line.empty());
        EXPECT_LE(Width(line), narrow.Width()) << line;
    }
    // Even a box narrower than one character takes a character a line; characters are
    // never cut inside.
    const std::string umlauts = "ÄÖÜäöü";
    sdc().WrapText(umlauts, lines, SRect(0, 5000, 1, 0), Sdc::kWrapSplitWords);
    // The six letters are twelve bytes of UTF-8. A split by bytes would give more lines, and
    // halves of characters that the check below would catch.
    EXPECT_EQ(lines.size(), 6u);
    EXPECT_EQ(Joined(lines), umlauts);
    for (const std::string& line : lines)
        EXPECT_EQ(QString::fromUtf8(line.data(), qsizetype(line.size())).size(), 1) << line;
}

TEST_F(SdcTextTest, TextTooHighForTheBoxIsSpreadOverTheRowsItHolds)
{
    const std::string text = "one two three four five six seven eight nine ten eleven twelve";
    const int H = sdc().m_nLineHeight;
    // Two and a half line heights hold two full rows. The text is wider than two rows of this
    // width, so lines may stick out at the side in order to keep to the number of rows.
    const SRect low(0, 2 * H + H / 2, 2 * Width("one two three"), 0); // room for two rows
    std::vector<std::string> lines;
    sdc().WrapText(text, lines, low, Sdc::kWrapWholeWords);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0] + " " + lines[1], text);
    EXPECT_GE(Width(lines[0]), Width(text) / 2); // broken where the first row reaches half

    // In the wrapping mode that splits words the box height does not matter.
    sdc().WrapText(text, lines, low, Sdc::kWrapSplitWords);
    EXPECT_GT(lines.size(), 2u);
}

// Boxes about one row high, where whole words are not measured one by one: the lines and
// extent are the plain wrap's, for texts wider and narrower than the box, with leading,
// double and trailing blanks, one word, line breaks, in boxes upside down too.
TEST_F(SdcTextTest, WholeWordsInALowBoxWrapAsThePlainWrapDoes)
{
    const std::string texts[] = {"Point of impact 12345", "Unfallrekonstruktionsgutachten", "  lead  and  double ",
                                 "x", "a\nb c d e", "one\r\ntwo three", "\xC3\x84rger \xE2\x82\xAC 12", "   "};
    const int H = sdc().m_nLineHeight;
    ASSERT_GT(H, 0);
    // Heights on both sides of one and two rows, where the choice of path could be off by one: for
    // a line height of 90, 179 still holds one full row and 180 holds two. Negative heights put
    // the top below the bottom.
    const int heights[] = {0, 1, H / 2, H - 1, H, H + 1, 2 * H - 1, 2 * H, 3 * H, -1, -H, -2 * H + 1, -2 * H, -5 * H};
    // Covers a reversed and an empty width, widths around one or a few words, and one that holds
    // each text whole.
    const int widths[] = {-10, 0, 1, Width("of"), Width("Point of"), 100000};
    int shortcuts = 0;
    const kEnvironment::Shortcuts taken = sdc().GetShortcuts();
    // A copy with one switch off, so that the two runs differ in nothing but the handling of low
    // boxes.
    kEnvironment::Shortcuts plainPath = taken;
    plainPath.wrappingLowBoxesWhole = false;
    for (const std::string& text : texts) {
        for (const int height : heights) {
            for (const int width : widths) {
                const SRect box(50, height, 50 + width, 0);
                for (const int mode : {Sdc::kWrapAsTyped, Sdc::kWrapSplitWords, Sdc::kWrapWholeWords}) {
                    SCOPED_TRACE(text + " " + std::to_string(height) + " " + std::to_string(width) + " " +
                                 std::to_string(mode));
                    std::vector<std::string> lines, plain;
                    const SSize extent = sdc().WrapText(text, lines, box, mode);
                    // The plain path is switched on for this one call and the former settings
                    // return right after it, so the next round starts on the shortcut again.
                    sdc().SetShortcuts(plainPath);
                    const SSize plainExtent = sdc().WrapText(text, plain, box, mode);
                    sdc().SetShortcuts(taken);
                    EXPECT_EQ(extent, plainExtent);
                    EXPECT_EQ(lines, plain);
                    // Counts single lines of several words that are wider than their box. Wrapping
                    // at the width would have broken these, so they are the cases in which the low
                    // box decides the result.
                    shortcuts += mode == Sdc::kWrapWholeWords && lines.size() == 1 && lines[0].find(' ') != std::string::npos &&
                                 Width(lines[0]) > width;
                }
            }
        }
    }
    // The cases include texts of several words the low boxes take as one line.
    EXPECT_GT(shortcuts, 0);
}

} // namespace

// A context told to take no kept fonts has its device realise fresh ones while it holds
// it, measuring every text anew, and puts the device back as it found it; another device
// in the process keeps its fonts meanwhile.
TEST(SdcFontCaching, APlainContextMeasuresAnewAndPutsTheDeviceBack)
{
    // The images are declared before the devices that draw on them, so they are destroyed after
    // them.
    QImage plainImage(200, 100, QImage::Format_ARGB32_Premultiplied);
    QImage keptImage(200, 100, QImage::Format_ARGB32_Premultiplied);
    CDC plainDevice, keptDevice;
    ASSERT_TRUE(plainDevice.CreateImageDC(&plainImage, 96));
    ASSERT_TRUE(keptDevice.CreateImageDC(&keptImage, 96));
    const kScale scale(kPaperInch, kWorldFoot, 20.0, 24);
    kEnvironment::Shortcuts plainPath;
    plainPath.cachingFonts = false;
    const std::string text = "Skid marks 42 ft";
    {
        Sdc plain(&plainDevice, scale, ModuleSettings());
        Sdc kept(&keptDevice, scale, ModuleSettings());
        // A font realised before the context is told stays no kept one after.
        plain.SelectFontRec(kFontRec());
        (void)plain.GetTextExtent(text);
        plain.SetShortcuts(plainPath);
        // The switch set on the context reaches its device, and that device alone.
        EXPECT_FALSE(plainDevice.CachingFonts());
        EXPECT_TRUE(keptDevice.CachingFonts());
        plain.SelectFontRec(kFontRec());
        kept.SelectFontRec(kFontRec());
        // Measuring anew must not change the result. This call also measures the text once on the
        // keeping device, so the repeats below can be answered without measuring.
        EXPECT_EQ(plain.GetTextExtent(text).cx, kept.GetTextExtent(text).cx);
        for (int round = 0; round < 2; ++round) {
            // The counter is shared by all fonts in the process, so each reading brackets a single
            // call; otherwise the measuring of one context would be charged to the other.
            std::uint64_t before = GdiFont::Measurements();
            (void)plain.GetTextExtent(text);
            EXPECT_GT(GdiFont::Measurements(), before) << round;
            before = GdiFont::Measurements();
            (void)kept.GetTextExtent(text);
            EXPECT_EQ(GdiFont::Measurements(), before) << round;
        }
    }
    EXPECT_TRUE(plainDevice.CachingFonts());
}

// The bound found without measuring holds the block of every wrap of the text, in each mode,
// alignment, box, angle and font size; a text with characters it cannot vouch for has none.
TEST_F(SdcTextTest, ATextsBoundHoldsItsBlockInEveryLayout)
{
    // Plain, wide and long texts, line breaks made of a carriage return and a line feed,
    // characters beyond ASCII and blanks alone. The bound must accept each of them, even the last,
    // which has no block to hold.
    const std::string texts[] = {"W",
                                 "Skid 12 ft",
                                 "WWWWWWWWWWWW",
                                 "Final rest of unit 2, facing north, 14 ft from the curb line",
                                 "a\r\n\r\nb  ",
                                 "Point of impact\r\nUnit 1",
                                 "\xE2\x80\x9CQuoted\xE2\x80\x9D \xE2\x80\x94 caf\xC3\xA9 \xE2\x82\xAC 12",
                                 "   "};
    const SRect boxes[] = {SRect(0, 600, 2000, 0), SRect(-50, 30, 50, -30), SRect(1000, 6000, 1300, -4000),
                           SRect(0, 0, 0, 0), SRect(0, 100, 20000, 0)};
    // Upright, the tiny angle that is drawn upright, and turns to either side, one of them beyond
    // a quarter.
    const double angles[] = {0.0, 0.004, 0.3, -2.2};
    // Both signs are used because a negative font height gives the height of the characters and a
    // positive one that of the whole cell.
    const int heights[] = {-200, -60, 37, 400};
    const BYTE alignments[] = {Sdc::kAlignLeft, Sdc::kAlignCentre, Sdc::kAlignRight};
    const BYTE verticals[] = {Sdc::kAlignTop, Sdc::kAlignMiddle, Sdc::kAlignBottom};
    int checked = 0;
    for (const int height : heights) {
        kFontRec font;
        font.lfHeight = height;
        sdc().SelectFontRec(font);
        for (const std::string& text : texts) {
            for (const SRect& box : boxes) {
                for (const double angle : angles) {
                    for (const BYTE h : alignments) {
                        for (const BYTE v : verticals) {
                            sdc().m_nHAlign = h;
                            sdc().m_nVAlign = v;
                            for (const int mode : {Sdc::kWrapAsTyped, Sdc::kWrapSplitWords, Sdc::kWrapWholeWords}) {
                                // Asserted and not just expected, so the first failure ends the
                                // test instead of repeating itself through thousands of
                                // combinations.
                                SRect bound;
                                ASSERT_TRUE(sdc().BoundTextInBox(text, box, angle, mode, bound)) << text;
                                std::vector<std::string> lines;
                                sdc().WrapText(text, lines, box, mode);
                                if (lines.empty())
                                    continue;
                                // Measured with a margin of 0: the bound is checked against the
                                // bare block, without the two pixels that drawing adds.
                                const SRect block = QuadBounds(sdc().MeasureTextInBox(lines, box, angle, 0));
                                // As y grows upward, the bound's top must be at or above the
                                // block's and its bottom at or below.
                                ASSERT_TRUE(bound.left <= block.left && bound.right >= block.right &&
                                            bound.top >= block.top && bound.bottom <= block.bottom)
                                    << text << " height " << height << " mode " << mode << " angle " << angle
                                    << " align " << int(h) << "/" << int(v);
                                ++checked;
                            }
                        }
                    }
                }
            }
        }
    }
    // The loops make 4 x 8 x 5 x 4 x 9 x 3 = 17280 combinations. The floor of 1000 makes the test
    // fail if nearly all of them were skipped for having no lines.
    EXPECT_GT(checked, 1000);
    SRect bound;
    // Refused are a carriage return or line feed outside a pair, a tab, a character beyond the
    // accepted set, and the byte 0xFF, which never occurs in UTF-8. One such character is enough
    // to leave the whole text without a bound.
    for (const std::string text : {"a\rb", "a\nb", "a\r\n\nb", "tab\there", "\xE6\x97\xA5", "bad \xFF"})
        EXPECT_FALSE(sdc().BoundTextInBox(text, SRect(0, 600, 2000, 0), 0.0, Sdc::kWrapWholeWords, bound)) << text;
}
