#include "platform/gdi/GdiFont.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiMapping.h"
#include "platform/base/CodePage1252.h"

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

LOGFONT FontRecord(const char* face, LONG height, LONG escapement = 0, LONG weight = 0)
{
    LOGFONT logFont;
    std::memset(static_cast<void*>(&logFont), 0, sizeof logFont);
    logFont.lfHeight = height;
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = escapement;
    logFont.lfWeight = weight;
    std::strncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    return logFont;
}

// Several lines in several fonts, upright, turned, centred and right-aligned, over an
// opaque background, then the measuring calls the engine makes.
QImage DrawTexts(CDC& dc, QImage& image)
{
    image.fill(Qt::white);
    const struct
    {
        LOGFONT font;
        UINT align;
        int x, y;
        const char* text;
    } lines[] = {
        {FontRecord("Arial", -16), TA_LEFT | TA_TOP, 10, 10, "Vehicle 1 northbound, 35 mph"},
        {FontRecord("Arial", -16), TA_CENTER | TA_BASELINE, 200, 60, "Main St"},
        {FontRecord("Arial", 22, 0, 700), TA_RIGHT | TA_BOTTOM, 390, 110, "Skid 42 ft \xC3\xA9"},
        {FontRecord("Times New Roman", -13, 450), TA_LEFT | TA_BASELINE, 60, 250, "Point of impact"},
        {FontRecord("MS Sans Serif", -11), TA_CENTER | TA_TOP, 300, 200, "12.5 m"},
    };
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 0));
    for (const auto& line : lines) {
        CFont font;
        font.CreateFontIndirect(&line.font);
        CFont* old = dc.SelectObject(&font);
        dc.SetTextAlign(line.align);
        dc.TextOut(line.x, line.y, line.text);
        (void)dc.GetTextExtent(line.text);
        TEXTMETRIC metrics;
        dc.GetTextMetrics(&metrics);
        RECT box{20, 280, 380, 300};
        dc.DrawText(line.text, &box, DT_CENTER | DT_SINGLELINE);
        dc.SelectObject(old);
    }
    return image.copy();
}

} // namespace

TEST(GdiFontTest, KeptAdvancesAreTheMeasuredOnes)
{
    GdiMapping mapping;
    const std::vector<LOGFONT> fonts = {FontRecord("Arial", -16), FontRecord("Arial", 40, 0, 700),
                                        FontRecord("Courier New", -9), FontRecord("Arial", -16, 900)};
    const std::vector<std::string> texts = {"", " ", "A", "AEIOUW12345aeiouwl ", "Main St", "\xC3\xA9t\xC3\xA9",
                                            "bad \xFF byte", std::string(300, 'x')};
    for (const LOGFONT& logFont : fonts) {
        const std::shared_ptr<const GdiFont> font = GdiFont::Realise(logFont, mapping, 96);
        // The same record under the same mapping is the same realised font.
        EXPECT_EQ(GdiFont::Realise(logFont, mapping, 96), font);
        for (const std::string& text : texts) {
            const QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            const double measured = font->MeasureAdvance(q);
            // Asked twice each way: the first time measures, the second finds it kept.
            for (int round = 0; round < 2; ++round) {
                EXPECT_EQ(font->Advance(text), measured) << text;
                EXPECT_EQ(font->Advance(q), measured) << text;
            }
        }
    }
    // A record made at another resolution is another font.
    EXPECT_NE(GdiFont::Realise(fonts[0], mapping, 300), GdiFont::Realise(fonts[0], mapping, 96));
}

TEST(GdiFontTest, RecordsMakingTheSameDeviceFontShareTheirAdvances)
{
    // A paper-size text at another scale has another logical height and the same device
    // font: what one measured, the other finds; another pixel size measures anew.
    GdiFont::ForgetKept();
    GdiMapping mapping;
    LOGFONT first = FontRecord("Arial", -16);
    LOGFONT same = first;
    same.lfOutPrecision = 3;
    const std::shared_ptr<const GdiFont> a = GdiFont::Realise(first, mapping, 96);
    const std::shared_ptr<const GdiFont> b = GdiFont::Realise(same, mapping, 96);
    const std::shared_ptr<const GdiFont> larger = GdiFont::Realise(FontRecord("Arial", -17), mapping, 96);
    ASSERT_NE(a, b);
    const std::string text = "Final rest of unit 2";
    const double measured = a->MeasureAdvance(QString::fromStdString(text));
    EXPECT_EQ(a->Advance(text), measured);
    const std::uint64_t kept = GdiFont::Measurements();
    EXPECT_EQ(b->Advance(text), measured);
    EXPECT_EQ(GdiFont::Measurements(), kept);
    EXPECT_EQ(larger->Advance(text), larger->MeasureAdvance(QString::fromStdString(text)));
    EXPECT_GT(GdiFont::Measurements(), kept);
}

