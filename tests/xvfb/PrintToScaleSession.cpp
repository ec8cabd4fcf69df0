// Print to Scale into a PDF file as a user meets it, on a real X server with a window
// manager and no print queue: File > Print Setup keeps "Print to File (PDF)", File > Print
// to Scale takes 1 to 120 without border lines, and Print asks for the file. A file in a
// read-only folder is refused with a message naming it and the reason, the dialog staying
// open; the next file is written, "Print Complete" said, and the PDF read back: a page of
// the drawing's letter paper on which the rectangle 60 feet wide measures 6 inches
// (pdfinfo, pdftoppm). Pictures of the screen at each stage are kept.
#include "ProgramSession.h"
#include "common/application/UnitRatios.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "common/editor/CPrintSetupWnd.h"
#include "common/shapes/kCfWrap.h"
#include "desktop/CPrintScaleDlg.h"
#include "platform/gdi/PrinterBlocks.h"
#include "platform/services/MessageSink.h"
#include "platform/services/PaperCodes.h"
#include "platform/ui/CDialogTemplate.h"
#include "tests/support/FilePermissionsBind.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sys/stat.h>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\nleak:libcups\n";
}

namespace {

// A rectangle 60 ft wide and 30 ft high on letter paper upright, margins of an inch.
bool WriteScene(const std::string& path)
{
    auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 10.0, 24), ModuleEnvironment());
    drawing->AddLayerByName("Sketch")->AddShape(new kCfWrap(SRect(0, 720, 1440, 0)), false);
    kPrtSettingsDrawing settings;
    settings.m_nPaperSize = DMPAPER_LETTER;
    settings.m_nOrientation = DMORIENT_PORTRAIT;
    settings.m_strTopMargin = settings.m_strBottomMargin = "1 in";
    settings.m_strLeftMargin = settings.m_strRightMargin = "1 in";
    drawing->SetPrintSettings(settings);
    return WriteDrawing(drawing, path);
}

// What the program writes on standard output; false when it does not end well.
bool Output(const QString& program, const QStringList& arguments, QString& output)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return false;
    output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

