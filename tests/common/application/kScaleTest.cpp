/*
 * Pins down how a drawing scale converts lengths between world units, logical units, paper units,
 * twips, points and inches, and how it is stored, checked, parsed from text and described. The
 * expected numbers mostly rest on two scales: the US one, with 20 ft to the inch and 24 logical
 * units a foot, and a metric one defined below. The fixture supplies a 96 dpi screen, a settings
 * store and a recorder for message boxes, through which tests see whether a conversion met a zero
 * divisor. Text tests feed tables of cases to ExpectParses, which compares the outputs of
 * ParseLength one by one. The record tests work on literal bytes, so they guard the file format as
 * well as the round trip.
 */
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/application/kSettings.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/base/CException.h"
#include "platform/profile/AppProfile.h"
#include "platform/services/MessageSink.h"
#include "platform/services/ScreenInfo.h"
#include "tests/platform/base/ArchiveTestSupport.h"

#include "ScaleTestSupport.h"
#include "ScreenAt96Dpi.h"
#include "ServicesWorld.h"
#include "tests/support/common/application/TestEnvironment.h"
#include "tests/support/common/application/UnusableScales.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>

namespace {

const kScale kMetricScale(kPaperCentimetre, kWorldMetre, 2.5, 100); // 1 cm = 2.5 m

// Screen at 96 dpi, a settings store over a profile file of its own, and every
// message box recorded.
class ScaleTest : public ::testing::Test
{
protected:
    ScreenAt96Dpi m_screen;
    ServicesWorld m_world;
    // Bound to m_world during construction, so it has to stay declared after it.
    kSettings& m_settings = m_world.Store();
    // The process's message boxes: a zero divisor is reported there, other messages too.
    RecordingMessageSink m_messages;
};

// ---- conversions ----------------------------------------------------------------------

TEST_F(ScaleTest, ConversionChainOfTheUsScale)
{
    // World to logical multiplies by the resolution: 10 ft * 24 = 240. Paper to logical takes the
    // ratio as well: 1 in * 20 ft * 24 = 480.
    EXPECT_EQ(kUsScale.WorldToLogical(10), 240);
    EXPECT_EQ(kUsScale.LogicalToWorld(240), 10.0);
    EXPECT_EQ(kUsScale.PaperToWorld(1.5), 30.0);
    EXPECT_EQ(kUsScale.WorldToPaper(30), 1.5);
    EXPECT_EQ(kUsScale.PaperToLogical(1), 480);
    EXPECT_EQ(kUsScale.TwipsToPaper(720), 0.5);
    EXPECT_EQ(kUsScale.PaperToTwips(2.5), 3600);
    // An inch is 1440 twips or 72 points, so both calls name one paper inch and give the same 480
    // units.
    EXPECT_EQ(kUsScale.TwipsToLogical(1440), 480);
    EXPECT_EQ(kUsScale.PointsToLogical(72), 480);
    EXPECT_EQ(kUsScale.InchesToLogical(10), 4800); // 10 paper inches = 200 ft
    EXPECT_EQ(kUsScale.LogicalToTwips(480), 1440);
    EXPECT_DOUBLE_EQ(kUsScale.LogicalToInches(4800), 10.0);
    // The flag asks for metres: 132 / 24 = 5.5 ft, while 240 units are 10 ft or 3.048 m.
    EXPECT_EQ(kUsScale.LogicalToFeetOrMeters(132, false), 5.5);
    EXPECT_DOUBLE_EQ(kUsScale.LogicalToFeetOrMeters(240, true), 3.048);
    // The denominator compares like with like: 20 ft are 240 in, so the drawing is at 1:240.
    EXPECT_EQ(kUsScale.GetScaleDenominator(), 240);
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(ScaleTest, ConversionChainOfTheMetricScale)
{
    EXPECT_EQ(kMetricScale.WorldToLogical(3.2), 320);
    EXPECT_EQ(kMetricScale.PaperToLogical(2), 500);
    // One inch of paper is 2.54 cm, that is 6.35 m.
    EXPECT_EQ(kMetricScale.InchesToLogical(1), 635);
    // The factor is 2.54 / 1440, the centimetres in a twip.
    EXPECT_EQ(kMetricScale.TwipsToPaper(1440), 1440 * 0.0017638888888888888);
    // Paper twips are truncated: 0.4 cm is 226.77 twips.
    EXPECT_EQ(kMetricScale.LogicalToTwips(100), 226);
    // Truncation goes towards zero on both sides, so -226.77 becomes -226 and not -227.
    EXPECT_EQ(kMetricScale.PaperToTwips(-0.4), -226);
    EXPECT_EQ(kMetricScale.GetScaleDenominator(), 250);
    EXPECT_DOUBLE_EQ(kMetricScale.LogicalToFeetOrMeters(150, true), 1.5);
}

TEST_F(ScaleTest, PixelPaperFollowsTheScreen)
{
    EXPECT_EQ(kPixelScale.TwipsToPaper(1440), 96.0);
    EXPECT_EQ(kPixelScale.PaperToTwips(96), 1440);
    EXPECT_EQ(kPixelScale.PointsToLogical(72), 96);
    EXPECT_EQ(kPixelScale.GetScaleDenominator(), 1);
    // Twips to paper pixels use the resolution read once per run; the way back
    // measures the screen at every call.
    SetScreenLogPixelsForTesting(120);
    EXPECT_EQ(kPixelScale.TwipsToPaper(1440), 96.0);
    // At the new 120 dpi, 120 pixels are one inch. Had the first resolution of 96 been kept, the
    // answer would be 1800.
    EXPECT_EQ(kPixelScale.PaperToTwips(120), 1440);
}

TEST_F(ScaleTest, UnknownPaperUnitsHaveNoTwips)
{
    const kScale none; // the drawing context's default: no scale
    // The default constructor sets both units to 0, a ratio of 10 and a resolution of 100. Unit 0
    // is neither inch, centimetre nor pixel, so there is nothing to convert twips with.
    EXPECT_EQ(none, kScale(0, 0, 10.0, 100));
    EXPECT_EQ(none.TwipsToPaper(1440), 0.0);
    EXPECT_EQ(none.PaperToTwips(3), 0);
    EXPECT_EQ(none.InchesToLogical(5), 0);
}

TEST_F(ScaleTest, RoundTripsThroughPaperAreExactForWholeUnits)
{
    for (int inches = -50; inches <= 50; ++inches) {
        // One inch is 480 logical units and 1440 twips, three twips a unit, so truncating to whole
        // twips must lose nothing. Negative inches are included because truncation works the other
        // way there.
        EXPECT_EQ(kUsScale.LogicalToTwips(kUsScale.InchesToLogical(inches)), inches * 1440) << inches;
        EXPECT_EQ(kUsScale.PaperToTwips(inches), inches * 1440) << inches;
    }
    // Steps of 7 reach values that are no whole number of feet or metres. Dividing and multiplying
    // back may land just beside the integer, so a conversion to logical units that truncated could
    // come out one short.
    for (int logical = -1000; logical <= 1000; logical += 7) {
        EXPECT_EQ(kUsScale.WorldToLogical(kUsScale.LogicalToWorld(logical)), logical);
        EXPECT_EQ(kMetricScale.WorldToLogical(kMetricScale.LogicalToWorld(logical)), logical);
        EXPECT_EQ(kUsScale.PaperToLogical(kUsScale.WorldToPaper(kUsScale.LogicalToWorld(logical))),
                  logical);
    }
}

TEST_F(ScaleTest, ConversionFactorCarriesALengthBetweenScales)
{
    // 10 ft in the US scale is 3.048 m in the metric one.
    const double usToMetric = kUsScale.ConversionFactorFrom(kMetricScale);
    // The factor multiplies units of the scale it is called on and gives units of the argument. A
    // foot is 24 units in one and 30.48 in the other: 30.48 / 24 = 1.27, and 240 * 1.27 = 304.8.
    EXPECT_DOUBLE_EQ(240 * usToMetric, 304.8);
    const double metricToUs = kMetricScale.ConversionFactorFrom(kUsScale);
    // Going there and back must cancel out, or a shape moved between two drawings and back would
    // change its size.
    EXPECT_DOUBLE_EQ(usToMetric * metricToUs, 1.0);
    EXPECT_EQ(kUsScale.ConversionFactorFrom(kUsScale), 1.0);
    // The paper side does not matter.
    EXPECT_EQ(kUsScale.ConversionFactorFrom(kScale(kPaperCentimetre, kWorldFoot, 7.0, 24)), 1.0);
    EXPECT_TRUE(m_messages.messages.empty());
}

// ---- zero divisors --------------------------------------------------------------------

bool IsZeroDivisorReport(const std::string& text)
{
    // The number that ends the message is left open, so the tests do not depend on its value, only
    // on its being positive.
    const std::string prefix = "Divisor is 0 at Common/SCALE ";
    if (text.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string line = text.substr(prefix.size());
    // The order matters: std::stoi throws on text without a leading number, so it may run only
    // once the text is known to be non-empty and all digits.
    return !line.empty() && line.find_first_not_of("0123456789") == std::string::npos && std::stoi(line) > 0;
}

TEST_F(ScaleTest, ZeroDivisorsAreReportedAndTheCallGoesOn)
{
    // One scale lacks the resolution and the other the ratio, so the cases show which of the two a
    // conversion divides by.
    const kScale noResolution(kPaperInch, kWorldFoot, 20.0, 0);
    const kScale noRatio(kPaperInch, kWorldFoot, 0.0, 24);
    const struct {
        const char* name;
        std::function<double()> call;
        // A failed division counts as 0, while a conversion factor falls back to 1, since 0 would
        // collapse a shape to a point.
        double expected;
        // Zero reports mean that the zero was not a divisor: leaving such a scale gives the factor
        // 1 without a message, and paper to logical only multiplies.
        std::size_t reports;
    } cases[] = {
        {"logical to world", [&] { return noResolution.LogicalToWorld(240); }, 0.0, 1},
        // The chain goes on with the value it got.
        {"logical to twips", [&] { return double(noResolution.LogicalToTwips(240)); }, 0.0, 1},
        {"logical to metres", [&] { return noResolution.LogicalToFeetOrMeters(240, true); }, 0.0, 1},
        // Shapes moved into or out of such a scale keep their coordinates.
        {"factor into it", [&] { return noResolution.ConversionFactorFrom(kUsScale); }, 1.0, 1},
        {"factor out of it", [&] { return kUsScale.ConversionFactorFrom(noResolution); }, 1.0, 0},
        {"world to paper", [&] { return noRatio.WorldToPaper(10); }, 0.0, 1},
        {"logical to inches", [&] { return noRatio.LogicalToInches(480); }, 0.0, 1},
        {"paper to logical", [&] { return double(noRatio.PaperToLogical(1)); }, 0.0, 0}, // a product
    };
    for (const auto& c : cases) {
        // Emptied before the call, so that the count below belongs to this case alone.
        m_messages.messages.clear();
        EXPECT_EQ(c.call(), c.expected) << c.name;
        ASSERT_EQ(m_messages.messages.size(), c.reports) << c.name;
        for (const auto& message : m_messages.messages)
            EXPECT_TRUE(IsZeroDivisorReport(message.text)) << c.name << ": " << message.text;
    }
}

// ---- record ---------------------------------------------------------------------------

TEST_F(ScaleTest, RecordGoldenBytes)
{
    // A record takes 15 bytes, low byte first: the version, paper unit and world unit as 16-bit
    // values, the ratio as an 8-byte double and the resolution as a 16-bit value. The ratio 20.0
    // ends in 34 40 and 2.5 in 04 40. The last two cases sit on the limits of the ratio, and the
    // very last also has the largest 16-bit resolution.
    const struct {
        const char* name;
        kScale scale;
        Bytes bytes;
    } cases[] = {
        {"US", kUsScale, {1, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x40, 24, 0}},
        {"metric", kMetricScale, {1, 3, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x40, 100, 0}},
        {"pixel", kPixelScale, {1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 1, 0}},
        {"the least ratio", kScale(3, 5, kScale::kMinRatio, 1), {1, 3, 0, 5, 0, 0x2D, 0x43, 0x1C, 0xEB, 0xE2, 0x36, 0x1A, 0x3F, 1, 0}},
        {"the most ratio", kScale(2, 1, kScale::kMaxRatio, 0x7FFF), {1, 2, 0, 1, 0, 0, 0, 0, 0, 0x84, 0xD7, 0x97, 0x41, 0xFF, 0x7F}},
    };
    for (const auto& c : cases) {
        // Serialize also does the reading and so needs a modifiable object; the table entry is
        // const inside the loop.
        kScale written = c.scale;
        const Bytes bytes = StoreBytes([&](CArchive& ar) { written.Serialize(ar); });
        EXPECT_EQ(bytes, c.bytes) << c.name;

        // Starts with 9 in every field, which no case uses, so a field the reader skipped would
        // show.
        kScale read(9, 9, 9.0, 9);
        EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); }), 0u) << c.name;
        EXPECT_EQ(read, c.scale) << c.name;
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.Serialize(ar); }), bytes) << c.name;
    }
}

