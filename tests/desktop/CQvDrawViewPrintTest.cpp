// The view's printing as a user meets it: Print, Print Direct and Print Preview of one
// page through the program's printer (the PDF writer here), and Page Setup and Print
// Setup storing their choices in the drawing as one step that is saved with it.
#include "PrintTestSupport.h"
#include "FilePermissionsBind.h"
#include <filesystem>
#include <sys/stat.h>
#include "common/editor/CPrintSetupWnd.h"
#include "common/editor/QtPrintDialogServices.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kWrkBk.h"
#include "platform/ui/CDialogTemplate.h"
#include "tests/support/common/application/TestEnvironment.h"
#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <cstdlib>
#include <set>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include "common/application/kPrtSettingsDrawing.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/model/DocumentFiles.h"
#include "platform/gdi/CPrintInfo.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/RasterBackEnd.h"
#include "platform/gdi/VectorBackEnd.h"
#include "platform/ui/CCommandRouter.h"
#include "common/application/CommandIds.h"
#include <QPrintPreviewDialog>
#include <QFile>
#include <QPrintPreviewWidget>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

class CQvDrawViewPrintTest : public PrintWorld
{
protected:
    void Open(const std::string& path)
    {
        ASSERT_TRUE(Start({path}));
        m_view = m_program->GetActiveView();
        ASSERT_NE(m_view, nullptr);
    }
    CCommandRouter& Router() { return m_program->GetMainFrame()->GetRouter(); }
    kDrawing& Drawing() { return *m_view->GetCurrentDrawing(); }
    std::string UndoText()
    {
        std::string text;
        Drawing().History().GetUndoText(text);
        return text;
    }

    CQvDrawView* m_view = nullptr;
};

// The page inside the margins at 600 dpi with a quarter inch the printer cannot reach: the
// border along the margins, the drawing fitted a further quarter inch inside, the border
// 1/64 inch at the drawing's scale (1 in = 20 ft at 24 units a foot: 7.5 units).
TEST_F(CQvDrawViewPrintTest, PreparesThePageInsideTheMargins)
{
    UsePdfPrinter();
    Open(WriteDrawing("scene.qvd", {"Sketch"}));
    struct Case
    {
        const char* margin; // all four; null: the profile's
        RECT area;
    };
    const Case cases[] = {
        {nullptr, {450, 450, 5100 - 600 - 150, 6600 - 600 - 150}},
        {"2 cm", {322, 322, 4477, 5977}}, // 472.4 device units of margin
        {"0 in", {0, 0, 5100 - 300, 6600 - 300}},
        {"what", {450, 450, 4350, 5850}}, // a text without a unit is an inch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin ? c.margin : "profile");
        if (c.margin) {
            kPrtSettingsDrawing settings;
            settings.m_strTopMargin = settings.m_strBottomMargin = c.margin;
            settings.m_strLeftMargin = settings.m_strRightMargin = c.margin;
            Drawing().SetPrintSettings(settings);
        }
        CPrintInfo info;
        info.m_bDirect = true;
        ASSERT_TRUE(m_view->OnPreparePrinting(info));
        EXPECT_EQ(info.GetMaxPage(), 1u);
        const RECT& area = m_view->GetPrintAreaRect();
        EXPECT_EQ(area.left, c.area.left);
        EXPECT_EQ(area.top, c.area.top);
        EXPECT_EQ(area.right, c.area.right);
        EXPECT_EQ(area.bottom, c.area.bottom);
        const RECT& fit = m_view->GetPrintFitRect();
        EXPECT_EQ(fit.left, area.left + 150);
        EXPECT_EQ(fit.bottom, area.bottom - 150);
        EXPECT_EQ(m_view->GetPrintBorderWidth(), 7);
        EXPECT_GT(m_view->GetPrintZoom(), 1.0) << "the 1 in drawing is enlarged to the page";
    }
}

