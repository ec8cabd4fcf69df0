// A print job of pages on the PDF writer, and the printer blocks that choose a printer.
#include "TempDir.h"
#include "platform/gdi/CPrintJob.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/gdi/PrinterBlocks.h"
#include "platform/services/DevNames.h"
#include "platform/services/PaperCodes.h"
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// How many pages the PDF file has: its page objects.
int PdfPageCount(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    return int(bytes.count("/Type /Page\n")) + int(bytes.count("/Type /Page\r")) + int(bytes.count("/Type /Page>>")) +
           int(bytes.count("/Type /Page "));
}

TEST(CPrintJob, PagesOfANamedDocument)
{
    TempDir dir;
    const std::string path = dir.File("job.pdf");
    {
        CPrinterDC dc;
        ASSERT_TRUE(dc.CreatePdfPrinterDC(path));
        CPrintJob job(dc);
        EXPECT_FALSE(job.StartPage()) << "no page before the document";
        ASSERT_TRUE(job.Start("QVD: scene"));
        EXPECT_FALSE(job.Start("again"));
        for (int page = 0; page < 3; ++page) {
            ASSERT_TRUE(job.StartPage());
            EXPECT_FALSE(job.StartPage()) << "one page at a time";
            dc.Rectangle(100, 100, 200 + 100 * page, 300);
            EXPECT_TRUE(job.EndPage());
        }
        EXPECT_EQ(job.GetPageCount(), 3);
        EXPECT_EQ(dc.GetPrinter()->docName().toStdString(), "QVD: scene");
        EXPECT_TRUE(job.End());
        EXPECT_FALSE(job.End());
    }
    EXPECT_EQ(PdfPageCount(path), 3);
}

TEST(CPrintJob, AJobLeftOpenIsEnded)
{
    TempDir dir;
    const std::string path = dir.File("open.pdf");
    {
        CPrinterDC dc;
        ASSERT_TRUE(dc.CreatePdfPrinterDC(path));
        CPrintJob job(dc);
        ASSERT_TRUE(job.Start("left open"));
        ASSERT_TRUE(job.StartPage());
        dc.Rectangle(10, 10, 500, 500);
    }
    EXPECT_EQ(PdfPageCount(path), 1);
}

// The device mode and names of the PDF writer bring back its paper, orientation, bin and
// file; a queue the system does not have gives no printer.
TEST(PrinterBlocks, PdfWriterRoundTrip)
{
    TempDir dir;
    std::unique_ptr<QPrinter> printer = CreatePdfPrinter(dir.File("a.pdf"));
    EXPECT_EQ(printer->resolution(), kPdfResolution);
    printer->setPageSize(QPageSize(QPageSize::Legal));
    printer->setPageOrientation(QPageLayout::Landscape);
    HGLOBAL devMode = nullptr, devNames = nullptr;
    ASSERT_TRUE(CreatePrinterBlocks(*printer, devMode, devNames));
    std::string driver, device, output;
    ASSERT_TRUE(ReadDevNames(devNames, driver, device, output));
    EXPECT_EQ(driver, kPdfDriverName);
    EXPECT_EQ(device, kPdfDeviceName);
    EXPECT_EQ(output, dir.File("a.pdf"));
    DEVMODE mode;
    ASSERT_TRUE(ReadDevMode(devMode, mode));
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_LEGAL);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);

    std::unique_ptr<QPrinter> back = CreatePrinterFromBlocks(devMode, devNames);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(back->pageLayout().pageSize().id(), QPageSize::Legal);
    EXPECT_EQ(back->pageLayout().orientation(), QPageLayout::Landscape);
    // The quarter inch it cannot print on stays after the paper changed.
    const QMarginsF margins = back->pageLayout().margins(QPageLayout::Inch);
    EXPECT_DOUBLE_EQ(margins.left(), kPdfBorderInches);
    EXPECT_DOUBLE_EQ(margins.bottom(), kPdfBorderInches);
    GlobalFree(devMode);
    GlobalFree(devNames);

    HGLOBAL queue = CreateDevNamesBlock(kQueueDriverName, "No queue 51ab", "");
    EXPECT_EQ(CreatePrinterFromBlocks(nullptr, queue), nullptr);
    EXPECT_EQ(CreatePrinterFromBlocks(nullptr, nullptr), nullptr);
    GlobalFree(queue);
}

TEST(PrinterBlocks, DeviceModeDeclaresOnlyWhatHasACode)
{
    TempDir dir;
    std::unique_ptr<QPrinter> printer = CreatePdfPrinter(dir.File("b.pdf"));
    printer->setPageSize(QPageSize(QSizeF(100, 100), QPageSize::Millimeter));
    const DEVMODE mode = DevModeFromPrinter(*printer);
    EXPECT_EQ(mode.dmFields & DM_PAPERSIZE, 0u) << "a custom size has no paper code";
    EXPECT_NE(mode.dmFields & DM_ORIENTATION, 0u);

    // Codes without a counterpart leave the printer as it was.
    DEVMODE odd;
    odd.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    odd.dmPaperSize = DMPAPER_USER + 5;
    odd.dmOrientation = 7;
    printer->setPageSize(QPageSize(QPageSize::A5));
    ApplyDevModeToPrinter(odd, *printer);
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);
}

} // namespace
