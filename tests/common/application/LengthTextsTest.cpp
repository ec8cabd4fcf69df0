/*
 * Checks how lengths are read from text, converted between units and printed. World and paper
 * lengths have separate unit codes in which one number can mean two units, so each family has its
 * own functions. Parsing takes the leading number and the earliest unit token; formatting picks
 * the decimals by unit. The unit table tests run at a fixed screen resolution because the length
 * of a pixel is derived from it.
 */
#include "common/application/LengthTexts.h"
#include "common/application/UnitRatios.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/services/ScreenInfo.h"

#include "ScreenAt96Dpi.h"
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Pixel units follow the screen; fixed at 96 dpi here.
class UnitTable : public ::testing::Test
{
protected:
    // Built anew for each test, so the 120 dpi one test sets does not carry over to the next.
    ScreenAt96Dpi m_screen;
};

TEST_F(UnitTable, MetresPerUnit)
{
    // Code 2 is a foot in the world but an inch on paper, and 3 is a metre or a centimetre. Codes
    // 4 and 5 exist only for the world. A code the table does not know counts as one metre, so a
    // length in it passes through unchanged.
    const struct {
        int code;
        double world;
        double paper;
    } rows[] = {
        {1, 0.0254 / 96, 0.0254 / 96},
        {2, 0.30479999999999996, 0.0254},
        {3, 1.0, 0.01},
        {4, 0.0254, 1.0},
        {5, 0.01, 1.0},
        {0, 1.0, 1.0},
        {6, 1.0, 1.0},
        {-1, 1.0, 1.0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(MetersPerWorldUnit(row.code), row.world) << "world unit " << row.code;
        EXPECT_EQ(MetersPerPaperUnit(row.code), row.paper) << "paper unit " << row.code;
    }
    // The foot is the double just below 0.3048, not 0.3048 itself.
    EXPECT_EQ(MetersPerWorldUnit(kWorldFoot), std::nextafter(0.3048, 0.0));
}

TEST_F(UnitTable, PixelsAreMeasuredAtEveryCall)
{
    EXPECT_EQ(MetersPerWorldUnit(kWorldPixel), 0.0254 / 96);
    // The new resolution has to count without any cache reset: one inch, 0.0254 m, now spans 120
    // pixels.
    SetScreenLogPixelsForTesting(120);
    EXPECT_EQ(MetersPerWorldUnit(kWorldPixel), 0.0254 / 120);
    EXPECT_EQ(MetersPerPaperUnit(kPaperPixel), 0.0254 / 120);
}

TEST_F(UnitTable, RatiosTurnALengthIntoAnotherUnit)
{
    // The first argument is the unit a length is in, the second the one wanted. The ratio is the
    // first unit's metres over the second's, so 150 cm times 0.01 gives 1.5 m.
    EXPECT_EQ(WorldUnitRatio(kWorldInch, kWorldFoot), 0.0254 / 0.30479999999999996);
    EXPECT_DOUBLE_EQ(12 * WorldUnitRatio(kWorldInch, kWorldFoot), 1.0);
    EXPECT_DOUBLE_EQ(150 * WorldUnitRatio(kWorldCentimetre, kWorldMetre), 1.5);
    EXPECT_DOUBLE_EQ(PaperUnitRatio(kPaperInch, kPaperCentimetre), 2.54);
    EXPECT_DOUBLE_EQ(96 * PaperUnitRatio(kPaperPixel, kPaperInch), 1.0);
    for (int a = 0; a <= 6; ++a) {
        // Equal units give exactly 1, even for units the table does not know.
        EXPECT_EQ(WorldUnitRatio(a, a), 1.0);
        EXPECT_EQ(PaperUnitRatio(a, a), 1.0);
        for (int b = 0; b <= 6; ++b) {
            // Two divisions may each round, so there and back is 1 only within a tolerance.
            EXPECT_NEAR(WorldUnitRatio(a, b) * WorldUnitRatio(b, a), 1.0, 1e-15) << a << " " << b;
            EXPECT_NEAR(PaperUnitRatio(a, b) * PaperUnitRatio(b, a), 1.0, 1e-15) << a << " " << b;
        }
    }
}

TEST(LengthTexts, UnitFromTextTakesTheEarliestToken)
{
    // Case does not matter, and the leftmost unit decides even if others follow: "1 m 20 cm" is
    // metres. A text with no unit gives 0.
    const struct {
        const char* text;
        int unit;
    } cases[] = {
        {"2 CM", kWorldCentimetre}, // "CM" at 2 comes before "M" at 3
        {"8 PTS", kPointUnit},
        {"12", 0},
        {"", 0},
        {"3 ft", kWorldFoot},
        {"3 feet", kWorldFoot},
        {"5'", kWorldFoot},
        {"6\"", kWorldInch},
        {"4 inch", kWorldInch},
        {"2 m", kWorldMetre},
        {"1 m 20 cm", kWorldMetre},
        {"2 ft 8 pt", kWorldFoot},
        {"12 Pt", kPointUnit},
        {"12 POINT", kPointUnit}, // its "IN" is no inch
        {"point 5 in", kWorldInch},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnitFromText(c.text), c.unit) << c.text;
}

TEST(LengthTexts, FindLengthUnitTokenPrefersTheEarlierRowAtOnePosition)
{
    // The text is already in upper case; end is one past the token, so it can serve as the start
    // of the next search. In "5 FT. 3 IN." the first match covers 2 to 5, and searching on from 5
    // finds "IN." at 8 to 11. For "INCH" the match ends at 4, with "CH" left over.
    const struct {
        const char* upper;
        std::size_t from;
        std::size_t position;
        std::size_t end;
        int unit;
    } cases[] = {
        {"5 FT. 3 IN.", 0, 2, 5, kWorldFoot},  // "FT." before "FT"
        {"5 FT. 3 IN.", 5, 8, 11, kWorldInch}, // "IN." before "IN"
        {"5 INCH", 0, 2, 4, kWorldInch},       // "IN" before "INCH"
        {"1 M 20 CM", 3, 7, 9, kWorldCentimetre},
    };
    for (const auto& c : cases) {
        const LengthUnitMatch match = FindLengthUnitToken(c.upper, c.from);
        ASSERT_TRUE(match.Found()) << c.upper;
        EXPECT_EQ(match.position, c.position) << c.upper;
        EXPECT_EQ(match.end, c.end) << c.upper;
        EXPECT_EQ(match.unit, c.unit) << c.upper;
    }
    EXPECT_FALSE(FindLengthUnitToken("5 6").Found());
    // A start beyond the end of the text is a plain miss, not an error; "5 FT" has only four
    // characters.
    EXPECT_FALSE(FindLengthUnitToken("5 FT", 5).Found());
    EXPECT_FALSE(FindLengthUnitToken("5 FT", 99).Found());
}

TEST(LengthTexts, ParseMeasurementAndParsePaperMeasurement)
{
    using Parser = bool (*)(std::string_view, int&, double&);
    // Both parsers have the same signature, so one table can run either of them.
    const Parser world = ParseMeasurement;
    const Parser paper = ParsePaperMeasurement;
    // Unit and value are written even when parsing fails: the unit becomes 0, and the value is the
    // leading number, or 1 if there is none. So "5 ft" on paper returns false with 0 and 5, as
    // feet are no paper unit.
    const struct {
        Parser parse;
        const char* text;
        bool ok;
        int unit;
        double value;
    } cases[] = {
        {world, "12 ft", true, kWorldFoot, 12},
        {world, "12' 6\"", true, kWorldFoot, 12}, // the leading number only
        {world, "5 feet", true, kWorldFoot, 5},
        {world, "6 in", true, kWorldInch, 6},
        {world, "6\"", true, kWorldInch, 6},
        {world, "25 cm", true, kWorldCentimetre, 25},
        {world, "2 centimeter", true, kWorldCentimetre, 2},
        {world, "3.5 m", true, kWorldMetre, 3.5},
        {world, "2 meters", true, kWorldMetre, 2},
        {world, "4 pixels", true, kWorldPixel, 1.0}, // pixels are always one
        {world, "-5 ft", true, kWorldFoot, 5},      // the absolute value
        {world, "ft", true, kWorldFoot, 1.0},       // no number
        {world, "12", false, 0, 12},
        {world, "", false, 0, 1.0},
        {paper, "8.5 in", true, kPaperInch, 8.5},
        {paper, "1 inch", true, kPaperInch, 1},
        {paper, "0.75\"", true, kPaperInch, 0.75},
        {paper, "2 cm", true, kPaperCentimetre, 2},
        {paper, "3 pixels", true, kPaperPixel, 1.0},
        {paper, "5 ft", false, 0, 5},
        {paper, "2 m", false, 0, 2},
    };
    for (const auto& c : cases) {
        const char* kind = c.parse == world ? " (world)" : " (paper)";
        // No row expects -7, so an output the parser leaves unwritten is noticed.
        int unit = -7;
        double value = -7;
        EXPECT_EQ(c.parse(c.text, unit, value), c.ok) << c.text << kind;
        EXPECT_EQ(unit, c.unit) << c.text << kind;
        EXPECT_EQ(value, c.value) << c.text << kind;
    }
}

// Shared by the world and paper tables; the function under test decides which family the unit code
// belongs to.
struct FormatCase {
    int unit;
    double value;
    const char* text;
};

TEST(LengthTexts, FormatMeasurement)
{
    // Pixels print no decimals, metres two, and feet, inches and centimetres one. An unknown code
    // gives an empty text, not a bare number.
    const FormatCase cases[] = {
        {kWorldPixel, 12.0, "12 pixels"}, {kWorldFoot, 12.5, "12.5 ft"},  {kWorldInch, 6.0, "6.0 in"},
        {kWorldCentimetre, 2.3, "2.3 cm"}, {kWorldMetre, 3.256, "3.26 m"}, {0, 1.0, ""},
        {6, 1.0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatMeasurement(c.unit, c.value), c.text) << c.unit << " " << c.value;
}

TEST(LengthTexts, FormatPaperMeasurementParsesBack)
{
    // Whole values print without decimals, others with one, or rounded to a whole number for
    // pixels. The whole form has a limit: 1e12 is printed with ".0". An unknown code gives "0 in"
    // for a whole value and an empty text for a fraction.
    const FormatCase cases[] = {
        {kPaperInch, 8.0, "8 in"},       {kPaperCentimetre, 2.0, "2 cm"}, {kPaperPixel, 96.0, "96 pixel"},
        {7, 3.0, "0 in"},                {kPaperInch, 8.5, "8.5 in"},     {kPaperCentimetre, 2.54, "2.5 cm"},
        {kPaperPixel, 2.6, "3 pixels"},  {7, 2.6, ""},                    {kPaperInch, -2.0, "-2 in"},
        {kPaperInch, 1e12, "1000000000000.0 in"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPaperMeasurement(c.unit, c.value), c.text) << c.unit << " " << c.value;

    for (int unit : {kPaperInch, kPaperCentimetre}) {
        for (double value : {1.0, 2.5, 11.0, 29.7}) {
            int parsedUnit;
            double parsed;
            ASSERT_TRUE(ParsePaperMeasurement(FormatPaperMeasurement(unit, value), parsedUnit, parsed));
            EXPECT_EQ(parsedUnit, unit);
            // Only one decimal is printed, so a round trip may lose up to half a tenth.
            EXPECT_NEAR(parsed, value, 0.05);
        }
    }
}

TEST(LengthTexts, FormatWorldLength)
{
    // Feet are split into whole feet and rounded inches: 5.5 gives 0.5 * 12 = 6 inches. Zero
    // inches are dropped, so 5.04, with 0.48 inches left over, prints as 5'. Below one foot the
    // inches keep a decimal, as in 0.3 * 12 = 3.6, and 11.988 inches round up to 1'.
    const struct {
        double value;
        // Also fixes the unit of value: metres if true, feet if not. Metric lengths switch from
        // centimetres to metres between 0.99 and 1.0, and a value that rounds to zero loses its
        // minus sign.
        bool metric;
        // Without units the foot mark becomes a blank, which is why "5  6" has two.
        bool withUnits;
        const char* text;
    } cases[] = {
        {0.5, true, true, "50 cm"},
        {2.0, true, true, "2 m"},
        {2.346, true, true, "2.35 m"},
        {0.99, true, true, "99 cm"},
        {1.0, true, false, "1"},
        {2.346, true, false, "2.35"},
        {5.5, false, true, "5' 6\""},
        {5.5, false, false, "5  6"},
        {10.0, false, true, "10'"},
        {5.96, false, true, "6'"},  // 11.5 inches round to a whole foot
        {5.04, false, true, "5'"},
        {0.25, false, true, "3\""},
        {0.25, false, false, "3"},
        {0.3, false, true, "3.6\""},
        {0.999, false, true, "1'"},
        {0.0, false, true, "0\""},
        // Signed lengths in feet keep their feet and their sign.
        {-5.5, false, true, "-5' 6\""},
        {-0.25, false, true, "-3\""},
        {-0.001, false, true, "0\""},
        // Negative metric lengths are below 0.99 m: centimetres, signed.
        {-2.5, true, true, "-250 cm"},
        {-2.5, true, false, "-250"},
        {-0.5, true, true, "-50 cm"},
        {-0.001, true, true, "0 cm"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatWorldLength(c.value, c.metric, c.withUnits), c.text)
            << c.value << (c.metric ? " metric" : " feet");
    }
}

} // namespace
