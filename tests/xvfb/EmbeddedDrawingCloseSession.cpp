// A container closes its embedded drawing while the real program shows it on a real X
// server, one container per case: released with nothing changed, closed after an Update,
// closed with a rectangle not yet sent (which the close delivers first), closed without
// saving it (which drops it), and killed. Every ordinary close takes the drawing's window at
// once without a question, and a program the container started ends with it; only the kill
// brings the message that the container has gone. With storage files, over the session bus,
// and (with "user") over the bus in a program the user started, which stays.
// Arguments: corvane-regsvr, corvane-testcontainer, libcorvanecom.so, libqvdrawsrv.so, the
// screenshot folder, corvane, and "user" or nothing.
#include "common/engine/EngineServices.h"
#include "common/application/kEnvironment.h"
#include "SketchScene.h"
#include "EmbeddingSession.h"
#include "XScript.h"
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

struct Case
{
    const char* name;  // the container's, in the window's title "Drawing in <name>"
    bool draw;         // a rectangle drawn in the program's window
    bool update;       // and sent by Update (Ctrl+S)
    const char* close; // the container's line, or null: the container killed
    const char* done;  // what the container prints once it has run the line
    int rectangles;    // what its storage then holds
};

const Case kCases[] = {
    {"Untouched", false, false, "release", "released", 1},
    {"Updated", true, true, "close save", "closed save", 2},
    {"Unsent", true, false, "close save", "closed save", 2},
    {"Dropped", true, false, "close nosave", "closed nosave", 1},
    {"Killed", false, false, nullptr, nullptr, 1},
};

bool Ended(qint64 process)
{
    return !QDir(QString("/proc/%1").arg(process)).exists();
}

