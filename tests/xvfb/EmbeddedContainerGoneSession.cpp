// A container ends (killed, as a crash) while its drawing is open in the real program on a
// real X server, with or without a session bus: the program's window says so at once; a
// rectangle drawn there and Ctrl+S (Update) then say that the update could not be
// delivered, the window keeps its modified mark, and the copy the user saves from the
// message's Yes holds the rectangle; closing with a further change asks the same. The gone
// container's storage keeps what it held.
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
#include <csignal>
#include <cstdio>
#include <string>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

QByteArray Bytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The program's window that is not its main one: the message or dialog it shows.
QString OtherWindow(qint64 program, const QString& main)
{
    for (const QString& window :
         XdoTool({"search", "--onlyvisible", "--pid", QString::number(program)}).split('\n', Qt::SkipEmptyParts)) {
        if (window != main)
            return window;
    }
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s REGSVR CONTAINER COMLIB MODULE SCREENSHOTS\n", argv[0]);
        return 2;
    }
    const bool bus = !qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty();
    const char* mode = bus ? "over the bus" : "on a storage file";
    InstallEngineServices(kEnvironment::Module());
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    if (!PrepareEmbedding(folder, argv[1], {argv[3], argv[4]}))
        return 1;
    const std::string scene = folder.filePath("scene.qvd").toStdString();
    const std::string storage = folder.filePath("storage.qvd").toStdString();
    // The save dialog opens in the user's documents folder, with the drawing's title as the
    // name: the copy goes there, nothing typed.
    QDir(folder.path()).mkpath("documents");
    QFile dirs(folder.filePath("config/user-dirs.dirs"));
    if (!dirs.open(QIODevice::WriteOnly) ||
        dirs.write("XDG_DOCUMENTS_DIR=\"" + folder.filePath("documents").toUtf8() + "\"\n") <= 0)
        return 1;
    dirs.close();
    const std::string copy = folder.filePath("documents/Drawing in Gone.qvd").toStdString();
    if (WriteScene(scene).empty())
        return 1;

    QProcess container;
    QByteArray out;
    qint64 program = 0;
    const auto fail = [&](const char* what) {
        std::fprintf(stderr, "container gone %s: %s\ncontainer output:\n%s\ncontainer errors:\n%s\n", mode, what,
                     out.constData(), container.readAllStandardError().constData());
        SaveScreen(argv[5], bus ? "container-gone-bus-failed" : "container-gone-failed");
        if (container.state() != QProcess::NotRunning) {
            container.kill();
            container.waitForFinished(5000);
        }
        if (program > 0)
            kill(static_cast<pid_t>(program), SIGKILL);
        return 1;
    };
    container.start(argv[2], {});
    if (!container.waitForStarted(kWaitMs))
        return fail("the container did not start");
    const auto printed = [&](const char* text) {
        return WaitFor([&] {
                   out += container.readAllStandardOutput();
                   return out.contains(text) || container.state() != QProcess::Running;
               }) &&
               out.contains(text);
    };
    container.write(QByteArray("name Gone\ninsert CorvaneDraw.Drawing \"") + scene.c_str() + "\" \"" +
                    storage.c_str() + "\"\nshow\nverb 0\n");
    if (!printed("verb 0 done"))
        return fail("the open verb did not reach the program");
    QString window;
    WaitFor([&] {
        window = XdoTool({"search", "--onlyvisible", "--name", "Drawing in Gone"}).section('\n', 0, 0);
        return !window.isEmpty();
    });
    if (window.isEmpty())
        return fail("no program window showed the drawing");
    program = XdoTool({"getwindowpid", window}).toLongLong();
    const auto title = [&] { return XdoTool({"getwindowname", window}); };
    const auto shown = [&](int windows) { return WaitFor([&] { return ShownWindows(program) == windows; }); };
    if (!shown(1))
        return fail("the program's window never stood alone");
    const QByteArray stored = Bytes(storage);

    // The container crashes: the program's window says so at once.
    container.kill();
    container.waitForFinished(kWaitMs);
    out += container.readAllStandardOutput();
    QString told;
    QString box = WaitForMessage(program, window, "The container of Drawing in Gone has closed", &told);
    if (box.isEmpty() || !told.contains("Save a copy of the drawing to a file?"))
        return fail(("the message at the container's end: " + told).toUtf8().constData());
    SaveScreen(argv[5], bus ? "container-gone-bus-told" : "container-gone-told");
    if (!AnswerMessage(program, box, "n") || !shown(1))
        return fail("the message did not go");

    if (const char* failed = DrawRectangle(window, program))
        return fail(failed);

    // Update: not delivered, said so; the mark stays; Yes saves a copy.
    XdoTool({"key", "--window", window, "ctrl+s"});
    QString undelivered;
    box = WaitForMessage(program, window, "The update could not be delivered", &undelivered);
    if (box.isEmpty() || !undelivered.contains("Save a copy of the drawing to a file?"))
        return fail(("the message of Update: " + undelivered).toUtf8().constData());
    if (!title().contains('*'))
        return fail("the window lost its modified mark on an update that was not delivered");
    SaveScreen(argv[5], bus ? "container-gone-bus-update" : "container-gone-update");
    if (!AnswerMessage(program, box, "y"))
        return fail("the message of Update did not go");
    // The save dialog, with the name the copy gets.
    QString dialog;
    if (!WaitFor([&] {
            dialog = OtherWindow(program, window);
            return !dialog.isEmpty() && XdoTool({"getwindowname", dialog}) == "Save As";
        }))
        return fail("no file dialog for the copy");
    WaitFor([&] {
        if (OtherWindow(program, window).isEmpty())
            return true;
        XdoTool({"windowfocus", "--sync", dialog});
        XdoTool({"key", "--window", dialog, "Return"});
        return WaitFor([&] { return OtherWindow(program, window).isEmpty(); }, 3000);
    });
    int rectangles = 0;
    if (!WaitFor([&] { return SketchMembers(copy, &rectangles) == 2 && rectangles == 2; }))
        return fail("the copy does not hold the rectangle");
    if (!WaitFor([&] { return !title().contains('*'); }))
        return fail("the window still shows a change once the copy holds it");
    if (Bytes(storage) != stored)
        return fail("the gone container's storage changed");

    // Another rectangle, then File, Exit: asked the same before the changes go; No ends
    // the program.
    if (const char* failed = DrawRectangle(window, program))
        return fail(failed);
    XdoTool({"windowfocus", "--sync", window});
    XdoTool({"key", "--window", window, "alt+f"});
    if (!shown(2))
        return fail("the File menu never opened");
    XdoTool({"key", "--window", window, "x"});
    QString closing;
    box = WaitForMessage(program, window, "has closed and cannot take the changes", &closing);
    if (box.isEmpty() || !closing.contains("Save a copy of the drawing to a file before closing?"))
        return fail(("the message on closing: " + closing).toUtf8().constData());
    AnswerMessage(program, box, "n");
    if (!WaitFor([&] { return !QDir(QString("/proc/%1").arg(program)).exists(); }))
        return fail("the program did not end after File, Exit");
    std::printf("container gone %s: told at once, update refused, copy kept; screenshots in %s\n", mode, argv[5]);
    return 0;
}