TEST_F(ScaleTest, RecordReadingWidensUnitsAndIgnoresTheVersion)
{
    // The world unit's bytes 05 80 are 0x8005, which read as a signed 16-bit value is -32763. The
    // unit must keep its sign when widened to int. The version byte 7 has no effect.
    const Bytes bytes = {7, 0x02, 0x00, 0x05, 0x80, 0, 0, 0, 0, 0, 0, 0x34, 0x40, 24, 0};
    kScale read;
    LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); });
    EXPECT_EQ(read, kScale(2, -32763, 20.0, 24));
}

// A resolution or ratio a conversion would divide by and no drawing has is damage: the
// archive's exception, and the scale stays as it was. The writer does not judge.
TEST_F(ScaleTest, RecordOfAnUnusableScaleIsRefusedAndLeavesTheScale)
{
    for (const UnusableScale& c : kUnusableScales) {
        // The record is put together here and not taken from the writer, so that the writer can be
        // checked against it too. The world unit is fixed at 2, the foot.
        Bytes bytes = {1, static_cast<unsigned char>(c.paper & 0xFF), static_cast<unsigned char>((c.paper >> 8) & 0xFF), 2, 0};
        const double ratio = c.ratio;
        // Copies the double as it lies in memory, which matches the record only on a machine that
        // keeps the low byte first.
        const auto* ratioBytes = reinterpret_cast<const unsigned char*>(&ratio);
        bytes.insert(bytes.end(), ratioBytes, ratioBytes + sizeof ratio);
        bytes.push_back(static_cast<unsigned char>(c.resolution & 0xFF));
        bytes.push_back(static_cast<unsigned char>((c.resolution >> 8) & 0xFF));
        kScale written = c.Scale();
        EXPECT_FALSE(written.HasUsableDivisors()) << c.what;
        // Writing succeeds for an unusable scale; the refusal belongs to reading alone.
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { written.Serialize(ar); }), bytes) << c.what;

        // Starts from a valid scale that differs from the record, so a field assigned before the
        // refusal would be seen.
        kScale read = kMetricScale;
        EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException) << c.what;
        EXPECT_EQ(read, kMetricScale) << c.what;
    }
    // The refusal must come from looking at the values and not from trying a conversion, which
    // would have put up a zero divisor message.
    EXPECT_TRUE(m_messages.messages.empty());
}

