/*
 * Draws two pages through a CDC onto a QPdfWriter, then reads the PDF back from disk. The writer's
 * resolution and page layout decide the capabilities the DC reports, and the drawing runs between
 * the StartDoc, StartPage, EndPage and EndDoc calls. The inner block must end before the file is
 * read, so that the DC and then the writer are gone by that time.
 */
#include "TempDir.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(VectorDC, DrawsAPdfWithPrinterCapabilities)
{
    TempDir dir;
    const QString path = QString::fromStdString(dir.File("page.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(600);
        // Letter is 8.5 by 11 inches, so 600 dots an inch make 5100 by 6600. Margins of 36 and 18
        // points become offsets of 300 and 150 and leave 5100 - 2 * 300 = 4500 across.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                         QMarginsF(0.5 * 72, 0.25 * 72, 0.5 * 72, 0.25 * 72), QPageLayout::Point));
        CDC dc;
        ASSERT_TRUE(dc.CreateVectorDC(&writer, FALSE));
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 5100);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), 6600);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETX), 300);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALOFFSETY), 150);
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 4500);
        EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
        // Raster operations that read the destination are reported as unavailable.
        EXPECT_FALSE(dc.CanDrawRop2(R2_XORPEN));
        EXPECT_TRUE(dc.CanDrawRop2(R2_WHITE));

        EXPECT_GT(dc.StartDoc("test"), 0);
        EXPECT_GT(dc.StartPage(), 0);
        // This mode counts hundredths of an inch with y growing upwards, so places down the page
        // have a negative y.
        dc.SetMapMode(MM_LOENGLISH);
        CPen pen(PS_DASH, 0, RGB(0, 0, 255));
        CBrush hatch;
        ASSERT_TRUE(hatch.CreateHatchBrush(HS_BDIAGONAL, RGB(0, 128, 0)));
        dc.SelectObject(&pen);
        dc.SelectObject(&hatch);
        dc.Rectangle(100, -100, 400, -300);
        dc.Ellipse(100, -400, 400, -600);
        dc.SetROP2(R2_XORPEN);
        dc.Pie(500, -100, 700, -300, 700, -200, 600, -100);
        dc.SetROP2(R2_COPYPEN);
        LOGFONT logFont;
        logFont.lfHeight = -24; // a sixth of an inch, whatever the resolution
        std::strcpy(logFont.lfFaceName, "Arial");
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&logFont));
        dc.SelectObject(&font);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        // A negative lfHeight asks for the character height, which is the cell height less the
        // internal leading.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 24);
        dc.TextOut(100, -700, "Scene 1");
        RECT box{100, -800, 400, -900};
        dc.DrawText("centred", &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(&dc));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(4, 4, 1, 32, nullptr));
        CBitmap* old = memory.SelectObject(&bitmap);
        EXPECT_TRUE(dc.BitBlt(500, -500, 40, -40, &memory, 0, 0, SRCCOPY));
        // SRCINVERT needs the destination's pixels, which a PDF page cannot give back; GetPixel
        // fails for the same reason.
        EXPECT_FALSE(dc.BitBlt(500, -500, 40, -40, &memory, 0, 0, SRCINVERT));
        EXPECT_EQ(dc.GetPixel(10, 10), CLR_INVALID);
        // The bitmap is destroyed before the memory DC, so it is deselected first.
        memory.SelectObject(old);
        EXPECT_GT(dc.EndPage(), 0);
        EXPECT_GT(dc.StartPage(), 0);
        dc.TextOut(100, -100, "Page 2");
        EXPECT_GT(dc.EndPage(), 0);
        EXPECT_GT(dc.EndDoc(), 0);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The character after /Page keeps the /Pages tree node out of the count.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2);
}

} // namespace