// The centres of the dark runs along the middle row of the page rendered at 300 dpi.
std::vector<double> MiddleRowRuns(const QString& pdf, const QString& work)
{
    std::vector<double> centres;
    QString ignored;
    if (!Output("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", pdf, work + "/page"}, ignored))
        return centres;
    const QImage page(work + "/page.png");
    if (page.isNull())
        return centres;
    const int y = page.height() / 2;
    int start = -1;
    for (int x = 0; x <= page.width(); ++x) {
        const bool dark = x < page.width() && qGray(page.pixel(x, y)) < 128;
        if (dark && start < 0)
            start = x;
        if (!dark && start >= 0) {
            centres.push_back((start + x - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

} // namespace

int main(int argc, char** argv)
{
    // No print queue here: the program offers the PDF writer, as a machine without a
    // printer does. The print system's client asks a server that is not there.
    QTemporaryDir cups;
    setenv("CUPS_SERVER", (cups.path() + "/no-server.sock").toLocal8Bit().constData(), 1);
    const StartedSession started = StartSession(argc, argv, "print to scale session", {"road.qvd"}, WriteScene);
    if (!started.session)
        return started.code;
    ProgramSession& session = *started.session;
    const QString& pictures = started.pictures;
    const QString locked = session.UserPath("locked");
    const QString refused = locked + "/road.pdf";
    const QString written = session.UserPath("road-1-to-120.pdf");
    QDir().mkpath(locked);
    ::chmod(locked.toLocal8Bit().constData(), 0555);
    // While it lives, the superuser too is held to the folder's permissions.
    std::unique_ptr<FilePermissionsBind> bind;

    const auto scaleDialog = [] { return ActiveModal<CPrintScaleDlg>(); };
    const auto item = [&](UINT id) { return CDialogTemplate::GetDlgItem(*scaleDialog(), id); };
    const auto openFileMenuItem = [&](XScript& script, const std::string& what, UINT id) {
        script.Do("File > " + what, [] { XdoTool({"key", "alt+f"}); });
        script.Add("the File menu open for " + what, [id] { return MenuItem(ShownMenu("&File"), id) != nullptr; },
                   [id] { ClickMenuItem(MenuItem(ShownMenu("&File"), id)); });
    };

    XScript script;
    session.AddMainWindowStep(script);
    // Print Setup: the PDF writer, the only printer, chosen with OK.
    openFileMenuItem(script, "Print Setup", kCmdIdPrintSetup);
    script.Add("the Print Setup dialog", [] { return ActiveModal<CPrintSetupWnd>() != nullptr; }, [&] {
        CPrintSetupWnd* setup = ActiveModal<CPrintSetupWnd>();
        if (setup->PrinterBox()->currentText() != kPdfDeviceName)
            script.Fail("Print Setup does not offer the PDF writer: " + setup->PrinterBox()->currentText().toStdString());
        SaveScreen(pictures, "print_to_scale_setup");
        XdoTool({"key", "Return"});
    });
    script.Add("Print Setup closed", NoPopupOrModal);

    // Print to Scale: no border lines, 1 to 120, Apply.
    openFileMenuItem(script, "Print to Scale", kCmdIdPrintToScale);
    script.Add("the Print to Scale dialog", [&] { return scaleDialog() != nullptr; }, [&] {
        auto* border = dynamic_cast<QCheckBox*>(item(CPrintScaleDlg::IDC_BORDER));
        if (border->isChecked())
            ClickAt(Centre(border));
    });
    script.Add("the border lines off", [&] {
        return scaleDialog() && !dynamic_cast<QCheckBox*>(item(CPrintScaleDlg::IDC_BORDER))->isChecked();
    }, [&] { TypeInto(item(CPrintScaleDlg::IDC_SCALE), "120"); });
    script.Add("1 to 120 typed", [&] {
        return scaleDialog() && dynamic_cast<QLineEdit*>(item(CPrintScaleDlg::IDC_SCALE))->text() == "120";
    }, [&] { ClickAt(Centre(item(CPrintScaleDlg::IDC_APPLY))); });
    script.Add("1 to 120 applied on one page", [&] {
        return scaleDialog() && scaleDialog()->GetScale() == 120 && scaleDialog()->GetPagesAcross() == 1 &&
               scaleDialog()->GetPagesDown() == 1;
    }, [&] {
        SaveScreen(pictures, "print_to_scale_dialog");
        ClickAt(Centre(item(IDOK)));
    });

    // A file in a read-only folder: refused by name and reason, nothing written.
    script.Add("the file dialog", [] { return ActiveModal<QFileDialog>() != nullptr; }, [&] {
        bind = std::make_unique<FilePermissionsBind>();
        SaveScreen(pictures, "print_to_scale_file");
        TypeInto(ActiveModal<QFileDialog>()->findChild<QLineEdit*>("fileNameEdit"), refused);
    });
    AddAcceptName(script, "the read-only folder's file", [] { return ActiveModal<QFileDialog>(); },
                  [&] { return refused; });
    const QString denied = "The drawing was not printed: printing to \"" + refused + "\" failed: Permission denied.";
    script.Add("the refusal said", [&] { return ShownMessage(denied) != nullptr; }, [&] {
        bind.reset();
        SaveScreen(pictures, "print_to_scale_refused");
        if (!QDir(locked).isEmpty())
            script.Fail("a file was left in the read-only folder");
        XdoTool({"key", "Return"});
    });
    // The dialog stays for another try: Print again, into a file that can be written.
    script.Add("the Print to Scale dialog again", [&] { return scaleDialog() != nullptr; },
               [&] { ClickAt(Centre(item(IDOK))); });
    script.Add("the file dialog again", [] { return ActiveModal<QFileDialog>() != nullptr; }, [&] {
        TypeInto(ActiveModal<QFileDialog>()->findChild<QLineEdit*>("fileNameEdit"), written);
    });
    AddAcceptName(script, "the PDF file's name", [] { return ActiveModal<QFileDialog>(); }, [&] { return written; });
    script.Add("Print Complete said", [] { return ShownMessage(CPrintScaleDlg::kPrintComplete) != nullptr; }, [&] {
        SaveScreen(pictures, "print_to_scale_complete");
        XdoTool({"key", "Return"});
    });
    script.Add("the dialogs closed", NoPopupOrModal);
    const bool ran = session.Run(script, pictures, "print_to_scale_failed");
    bind.reset();
    ::chmod(locked.toLocal8Bit().constData(), 0755);
    if (!ran)
        return session.Fail(script.Failure());

    // The page of the drawing's letter paper; the 60 ft rectangle 6 inches wide on it.
    QString info;
    Output("pdfinfo", {written}, info);
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
    if (!pages.hasMatch() || pages.captured(1).toInt() != 1 || !size.hasMatch())
        return session.Fail("expected one page in " + written.toStdString() + ": " + info.toStdString());
    if (std::abs(size.captured(1).toDouble() - 612) > 0.5 || std::abs(size.captured(2).toDouble() - 792) > 0.5)
        return session.Fail("expected letter paper, 612 x 792 pt: " + info.toStdString());
    const std::vector<double> sides = MiddleRowRuns(written, session.UserPath());
    if (sides.size() != 2)
        return session.Fail("expected the rectangle's two sides across the middle of the page, found " +
                            std::to_string(sides.size()) + " dark runs");
    const double inches = (sides[1] - sides[0]) / 300.0;
    if (std::abs(inches - 6.0) > 0.01)
        return session.Fail("the 60 ft rectangle measures " + std::to_string(inches) + " in at 1 inch = 10 feet");
    return session.Passed("Print to Scale refused a read-only folder by name and reason and wrote the PDF at 1 to "
                          "120: letter paper, the 60 ft rectangle " + std::to_string(inches) + " in wide");
}