// The bounds of a usable scale come from what a window mapped through the paper holds: at
// least 19.2 and at most a million logical units an inch of paper. A window in pixels, or
// in the fixed mapping of centimetres on centimetre paper, holds its pixels' worth
// whatever the scale.
TEST_F(ScaleTest, ALogicalInchOfPaperWithinItsBoundsIsUsable)
{
    // On inch paper the figure is ratio * resolution: 0.8 * 24 = 19.2 just reaches the lower bound
    // and 0.75 * 24 = 18 misses it, while 30 * 32767 = 983010 stays below a million and 31 * 32767
    // = 1015777 does not. Centimetre paper divides by 0.3937 inches, so the metric scale has 635.
    // The later rows lie far outside the bounds and are still usable, because of pixels,
    // centimetres on centimetre paper, or units of 0.
    const struct
    {
        kScale scale;
        double perInch;
        bool usable;
    } cases[] = {
        {kUsScale, 480.0, true},
        {kMetricScale, 250.0 / 0.39370078740157477, true},
        {kScale(kPaperInch, kWorldFoot, 0.8, 24), 19.2, true},
        {kScale(kPaperInch, kWorldFoot, 0.75, 24), 18.0, false},
        {kScale(kPaperInch, kWorldFoot, 30.0, 32767), 983010.0, true},
        {kScale(kPaperInch, kWorldFoot, 31.0, 32767), 1015777.0, false},
        // Pixel paper counts the screen's pixels (96 here); its windows are mapped in pixels.
        {kScale(kPaperPixel, kWorldFoot, 1000.0, 24), 24000.0 * 96, true},
        {kScale(kPaperInch, kWorldPixel, 1e8, 32767), 1e8 * 32767, true},
        {kScale(kPaperCentimetre, kWorldCentimetre, kScale::kMinRatio, 1), 1e-4 / 0.39370078740157477, true},
        {kScale(0, 0, 10.0, 100), 0.0, true},
    };
    for (const auto& c : cases) {
        // The tolerance is relative because the figures run from a fraction of a unit to over
        // 10^12; for the case of 0 it demands equality.
        EXPECT_NEAR(c.scale.LogicalPerPaperInch(), c.perInch, c.perInch * 1e-12) << c.scale.Describe();
        EXPECT_EQ(c.scale.HasUsableDivisors(), c.usable) << c.scale.Describe();
    }
}

