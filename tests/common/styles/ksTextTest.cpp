// The text style: its stored record, which properties count as set, scaling, the text-size
// entries, merging and copying between chains.
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/styles/kStyleHead.h"
#include "common/styles/ksAnnot.h"
#include "common/styles/ksText.h"
#include "platform/base/CException.h"
#include "tests/platform/base/ArchiveTestSupport.h"

#include "ScreenAt96Dpi.h"
#include "ServicesWorld.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Checks ksText from three sides: the bytes it stores and reads back, the values and set-flags its
// constructors and setters leave, and what reaches another style when it is merged or copied.
// Font, FontBytes and SampleText supply a font, that font's stored form and a fully set text, so
// the record tests can compare whole byte sequences. The main thread through the rest is the
// difference between a value that is merely stored and one that is marked set. The size-entry
// tests alone use a fixture, because SetTextSize also needs a services store.
constexpr COLORREF kTransparent = 0xFFFFFFFF;

kFontRec Font(int height, const char* face = "Arial")
{
    // Fields other than height and face keep the defaults of kFontRec, so two results with the
    // same arguments compare equal.
    kFontRec font;
    font.lfHeight = height;
    // The whole face buffer is cleared and at most LF_FACESIZE - 1 characters are copied, so the
    // name ends in a null even when a long face is cut.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// The font record as stored: version 1, the height, four zero numbers, eight zero bytes,
// the face in 32 bytes.
Bytes FontBytes(int height, const std::string& face)
{
    Bytes bytes = {1};
    // The height goes out low byte first; the unsigned cast gives negative heights their two's
    // complement bytes, so -280 (0xFFFFFEE8) becomes E8 FE FF FF.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(BYTE(std::uint32_t(height) >> shift));
    bytes.resize(bytes.size() + 16 + 8, 0);
    Bytes name(32, 0);
    // The face may have at most 32 characters, since the copy has no limit of its own. "Times"
    // fills 5 bytes and leaves 27 zeros.
    std::copy(face.begin(), face.end(), name.begin());
    return Concat({bytes, name});
}

// ---- record ---------------------------------------------------------------------------

// A text in Times at 14 points, centred and at the bottom, red on yellow, margin 5, wrapped
// without evening out the rows.
std::unique_ptr<ksText> SampleText()
{
    // This longer constructor marks the font, both alignments and both colours as set, which gives
    // the flags 0x1F seen in the record.
    auto text = std::make_unique<ksText>(Font(-280, "Times"), 1, 2, 0x0000FF, 0x00FFFF, 5);
    text->SetText("Hi\r\nthere");
    // 1 differs from the default 2, so a round trip can tell a stored value from one left by the
    // constructor.
    text->SetConstraints(1);
    return text;
}

// These fields lie between the font and the constraints and are the same in both record versions.
// The leading 9 is the length of the text, with the line break counted as two characters; colours
// take four bytes and the margin two, low byte first.
const Bytes kSampleFields = Concat({
    {9}, Text("Hi\r\nthere"),
    {0xFF, 0, 0, 0},    // text colour
    {0xFF, 0xFF, 0, 0}, // background
    {1, 2},             // alignments
    {5, 0},             // margin
});

TEST(TextRecord, GoldenBytesAndRoundTrip)
{
    const auto written = SampleText();
    const Bytes bytes = StoreBytes([&](CArchive& ar) { written->Serialize(ar); });
    // After the shared fields come the constraints byte, then the part with the flags 0x1F; the
    // last two bytes are the empty link to a next style.
    const Bytes expected = Concat({{2}, FontBytes(-280, "Times"), kSampleFields, {1}, {1, 0x1F, 0, 0, 0}});
    EXPECT_EQ(bytes, expected);

    ksText read;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_EQ(read.Text(), "Hi\r\nthere");
    EXPECT_EQ(read.GetConstraints(), 1);
    EXPECT_EQ(read.GetMargin(), 5);
    EXPECT_EQ(read.GetFlags(), 0x1F);
    // Writing the read style again also covers the fields not asked for above, such as the font,
    // colours and alignments.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.Serialize(ar); }), bytes);
}

TEST(TextRecord, VersionOneHasNoConstraintsAndReadsAsTwo)
{
    // Differs from the current record in two places: the leading version is 1 and there is no
    // constraints byte before the flags part.
    const Bytes versionOne = Concat({{1}, FontBytes(-280, "Times"), kSampleFields, {1, 0x1F, 0, 0, 0}});
    ksText read;
    // A new ksText already has constraints 2, so another value is put in first; the 2 found
    // afterwards must then come from the reading.
    read.SetConstraints(0);
    EXPECT_EQ(LoadBytes(versionOne, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_EQ(read.GetConstraints(), 2);
    EXPECT_EQ(read.GetMargin(), 5);
    // Written again as the current version.
    const Bytes rewritten = Concat({{2}, FontBytes(-280, "Times"), kSampleFields, {2}, {1, 0x1F, 0, 0, 0}});
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { read.Serialize(ar); }), rewritten);
}

TEST(TextRecord, ReadingBringsTheRestOfTheChain)
{
    const auto written = SampleText();
    written->InsertBehind(new ksAnnot);
    // WriteObject stores the class along with the object, which lets ReadObject create the right
    // style from a base-class request. The record tests above call Serialize directly and so have
    // no class information in their bytes.
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(written.get()); });

    std::unique_ptr<CObject> read;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { read.reset(ar.ReadObject(RUNTIME_CLASS(kBaseStyle))); }), 0u);
    auto* text = dynamic_cast<ksText*>(read.get());
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->FindAnnot(), nullptr);
    // Comparing the bytes again checks the contents of the annotation too, not just that one was
    // found.
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(text); }), bytes);

    // Read over a text that had a chain of its own: the stored chain replaces it.
    ksText over;
    over.SetLineColor(0x00FF00);
    // The sample has no style behind it, so its record ends in an empty link and the reader must
    // drop the style that the line colour added.
    const Bytes alone = StoreBytes([&](CArchive& ar) { SampleText()->Serialize(ar); });
    LoadBytes(alone, [&](CArchive& ar) { over.Serialize(ar); });
    EXPECT_EQ(over.GetNext(), nullptr);
}