// Print Direct writes one page to the PDF file; rasterised, it shows what the engine's
// own bitmap of the same page shows.
TEST_F(CQvDrawViewPrintTest, PrintDirectWritesThePageTheEngineDraws)
{
    // Chosen after opening: a drawing without printer settings of its own brings the
    // profile's paper back when its view becomes active.
    Open(WriteDrawing("scene.qvd", {"Sketch"}));
    UsePdfPrinter(QPageSize::A6);
    kLayer* sketch = Drawing().FindLayer("Sketch");
    sketch->AddShape(new kCfWrap(SRect(-600, 600, -300, 100)), false);
    ASSERT_TRUE(Router().Execute(kCmdIdPrintDirect));
    EXPECT_EQ(PdfPageCount(PdfPath()), 1);
    const QSizeF size = PdfPageSize(PdfPath());
    EXPECT_NEAR(size.width(), 105 / 25.4 * 72, 1.0);
    EXPECT_NEAR(size.height(), 148 / 25.4 * 72, 1.0);

    // The engine's drawing of the same page on a bitmap with the printer's description.
    CPrintInfo info;
    info.m_bDirect = true;
    ASSERT_TRUE(m_view->OnPreparePrinting(info));
    std::unique_ptr<QPrinter> printer = TheApp().CreateCurrentPrinter();
    GdiDeviceInfo device = VectorBackEnd::DescribeDevice(printer.get(), true);
    QImage engine(device.horzRes, device.vertRes, QImage::Format_ARGB32_Premultiplied);
    engine.fill(Qt::white);
    {
        CDC dc;
        ASSERT_TRUE(dc.Attach(new DeviceContext(std::make_unique<RasterBackEnd>(device, &engine), false)));
        m_view->OnPrepareDC(dc, &info);
        m_view->OnPrint(dc, info);
    }
    const QImage page = RasterPage(PdfPath(), 1, 600);
    ASSERT_FALSE(page.isNull());
    const QImage printable = page.copy(device.physicalOffsetX, device.physicalOffsetY, device.horzRes, device.vertRes);
    engine.save(QString::fromStdString(m_world.user.File("engine.png")));
    EXPECT_GT(ExternalImageTools::Coverage(printable), 0.001) << "something is printed";
    EXPECT_LT(DarkMismatch(printable, engine, 2), 0.01);
}

// An empty drawing prints an empty page with the border along the margins, or none.
TEST_F(CQvDrawViewPrintTest, AnEmptyDrawingPrintsItsBorder)
{
    UsePdfPrinter();
    // An empty drawing's window offers the templates once it is idle; answered OK with no
    // template chosen, the drawing stays empty and its window open (Cancel closes it).
    m_ui.standingDialogs["New Drawing"] = [](QDialog&) { return IDOK; };
    auto workbook = std::make_unique<kWrkBk>();
    auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 20.0, 24), ModuleEnvironment());
    drawing->AddLayerByName("Sketch");
    workbook->AddDrawing(drawing);
    CCorvaneDoc document(ModuleEnvironment(), workbook.release());
    const std::string path = m_world.user.File("empty.qvd");
    ASSERT_EQ(document.SaveToPath(path), 1);
    Open(path);
    for (int border : {1, 0}) {
        SCOPED_TRACE(border);
        m_world.Store().WriteInt("Print", "Border", border);
        ASSERT_TRUE(Router().Execute(kCmdIdPrintDirect));
        ASSERT_EQ(PdfPageCount(PdfPath()), 1);
        const QImage page = RasterPage(PdfPath(), 1, 100);
        ASSERT_EQ(page.width(), 850);
        // Along the middle the border's two sides, 1 in from the paper's edges.
        const std::vector<double> across = DarkRuns(page, page.height() / 2, true);
        const std::vector<double> down = DarkRuns(page, page.width() / 2, false);
        if (border) {
            ASSERT_EQ(across.size(), 2u);
            EXPECT_NEAR(across[0], 100, 1.5);
            EXPECT_NEAR(across[1], 750, 1.5);
            ASSERT_EQ(down.size(), 2u);
            EXPECT_NEAR(down[0], 100, 1.5);
            EXPECT_NEAR(down[1], 1000, 1.5);
        } else {
            EXPECT_TRUE(across.empty());
            EXPECT_EQ(ExternalImageTools::Coverage(page), 0.0);
        }
    }
}

