// File > Export as users meet it, on a real X server with a window manager: the program
// started by its own start-up function shows its splash for its time, then every format
// the export dialog offers is written through the dialog, driven only by the server's
// pointer and keys: the type picked in the list (the name takes its extension), the size,
// resolution and palette set under "Options >>". ImageMagick reads each picture back at the
// size chosen; the Windows metafile keeps the drawing's proportions inside that size and
// libwmf reads it so; Inkscape reads the enhanced metafile, which the export writes at the
// drawing's own size. A name the export cannot write keeps the dialog open with
// the reason and leaves no file. The About box is looked at last. Pictures of the screen
// at each stage are kept.
#include "ProgramSession.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/CImageExportDlg.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "common/shapes/kCfWrap.h"
#include "common/application/MeasurementFields.h"
#include "common/application/UnitRatios.h"
#include "common/application/kSettings.h"
#include "common/shell/CAboutDlg.h"
#include "desktop/CDesktopProgram.h"
#include "common/shell/CExportFileWnd.h"
#include "common/shell/CImageExportWnd.h"
#include "desktop/CMainFrame.h"
#include "desktop/CSplashWnd.h"
#include "common/shell/ProgramServices.h"
#include "platform/profile/ProfileFolders.h"
#include "platform/ui/CDialogTemplate.h"
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include "tests/support/common/application/ModuleEnvironment.h"

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

bool WriteScene(const std::string& path)
{
    auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 10.0, 100), ModuleEnvironment());
    kLayer* sketch = drawing->AddLayerByName("Sketch");
    sketch->AddShape(new kCfWrap(SRect(-3000, 1500, -1500, 500)), false);
    sketch->AddShape(new kCfWrap(SRect(0, 600, 2500, -900)), false);
    return WriteDrawing(drawing, path);
}

// What a standard program prints for the file; empty when it fails.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(kWaitMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// One export through the dialog.
struct Export {
    QString name;    // typed into the name box
    int type;        // the row picked in the type list (0: the type stays)
    QString written; // the file's name then
    QString width, height, resolution;
    int palette;     // 0: 256 colours, 1: true colour
    QString format;  // ImageMagick's name of the format; "WMF" and "EMF" are read otherwise
};

