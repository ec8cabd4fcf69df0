// First, with no print server and no display at all, /p and /pt fail with a non-zero status
// and their reason on standard error, for want of a printer and of a readable drawing, and
// end at once with status 2 and the usage without their file or queue.
// The program's print job through a real print queue: a CUPS server of the test's own with
// Debian's PDF printer on two queues (scripts/cups-pdf-queue), the program started with /pt
// to print a drawing on one queue, exiting with 0, and the PDF the printer writes read back:
// one page of the drawing's legal paper. .ci/run starts the server beforehand and names its
// folder in CORVANE_CUPS_DIR; otherwise the test starts one itself. Where no server can start the test
// says why and is skipped (exit 77), except in CI, where that is a failure. Every program
// runs with a CUPS client configuration of the test's own, and every print from the command
// line without a display; /pt prints three times, the user's default printer naming a
// removed queue, the other queue, and none; /p prints on the queue the drawing names, the
// default being the other one, and on the default when the drawing's queue is gone, and
// again with a display named that cannot be opened (an X display no server answers on, a
// Wayland display whose platform plugin is not there); /pt to a queue the server does not
// have prints nothing and names it. A usage mistake ends with 2 whatever the display.
// Then the drawing control, registered and scripted through corvane-script, prints by the
// queue's name: fitted on one page and tiled on several, each page of the drawing's paper, and
// refuses a print area too small and a page count out of range. Then the README's
// scripting example prints through the automation object on the default printer. Then the
// internet edition prints the drawing handed to it as text, hosted in the test container,
// once the container answered its print question with OK. Last of all the desktop program prints through File > Print with
// the print system's dialog, then Print Setup chooses another paper and File > Print and
// Print to Scale print on it, every page of the drawing's paper.
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "common/application/kScale.h"
#include "common/engine/EngineServices.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "common/shapes/kCfWrap.h"
#include "platform/services/PaperCodes.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\nleak:libcups\nleak:libgnutls\n";
}

namespace {

constexpr int kSkipped = 77;
constexpr const char* kQueue = "CorvanePDF";
// The server's second queue, the user's default in one of the runs.
constexpr const char* kOtherQueue = "CorvaneOther";

struct Result
{
    int code = -1;
    // Standard output and standard error, and standard error alone.
    QString output;
    QString errors;
};

Result Run(const QString& program, const QStringList& arguments, int timeoutMs,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Result result;
    if (!process.waitForStarted(timeoutMs)) {
        result.output = program + " did not start";
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        result.output = program + " did not finish in time";
        return result;
    }
    result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    result.output = (QString::fromUtf8(process.readAllStandardOutput()).trimmed() + "\n" + result.errors).trimmed();
    return result;
}

bool InCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

int NotRun(const QString& why)
{
    std::printf("print_to_cups_queue: not run: %s\n", qPrintable(why));
    if (InCi()) {
        std::printf("print_to_cups_queue: CI must run it: failed\n");
        return 1;
    }
    return kSkipped;
}

int Fail(const QString& why)
{
    std::printf("print_to_cups_queue: FAILED: %s\n", qPrintable(why));
    return 1;
}

// The drawing, on legal paper in landscape, names the printer given as its own.
bool WriteScene(const std::string& path, const std::string& printer = "No such printer")
{
    auto workbook = std::make_unique<kWrkBk>();
    auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 20.0, 24), ModuleEnvironment());
    kLayer* sketch = drawing->AddLayerByName("Sketch");
    sketch->AddShape(new kCfWrap(SRect(-480, 240, 480, -240)), false);
    kPrtSettingsDrawing settings;
    settings.m_strPrinterName = printer;
    settings.m_nPaperSize = DMPAPER_LEGAL;
    settings.m_nOrientation = DMORIENT_LANDSCAPE;
    settings.m_strTopMargin = settings.m_strBottomMargin = "1 in";
    settings.m_strLeftMargin = settings.m_strRightMargin = "1 in";
    drawing->SetPrintSettings(settings);
    workbook->AddDrawing(drawing);
    CCorvaneDoc document(ModuleEnvironment(), workbook.release());
    return document.SaveToPath(path) == 1;
}

