// The program's printer operations: the printer the print dialogs leave becomes the
// program's, a drawing takes it over with its own margins, and the page set-up shows and
// stores the drawing's margins in the user's unit.
#include "ServicesWorld.h"
#include "tests/support/common/application/ScriptedPrintDialogs.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/DefaultPrinter.h"
#include "common/application/DefaultPrinterDC.h"
#include "common/application/kPrintDialogServices.h"
#include "common/application/kPrintSettingsHolder.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/PrinterBlocks.h"
#include "platform/services/DevNames.h"
#include "platform/services/PaperCodes.h"
#include "platform/services/Printers.h"
#include "tests/support/common/application/ScopedModuleApp.h"
#include <QPageLayout>
#include <QPrinter>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// A drawing's printer settings, or none.
class Holder : public kPrintSettingsHolder
{
public:
    bool GetPrintSettings(kPrtSettingsDrawing& settings) const override
    {
        if (!stored)
            return false;
        settings = *stored;
        return true;
    }
    void SetPrintSettings(const kPrtSettingsDrawing& settings) override
    {
        stored = settings;
        ++writes;
    }
    std::optional<kPrtSettingsDrawing> stored;
    int writes = 0;
};

class PrinterOperations : public ::testing::Test
{
protected:
    // The PDF writer on a file becomes the program's printer, as the print dialog leaves it.
    void UsePdfPrinter(QPageSize::PageSizeId size, QPageLayout::Orientation orientation)
    {
        std::unique_ptr<QPrinter> printer = CreatePdfPrinter(m_world.user.File("out.pdf"));
        printer->setPageSize(QPageSize(size));
        printer->setPageOrientation(orientation);
        m_app.TakePrinter(*printer);
    }

    ServicesWorld m_world;
    FakePrinters m_printers; // no printer on the system
    CQvDrawApp m_app;
    ScopedModuleApp m_moduleApp{m_app};
};

TEST_F(PrinterOperations, DeviceNamesReadBackEachText)
{
    HGLOBAL block = CreateDevNamesBlock("PDF", "Print to File (PDF)", "/tmp/a.pdf");
    ASSERT_NE(block, nullptr);
    std::string driver, device, output;
    ASSERT_TRUE(ReadDevNames(block, driver, device, output));
    EXPECT_EQ(driver, "PDF");
    EXPECT_EQ(device, "Print to File (PDF)");
    EXPECT_EQ(output, "/tmp/a.pdf");
    GlobalFree(block);
    // A device offset inside the header names nothing.
    HGLOBAL bad = GlobalAlloc(GMEM_MOVEABLE, sizeof(DEVNAMES) + 4);
    auto* bytes = static_cast<BYTE*>(GlobalLock(bad));
    std::fill(bytes, bytes + sizeof(DEVNAMES) + 4, BYTE(0));
    bytes[2] = 2; // wDeviceOffset = 2
    GlobalUnlock(bad);
    EXPECT_FALSE(ReadDevNames(bad, driver, device, output));
    EXPECT_EQ(device, "Print to File (PDF)") << "untouched";
    GlobalFree(bad);
}

// The PDF writer goes through the blocks and back with its paper, orientation and file,
// and prints like the reference printer: 600 dpi, a quarter inch it cannot print on.
TEST_F(PrinterOperations, PdfWriterGoesThroughTheBlocks)
{
    EXPECT_EQ(CreateDefaultPrinterDC(m_app), nullptr) << "no printer yet";
    UsePdfPrinter(QPageSize::A4, QPageLayout::Landscape);
    EXPECT_EQ(m_app.GetPrinterName(), kPdfDeviceName);
    DEVMODE mode;
    ASSERT_TRUE(m_app.GetPrinterDevMode(mode));
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_A4);
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);

    std::unique_ptr<QPrinter> printer = m_app.CreateCurrentPrinter();
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer->outputFileName().toStdString(), m_world.user.File("out.pdf"));
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);

    std::unique_ptr<CDC> dc(CreateDefaultPrinterDC(m_app));
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(dc->GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(dc->GetDeviceCaps(PHYSICALOFFSETX), 150);
    EXPECT_EQ(dc->GetDeviceCaps(PHYSICALOFFSETY), 150);
    // A4 across: 297 mm (the print system keeps whole points).
    EXPECT_NEAR(dc->GetDeviceCaps(PHYSICALWIDTH), 297.0 / 25.4 * 600, 6);
    EXPECT_NEAR(dc->GetDeviceCaps(PHYSICALHEIGHT), 210.0 / 25.4 * 600, 6);
    EXPECT_EQ(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(PHYSICALWIDTH) - 300);
}

