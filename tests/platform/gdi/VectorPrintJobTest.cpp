// A print job of pages on the PDF writer, and the printer blocks that choose a printer.
#include "FilePermissionsBind.h"
#include "SavingChild.h"
#include "TempDir.h"
#include "TemporarySwap.h"
#include "platform/base/CReplacementFile.h"
#include "platform/gdi/CPrintJob.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/gdi/PrinterBlocks.h"
#include "platform/services/DevNames.h"
#include "platform/services/PaperCodes.h"
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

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

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The files a print left beside its target in the folder.
std::vector<std::string> NewFilesIn(const TempDir& dir)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().extension() == ".tmp")
            found.push_back(entry.path().string());
    return found;
}

// One page printed to the PDF file; true when the job ended well.
bool PrintOnePage(const std::string& path)
{
    CPrinterDC dc;
    if (!dc.CreatePdfPrinterDC(path))
        return false;
    CPrintJob job(dc);
    if (!job.Start("scene") || !job.StartPage())
        return false;
    dc.Rectangle(100, 100, 500, 500);
    const bool ended = job.End();
    // The printer still names the file it was given.
    return ended && dc.GetPrinter()->outputFileName().toStdString() == path;
}

// A print to a file is written beside the file of that name, readable by its owner alone
// whatever the old file allows, while the old file stays as it was; the whole document
// then takes the old file's place and permissions.
TEST(CPrintJob, APdfIsWrittenBesideTheFileItReplaces)
{
    TempDir dir;
    const std::string path = dir.File("scene.pdf");
    struct HookGuard {
        ~HookGuard() { CReplacementFile::SetStepHook(nullptr); }
    } guard;
    for (const mode_t mode : {mode_t(0600), mode_t(0644)}) {
        SCOPED_TRACE(mode);
        std::ofstream(path, std::ios::binary) << "old";
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        mode_t writing = 0;
        std::string before;
        int pages = 0;
        CReplacementFile::SetStepHook([&](CReplacementFile::Step step, const std::string& newFile) {
            if (step != CReplacementFile::Step::Written)
                return;
            writing = ModeOf(newFile);
            before = FileText(path);
            pages = PdfPageCount(newFile);
        });
        EXPECT_TRUE(PrintOnePage(path));
        CReplacementFile::SetStepHook(nullptr);
        EXPECT_EQ(writing, mode_t(0600));
        EXPECT_EQ(before, "old");
        EXPECT_EQ(pages, 1);
        EXPECT_EQ(PdfPageCount(path), 1);
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_TRUE(NewFilesIn(dir).empty());
    }
}

// Another user who may write to the folder swaps the file being printed, at any step, for
// a link to a private file or a file of their own: the print fails, the old file stays
// whole, and the PDF writer, which opens its file by name, writes into neither.
TEST(CPrintJob, APdfSwappedAtAnyStepFailsThePrintAndTouchesNothing)
{
    for (const TemporarySwap::Case& c : TemporarySwap::Cases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("scene.pdf");
        TemporarySwap::PutOld(path);
        TemporarySwap swap(c);
        const bool printed = PrintOnePage(path);
        if (swap.SwapsNothing()) {
            EXPECT_TRUE(printed);
            EXPECT_EQ(PdfPageCount(path), 1);
            EXPECT_EQ(ModeOf(path), TemporarySwap::kOldMode);
            continue;
        }
        EXPECT_FALSE(printed);
        EXPECT_TRUE(swap.LeftAlone());
        EXPECT_TRUE(TemporarySwap::OldKept(path));
    }
}

// A job that does not start says which file and why, in the system's words where it has
// them: no file named, a folder that is not there, a folder that may not be written; a
// document without a printer says only why. A job that ends well says nothing.
TEST(CPrintJob, AFailedJobNamesItsFileAndTheReason)
{
    TempDir dir;
    const std::string locked = dir.File("locked");
    std::filesystem::create_directory(locked);
    const struct
    {
        std::string file;
        std::string failure;
    } cases[] = {
        {"", "printing to \"Print to File (PDF)\" failed: no file was named to print to"},
        {dir.File("missing/page.pdf"),
         "printing to \"" + dir.File("missing/page.pdf") + "\" failed: No such file or directory"},
        {locked + "/page.pdf", "printing to \"" + locked + "/page.pdf\" failed: Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CPrinterDC dc;
        ASSERT_TRUE(dc.CreateFromPrinter(CreatePdfPrinter(c.file)));
        ::chmod(locked.c_str(), 0555);
        bool started = false;
        {
            FilePermissionsBind bind;
            CPrintJob job(dc);
            started = job.Start("QVD");
            EXPECT_EQ(job.GetFailure(), c.failure);
        }
        ::chmod(locked.c_str(), 0755);
        EXPECT_FALSE(started);
        EXPECT_TRUE(std::filesystem::is_empty(locked));
    }
    CDC none;
    CPrintJob job(none);
    EXPECT_FALSE(job.Start("QVD"));
    EXPECT_EQ(job.GetFailure(), "printing failed: the print system did not take the job");

    CPrinterDC dc;
    ASSERT_TRUE(dc.CreatePdfPrinterDC(dir.File("fine.pdf")));
    CPrintJob fine(dc);
    ASSERT_TRUE(fine.Start("QVD"));
    ASSERT_TRUE(fine.StartPage());
    EXPECT_TRUE(fine.End());
    EXPECT_EQ(dc.GetDocError(), "");
}

// A print that dies half-way leaves the old file whole; what it wrote beside it, private
// all along, goes with the next print into the folder.
TEST(CPrintJob, APrintThatDiesHalfWayLeavesTheOldFile)
{
    TempDir dir;
    const std::string path = dir.File("scene.pdf");
    std::ofstream(path, std::ios::binary) << "old";
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    SavingChild child([&](const std::function<void()>& halfway) {
        CPrinterDC dc;
        if (!dc.CreatePdfPrinterDC(path))
            return;
        CPrintJob job(dc);
        if (!job.Start("scene") || !job.StartPage())
            return;
        dc.Rectangle(100, 100, 500, 500);
        job.EndPage();
        halfway();
    });
    ASSERT_TRUE(child.IsHalfway());
    EXPECT_EQ(FileText(path), "old");
    const std::vector<std::string> left = NewFilesIn(dir);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(ModeOf(left[0]), mode_t(0600));
    child.Kill();
    EXPECT_EQ(FileText(path), "old");
    EXPECT_EQ(ModeOf(path), mode_t(0600));

    EXPECT_TRUE(PrintOnePage(dir.File("other.pdf")));
    EXPECT_TRUE(NewFilesIn(dir).empty());
    EXPECT_EQ(FileText(path), "old");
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