// A big drawing's page asks one font for tens of thousands of texts, in each fitting pass
// and again when drawn: the second round finds every one kept.
TEST(GdiFontTest, KeepsTheAdvancesOfABigDrawingsTexts)
{
    // A fresh store: a round before this one in the process has kept these texts already.
    GdiFont::ForgetKept();
    GdiMapping mapping;
    const std::shared_ptr<const GdiFont> font = GdiFont::Realise(FontRecord("Arial", -17), mapping, 300);
    constexpr int kTexts = 20000;
    std::vector<double> first;
    const std::uint64_t start = GdiFont::Measurements();
    for (int i = 0; i < kTexts; ++i)
        first.push_back(font->Advance("Point of impact " + std::to_string(i)));
    const std::uint64_t measured = GdiFont::Measurements() - start;
    EXPECT_EQ(measured, static_cast<std::uint64_t>(kTexts));
    for (int i = 0; i < kTexts; ++i)
        ASSERT_EQ(font->Advance("Point of impact " + std::to_string(i)), first[i]) << i;
    EXPECT_EQ(GdiFont::Measurements() - start, measured);
    EXPECT_EQ(first[kTexts - 1], font->MeasureAdvance(QStringLiteral("Point of impact 19999")));
}

TEST(GdiFontTest, KeptFontsDrawWhatFreshOnesDrawAndMeasureOnlyOnce)
{
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    CDC dc;
    ASSERT_TRUE(dc.CreateImageDC(&image, 96));

    dc.SetCachingFonts(false);
    const std::uint64_t plainStart = GdiFont::Measurements();
    const QImage plain = DrawTexts(dc, image);
    const std::uint64_t plainFirst = GdiFont::Measurements() - plainStart;
    DrawTexts(dc, image);
    // Without caching every drawing measures as much again.
    EXPECT_EQ(GdiFont::Measurements() - plainStart, 2 * plainFirst);
    EXPECT_GT(plainFirst, 0u);

    // What earlier tests in this process kept may have filled the store: start with none.
    GdiFont::ForgetKept();
    dc.SetCachingFonts(true);
    const QImage first = DrawTexts(dc, image);
    const std::uint64_t kept = GdiFont::Measurements();
    const QImage second = DrawTexts(dc, image);
    EXPECT_EQ(GdiFont::Measurements(), kept);
    EXPECT_EQ(first, plain);
    EXPECT_EQ(second, plain);
}

// A context keeps its realised font while the font says it matches the record, mapping and
// resolution asked for: wherever it says so it must be the font realised afresh for them
// (the plain path). A record of height 0 is 12 points on the device, so its size follows
// the resolution; other records' sizes follow the mapping alone.
TEST(GdiFontTest, AFontMatchesOnlyWhereItIsTheFontRealisedAfresh)
{
    GdiMapping mapping;
    const std::string text = "Point of impact";
    for (const LOGFONT& logFont : {FontRecord("Arial", 0), FontRecord("Arial", -16), FontRecord("Arial", 22, 0, 700)}) {
        const GdiFont made(logFont, mapping, 96, false);
        EXPECT_TRUE(made.Matches(logFont, mapping, 96)) << logFont.lfHeight;
        for (const int dpi : {72, 96, 300}) {
            const GdiFont fresh(logFont, mapping, dpi, false);
            const bool same = made.Height() == fresh.Height() && made.Advance(text) == fresh.Advance(text);
            if (logFont.lfHeight == 0)
                EXPECT_EQ(same, dpi == 96) << dpi;
            EXPECT_TRUE(same || !made.Matches(logFont, mapping, dpi)) << logFont.lfHeight << " at " << dpi;
        }
    }
}