// Print runs the print dialog: cancelled nothing is printed, confirmed the page goes to
// the printer it chose. Without print dialogs, Page Setup, Print Setup and Print are off,
// while Print Direct and Print Preview still work.
TEST_F(CQvDrawViewPrintTest, PrintAsksTheDialogAndTheCommandsActOnlyWhenTheyCan)
{
    UsePdfPrinter();
    Open(WriteDrawing("scene.qvd", {"Sketch"}));
    ASSERT_TRUE(Router().Execute(kCmdIdPrint));
    ASSERT_EQ(m_printDialogs.shown, std::vector<std::string>{"Print"});
    EXPECT_FALSE(ExternalImageTools::FileExists(PdfPath()));

    const std::string chosen = m_world.user.File("chosen.pdf");
    m_printDialogs.print = [&](QPrinter& printer) {
        printer.setOutputFileName(QString::fromStdString(chosen));
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    ASSERT_TRUE(Router().Execute(kCmdIdPrint));
    EXPECT_EQ(PdfPageCount(chosen), 1);
    const QSizeF size = PdfPageSize(chosen);
    EXPECT_NEAR(size.width(), 792, 1);
    EXPECT_EQ(TheApp().GetPrinterName(), kPdfDeviceName);
    DEVMODE mode;
    ASSERT_TRUE(TheApp().GetPrinterDevMode(mode));
    EXPECT_EQ(mode.dmOrientation, DMORIENT_LANDSCAPE) << "the dialog's choice is the program's";

    for (UINT id : {kCmdIdPageSetup, kCmdIdPrintSetup, kCmdIdPrint,
                    kCmdIdPrintDirect, kCmdIdPrintPreview, kCmdIdPrintToScale})
        EXPECT_TRUE(Router().Query(id).IsEnabled()) << id;
    {
        // The dialogs taken away from the environment the program works in: the commands
        // that need them are off, whatever the module's holds.
        m_printDialogs.Environment().SetPrintDialogs(nullptr);
        for (UINT id : {kCmdIdPageSetup, kCmdIdPrintSetup, kCmdIdPrint})
            EXPECT_FALSE(Router().Query(id).IsEnabled()) << id;
        for (UINT id : {kCmdIdPrintDirect, kCmdIdPrintPreview, kCmdIdPrintToScale})
            EXPECT_TRUE(Router().Query(id).IsEnabled()) << id;
        m_printDialogs.Environment().SetPrintDialogs(&m_printDialogs);
    }
}

// A print that produces nothing says so, with the file and the reason: File > Print to a
// file in a read-only folder, or with no file named, and Print Direct alike; the file is
// not made. A cancelled dialog says nothing.
TEST_F(CQvDrawViewPrintTest, APrintThatFailsSaysWhereAndWhy)
{
    namespace fs = std::filesystem;
    const std::string locked = m_world.user.File("locked");
    fs::create_directory(locked);
    const std::string denied = locked + "/page.pdf";
    UsePdfPrinter();
    Open(WriteDrawing("scene.qvd", {"Sketch"}));
    const struct
    {
        UINT command;
        std::string file; // the file the dialog (or the printer) names
        bool answer;      // the print dialog's
        std::string said; // empty: nothing
    } cases[] = {
        {kCmdIdPrint, denied, true,
         "The drawing was not printed: printing to \"" + denied + "\" failed: Permission denied."},
        {kCmdIdPrint, "", true,
         "The drawing was not printed: printing to \"Print to File (PDF)\" failed: no file was named to print to."},
        {kCmdIdPrint, denied, false, ""},
        {kCmdIdPrintDirect, denied, true,
         "The drawing was not printed: printing to \"" + denied + "\" failed: Permission denied."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.command) + " " + c.file);
        m_messages.messages.clear();
        {
            std::unique_ptr<QPrinter> printer = CreatePdfPrinter(c.file);
            TheApp().TakePrinter(*printer);
        }
        m_printDialogs.print = [&c](QPrinter& printer) {
            printer.setOutputFileName(QString::fromStdString(c.file));
            return c.answer;
        };
        ::chmod(locked.c_str(), 0555);
        {
            FilePermissionsBind bind;
            ASSERT_TRUE(Router().Execute(c.command));
        }
        ::chmod(locked.c_str(), 0755);
        if (c.said.empty()) {
            EXPECT_TRUE(m_messages.messages.empty());
        } else {
            ASSERT_EQ(m_messages.messages.size(), 1u);
            EXPECT_EQ(m_messages.messages.back().text, c.said);
        }
        EXPECT_TRUE(fs::is_empty(locked));
    }
}

