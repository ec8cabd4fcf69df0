// A drawing embedded in corvane-testcontainer and edited in the real program on a real X
// server: the drawing server's module registered (the program beside it as the server),
// a drawing inserted and shown in the container, the open verb starting the program in
// its own window with the embedded-editing menu, a rectangle drawn there, Ctrl+S (Update)
// writing the container's storage file, which the container reads back and shows, and
// File, Exit ending the program, which the container hears. The saved storage then holds
// the new rectangle.
// Arguments: corvane-regsvr, corvane-testcontainer, libcorvanecom.so, libqvdrawsrv.so and
// the screenshot folder.
#include "common/engine/EngineServices.h"
#include "common/application/kEnvironment.h"
#include "SketchScene.h"
#include "EmbeddingSession.h"
#include "XScript.h"
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <string>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

int Fail(const char* what, QProcess& container, const QByteArray& out)
{
    std::fprintf(stderr, "embedded drawing: %s\ncontainer output:\n%s\n", what, out.constData());
    if (container.state() != QProcess::NotRunning) {
        container.kill();
        container.waitForFinished(5000);
    }
    std::fprintf(stderr, "container errors:\n%s\n", container.readAllStandardError().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s REGSVR CONTAINER COMLIB MODULE SCREENSHOTS\n", argv[0]);
        return 2;
    }
    InstallEngineServices(kEnvironment::Module());
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    if (!PrepareEmbedding(folder, argv[1], {argv[3], argv[4]}))
        return 1;
    const std::string scene = folder.filePath("scene.qvd").toStdString();
    const std::string storage = folder.filePath("storage.qvd").toStdString();
    if (WriteScene(scene).empty())
        return 1;
    QDir().mkpath(argv[5]);
    // The sessions with and without a bus run side by side: each names its own pictures.
    const bool bus = !qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty();
    const QString mode = bus ? "-bus" : "";
    const QString before = QString(argv[5]) + "/embedded-drawing" + mode + "-container.png";
    const QString after = QString(argv[5]) + "/embedded-drawing" + mode + "-updated.png";

    QProcess container;
    container.start(argv[2], {});
    if (!container.waitForStarted(kWaitMs))
        return Fail("the container did not start", container, {});
    QByteArray out;
    const auto printed = [&](const char* text) {
        return WaitFor(
            [&] {
                out += container.readAllStandardOutput();
                return out.contains(text) || container.state() != QProcess::Running;
            }) &&
               out.contains(text);
    };
    container.write(QByteArray("insert CorvaneDraw.Drawing ") + scene.c_str() + " " + storage.c_str() +
                    "\nshow\nscreenshot " + before.toUtf8() + "\nverb 0\n");
    if (!printed("verb 0 done"))
        return Fail("the open verb did not start the program", container, out);
    // The program's own window, titled after the embedded drawing in its container.
    QString window;
    WaitFor(
        [&] {
            window = XdoTool({"search", "--onlyvisible", "--name", "Drawing in Corvane Test Container"});
            return !window.isEmpty();
        });
    if (window.isEmpty())
        return Fail("no program window appeared", container, out);
    window = window.section('\n', 0, 0);
    const QRect placed = WindowGeometry(window);
    if (placed.width() < 400 || placed.height() < 300)
        return Fail("the program's window is too small", container, out);
    XdoTool({"windowfocus", "--sync", window});
    const auto title = [&] { return XdoTool({"getwindowname", window}); };
    // The program's window and the menus open over it, as many as the server shows.
    const qint64 program = XdoTool({"getwindowpid", window}).toLongLong();
    const auto shown = [&](int windows) { return WaitFor([&] { return ShownWindows(program) == windows; }); };
    // A New Drawing chooser would stand in the way of a drawing that is empty: this one
    // is not, so the editor has the keys.
    if (const char* failed = DrawRectangle(window, program))
        return Fail(failed, container, out);
    SaveScreen(argv[5], "embedded-drawing" + mode + "-program");
    // Ctrl+S is Update here: the container's file is written and read back there.
    const QByteArray seconds = QByteArray::number(kWaitMs / 1000);
    container.write("waitupdate " + seconds + "\n");
    XdoTool({"key", "--window", window, "ctrl+s"});
    if (!printed("updated "))
        return Fail("the container never saw the update", container, out);
    if (!WaitFor([&] { return !title().contains('*'); }))
        return Fail("the program still shows a change after Update", container, out);
    // File, Exit: the program ends and the container hears of it.
    if (!shown(1))
        return Fail("the program's window never stood alone after Update", container, out);
    container.write("waitclose " + seconds + "\n");
    XdoTool({"key", "--window", window, "alt+f"});
    if (!shown(2))
        return Fail("the File menu never opened", container, out);
    XdoTool({"key", "--window", window, "x"});
    if (!printed("object closed"))
        return Fail("the program did not end after File, Exit", container, out);
    container.write("screenshot " + after.toUtf8() + "\nsave\n");
    container.closeWriteChannel();
    if (!container.waitForFinished(kWaitMs))
        return Fail("the container did not end", container, out);
    out += container.readAllStandardOutput();
    int rectangles = 0;
    const int members = SketchMembers(storage, &rectangles);
    if (members != 2 || rectangles != 2) {
        std::fprintf(stderr, "embedded drawing: the storage holds %d shapes, %d rectangles (expected 2, 2)\n",
                     members, rectangles);
        return Fail("the update did not reach the container's storage", container, out);
    }
    if (!out.contains("saved " + after.toUtf8()) || !out.contains("object opened"))
        return Fail("the container's output is not as expected", container, out);
    std::printf("embedded drawing: edited in the program, updated in the container; screenshots %s, %s\n",
                before.toUtf8().constData(), after.toUtf8().constData());
    return 0;
}