// The PDF files the queue wrote, once count of them can all be read: name and pdfinfo's text.
std::vector<std::pair<QString, QString>> WaitForPdfs(const QString& outDir, int count)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        const QStringList files = QDir(outDir).entryList({"*.pdf"}, QDir::Files, QDir::Name);
        std::vector<std::pair<QString, QString>> read;
        for (const QString& file : files) {
            const Result info = Run("pdfinfo", {outDir + "/" + file}, 20000);
            if (info.code == 0)
                read.emplace_back(file, info.output);
        }
        if (int(read.size()) >= count)
            return read;
        QThread::msleep(200);
    }
    return {};
}

// The CUPS client configuration of the test's own: its own home, whose ~/.cups/lpoptions
// holds the user's default printer, its own client folder in place of /etc/cups, and no
// default printer from the caller's environment (LPDEST, PRINTER). Nothing of the user's or
// the machine's print settings is read.
QProcessEnvironment OwnCupsClient(const QTemporaryDir& work, QProcessEnvironment environment)
{
    QDir().mkpath(work.filePath("home/.cups"));
    QDir().mkpath(work.filePath("cups-client"));
    environment.insert("HOME", work.filePath("home"));
    environment.insert("CUPS_SERVERROOT", work.filePath("cups-client"));
    environment.remove("LPDEST");
    environment.remove("PRINTER");
    return environment;
}

// The program's environment for a print from the command line: offscreen, with folders of
// its own under work.
QProcessEnvironment ProgramEnvironment(const QTemporaryDir& work)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("CORVANE_SYSTEM_DIR", work.filePath("system"));
    environment.insert("XDG_CONFIG_HOME", work.filePath("config"));
    environment.insert("XDG_DATA_HOME", work.filePath("data"));
    environment.insert("XDG_CACHE_HOME", work.filePath("cache"));
    QDir().mkpath(work.filePath("system"));
    return environment;
}

// A print from the command line as a service or a remote shell starts it: with no display
// of any kind and no platform named; or, given "NAME=VALUE" texts, with the display those
// name (which a print never opens).
QProcessEnvironment WithoutDisplay(QProcessEnvironment environment, const QStringList& display = {})
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(name);
    for (const QString& variable : display)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    return environment;
}

// An X display no server answers on here: ":77", or the next number with no server.
QString UnusableDisplay()
{
    int number = 77;
    while (QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(number)) ||
           QFileInfo::exists(QString("/tmp/.X%1-lock").arg(number)))
        ++number;
    return QString(":%1").arg(number);
}

// The displays a print from the command line is started with besides none: one no server
// answers, and a Wayland one whose platform plugin the program does not have.
QStringList UnopenableX()
{
    return {"DISPLAY=" + UnusableDisplay()};
}

QStringList WaylandWithoutPlugin()
{
    return {"WAYLAND_DISPLAY=corvane-no-compositor", "XDG_SESSION_TYPE=wayland", "QT_QPA_PLATFORM=wayland"};
}