// The pixels a paper length gives at the resolution, as the export counts them.
int Pixels(const QString& length, const QString& resolution)
{
    const float inches = static_cast<float>(PaperTextToHimetric(length.toStdString())) * (1.0f / 2540.0f);
    return static_cast<int>(resolution.toFloat() * inches);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SPLASH-PICTURE SCREENSHOT-FOLDER\n", argv[0]);
        return 2;
    }
    const QString pictures = argv[2];
    ProgramSession session(argc, argv, "program export");
    // The program's picture lies in its installation folder: here one of the session's
    // own, so that sessions side by side never share it.
    const QString installation = session.UserPath("installation");
    const QString picture = installation + "/splash256.bmp";
    if (!QDir().mkpath(installation) || !QFile::copy(argv[1], picture))
        return session.Fail("no picture to show");
    const std::string installed = GetInstallationFolder();
    SetInstallationFolder(installation.toStdString());
    if (!session.Begin())
        return 1;
    const std::string scene = session.UserPath("scene.qvd").toStdString();
    const QString out = session.UserPath("out");
    QDir().mkpath(out);
    if (!WriteScene(scene))
        return session.Fail("no scene to open");

    // The splash's clock stands still until the server has shown the splash: on a loaded
    // machine that may take longer than the splash's time, which would then run out unseen.
    auto sinceSeen = std::make_shared<QElapsedTimer>();
    session.Program().SetTickSource([sinceSeen] { return sinceSeen->isValid() ? static_cast<DWORD>(sinceSeen->elapsed()) : DWORD(0); });
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (!session.Start({scene}))
        return 1;
    if (!session.Drawing())
        return session.Fail("the scene is not shown");
    session.Drawing()->Environment().Settings().WriteString("Export", "DefaultFolder", out.toStdString());
    CMainFrame& frame = *session.Frame();

    XScript script;
    qint64 splashGone = 0;
    script.Add("the splash shown over the main window", [&] {
        CSplashWnd* splash = session.Program().GetSplashWnd();
        return splash && Exposed(splash) && frame.isVisible();
    }, [&] {
        sinceSeen->start();
        CSplashWnd* splash = session.Program().GetSplashWnd();
        if (!splash->GetPicture().CanPaint())
            script.Fail("the splash has no picture");
        const QPoint offset = splash->frameGeometry().center() - frame.frameGeometry().center();
        if (offset.manhattanLength() > 4)
            script.Fail("the splash is not over the middle of the main window");
        SaveScreen(pictures, "export_splash");
    });
    script.Add("the splash gone", [&] { return session.Program().GetSplashWnd() == nullptr; }, [&] {
        splashGone = sinceStart.elapsed();
        if (splashGone < CDesktopProgram::kSplashTime)
            script.Fail("the splash went after " + std::to_string(splashGone) + " ms");
    });
    session.AddMainWindowStep(script, [&] { return frame.GetShownMenu() == 801; });

    const Export exports[] = {
        {"scene_bmp", 0, "scene_bmp.bmp", "3 in", "2 in", "100", 0, "BMP"},
        {"scene_jpg", 2, "scene_jpg.jpg", "4 in", "3 in", "75", 1, "JPEG"},
        {"scene_tif", 3, "scene_tif.tif", "8 cm", "6 cm", "150", 0, "TIFF"},
        {"scene_pcx", 4, "scene_pcx.pcx", "2.5 in", "2 in", "120", 1, "PCX"},
        {"scene_tga", 5, "scene_tga.tga", "3 in", "3 in", "80", 0, "TGA"},
        {"scene_png", 6, "scene_png.png", "5 in", "2.5 in", "90", 1, "PNG"},
        {"scene_wmf", 7, "scene_wmf.wmf", "6 in", "4 in", "100", 0, "WMF"},
        {"scene.emf", 0, "scene.emf", "5 in", "3 in", "100", 0, "EMF"},
    };
    std::vector<QString> failures;
    for (const Export& e : exports) {
        const std::string what = e.written.toStdString();
        script.Do("File > Export for " + what, [&] { XdoTool({"key", "alt+f"}); });
        script.Add("the File menu open for " + what, [&] { return ShownMenu("&File") != nullptr; },
                   [&] { XdoTool({"key", "e"}); });
        script.Add("the export dialog open for " + what, [&] { return ActiveModal<CExportFileWnd>() != nullptr; },
                   [&, what] {
                       CExportFileWnd* dialog = ActiveModal<CExportFileWnd>();
                       if (&e == &exports[0])
                           SaveScreen(pictures, "export_dialog");
                       ClickAt(Centre(dialog->OptionsButton()));
                   });
        // The fields are clicked where Qt last saw them: each is typed only once the window
        // manager has framed the dialog and the field before reads what was typed, so a
        // dialog still being placed never takes a click meant for another field.
        const auto field = [](UINT id) -> QWidget* {
            CImageExportWnd* options = ActiveModal<CImageExportWnd>();
            QWidget* item = options ? CDialogTemplate::GetDlgItem(*options, id) : nullptr;
            // An editable list is typed into its line.
            if (auto* combo = qobject_cast<QComboBox*>(item); combo && combo->lineEdit())
                return combo->lineEdit();
            return item;
        };
        const auto reads = [field](UINT id, const QString& text) {
            auto* edit = qobject_cast<QLineEdit*>(field(id));
            return edit && edit->text() == text;
        };
        script.Add("the options open and framed for " + what, [&] {
            CImageExportWnd* options = ActiveModal<CImageExportWnd>();
            return options && options->windowHandle() && !options->windowHandle()->frameMargins().isNull();
        }, [&, field] { TypeInto(field(CImageExportDlg::IDC_WIDTH), e.width); });
        script.Add("the width typed for " + what, [&, reads] { return reads(CImageExportDlg::IDC_WIDTH, e.width); },
                   [&, field] { TypeInto(field(CImageExportDlg::IDC_HEIGHT), e.height); });
        script.Add("the height typed for " + what, [&, reads] { return reads(CImageExportDlg::IDC_HEIGHT, e.height); },
                   [&, field] { TypeInto(field(CImageExportDlg::IDC_RESOLUTION), e.resolution); });
        script.Add("the resolution typed for " + what,
                   [&, reads] { return reads(CImageExportDlg::IDC_RESOLUTION, e.resolution); },
                   [&, field] { ClickAt(Centre(field(CImageExportDlg::IDC_PALETTE))); });
        // While a list is open the popup is the active window, so the dialog under it is
        // found as the modal widget.
        const auto palettes = [] {
            auto* options = dynamic_cast<CImageExportWnd*>(QApplication::activeModalWidget());
            return options ? qobject_cast<QComboBox*>(CDialogTemplate::GetDlgItem(*options, CImageExportDlg::IDC_PALETTE)) : nullptr;
        };
        script.Add("the palettes listed for " + what, [palettes] { return ListShown(palettes()); },
                   [&, palettes] { ClickRow(palettes(), e.palette); });
        script.Add("a palette chosen for " + what, [&] {
            CImageExportWnd* options = ActiveModal<CImageExportWnd>();
            auto* palette = options ? qobject_cast<QComboBox*>(CDialogTemplate::GetDlgItem(*options, CImageExportDlg::IDC_PALETTE)) : nullptr;
            return palette && !QApplication::activePopupWidget() && palette->currentIndex() == e.palette;
        }, [&] {
            if (&e == &exports[0])
                SaveScreen(pictures, "export_options");
            XdoTool({"key", "Return"});
        });
        const auto exportDialog = [] { return ActiveModal<CExportFileWnd>(); };
        // The name box offers the files of the folder in a list while the name is typed: the
        // next click waits until the box reads the whole name with no list over it.
        const auto nameTyped = [&] {
            CExportFileWnd* dialog = ActiveModal<CExportFileWnd>();
            return dialog && dialog->NameBox()->text() == e.name && !QApplication::activePopupWidget();
        };
        script.Add("the options taken for " + what, [&] { return ActiveModal<CExportFileWnd>() != nullptr; },
                   [&] { TypeInto(ActiveModal<CExportFileWnd>()->NameBox(), e.name); });
        if (e.type) {
            script.Add("the name typed for " + what, nameTyped,
                       [&] { ClickAt(Centre(ActiveModal<CExportFileWnd>()->findChild<QComboBox*>("fileTypeCombo"))); });
            const auto types = [] {
                auto* dialog = dynamic_cast<CExportFileWnd*>(QApplication::activeModalWidget());
                return dialog ? dialog->findChild<QComboBox*>("fileTypeCombo") : nullptr;
            };
            script.Add("the types listed for " + what, [types] { return ListShown(types()); },
                       [&, types] { ClickRow(types(), e.type - 1); });
            script.Add("the name took the type's extension for " + what, [&] {
                CExportFileWnd* dialog = ActiveModal<CExportFileWnd>();
                return dialog && !QApplication::activePopupWidget() && dialog->NameBox()->text() == out + "/" + e.written;
            });
        }
        if (&e == &exports[0]) {
            // A name the export cannot write: the reason, the dialog stays, no file.
            script.Add("the name typed for " + what, nameTyped,
                       [&] { TypeInto(ActiveModal<CExportFileWnd>()->NameBox(), "scene.xyz"); });
            AddAcceptName(script, "a name of no format", exportDialog, [] { return QString("scene.xyz"); });
            script.Add("the reason shown", [&] {
                return ShownMessage("ExportToFile: Unsupported file extension") != nullptr;
            }, [&] {
                SaveScreen(pictures, "export_failed");
                XdoTool({"key", "Return"});
            });
            script.Add("the dialog still open", [&] { return ActiveModal<CExportFileWnd>() != nullptr; }, [&] {
                if (QFile::exists(out + "/scene.xyz"))
                    script.Fail("a failed export left a file");
                if (ActiveModal<CExportFileWnd>()->NameBox()->text() != "scene.xyz")
                    script.Fail("the typed name is gone");
                TypeInto(ActiveModal<CExportFileWnd>()->NameBox(), e.name);
            });
        }
        AddAcceptName(script, "the name for " + what, exportDialog,
                      [&] { return e.type ? out + "/" + e.written : e.name; });
        script.Add(what + " written", [&] { return NoPopupOrModal() && QFile::exists(out + "/" + e.written); }, [&] {
            const QString file = out + "/" + e.written;
            if (e.format == "WMF") {
                // The placeable header: the picture keeps the drawing's proportions inside
                // the size chosen (6 x 4 in), in 1440 units an inch.
                QFile read(file);
                read.open(QIODevice::ReadOnly);
                const QByteArray header = read.read(22);
                const auto word = [&](int at) {
                    return static_cast<int>(static_cast<qint16>(static_cast<quint8>(header[at]) |
                                                                static_cast<quint8>(header[at + 1]) << 8));
                };
                const int wide = header.size() == 22 ? word(10) - word(6) : 0;
                const int high = header.size() == 22 ? word(12) - word(8) : 0;
                const int inch = header.size() == 22 ? word(14) : 0;
                if (inch != 1440 || std::abs(wide - 6 * 1440) > 2 || high <= 0 || high > 4 * 1440)
                    failures.push_back(e.written + QString(": a picture of %1 x %2 at %3 an inch").arg(wide).arg(high).arg(inch));
                // libwmf reads it in the same proportions.
                const QString svg = out + "/wmf.svg";
                Run("wmf2svg", {"-o", svg, file});
                QFile drawn(svg);
                drawn.open(QIODevice::ReadOnly);
                const QString text = QString::fromUtf8(drawn.readAll());
                const QRegularExpression size("width=\"([0-9.]+)\"\\s+height=\"([0-9.]+)\"");
                const auto match = size.match(text);
                const double ratio = match.hasMatch() && high > 0 && match.captured(2).toDouble() > 0
                                         ? (match.captured(1).toDouble() / match.captured(2).toDouble()) / (double(wide) / high)
                                         : 0.0;
                if (std::abs(ratio - 1.0) > 0.02)
                    failures.push_back(e.written + ": wmf2svg read " + match.captured(0));
                return;
            }
            if (e.format == "EMF") {
                // Inkscape imports enhanced metafiles; the header starts the file, its frame
                // (0.01 mm) the size chosen (5 x 3 in).
                QFile read(file);
                read.open(QIODevice::ReadOnly);
                const QByteArray bytes = read.read(44);
                const QString width = Run("inkscape", {"--query-width", file});
                if (bytes.size() < 44 || bytes.mid(40, 4) != " EMF" || width.toDouble() <= 0) {
                    failures.push_back(e.written + ": not an enhanced metafile Inkscape reads (" + width + ")");
                    return;
                }
                const auto field = [&](int at) {
                    qint32 value = 0;
                    std::memcpy(&value, bytes.constData() + at, 4);
                    return value;
                };
                const int wide = field(32) - field(24);
                const int high = field(36) - field(28);
                if (std::abs(wide - 5 * 2540) > 3 || std::abs(high - 3 * 2540) > 3)
                    failures.push_back(e.written + QString(": a frame of %1 x %2 (0.01 mm)").arg(wide).arg(high));
                return;
            }
            const QString identified = Run("identify", {"-format", "%m %w %h", file});
            const QString expected = QString("%1 %2 %3")
                                         .arg(e.format)
                                         .arg(Pixels(e.width, e.resolution))
                                         .arg(Pixels(e.height, e.resolution));
            // ImageMagick names the bitmap's header version too ("BMP3").
            if (!identified.startsWith(e.format) || identified.section(' ', 1) != expected.section(' ', 1))
                failures.push_back(e.written + ": identify read \"" + identified + "\", not \"" + expected + "\"");
            if (e.palette == 0) {
                const QString colours = Run("identify", {"-format", "%k", file});
                if (colours.toInt() > 256)
                    failures.push_back(e.written + ": " + colours + " colours in a 256-colour picture");
            }
        });
    }

    // Help > About: the version and our picture.
    script.Do("Help > About", [&] { XdoTool({"key", "alt+h"}); });
    script.Add("the Help menu open", [&] { return ShownMenu("&Help") != nullptr; },
               [&] { XdoTool({"key", "a"}); });
    script.Add("the About box open", [&] { return ActiveModal<CAboutDlg>() != nullptr; }, [&] {
        CAboutDlg* about = ActiveModal<CAboutDlg>();
        if (!about->GetPicture().CanPaint())
            script.Fail("the About box has no picture");
        SaveScreen(pictures, "export_about");
        XdoTool({"key", "Return"});
    });
    script.Add("the About box closed", NoPopupOrModal);

    const bool passed = session.Run(script, pictures, "export_failed_run");
    session.End();
    SetInstallationFolder(installed);
    if (!passed)
        return session.Fail(script.Failure());
    if (!failures.empty()) {
        for (const QString& failure : failures)
            session.Fail(failure.toStdString());
        return 1;
    }
    return session.Passed("every format written and read back; the splash went after " + std::to_string(splashGone) +
                          " ms; pictures in " + pictures.toStdString());
}
