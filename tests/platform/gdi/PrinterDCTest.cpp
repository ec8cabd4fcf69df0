/*
 * Prints one page to a PDF file through CPrinterDC and checks the page measures, then checks that
 * unknown printer names leave the context without handle or printer. The calls follow the printing
 * order: create the printer, start the document, start the page, draw, end the page, end the
 * document.
 */
#include "TempDir.h"
#include "platform/gdi/CPrinterDC.h"
#include <QFile>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

TEST(PrinterDC, PdfPrinterGivesAPrintingContextWithAPage)
{
    TempDir dir;
    const std::string path = dir.File("printed.pdf");
    {
        // The context lives in an inner scope so that it is destroyed before the file is read.
        CPrinterDC dc;
        ASSERT_TRUE(dc.CreatePdfPrinterDC(path));
        ASSERT_NE(dc.GetPrinter(), nullptr);
        EXPECT_FALSE(dc.CreatePdfPrinterDC(path)); // one printer per context
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);

        const int dpiX = dc.GetDeviceCaps(LOGPIXELSX);
        const int dpiY = dc.GetDeviceCaps(LOGPIXELSY);
        EXPECT_EQ(dpiX, dc.GetPrinter()->resolution());
        EXPECT_EQ(dpiY, dpiX);
        // A page of paper: between 8 and 9 inches wide (letter or A4), the printable
        // area inside it.
        const int width = dc.GetDeviceCaps(PHYSICALWIDTH);
        // Sizes are in device pixels, so inches are multiplied by the resolution: at 600 dpi,
        // letter paper is 5100 wide, between 4800 and 5400.
        const int height = dc.GetDeviceCaps(PHYSICALHEIGHT);
        EXPECT_GT(width, 8 * dpiX);
        EXPECT_LT(width, 9 * dpiX);
        EXPECT_GT(height, width);
        const int offsetX = dc.GetDeviceCaps(PHYSICALOFFSETX);
        const int offsetY = dc.GetDeviceCaps(PHYSICALOFFSETY);
        EXPECT_GE(offsetX, 0);
        EXPECT_GE(offsetY, 0);
        EXPECT_GT(dc.GetDeviceCaps(HORZRES), 0);
        EXPECT_LE(offsetX + dc.GetDeviceCaps(HORZRES), width);
        EXPECT_LE(offsetY + dc.GetDeviceCaps(VERTRES), height);

        EXPECT_GT(dc.StartDoc("scene"), 0);
        EXPECT_GT(dc.StartPage(), 0);
        EXPECT_TRUE(dc.Rectangle(100, 100, 1000, 1000));
        EXPECT_GT(dc.EndPage(), 0);
        EXPECT_GT(dc.EndDoc(), 0);
    }
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
}

TEST(PrinterDC, UnknownPrinterGivesNoContext)
{
    CPrinterDC dc;
    EXPECT_FALSE(dc.CreatePrinterDC("No printer of this name 7f3a"));
    EXPECT_FALSE(dc.CreatePrinterDC(""));
    // Checked after both failures, so neither attempt may leave anything half created.
    EXPECT_EQ(dc.GetSafeHdc(), nullptr);
    EXPECT_EQ(dc.GetPrinter(), nullptr);
}

} // namespace
