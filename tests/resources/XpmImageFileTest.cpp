/*
 * XpmImageFile::Parse is given small XPM sources built in memory, and the tests check the size,
 * hot spot and pixels it yields or the reason it refuses. Picture supplies the C array around the
 * strings and kColours a palette that most sources share, so a case can vary just the values line,
 * a colour or a row. Parse without a kind applies the cursor rules, while Kind::Bitmap drops the
 * hot spot and allows larger pictures.
 */
#include "resources/XpmImageFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The values line gets its quotes and comma here, but body must bring its own quotes, commas and
// line ends.
std::string Picture(const std::string& values, const std::string& body)
{
    return "/* XPM */\nstatic const char* const p[] = {\n\"" + values + "\",\n" + body + "};\n";
}

// Three colour lines, keyed by blank, dot and o, so the values line that goes with them must give
// 3 as its third number.
const std::string kColours = "\"  c None\",\n\". c #000000\",\n\"o c #ff8000\",\n";

TEST(XpmImageFile, ReadsPixelsAndHotSpot)
{
    XpmImageFile image;
    // The values read width 3, height 2, 3 colours, 1 character per pixel, hot spot 2,1.
    ASSERT_TRUE(image.Parse(Picture("3 2 3 1 2 1", kColours + "\" .o\",\n\"o. \"\n"))) << image.Error();
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(image.HotX(), 2);
    EXPECT_EQ(image.HotY(), 1);
    // Pixels run row by row from the top as alpha, red, green, blue. None becomes 0 and a colour
    // gets full alpha, so #ff8000 is 0xFFFF8000 and the row " .o" gives the first three values.
    const std::vector<std::uint32_t> expected = {0x00000000, 0xFF000000, 0xFFFF8000,
                                                 0xFFFF8000, 0xFF000000, 0x00000000};
    EXPECT_EQ(image.Pixels(), expected);
}

TEST(XpmImageFile, RefusesWhatIsNotACursorPicture)
{
    const std::string rows = "\" .o\",\n\"o. \"\n";
    const struct
    {
        const char* name;
        std::string text;
        // Messages count colours and rows from 1, so "colour 2" is the line after None. Hot spots
        // count from 0: at width 3 the last valid x is 2, and 3 is refused. The 65-high case has
        // just two rows, yet the size limit is the reason expected, not the row count.
        const char* reason;
    } cases[] = {
        {"no strings", "/* XPM */\n", "no values line"},
        {"unclosed string", "\"3 2 3 1 2 1\n\"", "not closed"},
        {"escape in a string", Picture("3 2 3 1 2 1", kColours + "\" .\\o\",\n\"o. \"\n"), "backslash"},
        {"no hot spot", Picture("3 2 3 1", kColours + rows), "values line"},
        {"values not numbers", Picture("3 x 3 1 2 1", kColours + rows), "values line"},
        {"huge value", Picture("3 2 3 1 2 99999999999", kColours + rows), "values line"},
        {"zero width", Picture("0 2 3 1 0 0", kColours + rows), "1 to 64 pixels wide"},
        {"too tall", Picture("3 65 3 1 0 0", kColours + rows), "1 to 64 high"},
        {"no colours", Picture("3 2 0 1 0 0", rows), "1 to 64 colours"},
        {"two characters per pixel", Picture("3 2 3 2 0 0", kColours + rows), "one character"},
        {"hot spot right of the picture", Picture("3 2 3 1 3 0", kColours + rows), "outside"},
        {"hot spot below the picture", Picture("3 2 3 1 0 2", kColours + rows), "outside"},
        {"a row missing", Picture("3 2 3 1 0 0", kColours + "\" .o\"\n"), "expected 3 colours and 2 rows"},
        {"bad colour form", Picture("3 2 3 1 0 0", "\"  c None\",\n\". s #000000\",\n\"o c #ff8000\",\n" + rows),
         "colour 2 must read"},
        {"bad colour value", Picture("3 2 3 1 0 0", "\"  c None\",\n\". c black\",\n\"o c #ff8000\",\n" + rows),
         "colour 2 is neither"},
        {"bad hex digit", Picture("3 2 3 1 0 0", "\"  c None\",\n\". c #00000g\",\n\"o c #ff8000\",\n" + rows),
         "colour 2 is neither"},
        {"key given twice", Picture("3 2 3 1 0 0", "\"  c None\",\n\". c #000000\",\n\". c #ff8000\",\n" + rows),
         "given twice"},
        {"short row", Picture("3 2 3 1 0 0", kColours + "\" .\",\n\"o. \"\n"), "row 1 is not 3 pixels"},
        {"unknown key", Picture("3 2 3 1 0 0", kColours + "\" .o\",\n\"o.x\"\n"), "row 2 uses the unknown key 'x'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XpmImageFile image;
        EXPECT_FALSE(image.Parse(c.text));
        EXPECT_NE(image.Error().find(c.reason), std::string::npos) << image.Error();
        // A refused source must leave no pixels behind, even when the fault is in the last row.
        EXPECT_TRUE(image.Pixels().empty());
    }
}

TEST(XpmImageFile, BitmapsHaveNoHotSpotAndMayBeWide)
{
    // A strip of toolbar pictures is wider than any cursor; a bitmap gives no hot spot.
    const std::string row(300, '.');
    XpmImageFile strip;
    ASSERT_TRUE(strip.Parse(Picture("300 1 1 1", "\". c #102030\",\n\"" + row + "\"\n"),
                            XpmImageFile::Kind::Bitmap))
        << strip.Error();
    EXPECT_EQ(strip.Width(), 300);
    // The last of 300 pixels, which shows that the row was read to its end.
    EXPECT_EQ(strip.Pixels().back(), 0xFF102030u);
    // The first case has the six values a cursor needs, which a bitmap refuses; 1025 and 257 are
    // each one past their limit.
    const struct
    {
        std::string values;
        const char* reason;
    } refused[] = {
        {"3 2 3 1 0 0", "\"width height colours 1\""},
        {"1025 2 3 1", "1 to 1024 pixels wide and 1 to 256 high"},
        {"3 257 3 1", "1 to 1024 pixels wide and 1 to 256 high"},
    };
    for (const auto& c : refused) {
        XpmImageFile image;
        EXPECT_FALSE(image.Parse(Picture(c.values, kColours + "\" .o\",\n\"o. \"\n"), XpmImageFile::Kind::Bitmap));
        EXPECT_NE(image.Error().find(c.reason), std::string::npos) << c.values << ": " << image.Error();
    }
    // The cursor form keeps its own limit.
    XpmImageFile cursor;
    // The hot spot 0 0 makes the values line right for a cursor, so the width of 300, over the
    // limit of 64, is what remains to refuse.
    EXPECT_FALSE(cursor.Parse(Picture("300 1 1 1 0 0", "\". c #102030\",\n\"" + row + "\"\n")));
}

} // namespace