// Print Preview shows the page the printer would print.
TEST_F(CQvDrawViewPrintTest, PrintPreviewShowsThePage)
{
    UsePdfPrinter();
    Open(WriteDrawing("scene.qvd", {"Sketch"}));
    int pages = -1;
    m_ui.dialogs.push_back([&](QDialog& dialog) {
        auto* widget = dialog.findChild<QPrintPreviewWidget*>();
        if (!widget)
            return IDCANCEL;
        dialog.resize(700, 800);
        dialog.show();
        widget->fitInView();
        widget->updatePreview();
        QApplication::processEvents();
        pages = widget->pageCount();
        SaveScreenshot(dialog, "CQvDrawView_print_preview");
        // The page shows the drawing: dark lines on white paper.
        const QImage shot = dialog.grab().toImage();
        EXPECT_GT(ExternalImageTools::Coverage(shot), 0.01);
        dialog.close();
        return IDCANCEL;
    });
    ASSERT_TRUE(Router().Execute(kCmdIdPrintPreview));
    ASSERT_EQ(m_ui.dialogTitles.size(), 1u);
    EXPECT_EQ(m_ui.dialogTitles.back(), "Print Preview");
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(ExternalImageTools::FileExists(PdfPath())) << "a preview prints nothing";
}

// Page Setup stores the printer and the margins chosen in the drawing as one step, which
// Undo takes back; saved and opened again, the drawing prints with them.
TEST_F(CQvDrawViewPrintTest, PageSetupIsOneStepKeptInTheFile)
{
    UsePdfPrinter();
    Open(WriteDrawing("scene.qvd", {"Sketch"}));
    ASSERT_FALSE(Drawing().HasPrintSettings());
    m_printDialogs.pageSetup = [](QPrinter& printer) {
        const QPageLayout layout = printer.pageLayout();
        QMarginsF margins = layout.margins();
        margins.setLeft(2.0);
        printer.setPageMargins(margins, layout.units());
        printer.setPageSize(QPageSize(QPageSize::Legal));
        return true;
    };
    ASSERT_TRUE(Router().Execute(kCmdIdPageSetup));
    kPrtSettingsDrawing settings;
    ASSERT_TRUE(Drawing().GetPrintSettings(settings));
    EXPECT_EQ(settings.m_strLeftMargin, "2 in");
    EXPECT_EQ(settings.m_strTopMargin, "1 in");
    EXPECT_EQ(settings.m_nPaperSize, DMPAPER_LEGAL);
    EXPECT_EQ(settings.m_strPrinterName, kPdfDeviceName);
    EXPECT_EQ(UndoText(), "Undo Page Setup");
    EXPECT_TRUE(m_view->GetDocument()->IsModified());

    ASSERT_TRUE(Router().Execute(57643)); // Undo
    EXPECT_FALSE(Drawing().HasPrintSettings());
    ASSERT_TRUE(Router().Execute(57644)); // Redo
    ASSERT_TRUE(Drawing().GetPrintSettings(settings));
    EXPECT_EQ(settings.m_strLeftMargin, "2 in");

    // A cancelled page set-up is no step.
    m_printDialogs.pageSetup = nullptr;
    ASSERT_TRUE(Router().Execute(kCmdIdPageSetup));
    EXPECT_EQ(UndoText(), "Undo Page Setup");
    std::string redo;
    Drawing().History().GetRedoText(redo);
    EXPECT_EQ(redo, "Redo ");

    const std::string saved = m_world.user.File("saved.qvd");
    ASSERT_TRUE(m_view->DoSave(saved));
    m_program.reset();
    m_program = std::make_unique<CDesktopProgram>(kEnvironment::Module());
    UsePdfPrinter(QPageSize::Letter);
    Open(saved);
    ASSERT_TRUE(Drawing().GetPrintSettings(settings));
    EXPECT_EQ(settings.m_strLeftMargin, "2 in");
    CPrintInfo info;
    info.m_bDirect = true;
    ASSERT_TRUE(m_view->OnPreparePrinting(info));
    EXPECT_EQ(m_view->GetPrintAreaRect().left, 2 * 600 - 150);
    ASSERT_TRUE(Router().Execute(kCmdIdPrintDirect));
    const QSizeF size = PdfPageSize(PdfPath());
    EXPECT_NEAR(size.height(), 14 * 72, 1) << "the drawing's legal paper";
}