// /p and /pt that cannot hand a job to the print system end with a non-zero status and say
// why on standard error: with no printer, and with a drawing that cannot be read; without
// their file or queue they end at once with the usage and status 2. All without a display.
// Needs no print server: the program is pointed at one that is not there.
int RefusedPrints(const QString& program, const QTemporaryDir& work)
{
    const std::string scene = work.filePath("refused.qvd").toStdString();
    QFile damaged(work.filePath("damaged.qvd"));
    if (!WriteScene(scene) || !damaged.open(QIODevice::WriteOnly) || damaged.write("QVD but no drawing") < 0)
        return Fail("the drawings to refuse could not be written");
    damaged.close();
    QProcessEnvironment environment = OwnCupsClient(work, ProgramEnvironment(work));
    environment.insert("CUPS_SERVER", work.filePath("no-server.sock"));
    constexpr const char* kUsage = "usage: corvane /p FILE | corvane /pt FILE QUEUE";
    const QString file = QString::fromStdString(scene);
    const struct
    {
        QStringList arguments;
        // 0: any failure that says it was not printed.
        int code;
        QString reason;
        QStringList display;
    } cases[] = {
        {{"/p", file}, 0, "there is no printer", {}},
        {{"/pt", file, kQueue}, 0, QString("there is no printer \"") + kQueue + "\"", {}},
        {{"/p", work.filePath("missing.qvd")}, 0, "could not be read", {}},
        {{"/pt", damaged.fileName(), kQueue}, 0, "could not be read", {}},
        {{"/p"}, 2, "/p names no drawing file", {}},
        {{"/PT"}, 2, "/pt names no drawing file", {}},
        {{"/pt", file}, 2, "/pt names no print queue", {}},
        {{"/p"}, 2, "/p names no drawing file", UnopenableX()},
        {{"/pt", file}, 2, "/pt names no print queue", WaylandWithoutPlugin()},
    };
    for (const auto& refused : cases) {
        const Result run = Run(program, refused.arguments, 120000, WithoutDisplay(environment, refused.display));
        const QString what = "corvane " + refused.arguments.join(' ') +
                             (refused.display.isEmpty() ? QString() : " with " + refused.display.join(' '));
        if (refused.code != 0) {
            if (run.code != refused.code || !run.errors.contains(refused.reason) || !run.errors.contains(kUsage))
                return Fail(what + " exited with " + QString::number(run.code) + ", not " +
                            QString::number(refused.code) + " with the usage and \"" + refused.reason + "\": " +
                            run.output);
            continue;
        }
        if (run.code <= 0)
            return Fail(what + " exited with " + QString::number(run.code) + ", not a failure: " + run.output);
        if (!run.errors.contains("was not printed") || !run.errors.contains(refused.reason))
            return Fail(what + " did not say on standard error that it was not printed because " + refused.reason +
                        ": " + run.output);
    }
    std::printf("print_to_cups_queue: /p and /pt without a display, a printer, a readable drawing, their file or "
                "queue failed and said why\n");
    return 0;
}

// What the server says of the queue and its jobs, for a failure's message.
QString QueueState(const QProcessEnvironment& environment)
{
    return "; the queue: " + Run("lpstat", {"-p", kQueue, "-o"}, 20000, environment).output;
}

