/*
 * Drives a device context whose back end writes calls down as text, then compares that text and
 * the state the context reports. The first test makes a run of calls and matches the whole log at
 * once, so the order and spelling of its lines count. The other two feed in a device description
 * and a set of colours and modes and read the answers back through the context's queries. Each
 * test builds its own context, so no state passes between them.
 */
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/DCState.h"
#include "platform/gdi/GdiObjectData.h"
#include "platform/gdi/RecordingBackEnd.h"
#include <gtest/gtest.h>

namespace {

TEST(RecordingDC, LogsEveryStateChangeAndPrimitiveInLogicalUnits)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateRecordingDC());
    ASSERT_NE(dc.GetRecorder(), nullptr);
    CPen pen(PS_SOLID, 3, RGB(0, 0, 255));
    CBrush hatch;
    ASSERT_TRUE(hatch.CreateHatchBrush(HS_CROSS, RGB(255, 0, 0)));

    // In GDI the extents only count in the isotropic and anisotropic modes, so the mode comes
    // first. 960 over 4800 gives a fifth of a device unit per logical unit, and the minus sign
    // turns y upwards.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(4800, 4800);
    dc.SetViewportExt(960, -960);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&hatch);
    dc.SetBkMode(TRANSPARENT);
    dc.SetROP2(R2_NOTXORPEN);
    dc.MoveTo(0, 0);
    dc.LineTo(100, -50);
    const POINT triangle[] = {{0, 0}, {10, 0}, {5, 8}};
    dc.Polygon(triangle, 3);
    dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    dc.TextOut(7, -3, "Ünfall");
    // Both objects are declared after dc and so are destroyed before it; putting the old ones back
    // first means neither is still selected by then. It also adds the two stock lines that end the
    // log.
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);

    // Coordinates stay as passed: LineTo(100,-50) is not turned into the device offset 20,10.
    // Colours are printed as COLORREF values with blue in the high byte, so RGB(0, 0, 255) reads
    // 0x00FF0000. Flags are summed: TA_BASELINE 24 and TA_CENTER 6 make 30.
    const std::string expected = "SetMapMode(7)\n"
                                 "SetWindowExt(4800,4800)\n"
                                 "SetViewportExt(960,-960)\n"
                                 "SelectObject(pen 0 3 0x00FF0000)\n"
                                 "SelectObject(brush 2 0x000000FF 4)\n"
                                 "SetBkMode(1)\n"
                                 "SetROP2(10)\n"
                                 "MoveTo(0,0)\n"
                                 "LineTo(100,-50)\n"
                                 "Polygon(0,0 10,0 5,8)\n"
                                 "SetTextAlign(30)\n"
                                 "TextOut(7,-3,\"Ünfall\")\n"
                                 "SelectObject(stock WHITE_BRUSH)\n"
                                 "SelectObject(stock BLACK_PEN)\n";
    EXPECT_EQ(dc.GetRecorder()->Text(), expected);

    // The state can be asked for as it stands now.
    const DCState* state = dc.GetState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->mapping.mode, MM_ISOTROPIC);
    EXPECT_EQ(state->mapping.viewportExt.cy, -960);
    EXPECT_EQ(state->rop2, R2_NOTXORPEN);
    EXPECT_EQ(state->bkMode, TRANSPARENT);
    EXPECT_EQ(state->textAlign, TA_BASELINE | TA_CENTER);
    // LineTo leaves the position at its end point; the polygon and the text after it do not move
    // it.
    EXPECT_EQ(state->currentPosition.x, 100);
    EXPECT_TRUE(state->pen->stock);
}

TEST(RecordingDC, DescribesAPrinterWhenTold)
{
    GdiDeviceInfo printer = RecordingBackEnd::DefaultInfo();
    printer.technology = DT_RASPRINTER;
    printer.logPixelsX = 600;
    printer.logPixelsY = 600;
    printer.horzRes = 4800;
    printer.vertRes = 6400;
    printer.physicalWidth = 5100;
    printer.physicalHeight = 6600;
    printer.physicalOffsetX = 150;
    printer.physicalOffsetY = 100;
    printer.numColors = 2;
    printer.rasterOps = false;
    printer.printing = true;
    CDC dc;
    ASSERT_TRUE(dc.CreateRecordingDC(printer));
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 5100);
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), 100);
    // 4800 dots at 600 to the inch are 8 inches, or 203.2 mm, given as a whole number.
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 203); // 8 inches
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(dc.GetDeviceCaps(NUMCOLORS), 2);
    EXPECT_FALSE(dc.CanDrawRop2(R2_XORPEN));
    EXPECT_TRUE(dc.CanDrawRop2(R2_COPYPEN));
    // A two-colour device shows the nearer of black and white.
    EXPECT_EQ(dc.GetNearestColor(RGB(200, 200, 200)), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetNearestColor(PALETTERGB(100, 100, 100)), RGB(0, 0, 0));
}

TEST(Colours, PaletteFlagsAndInvalidReferences)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateRecordingDC());
    EXPECT_EQ(dc.GetNearestColor(PALETTERGB(12, 34, 56)), RGB(12, 34, 56));
    // An index is looked up in the palette, whose entry 13 is pure red.
    EXPECT_EQ(dc.GetNearestColor(PALETTEINDEX(13)), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetNearestColor(CLR_INVALID), CLR_INVALID);
    // The setter returns the previous colour, black by default. The getter then gives the
    // reference back with its palette flag, not resolved to a plain RGB.
    EXPECT_EQ(dc.SetTextColor(PALETTERGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetTextColor(), PALETTERGB(1, 2, 3));
    // An invalid colour is refused and the previous one stays.
    EXPECT_EQ(dc.SetBkColor(CLR_INVALID), CLR_INVALID);
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
    // 3 and 17 are each one past the last valid mode. Zero reports the refusal.
    EXPECT_EQ(dc.SetBkMode(3), 0);
    EXPECT_EQ(dc.SetROP2(17), 0);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
}

} // namespace
