// The drawing control hosted in corvane-testcontainer on a real X server: the module
// registered, a drawing loaded by name, the window shown and saved as a picture, which
// must show the drawing's preview inside the control's framed rectangle; then the
// control's property frame over the container, its print page pictured, an entry applied
// with OK.
// Arguments: corvane-regsvr, corvane-testcontainer, libcorvanecom.so, libqvdrawx.so and
// the screenshot folder.
#include "ControlTestDrawings.h"
#include "common/application/kEnvironment.h"
#include "common/engine/EngineServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

int Fail(const char* what)
{
    std::fprintf(stderr, "control_in_container: %s\n", what);
    return 1;
}

// Runs a host to its end (bounded); what it printed.
bool Run(const QString& program, const QStringList& arguments, const QByteArray& input, QByteArray& out)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return false;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    out = process.readAllStandardOutput();
    std::fprintf(stderr, "%s", process.readAllStandardError().constData());
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        return Fail("usage: control_in_container REGSVR CONTAINER COMLIB MODULE SCREENSHOTS");
    QCoreApplication application(argc, argv);
    InstallEngineServices(kEnvironment::Module());
    QTemporaryDir dir;
    if (!dir.isValid())
        return Fail("no temporary folder");
    const QString registry = dir.filePath("registry.ini");
    qputenv("CORVANE_REGISTRY", registry.toUtf8());
    QDir(dir.path()).mkpath("system");
    QDir(dir.path()).mkpath("config");
    qputenv("CORVANE_SYSTEM_DIR", dir.filePath("system").toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", dir.filePath("cache").toUtf8());
    const std::string scene = dir.filePath("scene.qvd").toStdString();
    if (!WriteSceneFile(scene))
        return Fail("cannot write the drawing");

    QByteArray out;
    for (const char* module : {argv[3], argv[4]}) {
        if (!Run(argv[1], {module}, {}, out))
            return Fail("registration failed");
    }
    QDir().mkpath(argv[5]);
    const QString picture = QString(argv[5]) + "/control-in-container.png";
    const QString pages = QString(argv[5]) + "/control-in-container-properties.png";
    const QByteArray script = "create QVDRAWX.QvdrawXCtrl.1\n"
                              "set BackColor 16777215\n"
                              "call LoadFromFile \"" + QByteArray::fromStdString(scene) + "\"\n"
                              "get IsDrawingEmpty\n"
                              "show\n"
                              "screenshot " + picture.toUtf8() + "\n"
                              "properties\n"
                              "page 1\n"
                              "type 9107 1.5\n"
                              "screenshot " + pages.toUtf8() + "\n"
                              "press OK\n"
                              "get PrintRectangleLeft\n";
    if (!Run(argv[2], {}, script, out))
        return Fail("the container failed");
    std::printf("%s", out.constData());
    if (!out.contains("IsDrawingEmpty = False") || !out.contains("saved "))
        return Fail("the container did not load and save");
    if (!out.contains("page Print") || !out.contains("properties closed") || !out.contains("PrintRectangleLeft = 1.5"))
        return Fail("the property frame did not write the print rectangle");
    const QImage frame(pages);
    if (frame.width() < 350 || frame.height() < 200)
        return Fail("no picture of the property frame");

    QImage image(picture);
    if (image.isNull())
        return Fail("no screenshot");
    // The control sits at (20, 20), 360 x 260 pixels: a black frame around a white preview
    // with the two rectangles' outlines in it.
    if (image.pixelColor(20, 20) != QColor(Qt::black) || image.pixelColor(379, 279) != QColor(Qt::black))
        return Fail("no frame around the control");
    int drawn = 0, white = 0;
    for (int y = 24; y < 276; ++y) {
        for (int x = 24; x < 376; ++x) {
            const QColor color = image.pixelColor(x, y);
            if (color == QColor(Qt::white))
                ++white;
            else
                ++drawn;
        }
    }
    std::printf("preview: %d drawn, %d background pixels\n", drawn, white);
    if (drawn < 400 || white < drawn)
        return Fail("the preview does not show the drawing");
    // The drawing is wider than the control's shape, so it fills the width: the left
    // rectangle's left edge lies just inside the frame, across its rows.
    bool leftEdge = false;
    for (int x = 22; x < 40 && !leftEdge; ++x)
        leftEdge = image.pixelColor(x, 100) != QColor(Qt::white);
    if (!leftEdge)
        return Fail("the drawing is not fitted to the control's rectangle");
    return 0;
}