// The user's default printer in that configuration, as lpoptions keeps it; empty for none.
bool SetUserDefault(const QTemporaryDir& work, const QString& queue)
{
    const QString path = work.filePath("home/.cups/lpoptions");
    QFile::remove(path);
    if (queue.isEmpty())
        return !QFileInfo::exists(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    return file.write(("Default " + queue + "\n").toUtf8()) > 0;
}

// The command line given, without a display: one page of the drawing's legal paper from
// the queue expected, nothing from the other queue.
int PrintFromCommandLine(const QString& program, const QStringList& arguments, const char* queue,
                         const QProcessEnvironment& environment, const QString& serverDir, const QString& what,
                         const QStringList& display = {})
{
    const QString outDir = serverDir + (queue == QString(kQueue) ? "/out" : "/out-other");
    const QString otherDir = serverDir + (queue == QString(kQueue) ? "/out-other" : "/out");
    const Result printed = Run(program, arguments, 120000, WithoutDisplay(environment, display));
    if (!printed.output.isEmpty())
        std::printf("%s\n", qPrintable(printed.output));
    const QString where = " with corvane " + arguments.join(' ') + ", " + what +
                          (display.isEmpty() ? QString() : ", " + display.join(' '));
    if (printed.code != 0)
        return Fail("the program exited with " + QString::number(printed.code) + " after handing its job to the queue" +
                    where + QueueState(environment));

    // The printer writes its file once the job has gone through its filters.
    const auto written = WaitForPdfs(outDir, 1);
    if (written.empty())
        return Fail(QString("the queue ") + queue + " wrote no PDF within 60 s" + where + "; the program said: " +
                    printed.output + "; the other queue's files: " +
                    QDir(otherDir).entryList({"*.pdf"}, QDir::Files).join(", ") + QueueState(environment));
    const QString pdf = outDir + "/" + written.front().first;
    const QString info = written.front().second;
    QFile::remove(pdf);
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
    if (!pages.hasMatch() || pages.captured(1).toInt() != 1)
        return Fail("expected one page" + where + ": " + info);
    if (!size.hasMatch())
        return Fail("no page size" + where + ": " + info);
    const double width = size.captured(1).toDouble(), height = size.captured(2).toDouble();
    // The drawing's legal paper (8.5 x 14 in), not the queue's default A4 nor the letter of
    // a printer set up without it: the printer writes the sheet upright and turns a
    // landscape page on it.
    if (std::abs(width - 612) > 0.01 || std::abs(height - 1008) > 0.01)
        return Fail("expected a page of legal paper, 612 x 1008 pt" + where + ": " + info);
    if (!QDir(otherDir).entryList({"*.pdf"}, QDir::Files).isEmpty())
        return Fail("the other queue printed too" + where);
    std::printf("print_to_cups_queue: %s, 1 page of %.0f x %.0f pt from %s%s\n", qPrintable(QFileInfo(pdf).fileName()),
                width, height, queue, qPrintable(where));
    return 0;
}

int PrintFromControl(const QString& regsvr, const QString& scriptHost, const QString& comLibrary,
                     const QString& control, const QTemporaryDir& work, QProcessEnvironment environment,
                     const QString& outDir, const std::string& scene)
{
    environment.insert("CORVANE_REGISTRY", work.filePath("registry.ini"));
    for (const QString& module : {comLibrary, control}) {
        const Result registered = Run(regsvr, {module}, 60000, environment);
        if (registered.code != 0)
            return Fail("cannot register " + module + ": " + registered.output);
    }
    {
        CCorvaneDoc none(ModuleEnvironment(), new kWrkBk);
        if (none.SaveToPath(work.filePath("none.qvd").toStdString()) != 1)
            return Fail("the empty document could not be written");
    }
    const QString script = work.filePath("print.js");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return Fail("cannot write the script");
    file.write(QString(R"JS(
var c = new ActiveXObject("QVDRAWX.QvdrawXCtrl.1");
function report(what, f) {
    try { var r = f(); console.log(what, "ok", r === undefined ? "" : r); }
    catch (e) { console.log(what, e.number & 0xFFFF, JSON.stringify(e.description)); }
}
c.LoadFromFile("%1");
report("fit", function () { return c.PrintEx("%3", "", 1, 1, 7.5, 10, "PrintJobName=fit"); });
report("tiles", function () { return c.PrintEx(" %3 ", "TilePages=4", 1, 1, 7.5, 10, "PrintJobName=tiles;PrtColor=0"); });
report("2030", function () { return c.PrintEx("%3", "", 1, 1, 2.5, 10, ""); });
report("2040", function () { return c.PrintEx("%3", "", 1, 1, 7.5, 2.5, ""); });
report("2060", function () { return c.PrintEx("%3", "TilePages=101", 1, 1, 7.5, 10, ""); });
c.LoadFromFile("%2");
report("2050", function () { return c.PrintEx("%3", "", 1, 1, 7.5, 10, ""); });
)JS")
                   .arg(QString::fromStdString(scene), work.filePath("none.qvd"), kQueue)
                   .toUtf8());
    file.close();
    const Result run = Run(scriptHost, {script}, 120000, environment);
    std::printf("%s\n", qPrintable(run.output));
    if (run.code != 0)
        return Fail("the script failed");
    const QRegularExpressionMatch tiles = QRegularExpression("^tiles ok (\\d+)$", QRegularExpression::MultilineOption)
                                              .match(run.output);
    for (const char* line : {"fit ok 1", "2030 2030 \"Insufficient print area\"",
                             "2040 2040 \"Insufficient print area\"",
                             "2060 2060 \"TilePages setting (101) out of range\"", "2050 2050 \"Drawing access error\""})
        if (!run.output.contains(line))
            return Fail(QString("the script did not print: ") + line);
    if (!tiles.hasMatch())
        return Fail("the tiled print gave no page count");
    const int tiled = tiles.captured(1).toInt();
    if (tiled < 2 || tiled > 4)
        return Fail("the tiled print should take 2 to 4 pages: " + tiles.captured(0));
    // Two jobs: one page, then the tiles, every page of the drawing's paper.
    const auto pdfs = WaitForPdfs(outDir, 2);
    if (pdfs.size() != 2)
        return Fail("the queue did not write the control's two jobs within 60 s" + QueueState(environment));
    int pages = 0;
    for (const auto& [name, info] : pdfs) {
        const QRegularExpressionMatch count = QRegularExpression("Pages:\\s+(\\d+)").match(info);
        const QRegularExpressionMatch size =
            QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
        if (!count.hasMatch() || !size.hasMatch())
            return Fail("unreadable " + name + ": " + info);
        // The drawing's legal paper, turned: the printer writes the sheet upright.
        if (std::abs(size.captured(1).toDouble() - 612) > 0.01 || std::abs(size.captured(2).toDouble() - 1008) > 0.01)
            return Fail("expected the drawing's legal paper, 612 x 1008 pt: " + info);
        pages += count.captured(1).toInt();
    }
    if (pages != 1 + tiled)
        return Fail(QString("expected %1 pages in all, the queue printed %2").arg(1 + tiled).arg(pages));
    std::printf("print_to_cups_queue: the control printed 1 page and %d tiles of legal paper\n", tiled);
    return 0;
}

// The scripting example of the README, run in the folder of a drawing with the queue as
// the default printer: the automation object prints the drawing on one page.
int PrintExample(const QString& regsvr, const QString& scriptHost, const QString& automationObject,
                 const QString& example, const QTemporaryDir& work, QProcessEnvironment environment,
                 const QString& outDir, const std::string& scene)
{
    environment.insert("CORVANE_REGISTRY", work.filePath("registry.ini"));
    const Result registered = Run(regsvr, {automationObject}, 60000, environment);
    if (registered.code != 0)
        return Fail("cannot register " + automationObject + ": " + registered.output);
    const QString folder = work.filePath("scenes");
    QDir().mkpath(folder);
    if (!QFile::copy(QString::fromStdString(scene), folder + "/scene.qvd"))
        return Fail("cannot copy the drawing for the example");
    for (const QString& old : QDir(outDir).entryList({"*.pdf"}, QDir::Files))
        QFile::remove(outDir + "/" + old);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder);
    process.start(scriptHost, {example});
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        return Fail("the example did not finish in time");
    }
    const QString output = QString::fromUtf8(process.readAll()).trimmed();
    std::printf("%s\n", qPrintable(output));
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return Fail("the example failed");
    if (!output.contains("Exported scene.png") || !output.contains("Printed 1 page(s)"))
        return Fail("the example did not export and print: " + output);
    if (!QFileInfo::exists(folder + "/scene.png"))
        return Fail("the example wrote no picture");
    const auto pdfs = WaitForPdfs(outDir, 1);
    if (pdfs.size() != 1)
        return Fail("the queue did not write the example's job within 60 s");
    const QRegularExpressionMatch count = QRegularExpression("Pages:\\s+(\\d+)").match(pdfs.front().second);
    if (!count.hasMatch() || count.captured(1).toInt() != 1)
        return Fail("expected the example's one page: " + pdfs.front().second);
    std::printf("print_to_cups_queue: the scripting example printed %s\n", qPrintable(pdfs.front().first));
    return 0;
}

