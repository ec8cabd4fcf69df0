/*
 * Pins down the fixed tables of colours, patterns and line styles, and the combo boxes that offer
 * them, against rows and values written out by hand. Each combo test builds the same dialog from a
 * template in memory, attaches a combo to one of its controls, fills it, and then selects by value
 * and reads back the row. Attaching must come before filling, and filling before selecting. The
 * last test stands apart: it draws a small bitmap onto an image and compares the pixels one by
 * one.
 */
#include "common/editor/CColorCombo.h"
#include "common/editor/CLineStyleCombo.h"
#include "common/editor/CPatternCombo.h"
#include "common/editor/CTransparentBitmap.h"
#include "common/editor/StyleTables.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPalette.h"
#include "platform/services/DialogResource.h"
#include "platform/ui/CDialogTemplate.h"
#include "Screenshot.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// A dialog with three owner-drawn lists and a plain one.
void MakeComboDialog(QDialog& dialog)
{
    DialogResource resource;
    resource.id = 9301;
    resource.cx = 200;
    resource.cy = 100;
    resource.fontFace = "MS Sans Serif";
    // The first three rows carry style 0x13 and the last 0x03. The tests attach 1001 to 1003 as
    // owner-drawn lists and 1004 as the plain one, so ids and styles have to stay paired.
    resource.items = {{1001, "COMBOBOX", 7, 7, 90, 60, 0x13, ""},
                      {1002, "COMBOBOX", 7, 27, 90, 60, 0x13, ""},
                      {1003, "COMBOBOX", 7, 47, 90, 60, 0x13, ""},
                      {1004, "COMBOBOX", 107, 7, 90, 60, 0x03, ""}};
    CDialogTemplate::Create(resource, dialog);
}

} // namespace

// The tables as the lists show them, row for row.
TEST(StyleTables, ColoursPatternsAndLineStylesInTheirOrder)
{
    const struct
    {
        const char* name;
        // A COLORREF keeps red in its lowest byte, then green, then blue. Flame, 0x0033FF, is
        // therefore red FF, green 33, blue 00, which the palette check at the end of this test
        // takes apart.
        COLORREF value;
    } colours[] = {
        {"Black", 0x000000},        {"Very Dark Gray", 0x333333}, {"Dark Gray", 0x808080},  {"Med Gray", 0xA4A0A0},
        {"Light Gray", 0xC0C0C0},   {"Off White", 0xF0FBFF},      {"White", 0xFFFFFF},      {"Blue", 0xFF0000},
        {"Dark Blue", 0x800000},    {"Navy Blue", 0x660033},      {"Light Blue", 0xF0CAA6}, {"Blue Gray", 0xFF9966},
        {"Cyan", 0xFFFF00},         {"Dark Cyan", 0x808000},      {"Green", 0x00FF00},      {"Dark Green", 0x008000},
        {"Forest Green", 0x336600}, {"Pale Green", 0xC0DCC0},     {"Red", 0x0000FF},        {"Flame", 0x0033FF},
        {"Dark Red", 0x000080},     {"Purple", 0x800080},         {"Violet", 0x990066},     {"Magenta", 0xFF00FF},
        {"Light Pink", 0xCC99FF},   {"Dark Magenta", 0x330099},   {"Dark Brown", 0x003366}, {"Light Brown", 0x336699},
        {"Dark Tan", 0x3399CC},     {"Tan", 0x66CCFF},            {"Cream", 0x99FFFF},      {"Yellow", 0x00FFFF},
        {"Gold", 0x00CCFF},         {"Orange", 0x009FFF},         {"Olive", 0x008080},      {"Transparent", 0xFFFFFFFF},
    };
    // Must be fatal: the loop below runs to kNamedColorCount and would read past the end of the
    // local array if it were shorter.
    ASSERT_EQ(std::size(colours), size_t(kNamedColorCount));
    for (int i = 0; i < kNamedColorCount; ++i) {
        EXPECT_STREQ(kNamedColors[i].name, colours[i].name) << i;
        EXPECT_EQ(kNamedColors[i].value, colours[i].value) << colours[i].name;
    }
    const struct
    {
        const char* name;
        WORD id;
    } patterns[] = {{"None", 1},          {"5 %", 113},         {"10 %", 103},           {"25 %", 104},
                    {"50 %", 106},        {"80 %", 114},        {"Lt Vertical", 112},    {"Lt Horizontal", 118},
                    {"Lt Up Diagonal", 107}, {"Lt Dwn Diagonal", 119}, {"Dk Vertical", 115}, {"Dk Horizontal", 117}};
    ASSERT_EQ(std::size(patterns), size_t(kNamedPatternCount));
    for (int i = 0; i < kNamedPatternCount; ++i) {
        EXPECT_STREQ(kNamedPatterns[i].name, patterns[i].name);
        EXPECT_EQ(kNamedPatterns[i].id, patterns[i].id);
    }
    const char* styles[] = {"Solid", "Dash", "Dot", "Dash-Dot", "Dash-Dot-Dot"};
    for (int i = 0; i < kNamedLineStyleCount; ++i) {
        EXPECT_STREQ(kNamedLineStyles[i].name, styles[i]);
        // A line style's value is its row number, so Dot is 2; the line style combo's test counts
        // on that.
        EXPECT_EQ(kNamedLineStyles[i].style, i);
    }
    // Every name fits its 20-byte field with its terminating zero.
    for (const auto& row : kNamedColors)
        EXPECT_LT(std::strlen(row.name), sizeof row.name);

    // The palette: the 35 colours, Transparent left out.
    std::unique_ptr<CPalette> palette(CreateColorPalette());
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->GetVersion(), 0x300);
    ASSERT_EQ(palette->GetEntryCount(), kPaletteColorCount);
    PALETTEENTRY flame;
    // Row 19, counted from zero, is Flame, so this also shows that the palette keeps the table's
    // order. The count is asserted because the entry is not initialised before the call.
    ASSERT_EQ(palette->GetPaletteEntries(19, 1, &flame), 1u);
    EXPECT_EQ(flame.peRed, 0xFF);
    EXPECT_EQ(flame.peGreen, 0x33);
    EXPECT_EQ(flame.peBlue, 0x00);
    EXPECT_EQ(flame.peFlags, 0);
}