// Print Setup: the printer chosen becomes the drawing's, one step named after it.
TEST_F(CQvDrawViewPrintTest, PrintSetupStoresThePrinterChosen)
{
    UsePdfPrinter();
    Open(WriteDrawing("scene.qvd", {"Sketch"}));
    m_printDialogs.printSetup = [](QPrinter& printer) {
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    ASSERT_TRUE(Router().Execute(kCmdIdPrintSetup));
    kPrtSettingsDrawing settings;
    ASSERT_TRUE(Drawing().GetPrintSettings(settings));
    EXPECT_EQ(settings.m_nOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(settings.m_strLeftMargin, "1 in") << "the profile's margins";
    EXPECT_EQ(UndoText(), "Undo Print Setup");
}

// Print Setup is a dialog of its own: it shows the drawing's paper, orientation and
// source, has OK and Cancel and nothing that prints. OK changes the drawing's set-up
// without printing; Print and Print Direct then print on it, whatever the print dialog
// did to the paper; Cancel changes nothing.
TEST_F(CQvDrawViewPrintTest, PrintSetupIsADialogOfItsOwnThatPrintsNothing)
{
    UsePdfPrinter(QPageSize::A4);
    const std::string path = WriteDrawing("scene.qvd", {"Sketch"});
    {
        // A drawing set up for letter paper, portrait, from the upper tray.
        std::unique_ptr<CCorvaneDoc> document(LoadDocumentFile(ModuleEnvironment(), path));
        ASSERT_NE(document, nullptr);
        kPrtSettingsDrawing settings;
        settings.m_nPaperSize = DMPAPER_LETTER;
        settings.m_nOrientation = DMORIENT_PORTRAIT;
        settings.m_nPaperSource = DMBIN_UPPER;
        document->GetWrkBk()->FindDrawing("Drawing")->SetPrintSettings(settings);
        ASSERT_EQ(document->SaveToPath(path), 1);
    }
    Open(path);
    // The program's real print dialogs for a while.
    QtPrintDialogServices qtDialogs;
    m_program->Environment().SetPrintDialogs(&qtDialogs);
    auto setUp = [&](const std::function<int(CPrintSetupWnd&)>& answer) {
        m_ui.dialogs.push_back([&, answer](QDialog& dialog) -> int {
            auto* window = dynamic_cast<CPrintSetupWnd*>(&dialog);
            EXPECT_NE(window, nullptr);
            if (!window)
                return IDCANCEL;
            window->show();
            EXPECT_EQ(window->windowTitle(), "Print Setup");
            QStringList buttons;
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
                buttons << button->text().remove('&');
            EXPECT_FALSE(buttons.contains("Print")) << buttons.join(", ").toStdString();
            EXPECT_TRUE(buttons.contains("OK") && buttons.contains("Cancel")) << buttons.join(", ").toStdString();
            return answer(*window);
        });
        ASSERT_TRUE(Router().Execute(kCmdIdPrintSetup));
    };
    setUp([&](CPrintSetupWnd& window) {
        EXPECT_EQ(window.PrinterBox()->currentText().toStdString(), kPdfDeviceName);
        EXPECT_EQ(window.PaperBox()->currentText(), QPageSize::name(QPageSize::Letter)) << "the drawing's paper";
        EXPECT_TRUE(window.PortraitButton()->isChecked());
        EXPECT_EQ(window.SourceBox()->currentText(), "Upper Tray");
        SaveScreenshot(window, "CPrintSetupWnd");
        window.PaperBox()->setCurrentIndex(window.PaperBox()->findText(QPageSize::name(QPageSize::Legal)));
        QTest::mouseClick(window.LandscapeButton(), Qt::LeftButton);
        return IDOK;
    });
    EXPECT_FALSE(ExternalImageTools::FileExists(PdfPath())) << "Print Setup prints nothing";
    kPrtSettingsDrawing settings;
    ASSERT_TRUE(Drawing().GetPrintSettings(settings));
    EXPECT_EQ(settings.m_nPaperSize, DMPAPER_LEGAL);
    EXPECT_EQ(settings.m_nOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(settings.m_nPaperSource, DMBIN_UPPER);
    EXPECT_EQ(UndoText(), "Undo Print Setup");

    // Cancelled: nothing changes.
    setUp([&](CPrintSetupWnd& window) {
        EXPECT_EQ(window.PaperBox()->currentText(), QPageSize::name(QPageSize::Legal));
        EXPECT_TRUE(window.LandscapeButton()->isChecked());
        window.PaperBox()->setCurrentIndex(window.PaperBox()->findText(QPageSize::name(QPageSize::A3)));
        return IDCANCEL;
    });
    ASSERT_TRUE(Drawing().GetPrintSettings(settings));
    EXPECT_EQ(settings.m_nPaperSize, DMPAPER_LEGAL);
    m_program->Environment().SetPrintDialogs(&m_printDialogs);

    // Print: a print dialog that leaves its own paper behind still prints the drawing's.
    m_printDialogs.print = [](QPrinter& printer) {
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        return true;
    };
    ASSERT_TRUE(Router().Execute(kCmdIdPrint));
    QSizeF size = PdfPageSize(PdfPath());
    EXPECT_NEAR(size.width(), 14 * 72, 1) << "legal paper turned";
    EXPECT_NEAR(size.height(), 8.5 * 72, 1);
    QFile::remove(QString::fromStdString(PdfPath()));
    ASSERT_TRUE(Router().Execute(kCmdIdPrintDirect));
    size = PdfPageSize(PdfPath());
    EXPECT_NEAR(size.width(), 14 * 72, 1);

    // The program's printer set up with other paper since the drawing's window became
    // active (as /pt's named queue starts): Print Direct still prints on the drawing's.
    UsePdfPrinter(QPageSize::A6, QPageLayout::Portrait);
    QFile::remove(QString::fromStdString(PdfPath()));
    ASSERT_TRUE(Router().Execute(kCmdIdPrintDirect));
    size = PdfPageSize(PdfPath());
    EXPECT_NEAR(size.width(), 14 * 72, 1) << "legal paper turned, not A6";
    EXPECT_NEAR(size.height(), 8.5 * 72, 1);
}

} // namespace

namespace {

// "/p FILE" prints the drawing on the program's printer without a dialog and ends the
// program; "/pt FILE PRINTER" names a printer, and one the system lacks prints nothing.
// Without its file, or /pt without its printer, the program ends at once with status 2,
// having opened no window and asked nothing.
TEST_F(CQvDrawViewPrintTest, TheCommandLinePrintsDirectAndEnds)
{
    UsePdfPrinter();
    const std::string path = WriteDrawing("scene.qvd", {"Sketch"});
    EXPECT_FALSE(Start({"/p", path})) << "the program ends after printing";
    EXPECT_EQ(m_program->GetShellExitCode(), 0);
    EXPECT_EQ(PdfPageCount(PdfPath()), 1);
    EXPECT_TRUE(m_printDialogs.shown.empty());

    const struct
    {
        std::vector<std::string> arguments;
        int exitCode;
    } refused[] = {
        {{"/pt", path, "No printer 9c2e", "cups", ""}, 1},
        {{"/p"}, 2},
        {{"/pt", path}, 2},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.arguments.size());
        QFile::remove(QString::fromStdString(PdfPath()));
        m_program.reset();
        m_program = std::make_unique<CDesktopProgram>(kEnvironment::Module());
        UsePdfPrinter();
        m_ui.dialogTitles.clear();
        EXPECT_FALSE(Start(c.arguments));
        EXPECT_EQ(m_program->GetShellExitCode(), c.exitCode);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(PdfPath())));
        EXPECT_FALSE(m_program->GetMainFrame()->isVisible());
        EXPECT_TRUE(m_ui.dialogTitles.empty());
        if (c.exitCode == 2) {
            EXPECT_TRUE(m_program->GetViews().empty());
        }
    }
}

} // namespace

