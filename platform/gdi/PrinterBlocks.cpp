/*
 * Carries printer settings between a QPrinter and a pair of global memory blocks, a DEVMODE with
 * the page settings and device names that say which printer is meant. The driver name in the
 * second block decides whether a PDF printer or a queue printer is rebuilt. Each path that creates
 * or changes a printer ends in SetUnprintableBorder, so the margins match the page finally chosen.
 */
#include "PrinterBlocks.h"
#include "platform/services/DevNames.h"
#include "platform/services/PaperCodes.h"
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

// Takes over just the fields flagged in dmFields; a code without a Qt counterpart leaves the
// printer's setting as it was.
void ApplyDevModeToPrinter(const DEVMODE& mode, QPrinter& printer)
{
    if (mode.dmFields & DM_PAPERSIZE) {
        if (const auto id = PageSizeFromPaperCode(mode.dmPaperSize))
            printer.setPageSize(QPageSize(*id));
    }
    if (mode.dmFields & DM_ORIENTATION) {
        if (const auto orientation = OrientationFromCode(mode.dmOrientation))
            printer.setPageOrientation(*orientation);
    }
    if (mode.dmFields & DM_DEFAULTSOURCE) {
        if (const auto source = PaperSourceFromBin(mode.dmDefaultSource))
            printer.setPaperSource(*source);
    }
    // Has to come last: for queue printers the margins are read from the page layout that the size
    // and orientation above have set.
    SetUnprintableBorder(printer);
}

DEVMODE DevModeFromPrinter(const QPrinter& printer)
{
    DEVMODE mode;
    const QPageLayout layout = printer.pageLayout();
    mode.dmOrientation = OrientationCode(layout.orientation());
    mode.dmFields |= DM_ORIENTATION;
    // A zero code means there is no match, so the flag stays unset and ApplyDevModeToPrinter will
    // not touch the paper size.
    if (const short paper = PaperCodeFromPageSize(layout.pageSize().id())) {
        mode.dmPaperSize = paper;
        mode.dmFields |= DM_PAPERSIZE;
    }
    if (const short bin = BinFromPaperSource(printer.paperSource())) {
        mode.dmDefaultSource = bin;
        mode.dmFields |= DM_DEFAULTSOURCE;
    }
    return mode;
}

// Gives the caller both blocks or neither: if one cannot be made, the other is freed and both
// handles become null. Earlier values of the two handles are overwritten, not freed.
bool CreatePrinterBlocks(const QPrinter& printer, HGLOBAL& devMode, HGLOBAL& devNames)
{
    devMode = CreateDevModeBlock(DevModeFromPrinter(printer));
    if (printer.outputFormat() == QPrinter::PdfFormat)
        devNames = CreateDevNamesBlock(kPdfDriverName, kPdfDeviceName, printer.outputFileName().toStdString());
    else
        devNames = CreateDevNamesBlock(kQueueDriverName, printer.printerName().toStdString(), "");
    if (devMode && devNames)
        return true;
    if (devMode)
        GlobalFree(devMode);
    if (devNames)
        GlobalFree(devNames);
    devMode = devNames = nullptr;
    return false;
}

// The names block is essential, since without it no printer can be chosen; an unreadable DEVMODE
// merely leaves the new printer at its defaults.
std::unique_ptr<QPrinter> CreatePrinterFromBlocks(HGLOBAL devMode, HGLOBAL devNames)
{
    std::string driver, device, output;
    if (!ReadDevNames(devNames, driver, device, output))
        return nullptr;
    std::unique_ptr<QPrinter> printer =
        driver == kPdfDriverName ? CreatePdfPrinter(output) : CreateQueuePrinter(device);
    if (!printer)
        return nullptr;
    DEVMODE mode;
    if (ReadDevMode(devMode, mode))
        ApplyDevModeToPrinter(mode, *printer);
    return printer;
}

std::unique_ptr<QPrinter> CreateQueuePrinter(const std::string& name)
{
    if (name.empty())
        return nullptr;
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(name));
    if (info.isNull())
        return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    SetUnprintableBorder(*printer);
    return printer;
}

std::unique_ptr<QPrinter> CreatePdfPrinter(const std::string& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Set explicitly so that the path needs no particular suffix, and before SetUnprintableBorder,
    // which chooses its margins by the output format.
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    printer->setResolution(kPdfResolution);
    SetUnprintableBorder(*printer);
    return printer;
}

// With full page off, painting starts at the margins rather than at the paper's edge. PDF output
// gets a fixed border; other printers get the smallest margins their layout allows.
void SetUnprintableBorder(QPrinter& printer)
{
    printer.setFullPage(false);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const double border = kPdfBorderInches;
        printer.setPageMargins(QMarginsF(border, border, border, border), QPageLayout::Inch);
    } else {
        const QPageLayout layout = printer.pageLayout();
        // The minimum margins come in the layout's own units, so those units are passed along with
        // them.
        printer.setPageMargins(layout.minimumMargins(), layout.units());
    }
}

std::string PrintTargetName(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return printer.outputFileName().isEmpty() ? kPdfDeviceName : printer.outputFileName().toStdString();
    return printer.printerName().toStdString();
}