TEST_F(PrinterOperations, StoringThePrinterKeepsTheDrawingsMargins)
{
    Holder drawing;
    m_app.StorePrinterInDrawing(drawing, m_world.Store());
    EXPECT_EQ(drawing.writes, 0) << "no printer, nothing stored";

    UsePdfPrinter(QPageSize::Legal, QPageLayout::Portrait);
    kPrtSettingsDrawing own;
    own.m_strPrinterName = "Office";
    own.m_strTopMargin = "2 cm";
    own.m_strBottomMargin = "3 cm";
    own.m_strLeftMargin = "0.5 in";
    own.m_strRightMargin = "0 in";
    drawing.stored = own;
    m_app.StorePrinterInDrawing(drawing, m_world.Store());
    ASSERT_TRUE(drawing.stored);
    EXPECT_EQ(drawing.stored->m_strPrinterName, kPdfDeviceName);
    EXPECT_EQ(drawing.stored->m_nPaperSize, DMPAPER_LEGAL);
    EXPECT_EQ(drawing.stored->m_nOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(drawing.stored->m_strTopMargin, "2 cm");
    EXPECT_EQ(drawing.stored->m_strBottomMargin, "3 cm");
    EXPECT_EQ(drawing.stored->m_strLeftMargin, "0.5 in");
    EXPECT_EQ(drawing.stored->m_strRightMargin, "0 in");
}

// The margins go to the dialog in the user's unit and come back as paper lengths in it;
// the printer the dialog leaves is the program's even when it is cancelled.
TEST_F(PrinterOperations, PageSetupShowsAndStoresTheMargins)
{
    struct Case
    {
        int unitType;
        const char* top;
        QPageLayout::Unit shownUnit;
        double shownTop;
        double chosenLeft; // in the shown unit
        const char* storedLeft;
        const char* storedTop;
    };
    const Case cases[] = {
        {0, "2 cm", QPageLayout::Inch, 0.787, 1.5, "1.5 in", "0.8 in"},
        {1, "1 in", QPageLayout::Millimeter, 25.4, 30.0, "3 cm", "2.5 cm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unitType);
        m_world.Store().WriteInt("WorldSettings", "UnitType", c.unitType);
        UsePdfPrinter(QPageSize::Letter, QPageLayout::Portrait);
        ScriptedPrintDialogs dialogs;
        Holder drawing;
        kPrtSettingsDrawing own;
        own.LoadDefaults(m_world.Store());
        own.m_strTopMargin = c.top;
        drawing.stored = own;

        // Cancelled: the drawing stays, the landscape chosen is the program's.
        dialogs.pageSetup = [](QPrinter& printer) {
            printer.setPageOrientation(QPageLayout::Landscape);
            return false;
        };
        EXPECT_FALSE(m_app.DoPageSetup(drawing, dialogs.Environment()));
        EXPECT_EQ(drawing.writes, 0);
        EXPECT_EQ(dialogs.shownLayout.units(), c.shownUnit);
        EXPECT_NEAR(dialogs.shownLayout.margins().top(), c.shownTop, 1e-6);
        EXPECT_NEAR(dialogs.shownLayout.margins().left(), c.shownUnit == QPageLayout::Inch ? 1.0 : 25.4, 1e-6);
        DEVMODE mode;
        ASSERT_TRUE(m_app.GetPrinterDevMode(mode));
        EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);

        std::vector<UINT> sent;
        m_app.m_sendToMainWnd = [&](UINT message) { sent.push_back(message); };
        dialogs.pageSetup = [&](QPrinter& printer) {
            QMarginsF margins = printer.pageLayout().margins();
            margins.setLeft(c.chosenLeft);
            printer.setPageMargins(margins, printer.pageLayout().units());
            printer.setPageSize(QPageSize(QPageSize::A4));
            return true;
        };
        EXPECT_TRUE(m_app.DoPageSetup(drawing, dialogs.Environment()));
        EXPECT_EQ(sent, std::vector<UINT>{0x46B});
        ASSERT_TRUE(drawing.stored);
        EXPECT_EQ(drawing.stored->m_nPaperSize, DMPAPER_A4);
        EXPECT_EQ(drawing.stored->m_strLeftMargin, c.storedLeft);
        EXPECT_EQ(drawing.stored->m_strTopMargin, c.storedTop);
        m_app.m_sendToMainWnd = nullptr;
    }
}

// With no printer on the system the page set-up still runs, on the PDF writer a drawing is
// then printed to, starting from the drawing's own paper.
TEST_F(PrinterOperations, WithNoPrinterThePageSetupRunsOnThePdfWriter)
{
    ScriptedPrintDialogs dialogs;
    Holder drawing;
    kPrtSettingsDrawing own;
    own.LoadDefaults(m_world.Store());
    own.m_nPaperSize = DMPAPER_A4;
    own.m_nOrientation = DMORIENT_LANDSCAPE;
    drawing.stored = own;
    QPageSize shownSize;
    QPageLayout::Orientation shownOrientation = QPageLayout::Portrait;
    dialogs.pageSetup = [&](QPrinter& printer) {
        shownSize = printer.pageLayout().pageSize();
        shownOrientation = printer.pageLayout().orientation();
        printer.setPageSize(QPageSize(QPageSize::Legal));
        return true;
    };
    EXPECT_TRUE(m_app.DoPageSetup(drawing, dialogs.Environment()));
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Page Setup"});
    EXPECT_EQ(shownSize.id(), QPageSize::A4);
    EXPECT_EQ(shownOrientation, QPageLayout::Landscape);
    ASSERT_TRUE(drawing.stored);
    EXPECT_EQ(drawing.stored->m_strPrinterName, kPdfDeviceName);
    EXPECT_EQ(drawing.stored->m_nPaperSize, DMPAPER_LEGAL);
}

// Whatever the user's default printer says (the queue printed to, another one, one that
// was removed, none at all), the printer the program prints on carries the drawing's
// paper, orientation and bin when a drawing's window becomes active (before Print, Print
// to Scale, /p and /pt), also when the drawing names a printer the system no longer has. A
// default that names no printer is no default: the first printer listed stands in.
TEST_F(PrinterOperations, TheDrawingsPaperReachesThePrinterWhateverTheDefaultSays)
{
    const char* const queue = "Office";
    struct Case
    {
        const char* what;
        const char* systemDefault;
        const char* answered;   // the default printer's name as the program takes it
        const char* startsFrom; // the printer the program starts from
    };
    const Case cases[] = {
        {"the default names the queue", "Office", "Office", "Office"},
        {"the default names another printer", "Plotter", "Plotter", "Plotter"},
        {"the default names a removed printer", "Gone 7f3a", "", "Plotter"},
        {"there is no default", "", "", "Plotter"},
    };
    kPrtSettingsDrawing legal;
    legal.m_strPrinterName = queue;
    legal.m_nPaperSize = DMPAPER_LEGAL;
    legal.m_nOrientation = DMORIENT_LANDSCAPE;
    legal.m_nPaperSource = DMBIN_MANUAL;
    kPrtSettingsDrawing elsewhere = legal;
    elsewhere.m_strPrinterName = "No such printer";
    const auto expectLegal = [](const CQvDrawApp& app, const std::string& printer, const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(app.GetPrinterName(), printer);
        DEVMODE mode;
        ASSERT_TRUE(app.GetPrinterDevMode(mode));
        EXPECT_EQ(mode.dmPaperSize, DMPAPER_LEGAL);
        EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE);
        EXPECT_EQ(mode.dmDefaultSource, DMBIN_MANUAL);
    };
    m_printers.names = {"Plotter", queue};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_printers.defaultName = c.systemDefault;
        std::string name = "stale";
        EXPECT_TRUE(GetDefaultPrinterName(name));
        EXPECT_EQ(name, c.answered);
        kPrtSettingsDrawing defaults;
        defaults.LoadDefaults(m_world.Store());
        EXPECT_EQ(defaults.m_strPrinterName, name) << "a new drawing's printer";
        {
            CQvDrawApp app;
            ASSERT_TRUE(app.SelectDefaultPrinter());
            EXPECT_EQ(app.GetPrinterName(), c.startsFrom) << "where Print Setup and Page Setup start";
        }
        {
            // The drawing's window becomes active: the printer it names, on its paper.
            CQvDrawApp app;
            app.ApplyDrawingPrinter(legal, nullptr);
            expectLegal(app, queue, "a drawing naming the queue");
        }
        {
            // A drawing naming a printer that is gone prints on the printer the program
            // starts from (which /pt then replaces by the queue, set-up and all).
            CQvDrawApp app;
            app.ApplyDrawingPrinter(elsewhere, nullptr);
            expectLegal(app, c.startsFrom, "a drawing naming a missing printer");
        }
    }
    // No printer at all, whatever the default names: nothing is selected (the dialogs then
    // start from the PDF writer) and nothing is set up.
    m_printers.names.clear();
    for (const char* systemDefault : {"Gone 7f3a", ""}) {
        m_printers.defaultName = systemDefault;
        CQvDrawApp app;
        EXPECT_FALSE(app.SelectDefaultPrinter());
        app.ApplyDrawingPrinter(legal, nullptr);
        EXPECT_EQ(app.GetPrinterName(), "");
        EXPECT_FALSE(app.ApplyDrawingPaper(legal));
    }
}

TEST_F(PrinterOperations, WithoutDialogsThePageSetupCancels)
{
    UsePdfPrinter(QPageSize::Letter, QPageLayout::Portrait);
    Holder drawing;
    EXPECT_FALSE(kEnvironment::Module().PrintDialogs().Offers());
    EXPECT_FALSE(m_app.DoPageSetup(drawing, m_world.Environment()));
    EXPECT_FALSE(drawing.stored);
}

} // namespace