namespace {

// The print system's own print dialog, accepted as it stands: what it makes of the
// printer is what a user who just presses Print gets. Print Setup is the program's.
class AcceptedPrintDialog : public QtPrintDialogServices
{
public:
    bool RunPrint(QPrinter& printer) override
    {
        QPrintDialog dialog(&printer);
        dialog.show();
        QApplication::processEvents();
        dialog.accept();
        return dialog.result() == QDialog::Accepted;
    }
};

// File > Print, Print Setup and Print to Scale on a real print queue, whose default paper
// (A4) is not the drawing's: print_to_cups_queue runs this with its CUPS server, naming the
// queue and the folder its PDF printer writes to; elsewhere it is skipped.
class CQvDrawViewCupsPrint : public DesktopWorld
{
protected:
    // The page size of the next PDF file the queue writes, once pdfinfo can read it.
    QSizeF NextPage()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            for (const QString& file : QDir(m_out).entryList({"*.pdf"}, QDir::Files, QDir::Name)) {
                const std::string path = (m_out + "/" + file).toStdString();
                if (m_seen.count(path))
                    continue;
                QProcess info;
                info.start("pdfinfo", {QString::fromStdString(path)});
                if (info.waitForFinished(20000) && info.exitCode() == 0) {
                    m_seen.insert(path);
                    return ExternalImageTools::PdfPageSize(path);
                }
            }
            QThread::msleep(200);
        }
        ADD_FAILURE() << "the queue wrote no PDF within 60 s";
        return {};
    }

    QString m_out;
    std::set<std::string> m_seen;
};

