// The program's print job through a real print queue: a CUPS server of the test's own with
// Debian's PDF printer (scripts/cups-pdf-queue), the program started with /pt to print a
// drawing on that queue, and the PDF the printer writes read back: one page of the drawing's
// legal paper. .ci/run starts the server beforehand and names its folder in
// CORVANE_CUPS_DIR; otherwise the test starts one itself. Where no server can start the test
// says why and is skipped (exit 77), except in CI, where that is a failure.
#include "common/application/UnitRatios.h"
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

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\nleak:libcups\nleak:libgnutls\n";
}

namespace {

constexpr int kSkipped = 77;
constexpr const char* kQueue = "CorvanePDF";

struct Result
{
    int code = -1;
    QString output;
};

Result Run(const QString& program, const QStringList& arguments, int timeoutMs,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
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
    result.output = QString::fromUtf8(process.readAll()).trimmed();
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

bool WriteScene(const std::string& path)
{
    auto workbook = std::make_unique<kWrkBk>();
    auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 20.0, 24));
    kLayer* sketch = drawing->AddLayerByName("Sketch");
    sketch->AddShape(new kCfWrap(SRect(-480, 240, 480, -240)), false);
    kPrtSettingsDrawing settings;
    settings.m_strPrinterName = "No such printer";
    settings.m_nPaperSize = DMPAPER_LEGAL;
    settings.m_nOrientation = DMORIENT_LANDSCAPE;
    settings.m_strTopMargin = settings.m_strBottomMargin = "1 in";
    settings.m_strLeftMargin = settings.m_strRightMargin = "1 in";
    drawing->SetPrintSettings(settings);
    workbook->AddDrawing(drawing);
    CCorvaneDoc document(workbook.release());
    return document.SaveToPath(path) == 1;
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
    InstallEngineServices();
    QTemporaryDir work;
    if (!work.isValid())
        return Fail("no temporary folder");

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
    for (const QString& old : QDir(outDir).entryList({"*.pdf"}, QDir::Files))
        QFile::remove(outDir + "/" + old);

    const std::string drawing = work.filePath("scene.qvd").toStdString();
    if (!WriteScene(drawing))
        return Fail("the drawing could not be written");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CUPS_SERVER", socket);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("CORVANE_SYSTEM_DIR", work.filePath("system"));
    environment.insert("XDG_CONFIG_HOME", work.filePath("config"));
    QDir().mkpath(work.filePath("system"));
    const Result printed = Run(program, {"/pt", QString::fromStdString(drawing), kQueue}, 120000, environment);
    if (!printed.output.isEmpty())
        std::printf("%s\n", qPrintable(printed.output));

    // The printer writes its file once the job has gone through its filters.
    QElapsedTimer clock;
    clock.start();
    QString pdf;
    QString info;
    while (clock.elapsed() < 60000) {
        const QStringList files = QDir(outDir).entryList({"*.pdf"}, QDir::Files);
        if (!files.isEmpty()) {
            pdf = outDir + "/" + files.front();
            const Result read = Run("pdfinfo", {pdf}, 20000);
            if (read.code == 0) {
                info = read.output;
                break;
            }
        }
        QThread::msleep(200);
    }
    if (info.isEmpty())
        return Fail("the queue wrote no PDF within 60 s; the program said: " + printed.output);
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
    if (!pages.hasMatch() || pages.captured(1).toInt() != 1)
        return Fail("expected one page: " + info);
    if (!size.hasMatch())
        return Fail("no page size: " + info);
    const double width = size.captured(1).toDouble(), height = size.captured(2).toDouble();
    // The drawing's legal paper (8.5 x 14 in), not the queue's default A4: the printer
    // writes the sheet upright and turns a landscape page on it.
    if (std::abs(width - 612) > 0.01 || std::abs(height - 1008) > 0.01)
        return Fail("expected a page of legal paper, 612 x 1008 pt: " + info);
    std::printf("print_to_cups_queue: %s, 1 page of %.0f x %.0f pt\n", qPrintable(QFileInfo(pdf).fileName()), width,
                height);
    return 0;
}