// The drawing's text form as a page carries it: two letters "A" to "P" a byte, low half first.
QString TextForm(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString letters;
    for (const char byte : file.readAll()) {
        const auto value = static_cast<unsigned char>(byte);
        letters += QChar('A' + (value & 0x0F));
        letters += QChar('A' + (value >> 4));
    }
    return letters;
}

// The internet edition asks its user before it prints: the container answers its dialog
// with OK, as the user would.
int PrintFromPage(const QString& regsvr, const QString& container, const QString& comLibrary,
                  const QString& edition, const QTemporaryDir& work, QProcessEnvironment environment,
                  const QString& outDir, const std::string& scene)
{
    environment.insert("CORVANE_REGISTRY", work.filePath("page-registry.ini"));
    for (const QString& module : {comLibrary, edition}) {
        const Result registered = Run(regsvr, {module}, 60000, environment);
        if (registered.code != 0)
            return Fail("cannot register " + module + ": " + registered.output);
    }
    for (const QString& old : QDir(outDir).entryList({"*.pdf"}, QDir::Files))
        QFile::remove(outDir + "/" + old);
    const QString text = TextForm(scene);
    if (text.isEmpty())
        return Fail("the drawing could not be read back");
    const QString script = work.filePath("page.txt");
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return Fail("cannot write the container's script");
    file.write(QString("create QVDRAWIX.QvdrawIXCtrl.1\n"
                       "call LoadFromString %1\n"
                       "call PrintEx %2 \"\" 1 1 7.5 10 PrintJobName=page\n"
                       "modal\n"
                       "press OK\n")
                   .arg(text, kQueue)
                   .toUtf8());
    file.close();
    const Result run = Run(container, {script}, 120000, environment);
    std::printf("%s\n", qPrintable(run.output));
    if (run.code != 0 || !run.output.contains("modal Print") || !run.output.contains("PrintEx returned 1"))
        return Fail("the internet edition did not print one page once its user agreed");
    const auto pdfs = WaitForPdfs(outDir, 1);
    if (pdfs.size() != 1)
        return Fail("the queue did not write the page's job within 60 s");
    if (!pdfs.front().second.contains(QRegularExpression("Pages:\\s+1\\b")))
        return Fail("expected one page from the page's job: " + pdfs.front().second);
    std::printf("print_to_cups_queue: the internet edition printed the page's drawing\n");
    return 0;
}