TEST_F(CQvDrawViewCupsPrint, PrintAndPrintSetupUseTheDrawingsPaper)
{
    const char* queue = std::getenv("CORVANE_CUPS_QUEUE");
    const char* out = std::getenv("CORVANE_CUPS_OUT");
    if (!queue || !out)
        GTEST_SKIP() << "print_to_cups_queue runs it with its print queue";
    m_out = out;
    const std::string path = WriteDrawing("scene.qvd", {"Sketch"});
    {
        std::unique_ptr<CCorvaneDoc> document(LoadDocumentFile(ModuleEnvironment(), path));
        ASSERT_NE(document, nullptr);
        kPrtSettingsDrawing settings;
        settings.m_strPrinterName = queue;
        settings.m_nPaperSize = DMPAPER_LETTER;
        settings.m_nOrientation = DMORIENT_PORTRAIT;
        settings.m_strTopMargin = settings.m_strBottomMargin = "1 in";
        settings.m_strLeftMargin = settings.m_strRightMargin = "1 in";
        document->GetWrkBk()->FindDrawing("Drawing")->SetPrintSettings(settings);
        ASSERT_EQ(document->SaveToPath(path), 1);
    }
    AcceptedPrintDialog dialogs;
    TestEnvironment accepting;
    accepting.SetPrintDialogs(&dialogs);
    MakeProgramOver(accepting);
    ASSERT_TRUE(Start({path}));
    CCommandRouter& router = m_program->GetMainFrame()->GetRouter();
    auto expectPage = [&](double width, double height, const char* what) {
        const QSizeF size = NextPage();
        EXPECT_NEAR(size.width(), width, 0.5) << what;
        EXPECT_NEAR(size.height(), height, 0.5) << what;
    };

    ASSERT_TRUE(router.Execute(kCmdIdPrint));
    expectPage(612, 792, "File > Print on the drawing's letter paper");

    // Print Setup: legal paper, OK; the next print is on it, and so is Print to Scale.
    m_ui.dialogs.push_back([](QDialog& dialog) -> int {
        auto* window = dynamic_cast<CPrintSetupWnd*>(&dialog);
        if (!window)
            return IDCANCEL;
        EXPECT_EQ(window->PaperBox()->currentText(), QPageSize::name(QPageSize::Letter));
        window->PaperBox()->setCurrentIndex(window->PaperBox()->findText(QPageSize::name(QPageSize::Legal)));
        return IDOK;
    });
    ASSERT_TRUE(router.Execute(kCmdIdPrintSetup));
    ASSERT_TRUE(router.Execute(kCmdIdPrint));
    expectPage(612, 1008, "File > Print after Print Setup chose legal paper");
    m_ui.dialogs.push_back([](QDialog& dialog) -> int {
        dialog.show();
        auto* print = dynamic_cast<QPushButton*>(CDialogTemplate::GetDlgItem(dialog, IDOK));
        if (print)
            QTest::mouseClick(print, Qt::LeftButton);
        return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    ASSERT_TRUE(router.Execute(kCmdIdPrintToScale));
    expectPage(612, 1008, "Print to Scale after Print Setup");
}

} // namespace