// How the program changes a resolution: the nearest one that keeps the scale usable, so
// that every scale it makes reads back.
TEST_F(ScaleTest, TheProgramsResolutionsKeepTheScaleUsable)
{
    // The 1:1 case needs at least 19.2 units an inch; with 1/12 ft to the inch that is 19.2 * 12 =
    // 230.4, and 231 is the first whole number to reach it. With 100 ft to the inch the upper
    // bound gives 1000000 / 100 = 10000. At a ratio of 1e8 even a resolution of 1 is above a
    // million, so nothing fits.
    const struct
    {
        const char* what;
        kScale scale;
        double wanted;
        // 0 says that no resolution makes the scale usable.
        int usable;     // UsableResolution
        // Where UsableResolution gives 0 the scale keeps the resolution it had, here 24, so 0
        // never ends up in the scale.
        int resolution; // WithResolution
    } cases[] = {
        {"as wanted", kUsScale, 120.0, 120, 120},
        {"rounded", kUsScale, 23.6, 24, 24},
        {"at least one", kUsScale, 0.2, 1, 1},
        {"1:1 on inch paper needs 231 a foot", kScale(kPaperInch, kWorldFoot, 1 / 12.0, 24), 24.0, 231, 231},
        {"at most a million an inch", kScale(kPaperInch, kWorldFoot, 100.0, 24), 20000.0, 10000, 10000},
        {"at most 16 bits", kScale(kPaperInch, kWorldFoot, 1.0, 24), 1e9, 32767, 32767},
        {"pixels keep what they get", kPixelScale, 3.0, 3, 3},
        {"no resolution serves the ratio", kScale(kPaperInch, kWorldFoot, 1e8, 24), 24.0, 0, 24},
        {"nor a paper unit of no kind", kScale(7, kWorldFoot, 20.0, 24), 24.0, 0, 24},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.scale.UsableResolution(c.wanted), c.usable) << c.what;
        const kScale changed = c.scale.WithResolution(c.wanted);
        EXPECT_EQ(changed.m_nResolution, c.resolution) << c.what;
        // Putting the old resolution back must give the old scale, which shows that the units and
        // the ratio were not touched.
        EXPECT_EQ(kScale(changed.m_nPaperUnit, changed.m_nWorldUnit, changed.m_dRatio, c.scale.m_nResolution), c.scale)
            << c.what;
        // Without a fitting resolution the scale comes back as unusable as it was, so there is
        // nothing to check.
        if (c.usable != 0)
            EXPECT_TRUE(changed.HasUsableDivisors()) << c.what;
    }
}