// The first shown window whose title holds the text; empty when none does.
QString WindowNamed(const QString& text)
{
    return XdoTool({"search", "--onlyvisible", "--name", text}).section('\n', 0, 0);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 7 && !(argc == 8 && std::strcmp(argv[7], "user") == 0)) {
        std::fprintf(stderr, "usage: %s REGSVR CONTAINER COMLIB MODULE SCREENSHOTS CORVANE [user]\n", argv[0]);
        return 2;
    }
    const bool bus = !qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty();
    const bool byUser = argc == 8;
    const QString mode = byUser ? "user" : bus ? "bus" : "file";
    if (byUser && !bus) {
        std::fprintf(stderr, "embedded close: a program the user started serves over a bus (xvfb-session --bus)\n");
        return 1;
    }
    InstallEngineServices(kEnvironment::Module());
    QTemporaryDir folder;
    if (!folder.isValid() || !PrepareEmbedding(folder, argv[1], {argv[3], argv[4]}))
        return 1;
    const std::string scene = folder.filePath("scene.qvd").toStdString();
    if (WriteScene(scene).empty())
        return 1;

    // The user's own program, with a drawing of the user's: it serves the containers.
    QProcess user;
    if (byUser) {
        const std::string own = folder.filePath("own.qvd").toStdString();
        user.start(argv[6], {QString::fromStdString(WriteScene(own))});
        if (!user.waitForStarted(kWaitMs) || !WaitFor([&] { return !WindowNamed("own.qvd").isEmpty(); })) {
            std::fprintf(stderr, "embedded close: the user's program did not show its drawing\n");
            user.kill();
            user.waitForFinished(5000);
            return 1;
        }
    }

    qint64 program = 0;
    for (const Case& c : kCases) {
        const std::string storage = folder.filePath(QString("%1.qvd").arg(c.name)).toStdString();
        const QString title = QString("Drawing in ") + c.name;
        QProcess container;
        QByteArray out;
        const auto fail = [&](const QString& what) {
            out += container.readAllStandardOutput();
            std::fprintf(stderr, "embedded close (%s), %s: %s\ncontainer output:\n%s\ncontainer errors:\n%s\n",
                         mode.toUtf8().constData(), c.name, what.toUtf8().constData(), out.constData(),
                         container.readAllStandardError().constData());
            SaveScreen(argv[5], "embedded-close-" + mode + "-" + c.name + "-failed");
            if (container.state() != QProcess::NotRunning) {
                container.kill();
                container.waitForFinished(5000);
            }
            if (program > 0)
                kill(static_cast<pid_t>(program), SIGKILL);
            user.waitForFinished(5000);
            return 1;
        };
        const auto printed = [&](const QByteArray& text) {
            return WaitFor([&] {
                       out += container.readAllStandardOutput();
                       return out.contains(text) || container.state() != QProcess::Running;
                   }) &&
                   out.contains(text);
        };
        container.start(argv[2], {});
        if (!container.waitForStarted(kWaitMs))
            return fail("the container did not start");
        container.write(QByteArray("name ") + c.name + "\ninsert CorvaneDraw.Drawing \"" + scene.c_str() + "\" \"" +
                        storage.c_str() + "\"\nshow\nverb 0\n");
        if (!printed("verb 0 done"))
            return fail("the open verb did not reach the program");
        QString window;
        WaitFor([&] { return !(window = WindowNamed(title)).isEmpty(); });
        if (window.isEmpty())
            return fail("no program window showed the drawing");
        program = XdoTool({"getwindowpid", window}).toLongLong();
        if ((program == user.processId()) != byUser)
            return fail("the drawing opened in another program than the one expected");

        if (c.draw) {
            if (const char* failed = DrawRectangle(window, program))
                return fail(failed);
        }
        if (c.update) {
            container.write("waitupdate " + QByteArray::number(kWaitMs / 1000) + "\n");
            XdoTool({"key", "--window", window, "ctrl+s"});
            if (!printed("updated "))
                return fail("the container never heard of the update");
        }

        if (!c.close) {
            // Killed, as a crash: the program says so at once and keeps the window.
            container.kill();
            container.waitForFinished(kWaitMs);
            QString told;
            const QString box = WaitForMessage(program, window, "The container of " + title + " has closed", &told);
            if (box.isEmpty() || !told.contains("Save a copy of the drawing to a file?"))
                return fail("the message at the container's end: " + told);
            SaveScreen(argv[5], "embedded-close-" + mode + "-" + c.name);
            if (!AnswerMessage(program, box, "n"))
                return fail("the message did not go");
            if (WindowNamed(title).isEmpty())
                return fail("the window went with the message");
        } else {
            container.write(QByteArray(c.close) + "\n");
            if (!printed(c.done))
                return fail(QString("the container's ") + c.close + " did not end");
            // The window goes unasked; a program started for the container goes with it,
            // the user's stays with the user's own window alone.
            if (!WaitFor([&] { return WindowNamed(title).isEmpty(); }))
                return fail("the drawing's window stayed");
            if (byUser) {
                if (!WaitFor([&] { return ShownWindows(program) == 1; }) || user.state() != QProcess::Running ||
                    WindowNamed("own.qvd").isEmpty())
                    return fail("the user's program did not go on alone with the user's drawing");
            } else if (!WaitFor([&] { return Ended(program); })) {
                QString told;
                WaitForMessage(program, {}, {}, &told);
                return fail("the program did not end; it shows: " + told);
            }
            SaveScreen(argv[5], "embedded-close-" + mode + "-" + c.name);
            container.closeWriteChannel();
            if (!container.waitForFinished(kWaitMs) || container.exitCode() != 0)
                return fail("the container did not end well");
        }
        int rectangles = 0;
        if (SketchMembers(storage, &rectangles) != c.rectangles || rectangles != c.rectangles)
            return fail(QString("the storage holds %1 rectangles").arg(rectangles));
    }
    // The window the killed container left, and the program that shows it.
    kill(static_cast<pid_t>(program), SIGKILL);
    user.waitForFinished(kWaitMs);
    std::printf("embedded close (%s): every close took its window unasked, the kill was told; screenshots in %s\n",
                mode.toUtf8().constData(), argv[5]);
    return 0;
}