TEST(TextRecord, DamagedRecordsFail)
{
    const Bytes whole = Concat({{2}, FontBytes(-280, "Times"), kSampleFields, {1}, {1, 0x1F, 0, 0, 0}});
    // Tries each proper prefix, from no bytes up to one byte short; the full length is left out
    // because it reads correctly. A new ksText each time keeps one failed read from influencing
    // the next.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        ksText read;
        const Bytes part(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        EXPECT_THROW(LoadBytes(part, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException) << length;
    }
    // A next link that is no style.
    Bytes notAStyle = whole;
    // Replaces the two bytes of the empty link with an archive's new-class entry: the tag 0xFFFF,
    // schema 1, name length 7 and the name. CObject is not derived from the style base class, so
    // the link must be refused.
    notAStyle.resize(notAStyle.size() - 2);
    notAStyle = Concat({notAStyle, {0xFF, 0xFF, 1, 0, 7, 0}, Text("CObject")});
    ksText read;
    EXPECT_THROW(LoadBytes(notAStyle, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException);
}

// ---- construction and properties ------------------------------------------------------

TEST(TextStyle, WhatEachConstructionSets)
{
    const ksText empty;
    EXPECT_EQ(empty.GetFlags(), 0);
    // Margin and constraints are returned directly, with no set-or-unset answer, so even an empty
    // style has usable values for them.
    EXPECT_EQ(empty.GetMargin(), 3);
    EXPECT_EQ(empty.GetConstraints(), 2);
    EXPECT_TRUE(empty.Font() == kFontRec());
    COLORREF color = 0;
    EXPECT_FALSE(empty.GetTextBkColor(color));

    // Get-or-add stores the values without marking them set.
    const ksText unset(Font(-300, "Times"), 2, 1);
    EXPECT_EQ(unset.GetFlags(), 0);
    EXPECT_TRUE(unset.Font() == Font(-300, "Times"));
    kFontRec font;
    EXPECT_FALSE(unset.GetFont(font));
    // 9 is no alignment used here, so its survival shows that a getter answering false leaves its
    // output alone.
    BYTE align = 9;
    EXPECT_FALSE(unset.GetHAlign(align));
    EXPECT_EQ(align, 9);

    // The transparent background must count as a set colour and not as a missing one, and margin 0
    // must not fall back to the default 3.
    const ksText full(Font(-300, "Times"), 2, 1, 0x112233, kTransparent, 0);
    EXPECT_TRUE(full.GetFont(font));
    EXPECT_TRUE(font == Font(-300, "Times"));
    EXPECT_TRUE(full.GetHAlign(align));
    EXPECT_EQ(align, 2);
    EXPECT_TRUE(full.GetVAlign(align));
    EXPECT_EQ(align, 1);
    EXPECT_TRUE(full.GetTextColor(color));
    EXPECT_EQ(color, 0x112233u);
    EXPECT_TRUE(full.GetTextBkColor(color));
    EXPECT_EQ(color, kTransparent);
    EXPECT_EQ(full.GetMargin(), 0);
}

TEST(TextStyle, ScalingFollowsOnlyLogicalHeights)
{
    // Negative heights are fixed sizes in twips and ignore the factor; positive ones are logical
    // units and are multiplied by its magnitude, so 30 x -2.0 gives 60. A product beyond int stops
    // at INT_MAX.
    const struct {
        int height;
        double factor;
        int scaled;
    } cases[] = {
        {-240, 2.0, -240}, // twips stay
        {0, 2.0, 0},
        {30, 2.0, 60},
        {30, 0.5, 15},
        {30, -2.0, 60},    // the magnitude
        {INT_MAX, 2.0, INT_MAX},
    };
    for (const auto& c : cases) {
        ksText text(Font(c.height), 0, 0);
        text.Scale(c.factor);
        EXPECT_EQ(text.Font().lfHeight, c.scaled) << c.height << " x " << c.factor;
    }
}

TEST(TextStyle, TextSizeStep)
{
    // Twips have a floor of 4 points, 80 twips: -100 x 0.5 would be -50 and becomes -80. Logical
    // heights have a floor of 1, so 1 x 0.5 stays 1, while 10 x 0.833333333 rounds to 8.
    const struct {
        int height;
        const char* factor;
        int scaled;
    } cases[] = {
        {-240, "1.2", -288},
        {-90, ".833333333", -80},  // not below 4 points
        {-100, "0.5", -80},
        {-240, "-1", -80},
        {INT_MIN, "2", -INT_MAX}, // a damaged height saturates
        {3, "1.2", 4},            // enlarged by at least one unit
        {100, "1.2", 120},
        {1, "0.5", 1},            // at least 1
        {0, "1.2", 1},
        {10, "0.833333333", 8},
    };
    for (const auto& c : cases) {
        kStyleHead head;
        head.GetOrAddText(Font(c.height), 0, 0);
        EXPECT_TRUE(ksText::ApplyTextSizeProperty(head, c.factor));
        EXPECT_EQ(head.FindText()->Font().lfHeight, c.scaled) << c.height << " x " << c.factor;
    }

    kStyleHead head;
    head.GetOrAddText(Font(-240), 0, 0);
    // A zero or unreadable factor is refused and the height stays, whereas the negative factor in
    // the table is accepted and ends at the floor.
    EXPECT_FALSE(ksText::ApplyTextSizeProperty(head, "0"));
    EXPECT_FALSE(ksText::ApplyTextSizeProperty(head, "big"));
    EXPECT_EQ(head.FindText()->Font().lfHeight, -240);
    kStyleHead plain;
    EXPECT_TRUE(ksText::ApplyTextSizeProperty(plain, "1.2")); // the shape still drops its caches
}

class TextSizeEntry : public ::testing::Test
{
protected:
    // Members are constructed in this order and destroyed in reverse, so the screen exists for the
    // whole life of the services world.
    ScreenAt96Dpi m_screen;
    ServicesWorld m_world;
};

TEST_F(TextSizeEntry, PointsAndLengths)
{
    const kScale centimetres(kPaperCentimetre, kWorldCentimetre, 1.0, 10); // 10 units a centimetre
    // A bare number is taken as points from 1 to 72 and stored as negative twips, 20 to the point,
    // so 12 gives -240. Only an entry with a point unit is raised to 4 points: "2 pts" gives -80
    // but "1" gives -20. Lengths become positive logical units through the scale, so 2 cm gives 20
    // and 0.01 cm, a tenth of a unit, is raised to 1.
    const struct {
        const char* entry;
        bool ok;
        int height;
    } cases[] = {
        {"12", true, -240},
        {"1", true, -20},
        {"72", true, -1440},
        {"0", false, 0},
        {"73", false, 0},
        {"", false, 0},
        {"8 pt", true, -160},
        {"2 pts", true, -80}, // at least 4 points
        {"12 POINT", true, -240},
        {"2 cm", true, 20},
        {"0.01 cm", true, 1}, // at least one unit
        {"-3 cm", true, 1},
        {"1 m", true, 1000},
    };
    for (const auto& c : cases) {
        kStyleHead head;
        // SetFont marks the font as set; otherwise the entry would start from the default font and
        // the face checked below would be lost.
        head.GetOrAddText(Font(-300), 0, 0)->SetFont(Font(-300, "Times"));
        EXPECT_EQ(ksText::SetTextSize(head, c.entry, centimetres, m_world.Store()), c.ok) << c.entry;
        kFontRec font;
        ASSERT_TRUE(head.FindText()->GetFont(font));
        EXPECT_EQ(font.lfHeight, c.ok ? c.height : -300) << c.entry;
        EXPECT_STREQ(font.lfFaceName, "Times") << c.entry; // only the height changes
    }
}

TEST_F(TextSizeEntry, StartsFromTheDefaultFontWhenNoneIsSet)
{
    const kScale us(kPaperInch, kWorldFoot, 20.0, 24);
    kStyleHead head;
    // Unlike ApplyTextSizeProperty, which accepts a chain without a text style, SetTextSize
    // answers false for it.
    EXPECT_FALSE(ksText::SetTextSize(head, "12", us, m_world.Store())); // no text style
    // Times is stored here but not marked set, so the entry ignores it: the result is the default
    // font with 10 points, -200, and from then on it counts as set.
    head.GetOrAddText(Font(-300, "Times"), 0, 0);
    EXPECT_TRUE(ksText::SetTextSize(head, "10", us, m_world.Store()));
    kFontRec font;
    ASSERT_TRUE(head.FindText()->GetFont(font));
    kFontRec expected;
    expected.lfHeight = -200;
    EXPECT_TRUE(font == expected);
}

// ---- merging and copying --------------------------------------------------------------

TEST(TextStyle, MergeTakesOnlyWhatIsUnset)
{
    // Only the text colour and horizontal alignment get marked, so those two must survive the
    // merge while the font is replaced. The margin is not merged either: it stays 3 against the
    // source's 7.
    ksText own(Font(-200, "Own"), 0, 0);
    own.SetTextColor(0x000011);
    own.SetHAlign(2);
    const ksText source(Font(-400, "Source"), 1, 1, 0x220000, 0x333333, 7);

    own.MergeFrom(source);
    EXPECT_TRUE(own.Font() == Font(-400, "Source"));
    EXPECT_EQ(own.GetFlags(), ksText::kFlagTextColor | ksText::kFlagHAlign); // taken values stay unset
    COLORREF color = 0;
    EXPECT_TRUE(own.GetTextColor(color));
    EXPECT_EQ(color, 0x000011u);
    BYTE align = 0;
    EXPECT_TRUE(own.GetHAlign(align));
    EXPECT_EQ(align, 2);
    EXPECT_EQ(own.GetMargin(), 3);
}

TEST(TextStyle, CopyCarriesSetPropertiesTextConstraintsAndMargin)
{
    // The font and alignments are stored but unset here; the setters below then mark just the
    // background and the vertical alignment, which are the flags the copy must show.
    ksText source(Font(-400, "Source"), 1, 2);
    source.SetTextBkColor(0x445566);
    source.SetVAlign(1);
    source.SetText("copied");
    source.SetConstraints(0);

    const ksText copy(source);
    EXPECT_EQ(copy.GetFlags(), ksText::kFlagTextBkColor | ksText::kFlagVAlign);
    EXPECT_EQ(copy.Text(), "copied");
    EXPECT_EQ(copy.GetConstraints(), 0);
    EXPECT_EQ(copy.GetMargin(), 3);
    EXPECT_TRUE(copy.Font() == kFontRec()); // an unset font is not carried
    EXPECT_EQ(copy.GetNext(), nullptr);
}

TEST(TextStyle, CopyToAChain)
{
    kStyleHead source;
    source.SetLineColor(0x0000FF);
    ksText* text = source.GetOrAddText(Font(-400, "Source"), 1, 2);
    text->SetTextColor(0x123456);
    text->SetText("label");

    // Without a text style the target gets one made from the own font and alignments.
    kStyleHead empty;
    source.CopyTo(empty);
    ASSERT_NE(empty.FindText(), nullptr);
    EXPECT_EQ(empty.GetNext(), empty.FindText());
    // Here the unset font does arrive, unlike with the copy constructor, but as a plain stored
    // value: the flags still name only the text colour.
    EXPECT_TRUE(empty.FindText()->Font() == Font(-400, "Source"));
    EXPECT_EQ(empty.FindText()->GetFlags(), ksText::kFlagTextColor);
    EXPECT_EQ(empty.FindText()->Text(), "label");

    // A target's own text style keeps what the source leaves unset.
    kStyleHead target;
    // The target's colour is set as well, yet the source's set colour replaces it. This is the
    // opposite of MergeFrom, where the receiver's set values win.
    target.GetOrAddText(Font(-200, "Target"), 0, 0)->SetTextColor(0x000001);
    source.AppendTo(target);
    const ksText* kept = target.FindText();
    EXPECT_TRUE(kept->Font() == Font(-200, "Target"));
    COLORREF color = 0;
    EXPECT_TRUE(kept->GetTextColor(color));
    EXPECT_EQ(color, 0x123456u);
    EXPECT_EQ(kept->Text(), "label");
}

} // namespace