// A window two logical units wide on a fine scale is less than a twip of paper:
// LogicalToInches gives nothing, the paper inches a mapping divides by do not.
TEST_F(ScaleTest, PaperInchesOfANarrowWindowAreNeverNothing)
{
    const kScale fine(kPaperInch, kWorldFoot, 30.0, 32767);
    // An inch holds 983010 units here and a twip about 683, so 2 units truncate to 0 twips. A
    // mapping that divided by this result would divide by zero.
    EXPECT_EQ(fine.LogicalToInches(2), 0.0);
    EXPECT_DOUBLE_EQ(fine.LogicalToPaperInches(2), 2.0 / (30.0 * 32767));
    EXPECT_DOUBLE_EQ(kMetricScale.LogicalToPaperInches(250), 0.39370078740157477);
    // Pixel paper goes by the screen: 48 pixels at 96 dpi are half an inch.
    EXPECT_DOUBLE_EQ(kPixelScale.LogicalToPaperInches(48), 0.5);
    // 4800 units are exactly 10 inches, so with no part of a twip to lose the two methods agree.
    EXPECT_DOUBLE_EQ(kUsScale.LogicalToPaperInches(4800), kUsScale.LogicalToInches(4800));
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(ScaleTest, ShortRecordFailsAndLeavesTheScale)
{
    const Bytes whole = {1, 2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0x34, 0x40, 24, 0};
    // Tries lengths 0 to 14 of a 15-byte record, so the data ends before, between and inside the
    // fields.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        kScale read = kMetricScale;
        const Bytes part(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        EXPECT_THROW(LoadBytes(part, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException)
            << length;
        // Holds even when only the last byte is missing and the units and ratio were already read:
        // Serialize may change the scale only once the whole record is in.
        EXPECT_EQ(read, kMetricScale) << length;
    }
}

// ---- length texts ---------------------------------------------------------------------

struct LengthCase {
    const char* text;
    // Applies to a number typed without a unit. With 0 there is no such unit, and a bare number is
    // refused.
    int defaultUnit;
    // 0 reads the text as it stands. 1 and 2 go to the next whole foot, metre or smaller unit up
    // or down, and 3 and 4 go up or down by one inch or centimetre.
    int stepMode;
    // Raises a negative result to 0; the parse still succeeds.
    bool nonnegative;
    bool ok;
    const char* display;
    // The display text without its unit marks. Feet and inches are then set apart by two blanks,
    // as in "5  6".
    const char* number;
    // Counted in the unit below, which is the one displayed and not always the one typed: "18 in"
    // gives 1.5 with feet.
    double value;
    int unit;
    // The length rounded to whole logical units; value keeps the fraction.
    int logical;
};

void ExpectParses(const kScale& scale, const LengthCase& c)
{
    // The outputs start with values no case expects, so a refused text must also be seen to clear
    // them.
    std::string display = "stale";
    std::string number = "stale";
    double value = -99;
    int unit = -99;
    int logical = -99;
    const bool ok = scale.ParseLength(c.stepMode, c.text, c.defaultUnit, display, number, value, unit,
                                      logical, c.nonnegative);
    // Set before the checks, so that a failing one names its case; the tables have no other label.
    SCOPED_TRACE(std::string("text \"") + c.text + "\" step " + std::to_string(c.stepMode));
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(display, c.display);
    EXPECT_EQ(number, c.number);
    // Relative above 1 and absolute below, because sums such as 5 + 6.5 / 12 need not match to the
    // last bit.
    EXPECT_NEAR(value, c.value, 1e-9 * std::max(1.0, std::fabs(c.value)));
    EXPECT_EQ(unit, c.unit);
    EXPECT_EQ(logical, c.logical);
}

// Short names that keep the tables below readable; they are the unit codes ParseLength takes and
// returns.
constexpr int ft = kWorldFoot, in = kWorldInch, m = kWorldMetre, cm = kWorldCentimetre;

TEST_F(ScaleTest, ParseLengthOnTheUsScale)
{
    // The size picks the unit shown: from one foot up it is feet, below that inches, so 0.5 ft
    // turns into 6 in. A negative length is below a foot too, hence -60 in for -5 ft. Metres typed
    // on this scale stay metres in the text, and only the logical length is converted: 1.2 m is
    // 3.937 ft, times 24 is 94.49, rounded to 94. An input that overflows a double is refused like
    // an empty one.
    const LengthCase cases[] = {
        {"10 ft", ft, 0, false, true, "10'", "10", 10, ft, 240},
        {"5' 6\"", ft, 0, false, true, "5' 6\"", "5  6", 5.5, ft, 132},
        {"6 in", ft, 0, false, true, "6\"", "6", 6, in, 12},
        {"18 in", ft, 0, false, true, "1' 6\"", "1  6", 1.5, ft, 36},   // inches shown as feet
        {"0.5 ft", ft, 0, false, true, "6\"", "6", 6, in, 12},          // feet shown as inches
        {"5 6", ft, 0, false, true, "5' 6\"", "5  6", 5.5, ft, 132},     // feet and inches
        {"2.5", ft, 0, false, true, "2' 6\"", "2  6", 2.5, ft, 60},
        {"5 6", 0, 0, false, false, "", "", 0, 0, 0},                    // no unit at all
        {"5 6", in, 0, false, true, "5\"", "5", 5, in, 10},             // a blank only splits feet
        {"  10 FEET  ", 0, 0, false, true, "10'", "10", 10, ft, 240},
        {"5 ft. 3 in.", 0, 0, false, true, "5' 3\"", "5  3", 5.25, ft, 126},
        {"5'6\"", 0, 0, false, true, "5' 6\"", "5  6", 5.5, ft, 132},
        {"5' 6", 0, 0, false, true, "5'", "5", 5, ft, 120},             // a number without unit is ignored
        {"5' 6.5\"", 0, 0, false, true, "5' 6.5\"", "5  6.5", 5 + 6.5 / 12, ft, 133},
        {"7.3 in", 0, 0, false, true, "7.3\"", "7.3", 7.3, in, 15},
        {"1 m 20 cm", 0, 0, false, true, "1.200 m", "1.200", 1.2, m, 94},
        {"-5 ft", 0, 0, false, true, "-60\"", "-60", -60, in, -120},
        {"-5 ft", 0, 0, true, true, "0\"", "0", 0, in, 0},
        {"", ft, 0, false, false, "", "", 0, 0, 0},
        {"   ", ft, 0, false, false, "", "", 0, 0, 0},
        {"1e999 ft", ft, 0, false, false, "", "", 0, 0, 0},
    };
    for (const auto& c : cases)
        ExpectParses(kUsScale, c);
    // Lengths beyond the coordinate range saturate.
    int logical = 0;
    // 1e30 ft fits a double but not an int, and converting it unchecked would be undefined in C++,
    // so the result is held at the end of the range.
    EXPECT_TRUE(kUsScale.TextToLogical("1e30 ft", logical, false));
    EXPECT_EQ(logical, INT_MAX);
    EXPECT_TRUE(kUsScale.TextToLogical("-1e30 m", logical, false));
    EXPECT_EQ(logical, INT_MIN);
}

TEST_F(ScaleTest, ParseLengthOnTheMetricScale)
{
    // Below a metre the text is in centimetres, from a metre up in metres, with three decimals
    // unless the number is whole. Feet and inches stay as typed and only the logical length is
    // metric: 2 ft are 60.96 cm and give 61, 10 in are 25.4 cm and give 25.
    const LengthCase cases[] = {
        {"3.2 m", m, 0, false, true, "3.200 m", "3.200", 3.2, m, 320},
        {"150 cm", m, 0, false, true, "1.500 m", "1.500", 1.5, m, 150}, // centimetres shown as metres
        {"3 m", m, 0, false, true, "3 m", "3", 3, m, 300},
        {"45 cm", m, 0, false, true, "45 cm", "45", 45, cm, 45},
        {"12.3 cm", m, 0, false, true, "12.3 cm", "12.3", 12.3, cm, 12},
        {"1 m 20 cm", 0, 0, false, true, "1.200 m", "1.200", 1.2, m, 120},
        {"1.5", m, 0, false, true, "1.500 m", "1.500", 1.5, m, 150},
        {"2 ft", m, 0, false, true, "2'", "2", 2, ft, 61},
        {"10 in", m, 0, false, true, "10\"", "10", 10, in, 25},
        {"2.5", 0, 0, false, false, "", "", 0, 0, 0},
    };
    for (const auto& c : cases)
        ExpectParses(kMetricScale, c);
}

// A text without a number where the length's number belongs is no length: read as 0 it
// would pass for a typed zero and set a width or a text size to nothing. A number in
// front of other characters still reads.
TEST_F(ScaleTest, ParseLengthRefusesTextsWithoutANumber)
{
    // Most refused cases pass a default unit or hold one by accident, so it is the lack of a
    // number that must stop them. In the last case only the inches lack a number; the feet were
    // read, so the text still counts as 5 ft.
    const LengthCase cases[] = {
        {"wide", in, 0, true, false, "", "", 0, 0, 0},
        {"abc", ft, 0, true, false, "", "", 0, 0, 0},
        {"abc 6", ft, 0, true, false, "", "", 0, 0, 0},     // feet and inches need the feet
        {"ft", 0, 0, false, false, "", "", 0, 0, 0},         // a unit alone
        {"'", in, 0, false, false, "", "", 0, 0, 0},
        {"abc ft", 0, 0, false, false, "", "", 0, 0, 0},
        {"small", in, 0, true, false, "", "", 0, 0, 0},      // holds "M"
        {"nine", cm, 0, true, false, "", "", 0, 0, 0},       // holds "IN"
        {"-", in, 0, true, false, "", "", 0, 0, 0},
        {". in", 0, 0, true, false, "", "", 0, 0, 0},
        {"ft", 0, 3, false, false, "", "", 0, 0, 0},         // a spinner step has nothing to step
        {"abc", in, 4, true, false, "", "", 0, 0, 0},
        {"0 ft", 0, 0, false, true, "0\"", "0", 0, in, 0},  // a typed zero is a length
        {".5 in", 0, 0, false, true, "0.5\"", "0.5", 0.5, in, 1},
        {"5abc", in, 0, false, true, "5\"", "5", 5, in, 10},
        {"5' abc\"", 0, 0, false, true, "5'", "5", 5, ft, 120},
    };
    for (const auto& c : cases)
        ExpectParses(kUsScale, c);
    // Starts at -1 to show that a refused text sets the result to 0 and does not leave the old
    // value.
    int logical = -1;
    EXPECT_FALSE(kUsScale.TextToLogical("x ft", logical, false));
    EXPECT_EQ(logical, 0);
}

TEST_F(ScaleTest, ParseLengthStepModes)
{
    // A big step goes to the next whole unit and moves on if the length is already whole: 5.5 ft
    // and 5 ft both go up to 6. The small step is an inch, 2 logical units, so 5' 11" goes down to
    // 70 in or 140 units. The unit shown is chosen after the step, which is why 11 in becomes 1
    // ft. The lower limit of 0 also applies after the step.
    const LengthCase us[] = {
        {"5.5 ft", ft, 1, false, true, "6'", "6", 6, ft, 144},
        {"5.5 ft", ft, 2, false, true, "5'", "5", 5, ft, 120},
        {"5 ft", ft, 1, false, true, "6'", "6", 6, ft, 144},
        {"5 ft", ft, 2, false, true, "4'", "4", 4, ft, 96},
        {"5' 11\"", ft, 3, false, true, "6'", "6", 6, ft, 144},          // the next whole inch
        {"5' 11\"", ft, 4, false, true, "5' 10\"", "5  10", 5 + 10.0 / 12, ft, 140},
        {"5 6", ft, 3, false, true, "5' 7\"", "5  7", 5 + 7.0 / 12, ft, 134},
        {"0 ft", ft, 4, true, true, "0\"", "0", 0, in, 0},
        {"0 ft", ft, 4, false, true, "-1\"", "-1", -1, in, -2},
        {"6 in", ft, 3, false, true, "7\"", "7", 7, in, 14},
        {"11 in", ft, 3, false, true, "1'", "1", 1, ft, 24},
        {"0.5 in", ft, 2, false, true, "0\"", "0", 0, in, 0},
    };
    for (const auto& c : us)
        ExpectParses(kUsScale, c);
    // The small step here is a centimetre, one logical unit, even if the text is in metres: 3.2 m
    // goes to 3.21 m.
    const LengthCase metric[] = {
        {"3.2 m", m, 3, false, true, "3.210 m", "3.210", 3.21, m, 321},
        {"3.2 m", m, 4, false, true, "3.190 m", "3.190", 3.19, m, 319},
        {"3.2 m", m, 1, false, true, "4 m", "4", 4, m, 400},
        {"45 cm", m, 4, false, true, "44 cm", "44", 44, cm, 44},
        {"99 cm", m, 3, false, true, "1 m", "1", 1, m, 100},
    };
    for (const auto& c : metric)
        ExpectParses(kMetricScale, c);
}

TEST_F(ScaleTest, PixelLengthsHaveALogicalLengthButNoText)
{
    // The exception among failures: the call returns false because pixels have no text form, yet
    // value, unit and logical length are filled in.
    ExpectParses(kPixelScale, {"12", kWorldPixel, 0, false, false, "", "", 12, kWorldPixel, 12});
}

TEST_F(ScaleTest, ParsedDisplayTextsParseToTheSameLength)
{
    // Chosen to change form on the way, as 18 in to feet or 150 cm to metres, and to have
    // fractions that must survive the display.
    const char* texts[] = {"10 ft", "5' 6\"", "18 in", "0.5 ft", "5' 6.5\"", "7.3 in", "1 m 20 cm",
                           "150 cm", "45 cm", "3.2 m", "0.3 in", "100 ft 11 in"};
    for (const kScale& scale : {kUsScale, kMetricScale}) {
        for (const char* text : texts) {
            std::string display, number, again, numberAgain;
            double value, valueAgain;
            int unit, unitAgain, logical, logicalAgain;
            ASSERT_TRUE(scale.ParseLength(0, text, 0, display, number, value, unit, logical, false)) << text;
            // No default unit is passed, so the displayed text has to carry its units itself.
            ASSERT_TRUE(scale.ParseLength(0, display, 0, again, numberAgain, valueAgain, unitAgain,
                                          logicalAgain, false))
                << display;
            EXPECT_EQ(again, display) << text;
            // The rounding done for display must not move the length by even one logical unit, or
            // a text box would change its value by being read again.
            EXPECT_EQ(logicalAgain, logical) << text;
        }
    }
}

TEST_F(ScaleTest, FormattedLengthsReadBackToTheSameLength)
{
    // Whole inches on the US scale (2 logical units each), whole centimetres on the
    // metric one: the user's text of a length names the same length again.
    for (int inches = 1; inches <= 400; ++inches) {
        // The second argument asks for metric text and the third for the unit marks, without which
        // the text could not be read back on its own.
        const std::string text = kUsScale.FormatLength(2 * inches, false, true);
        int logical = 0;
        ASSERT_TRUE(kUsScale.TextToLogical(text, logical, false)) << text;
        EXPECT_EQ(logical, 2 * inches) << text;
    }
    for (int centimetres = 1; centimetres <= 1000; ++centimetres) {
        // Runs across the change from centimetres to metres at 100, up to 10 m.
        const std::string text = kMetricScale.FormatLength(centimetres, true, true);
        int logical = 0;
        ASSERT_TRUE(kMetricScale.TextToLogical(text, logical, false)) << text;
        EXPECT_EQ(logical, centimetres) << text;
    }
}

TEST_F(ScaleTest, TextToLogicalReadsFeetByDefault)
{
    int logical = -1;
    // No unit is typed, so feet and inches are assumed: 5.5 ft * 24 = 132.
    EXPECT_TRUE(kUsScale.TextToLogical("5 6", logical, false));
    EXPECT_EQ(logical, 132);
    EXPECT_TRUE(kMetricScale.TextToLogical("1 ft", logical, false));
    // 1 ft is 30.48 cm, rounded to 30 units.
    EXPECT_EQ(logical, 30);
    // A negative text with the lower limit on is a success with length 0, not a failure.
    EXPECT_TRUE(kUsScale.TextToLogical("-2", logical, true));
    EXPECT_EQ(logical, 0);
    EXPECT_FALSE(kUsScale.TextToLogical("", logical, false));
}

TEST_F(ScaleTest, ParsePointSize)
{
    // Steps 1 and 3 add a point, 2 and 4 take one away, and the result is kept at 4 or more, so 5
    // stepped down stays at 4. Fractions are cut off, 9.7 to 9. Unlike a length, a unit alone
    // passes and ends at the least size. There is no default unit, so a bare 12 is refused. The
    // huge number is held at INT_MAX, where a step up must not wrap round.
    const struct {
        const char* text;
        int stepMode;
        bool ok;
        const char* display;
        int size;
    } cases[] = {
        {"2 pt", 0, true, "4 Pts", 4},      // at least 4
        {"12 POINT", 0, true, "12 Pts", 12},
        {"5 pts", 2, true, "4 Pts", 4},
        {"10pts", 0, true, "10 Pts", 10},
        {" 12 pt ", 1, true, "13 Pts", 13},
        {"12 pt", 3, true, "13 Pts", 13},
        {"12 pt", 4, true, "11 Pts", 11},
        {"12 pt", 2, true, "11 Pts", 11},
        {"pt", 0, true, "4 Pts", 4},
        {"9.7 pt", 0, true, "9 Pts", 9},
        {"99999999999 pt", 1, true, "2147483647 Pts", INT_MAX},
        {"12", 0, false, "", 0},
        {"12 in", 0, false, "", 0},
        {"", 0, false, "", 0},
    };
    for (const auto& c : cases) {
        std::string display = "stale";
        int size = -1;
        EXPECT_EQ(kUsScale.ParsePointSize(c.stepMode, c.text, display, size), c.ok) << c.text;
        EXPECT_EQ(display, c.display) << c.text;
        EXPECT_EQ(size, c.size) << c.text;
    }
}

// ---- settings and descriptions --------------------------------------------------------

TEST_F(ScaleTest, ReadLengthSetting)
{
    const char* section = "StreetDefaults";
    // A missing key reads its default text.
    EXPECT_EQ(kUsScale.ReadLengthSetting(m_settings, section, "TravelLaneWidth", "10 ft", 50), 240);
    // 4 in are 10.16 cm, so the default text gives 10 units; the numeric fallback of 5 is not
    // used.
    EXPECT_EQ(kMetricScale.ReadLengthSetting(m_settings, section, "StripeWidth", "4 in", 5), 10);

    // A key that exists but cannot be read gives the number 77, not the 240 of the default text;
    // an empty entry counts as such a key. 3.5 m are 11.48 ft, times 24 is 275.6, so 276.
    const struct {
        const char* key;
        const char* stored;
        int expected;
    } cases[] = {
        {"Metric", "3.5 m", 276},
        {"NoUnit", "2.5", 77},      // a bare number is not enough
        {"Empty", "", 77},
        {"Garbage", "wide", 77},
        {"Word with a unit", "wide ft", 77},
        {"Unit alone", "ft", 77},
        {"Negative", "-3 ft", 0},    // lengths from settings are never negative
        {"Infinite", "1e999 ft", 77},
    };
    for (const auto& c : cases) {
        m_settings.WriteString(section, c.key, c.stored);
        EXPECT_EQ(kUsScale.ReadLengthSetting(m_settings, section, c.key, "10 ft", 77), c.expected) << c.stored;
    }
}

TEST_F(ScaleTest, UserUnitsComeFromTheStoreGiven)
{
    EXPECT_EQ(kUsScale.FormatLength(132, false, false), "5  6");
    // Two owners whose users work in different systems: each reader answers from the
    // store it is given, whichever environment is the module's.
    TestEnvironment usEnvironment;
    kSettings& usUser = usEnvironment.OwnSettings();
    TestEnvironment metricEnvironment;
    kSettings& metricUser = metricEnvironment.OwnSettings();
    // Type 0 stands for feet and inches and 1 for metric, as the expectations below show.
    usUser.WriteInt("WorldSettings", "UnitType", 0);
    metricUser.WriteInt("WorldSettings", "UnitType", 1);
    const struct {
        // References to the two environments above, so the loop reads the very stores written to
        // and no copies.
        kEnvironment& environment;
        bool metric;
        const char* text;
        int lengthUnit;
        int smallUnit;
        int paperUnit;
    } cases[] = {
        {usEnvironment, false, "5' 6\"", kWorldFoot, kWorldInch, kPaperInch},
        {metricEnvironment, true, "1.68 m", kWorldMetre, kWorldCentimetre, kPaperCentimetre},
    };
    for (const auto& c : cases) {
        // The unit type was written through OwnSettings; reading goes through Settings, which has
        // to lead to the same store.
        kSettings& store = c.environment.Settings();
        EXPECT_EQ(UserWorksMetric(store), c.metric);
        // The same 132 units are 5.5 ft or 1.6764 m, and the text for metric users is rounded to
        // two decimals.
        EXPECT_EQ(kUsScale.FormatLengthForUser(132, store), c.text);
        EXPECT_EQ(UserLengthUnit(store), c.lengthUnit);
        // The flag asks for the smaller unit of the user's system.
        EXPECT_EQ(UserLengthUnit(store, true), c.smallUnit);
        EXPECT_EQ(UserPaperUnit(store), c.paperUnit);
    }
    EXPECT_EQ(kMetricScale.FormatLengthForUser(50, metricUser), "50 cm");
    // Negative lengths stay in centimetres however long they are, just as -5 ft is shown in
    // inches.
    EXPECT_EQ(kMetricScale.FormatLengthForUser(-250, metricUser), "-250 cm");
}

TEST_F(ScaleTest, Describe)
{
    // The short text is the first line without its heading. A ratio just above a whole number
    // loses its decimals, 20.0004 giving 20, while one just below keeps them, 19.9996 giving
    // 20.00. Units without a name show as an asterisk, as in the default scale with its ratio of
    // 10 and resolution of 100.
    const struct {
        kScale scale;
        const char* text;
        const char* shortText;
    } cases[] = {
        {kUsScale, "Drawing scale: 1 in = 20 ft\r\nResolution: 24 logical units per ft", "1 in = 20 ft"},
        {kMetricScale, "Drawing scale: 1 cm = 2.50 m\r\nResolution: 100 logical units per m", "1 cm = 2.50 m"},
        {kPixelScale, "Drawing scale: 1 pixel = 1 Pixel\r\nResolution: 1 logical units per Pixel",
         "1 pixel = 1 Pixel"},
        {kScale(kPaperInch, kWorldInch, 20.0004, 10), "Drawing scale: 1 in = 20 in\r\nResolution: 10 logical units per in",
         "1 in = 20 in"},
        {kScale(kPaperCentimetre, kWorldCentimetre, 19.9996, 1),
         "Drawing scale: 1 cm = 20.00 cm\r\nResolution: 1 logical units per cm", "1 cm = 20.00 cm"},
        {kScale(), "Drawing scale: 1 * = 10 *\r\nResolution: 100 logical units per *", "1 * = 10 *"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.scale.Describe(), c.text);
        EXPECT_EQ(c.scale.DescribeShort(), c.shortText);
    }
}

} // namespace