TEST(CColorCombo, OffersTheNamedColoursAndSelectsOnlyTheirValues)
{
    QDialog dialog;
    MakeComboDialog(dialog);
    auto* colours = new CColorCombo;
    ASSERT_TRUE(colours->Attach(1001, &dialog, true, false, 2));
    // The attached combo takes the place of the template's control: looking up the id in the
    // dialog now gives the combo itself.
    EXPECT_EQ(CDialogTemplate::GetDlgItem(dialog, 1001), colours);
    colours->FillList();
    EXPECT_EQ(colours->count(), 35);
    colours->m_bAllowTransparent = true;
    // Filling again replaces the rows: 36 are expected, not 35 + 36. The flag takes effect only
    // with the next fill.
    colours->FillList();
    ASSERT_EQ(colours->count(), 36);
    EXPECT_EQ(colours->itemText(35).toStdString(), "Transparent");

    EXPECT_TRUE(colours->SelectColor(0x0033FF));
    EXPECT_EQ(colours->currentText().toStdString(), "Flame");
    // -1 as a COLORREF is 0xFFFFFFFF, the value of the Transparent row.
    EXPECT_TRUE(colours->SelectColor(static_cast<COLORREF>(-1)));
    EXPECT_EQ(colours->currentIndex(), 35);
    // A colour of its own is in no row: nothing is selected.
    EXPECT_FALSE(colours->SelectColor(0x123456));
    // -1 is Qt's index for no selection, so a failed search also drops the row selected before it.
    EXPECT_EQ(colours->currentIndex(), -1);

    // Owner-drawn: items as high as the font's text and two margins; the field no higher.
    const int text = QFontMetrics(dialog.font()).boundingRect("abcjABCJ").height();
    // The 4 is twice the margin of 2 given to Attach, once above and once below the text.
    EXPECT_EQ(colours->GetItemHeight(), text + 4);
    EXPECT_EQ(colours->height(), std::min(text + 4, dialog.height()));
    // A plain list keeps the default height.
    CColorCombo plain;
    // This combo is on the stack and declared after the dialog, so it is destroyed first and a Qt
    // parent never gets to delete it.
    ASSERT_TRUE(plain.Attach(1004, &dialog, false, false, 2));
    EXPECT_EQ(plain.GetItemHeight(), OwnerDrawCombo::kDefaultItemHeight);
    // The template's height is the dropped list's; the box keeps one line's.
    EXPECT_LT(plain.height(), CDialogTemplate::MapDialogRect(0, 0, 90, 60).height());
    // The template has no control 1999, so there is nothing to attach to.
    EXPECT_FALSE(CColorCombo().Attach(1999, &dialog, true, false, 2));
    // The failed search above left nothing selected; the screenshot needs a row again.
    colours->SelectColor(0x0033FF);
    dialog.show();
    colours->showPopup();
    SaveScreenshot(dialog, "CColorCombo_flame");
    colours->hidePopup();
}

