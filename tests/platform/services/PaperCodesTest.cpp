/*
 * Checks the translation between the numeric codes of a printer's settings and Qt's values for
 * paper size, orientation and paper source. Codes become Qt values through functions that answer
 * an empty optional for a code they don't know, while the way back answers 0 for a size or source
 * without a code. Tables drive the size and source tests, and each row is taken in both
 * directions. Size codes are not one to one, so a round trip may end at another code than it began
 * with.
 */
#include "platform/services/PaperCodes.h"
#include <gtest/gtest.h>

namespace {

// One row: the code goes in, size must come out, and size must lead back to codeBack. The two
// codes differ only for aliases, such as DMPAPER_11X17, which returns as DMPAPER_TABLOID.
struct PaperCase {
    const char* name;
    short code;
    QPageSize::PageSizeId size;
    short codeBack; // the code the size maps back to (aliases answer the main code)
};

const PaperCase kPaperCases[] = {
    {"letter", DMPAPER_LETTER, QPageSize::Letter, DMPAPER_LETTER},
    {"legal", DMPAPER_LEGAL, QPageSize::Legal, DMPAPER_LEGAL},
    {"tabloid", DMPAPER_TABLOID, QPageSize::Tabloid, DMPAPER_TABLOID},
    {"ledger", DMPAPER_LEDGER, QPageSize::Ledger, DMPAPER_LEDGER},
    {"statement", DMPAPER_STATEMENT, QPageSize::Statement, DMPAPER_STATEMENT},
    {"executive", DMPAPER_EXECUTIVE, QPageSize::ExecutiveStandard, DMPAPER_EXECUTIVE},
    {"a3", DMPAPER_A3, QPageSize::A3, DMPAPER_A3},
    {"a4", DMPAPER_A4, QPageSize::A4, DMPAPER_A4},
    {"a5", DMPAPER_A5, QPageSize::A5, DMPAPER_A5},
    {"a2", DMPAPER_A2, QPageSize::A2, DMPAPER_A2},
    {"a6", DMPAPER_A6, QPageSize::A6, DMPAPER_A6},
    {"jis b4", DMPAPER_B4, QPageSize::JisB4, DMPAPER_B4},
    {"jis b5", DMPAPER_B5, QPageSize::JisB5, DMPAPER_B5},
    {"envelope 10", DMPAPER_ENV_10, QPageSize::Envelope10, DMPAPER_ENV_10},
    {"envelope dl", DMPAPER_ENV_DL, QPageSize::EnvelopeDL, DMPAPER_ENV_DL},
    {"envelope c5", DMPAPER_ENV_C5, QPageSize::EnvelopeC5, DMPAPER_ENV_C5},
    // Same sheet under a second code.
    {"11x17 is tabloid", DMPAPER_11X17, QPageSize::Tabloid, DMPAPER_TABLOID},
    {"folio is the 8.5 x 13 in sheet", DMPAPER_FOLIO, QPageSize::FanFoldGermanLegal,
     DMPAPER_FANFOLD_LGL_GERMAN},
};

TEST(PaperCodes, SizeCodesMapBothWays)
{
    for (const PaperCase& c : kPaperCases) {
        SCOPED_TRACE(c.name);
        std::optional<QPageSize::PageSizeId> size = PageSizeFromPaperCode(c.code);
        // Stops the test at an unknown code, since reading the empty optional on the next line
        // would be undefined.
        ASSERT_TRUE(size.has_value());
        EXPECT_EQ(*size, c.size);
        EXPECT_EQ(PaperCodeFromPageSize(c.size), c.codeBack);
    }
}

TEST(PaperCodes, FolioKeepsItsDimensions)
{
    // Qt has a Folio size of its own, but that is 210 mm wide, while this sheet is 8.5 in, or
    // 215.9 mm. Measuring the result catches a switch to the similar name.
    QSizeF inches = QPageSize(*PageSizeFromPaperCode(DMPAPER_FOLIO)).size(QPageSize::Inch);
    EXPECT_DOUBLE_EQ(inches.width(), 8.5);
    EXPECT_DOUBLE_EQ(inches.height(), 13.0);
}

TEST(PaperCodes, CodesWithoutAStandardSizeHaveNone)
{
    // The list holds ints so that one loop can mix constants and plain numbers; each is narrowed
    // to the short that the function takes. 32767 is the largest a short can hold.
    for (int code : {0, -1, 48, 49, 119, int(DMPAPER_USER), 300, 32767}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(PageSizeFromPaperCode(short(code)).has_value());
    }
    // Sizes the code table lacks answer 0, never a wrong sheet.
    EXPECT_EQ(PaperCodeFromPageSize(QPageSize::A0), 0);
    EXPECT_EQ(PaperCodeFromPageSize(QPageSize::AnsiC), 0);
    EXPECT_EQ(PaperCodeFromPageSize(QPageSize::Custom), 0);
}

TEST(PaperCodes, OrientationCodesMapBothWays)
{
    EXPECT_EQ(OrientationFromCode(DMORIENT_PORTRAIT), QPageLayout::Portrait);
    EXPECT_EQ(OrientationFromCode(DMORIENT_LANDSCAPE), QPageLayout::Landscape);
    EXPECT_EQ(OrientationCode(QPageLayout::Portrait), DMORIENT_PORTRAIT);
    EXPECT_EQ(OrientationCode(QPageLayout::Landscape), DMORIENT_LANDSCAPE);
    // Codes other than the two known ones give no orientation, so a damaged setting is not
    // silently read as portrait.
    EXPECT_FALSE(OrientationFromCode(-1).has_value());
    EXPECT_FALSE(OrientationFromCode(0).has_value());
    EXPECT_FALSE(OrientationFromCode(3).has_value());
}

TEST(PaperCodes, BinCodesMapBothWays)
{
    struct BinCase {
        short bin;
        QPrinter::PaperSource source;
    };
    const BinCase cases[] = {
        {DMBIN_ONLYONE, QPrinter::OnlyOne},     {DMBIN_LOWER, QPrinter::Lower},
        {DMBIN_MIDDLE, QPrinter::Middle},       {DMBIN_MANUAL, QPrinter::Manual},
        {DMBIN_ENVELOPE, QPrinter::Envelope},   {DMBIN_ENVMANUAL, QPrinter::EnvelopeManual},
        {DMBIN_AUTO, QPrinter::Auto},           {DMBIN_TRACTOR, QPrinter::Tractor},
        {DMBIN_SMALLFMT, QPrinter::SmallFormat}, {DMBIN_LARGEFMT, QPrinter::LargeFormat},
        {DMBIN_LARGECAPACITY, QPrinter::LargeCapacity},
        {DMBIN_CASSETTE, QPrinter::Cassette},   {DMBIN_FORMSOURCE, QPrinter::FormSource},
    };
    for (const BinCase& c : cases) {
        SCOPED_TRACE(c.bin);
        // An empty optional never equals a value, so an unknown bin fails here without being
        // dereferenced.
        EXPECT_EQ(PaperSourceFromBin(c.bin), c.source);
        EXPECT_EQ(BinFromPaperSource(c.source), c.bin);
    }
    // Both names share one number, so DMBIN_UPPER needs no row and cannot be told from
    // DMBIN_ONLYONE on the way back.
    EXPECT_EQ(DMBIN_UPPER, DMBIN_ONLYONE);
    for (int bin : {-1, 0, 12, 13, 16, 256})
        EXPECT_FALSE(PaperSourceFromBin(short(bin)).has_value()) << bin;
    // 0 can mean "no code" because the loop above shows that it names no source either.
    EXPECT_EQ(BinFromPaperSource(QPrinter::CustomSource), 0);
}

} // namespace