// The desktop program's File > Print with the print system's own dialog, Print Setup and
// Print to Scale on the queue, in the desktop tests' world (its test names the pages it
// expects).
int PrintFromDesktop(const QString& desktopTests, QProcessEnvironment environment, const QString& outDir)
{
    for (const QString& old : QDir(outDir).entryList({"*.pdf"}, QDir::Files))
        QFile::remove(outDir + "/" + old);
    environment.insert("CORVANE_CUPS_QUEUE", kQueue);
    environment.insert("CORVANE_CUPS_OUT", outDir);
    const Result run = Run(desktopTests, {"--gtest_filter=CQvDrawViewCupsPrint.*"}, 240000, environment);
    std::printf("%s\n", qPrintable(run.output));
    if (run.code != 0 || !run.output.contains("[  PASSED  ] 1 test") || run.output.contains("[  SKIPPED ]"))
        return Fail("the desktop program's printing on the queue failed" + QueueState(environment));
    std::printf("print_to_cups_queue: File > Print, Print Setup and Print to Scale printed on the drawing's paper\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM QUEUE-SCRIPT\n", argv[0]);
        return 2;
    }
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString script = QString::fromLocal8Bit(argv[2]);
    InstallEngineServices(kEnvironment::Module());
    QTemporaryDir work;
    if (!work.isValid())
        return Fail("no temporary folder");
    if (const int refused = RefusedPrints(program, work))
        return refused;

    // The server: the one CI started, or one of our own.
    QString serverDir = QString::fromLocal8Bit(qgetenv("CORVANE_CUPS_DIR"));
    bool own = false;
    if (serverDir.isEmpty()) {
        serverDir = work.filePath("cups");
        // The queue's filters run as lp and must reach the server's folder in ours.
        QFile::setPermissions(work.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                               QFile::ExeOther);
        const Result started = Run(script, {"start", serverDir}, 60000);
        if (started.code != 0)
            return NotRun("no CUPS server could start here: " + started.output);
        own = true;
    }
    struct Stop
    {
        bool own;
        QString script, dir;
        ~Stop()
        {
            if (own)
                Run(script, {"stop", dir}, 30000);
        }
    } stop{own, script, serverDir};
    const QString socket = serverDir + "/cups.sock";
    const QString outDir = serverDir + "/out";
    if (!QFileInfo::exists(socket))
        return NotRun("the CUPS server has no socket at " + socket);
    // Files of an earlier run stay out of this one's count.
    for (const QString& folder : {outDir, serverDir + "/out-other"})
        for (const QString& old : QDir(folder).entryList({"*.pdf"}, QDir::Files))
            QFile::remove(folder + "/" + old);

    const std::string drawing = work.filePath("scene.qvd").toStdString();
    if (!WriteScene(drawing))
        return Fail("the drawing could not be written");

    QProcessEnvironment environment = ProgramEnvironment(work);
    environment.insert("CUPS_SERVER", socket);
    environment = OwnCupsClient(work, environment);
    if (Run("lpstat", {"-p", kOtherQueue}, 20000, environment).code != 0)
        return Fail(QString("the server has no second queue ") + kOtherQueue + QueueState(environment));

    // The drawing's paper whatever the user's default printer says: a queue that was
    // removed, another queue, or none at all.
    const std::pair<const char*, QString> defaults[] = {
        {"a default naming a removed queue", "CorvaneGone"},
        {"a default naming another queue", kOtherQueue},
        {"no default", ""},
    };
    const QString file = QString::fromStdString(drawing);
    for (const auto& [what, queue] : defaults) {
        if (!SetUserDefault(work, queue))
            return Fail(QString("cannot set the client's default for ") + what);
        if (const int failed = PrintFromCommandLine(program, {"/pt", file, kQueue}, kQueue, environment, serverDir, what))
            return failed;
    }
    // /p prints on the drawing's own queue, whatever the default; a drawing whose queue is
    // gone prints on the default, on its own paper still.
    const std::string ownQueue = work.filePath("own-queue.qvd").toStdString();
    if (!WriteScene(ownQueue, kQueue) || !SetUserDefault(work, kOtherQueue))
        return Fail("cannot write the drawing of its own queue or set the client's default");
    // Whatever display the environment names, one that cannot be opened too: the print
    // shows no window and needs none.
    const struct
    {
        QString file;
        const char* queue;
        const char* what;
        QStringList display;
    } direct[] = {
        {QString::fromStdString(ownQueue), kQueue, "the drawing naming its queue, the default another", {}},
        {file, kOtherQueue, "the drawing naming a queue that is gone", {}},
        {QString::fromStdString(ownQueue), kQueue, "a display no server answers on", UnopenableX()},
        {QString::fromStdString(ownQueue), kQueue, "a Wayland display without its platform", WaylandWithoutPlugin()},
    };
    for (const auto& print : direct) {
        if (const int failed = PrintFromCommandLine(program, {"/p", print.file}, print.queue, environment, serverDir,
                                                    print.what, print.display))
            return failed;
    }
    // A queue the system does not have prints nothing anywhere and is named.
    const Result missing = Run(program, {"/pt", file, "CorvaneNoSuchQueue"}, 120000, WithoutDisplay(environment));
    if (missing.code <= 0 || !missing.errors.contains("there is no printer \"CorvaneNoSuchQueue\""))
        return Fail("/pt to a queue the server does not have exited with " + QString::number(missing.code) +
                    " and said: " + missing.output);
    for (const QString& folder : {outDir, serverDir + "/out-other"})
        if (!QDir(folder).entryList({"*.pdf"}, QDir::Files).isEmpty())
            return Fail("/pt to a queue the server does not have printed in " + folder);
    // The rest prints with the queue as the user's default printer.
    if (!SetUserDefault(work, kQueue))
        return Fail("cannot set the client's default");
    if (argc < 7)
        return 0;
    const int control = PrintFromControl(argv[3], argv[4], argv[5], argv[6], work, environment, outDir, drawing);
    if (control != 0 || argc < 9)
        return control;
    if (const int example = PrintExample(argv[3], argv[4], argv[7], argv[8], work, environment, outDir, drawing))
        return example;
    if (argc < 12)
        return 0;
    if (const int page = PrintFromPage(argv[3], argv[11], argv[5], argv[9], work, environment, outDir, drawing))
        return page;
    return PrintFromDesktop(argv[10], environment, outDir);
}