TEST(CPatternCombo, PatternZeroIsNoneAndItemsShowTheirBitmaps)
{
    QDialog dialog;
    MakeComboDialog(dialog);
    auto* patterns = new CPatternCombo;
    ASSERT_TRUE(patterns->Attach(1002, &dialog, 2));
    patterns->FillList();
    ASSERT_EQ(patterns->count(), 12);
    // No row has the id 0, as the table gives None the id 1; the combo has to map 0 to that row
    // itself.
    EXPECT_TRUE(patterns->SelectPattern(0));
    EXPECT_EQ(patterns->currentText().toStdString(), "None");
    EXPECT_TRUE(patterns->SelectPattern(106));
    EXPECT_EQ(patterns->currentText().toStdString(), "50 %");
    // An item's data is the pattern's id, not its row: "50 %" is row 4 and holds 106.
    EXPECT_EQ(patterns->GetItemData(patterns->currentIndex()), 106u);
    // 105 lies between the ids 104 and 106 that the table does have, so only an exact match may
    // select.
    EXPECT_FALSE(patterns->SelectPattern(105));
    EXPECT_EQ(patterns->currentIndex(), -1);

    // The 50 % swatch shows both its colours; "None" shows none.
    patterns->SelectPattern(106);
    dialog.show();
    const QImage field = patterns->grab().toImage();
    int black = 0;
    // Walks the middle row of pixels across a square as wide as the field is high, from the left
    // edge, where the swatch is drawn. More than two dark pixels are asked for, so that two thin
    // edge lines alone would not pass.
    for (int x = 0; x < field.height(); ++x)
        black += qGray(field.pixel(x, field.height() / 2)) < 40;
    EXPECT_GT(black, 2);
    SaveScreenshot(dialog, "CPatternCombo_half");
}

TEST(CLineStyleCombo, OnlyTheLowWordOfAStyleCounts)
{
    QDialog dialog;
    MakeComboDialog(dialog);
    auto* styles = new CLineStyleCombo;
    ASSERT_TRUE(styles->Attach(1003, &dialog, 2));
    styles->FillList();
    ASSERT_EQ(styles->count(), 5);
    // The low word is 2, which is Dot; the 1 in the high word must not disturb the search.
    EXPECT_TRUE(styles->SelectStyle(0x00010002));
    EXPECT_EQ(styles->currentText().toStdString(), "Dot");
    // The styles run from 0 to 4, so 7 has no row and the selection is cleared.
    EXPECT_FALSE(styles->SelectStyle(7));
    EXPECT_EQ(styles->currentIndex(), -1);
}

TEST(CTransparentBitmap, ThePictureBackgroundColourLetsTheTargetShowThrough)
{
    // A 4 x 3 picture: red background, a blue and a green pixel, and a red pixel inside.
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(QColor(255, 0, 0));
    picture.setPixel(1, 1, qRgb(0, 0, 255));
    picture.setPixel(2, 1, qRgb(0, 255, 0));
    CTransparentBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateFromImage(picture));
    EXPECT_EQ(bitmap.GetWidth(), 4);
    EXPECT_EQ(bitmap.GetHeight(), 3);

    // Larger than the picture on all sides: drawn at (2, 2), the 4 x 3 picture covers x 2 to 5 and
    // y 2 to 4, and the pixels around it must stay as they were.
    QImage target(8, 6, QImage::Format_ARGB32_Premultiplied);
    target.fill(QColor(10, 20, 30));
    {
        // The inner scope ends the device context before the target's pixels are read.
        CDC dc;
        ASSERT_TRUE(dc.CreateImageDC(&target, 96));
        bitmap.DrawTransparent(&dc, 2, 2);
        bitmap.DrawTransparent(&dc, 2, 2); // the mask made once serves again
    }
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            QRgb expected = qRgb(10, 20, 30);
            // The picture's pixel (1, 1) lands on (1 + 2, 1 + 2) = (3, 3), and its neighbour (2,
            // 1) on (4, 3). Everywhere else the target's own colour is expected, also under the
            // red pixels.
            if (x == 3 && y == 3)
                expected = qRgb(0, 0, 255);
            if (x == 4 && y == 3)
                expected = qRgb(0, 255, 0);
            // The mask drops the alpha byte, so only red, green and blue are compared.
            EXPECT_EQ(target.pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF) << x << ", " << y;
        }
    }
}