// The advances asked for last are told apart by font: fonts of other sizes asked for the
// same texts in turn, and a font realised after the one before was forgotten (perhaps in
// its place in memory), answer their own.
TEST(GdiFontTest, FontsAskedInTurnAnswerTheirOwnAdvances)
{
    GdiMapping mapping;
    const std::vector<std::string> texts = {"Skid 12 ft", "Skid", "W", "Final rest of unit 2"};
    std::vector<std::shared_ptr<const GdiFont>> fonts;
    for (LONG height = -9; height >= -14; --height)
        fonts.push_back(GdiFont::Realise(FontRecord("Arial", height), mapping, 96));
    for (int round = 0; round < 3; ++round) {
        for (const std::string& text : texts) {
            for (const auto& font : fonts)
                EXPECT_EQ(font->Advance(text), font->MeasureAdvance(QString::fromStdString(text))) << text;
        }
    }
    // More fonts than the slots for the last advances hold.
    for (LONG height = 30; height < 200; ++height) {
        GdiFont::ForgetKept();
        const std::shared_ptr<const GdiFont> font = GdiFont::Realise(FontRecord("Arial", height), mapping, 96);
        EXPECT_EQ(font->Advance(texts[2]), font->MeasureAdvance(QStringLiteral("W"))) << height;
    }
}

// The bound of a text's advance from its characters' own holds over faces (with glyphs the face
// lacks taken from others), weights, slants, stretches and pixel sizes from one up, as
// hinted, for texts of every printable code page 1252 character.
TEST(GdiFontTest, TheAdvanceBoundHoldsTheMeasuredAdvance)
{
    GdiMapping mapping;
    std::vector<std::string> texts = {"W",
                                      "WWWWWWWWWW",
                                      "Skid 12 ft",
                                      "fi fl ffi ffl",
                                      "office affluent difficult efficient fjord Th st ct",
                                      "AV To Ty LT",
                                      "@@@ %%% mmm",
                                      "\xE2\x80\x94\xE2\x80\xA6\xE2\x80\xB0\xE2\x82\xAC\xC5\x92\xC3\x86",
                                      "il1|.,' ",
                                      "co\xC2\xADoperate end\xC2\xAD",
                                      "\xC2\xAD",
                                      "Final rest of unit 2, facing north, 14 ft from the curb line"};
    // Random texts of the printable characters, the same every run.
    const std::u32string& printable = PrintableCodePage1252();
    unsigned seed = 12345;
    for (int t = 0; t < 16; ++t) {
        std::u32string text;
        seed = seed * 1103515245u + 12345u;
        const int length = 1 + int(seed >> 16) % 40;
        for (int k = 0; k < length; ++k) {
            seed = seed * 1103515245u + 12345u;
            text += printable[(seed >> 16) % printable.size()];
        }
        texts.push_back(QString::fromUcs4(text.data(), qsizetype(text.size())).toStdString());
    }
    const char* const faces[] = {"Arial",      "Times New Roman", "Courier New", "DejaVu Sans", "DejaVu Serif",
                                 "Nimbus Sans Narrow", "URW Gothic", "URW Bookman", "P052", "C059", "Z003",
                                 "OpenSymbol"};
    const LONG heights[] = {-1, -3, -7, -13, -40, 25, 300};
    for (const char* face : faces) {
        for (const LONG height : heights) {
            for (const int style : {0, 1, 2}) {
                LOGFONT record = FontRecord(face, height, 0, style == 1 ? 700 : 0);
                record.lfItalic = style == 2;
                record.lfWidth = style == 2 ? std::abs(height) / 3 + 1 : 0;
                const std::shared_ptr<const GdiFont> font = GdiFont::Realise(record, mapping, 96);
                for (const std::string& text : texts) {
                    std::string bytes;
                    ASSERT_TRUE(ToPrintableCodePage1252(text, bytes)) << text;
                    const double measured = font->MeasureAdvance(QString::fromStdString(text));
                    ASSERT_GE(font->AdvanceBound(bytes), measured)
                        << face << " " << height << " style " << style << ": " << text;
                }
            }
        }
    }
}
