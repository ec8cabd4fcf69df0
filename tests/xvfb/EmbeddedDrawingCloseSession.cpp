// A container lets go of its embedded drawing while the real program shows it on a real X
// server, one container per case, in each way a container does: released untouched and
// after an edit (which the release stores), closed after an Update, closed with a
// rectangle not yet sent (which the close delivers first) or dropping it, closed with the
// prompt answered Yes, No or Cancel at once and after the container's call timeout has run
// out, killed, and closed after another container made an instance of the class and left
// while the drawing was being edited. Each case checks the storage's bytes, the messages
// the program shows (none but the prompt, the kept window's and the kill's), that nothing
// is left beside the storage, and the program's end: one the container started ends with
// the drawing's window, the user's stays. With storage files, over the session bus, with
// a program the user started ("user": over a bus it serves the containers, without one it
// stays apart), and over a bus that answers questions about processes too slowly ("slow").
// Arguments: corvane-regsvr, corvane-testcontainer, libcorvanecom.so, libqvdrawsrv.so, the
// screenshot folder, corvane, and "user", "slow" or nothing.
#include "common/engine/EngineServices.h"
#include "common/application/kEnvironment.h"
#include "SketchScene.h"
#include "EmbeddingSession.h"
#include "XScript.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

// The container's call timeout in the cases answered after it.
constexpr int kShortCallTimeoutMs = 1000;
// A container hears the program's answer this soon (far below the link's call timeout).
constexpr qint64 kAnswerHeardMs = 10000;

struct Case
{
    const char* name;  // the container's, in the window's title "Drawing in <name>"
    bool draw;         // a rectangle drawn in the program's window
    bool update;       // and sent by Update (Ctrl+S)
    const char* close; // the container's line, or null: the container killed
    const char* done;  // what the container prints once it has run the line
    int rectangles;    // what its storage then holds
    const char* key = nullptr; // the prompt's answer: "y", "n", "Escape" (Cancel)
    bool late = false;         // answered only once the container's call timeout has passed
    bool stranger = false;     // another container makes an instance and leaves mid-edit
};

const Case kCases[] = {
    {"Untouched", false, false, "release", "released", 1},
    {"ReleasedEdit", true, false, "release", "released", 2},
    {"Updated", true, true, "close save", "closed save", 2},
    {"Unsent", true, false, "close save", "closed save", 2},
    {"Dropped", true, false, "close nosave", "closed nosave", 1},
    {"PromptYes", true, false, "close prompt", "closed prompt", 2, "y"},
    {"PromptNo", true, false, "close prompt", "closed prompt", 1, "n"},
    {"PromptCancel", true, false, "close prompt", "error 0x8004000C", 1, "Escape"},
    {"LateYes", true, false, "close prompt", "closed prompt", 2, "y", true},
    {"LateNo", true, false, "close prompt", "closed prompt", 1, "n", true},
    {"LateCancel", true, false, "close prompt", "error 0x8004000C", 1, "Escape", true},
    {"Visited", true, true, "close save", "closed save", 2, nullptr, false, true},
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

// No shown window's title holds the text, in two searches in a row (a search that meets a
// window being destroyed may come back empty).
bool NoWindowNamed(const QString& text)
{
    return WindowNamed(text).isEmpty() && WindowNamed(text).isEmpty();
}

QByteArray Bytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the folder holds beside the storage file of the case (its name and a suffix).
QStringList Beside(const QTemporaryDir& folder, const char* name)
{
    QStringList found = QDir(folder.path()).entryList({QString(name) + ".*", QString(".") + name + "*"},
                                                      QDir::AllEntries | QDir::Hidden | QDir::System);
    found.removeAll(QString(name) + ".qvd");
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const bool extra = argc == 8 && (std::strcmp(argv[7], "user") == 0 || std::strcmp(argv[7], "slow") == 0);
    if (argc != 7 && !extra) {
        std::fprintf(stderr, "usage: %s REGSVR CONTAINER COMLIB MODULE SCREENSHOTS CORVANE [user|slow]\n", argv[0]);
        return 2;
    }
    const bool bus = !qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty();
    const bool byUser = extra && std::strcmp(argv[7], "user") == 0;
    const bool slow = extra && !byUser;
    // The drawing opens in the user's program only where a bus lets it serve containers.
    const bool servedByUser = byUser && bus;
    const QString mode = QString(bus ? "bus" : "file") + (byUser ? "-user" : "") + (slow ? "-slow" : "");
    if (slow && !bus) {
        std::fprintf(stderr, "embedded close: a slow bus needs a bus (xvfb-session --bus)\n");
        return 1;
    }
    // Every process's questions to the bus about a process time out: none may take a live
    // container (or program) for gone.
    if (slow)
        qputenv("CORVANE_BUS_QUESTION_DELAY_MS", "3600000");
    InstallEngineServices(kEnvironment::Module());
    QTemporaryDir folder;
    if (!folder.isValid() || !PrepareEmbedding(folder, argv[1], {argv[3], argv[4]}))
        return 1;
    const std::string scene = folder.filePath("scene.qvd").toStdString();
    if (WriteScene(scene).empty())
        return 1;

    // The user's own program, with a drawing of the user's.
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
        QProcess stranger;
        QByteArray out;
        const auto fail = [&](const QString& what) {
            out += container.readAllStandardOutput();
            std::fprintf(stderr, "embedded close (%s), %s: %s\ncontainer output:\n%s\ncontainer errors:\n%s\n",
                         mode.toUtf8().constData(), c.name, what.toUtf8().constData(), out.constData(),
                         container.readAllStandardError().constData());
            SaveScreen(argv[5], "embedded-close-" + mode + "-" + c.name + "-failed");
            for (QProcess* process : {&container, &stranger}) {
                if (process->state() != QProcess::NotRunning) {
                    process->kill();
                    process->waitForFinished(5000);
                }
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
        const auto findWindow = [&] {
            QString found;
            WaitFor([&] { return !(found = WindowNamed(title)).isEmpty(); });
            return found;
        };
        container.start(argv[2], {});
        if (!container.waitForStarted(kWaitMs))
            return fail("the container did not start");
        container.write(QByteArray("name ") + c.name + "\ninsert CorvaneDraw.Drawing \"" + scene.c_str() + "\" \"" +
                        storage.c_str() + "\"\nshow\nverb 0\n");
        if (!printed("verb 0 done"))
            return fail("the open verb did not reach the program");
        const QByteArray inserted = Bytes(storage);
        QString window = findWindow();
        if (window.isEmpty())
            return fail("no program window showed the drawing");
        program = XdoTool({"getwindowpid", window}).toLongLong();
        if ((program == user.processId()) != servedByUser)
            return fail("the drawing opened in another program than the one expected");

        if (c.draw) {
            if (const char* failed = DrawRectangle(window, program))
                return fail(failed);
        }
        if (c.stranger) {
            // Another container makes an instance of the class, opens it and leaves.
            stranger.start(argv[2], {});
            if (!stranger.waitForStarted(kWaitMs))
                return fail("the other container did not start");
            const std::string its = folder.filePath("Visitor.qvd").toStdString();
            stranger.write(QByteArray("name Visitor\ninsert CorvaneDraw.Drawing \"") + scene.c_str() + "\" \"" +
                           its.c_str() + "\"\nshow\nverb 0\n");
            if (!WaitFor([&] { return !WindowNamed("Drawing in Visitor").isEmpty(); }))
                return fail("the other container's drawing never showed");
            stranger.closeWriteChannel();
            if (!stranger.waitForFinished(kWaitMs) || stranger.exitCode() != 0 ||
                !WaitFor([&] { return NoWindowNamed("Drawing in Visitor"); }))
                return fail("the other container did not leave cleanly:\n" +
                            QString::fromUtf8(stranger.readAllStandardOutput() + stranger.readAllStandardError()));
            if (!Beside(folder, "Visitor").isEmpty())
                return fail("left beside the other container's storage: " + Beside(folder, "Visitor").join(' '));
            // This container's drawing stays its own: shown again (its window comes forward
            // over the user's own), no message, and its update arrives.
            container.write("verb -1\n");
            if (!printed("verb -1 done"))
                return fail("showing the drawing again failed");
            if ((window = findWindow()).isEmpty() || !WaitFor([&] { return ShownWindows(program) == 1; }))
                return fail("the drawing's window is gone or shows a message after the other container left");
        }
        if (c.update) {
            container.write("waitupdate " + QByteArray::number(kWaitMs / 1000) + "\n");
            XdoTool({"windowfocus", "--sync", window});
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
            if (findWindow().isEmpty())
                return fail("the window went with the message");
        } else {
            if (c.late)
                container.write("calltimeout " + QByteArray::number(kShortCallTimeoutMs) + "\n");
            container.write(QByteArray(c.close) + "\n");
            if (c.key) {
                QString told;
                const QString box = WaitForMessage(program, window, "Save changes to " + title + "?", &told);
                if (box.isEmpty())
                    return fail("no prompt; the program shows: " + told);
                if (c.late) {
                    // The user answers only after the container's call would have timed out.
                    QElapsedTimer thinking;
                    thinking.start();
                    WaitFor([&] { return thinking.elapsed() > 2 * kShortCallTimeoutMs; });
                    out += container.readAllStandardOutput();
                    if (out.contains("closed") || out.contains("error"))
                        return fail("the container's close ended before the user answered");
                }
                SaveScreen(argv[5], "embedded-close-" + mode + "-" + c.name + "-prompt");
                if (!AnswerMessage(program, box, c.key))
                    return fail("the prompt did not go");
            }
            QElapsedTimer answered;
            answered.start();
            if (!printed(c.done))
                return fail(QString("the container's ") + c.close + " did not end as expected");
            if (answered.elapsed() > kAnswerHeardMs)
                return fail(QString("the container heard the answer only after %1 ms").arg(answered.elapsed()));
            if (std::strncmp(c.done, "error", 5) != 0 && out.contains("error"))
                return fail("the container was told of an error");
            if (std::strncmp(c.done, "error", 5) == 0) {
                // Cancel: the window stays with its changes, which now go only to a copy;
                // File, Close asks so, and No lets the window go.
                if ((window = findWindow()).isEmpty() || !XdoTool({"getwindowname", window}).contains('*'))
                    return fail("the cancelled window did not stay with its changes");
                XdoTool({"windowfocus", "--sync", window});
                XdoTool({"key", "--window", window, "alt+f"});
                if (!WaitFor([&] { return ShownWindows(program) == 2; }))
                    return fail("the File menu never opened");
                XdoTool({"key", "--window", window, "c"});
                QString told;
                const QString box = WaitForMessage(program, window, "has closed and cannot take the changes", &told);
                if (box.isEmpty() || !told.contains("Save a copy of the drawing to a file before closing?"))
                    return fail("the message on closing the kept window: " + told);
                SaveScreen(argv[5], "embedded-close-" + mode + "-" + c.name + "-kept");
                if (!AnswerMessage(program, box, "n"))
                    return fail("the message on closing did not go");
            }
            // The window goes; a program started for the container goes with it, the
            // user's stays with the user's own window alone.
            if (!WaitFor([&] { return NoWindowNamed(title); }))
                return fail("the drawing's window stayed");
            if (servedByUser) {
                if (!WaitFor([&] { return ShownWindows(program) == 1; }) || user.state() != QProcess::Running ||
                    WindowNamed("own.qvd").isEmpty()) {
                    QString told;
                    WaitForMessage(program, {}, {}, &told);
                    return fail("the user's program did not go on alone with the user's drawing; it shows: " + told);
                }
            } else if (!WaitFor([&] { return Ended(program); })) {
                QString told;
                WaitForMessage(program, {}, {}, &told);
                return fail("the program did not end; it shows: " + told);
            }
            if (!c.key)
                SaveScreen(argv[5], "embedded-close-" + mode + "-" + c.name);
            container.closeWriteChannel();
            if (!container.waitForFinished(kWaitMs) || container.exitCode() != 0)
                return fail("the container did not end well");
        }
        int rectangles = 0;
        if (SketchMembers(storage, &rectangles) != c.rectangles || rectangles != c.rectangles)
            return fail(QString("the storage holds %1 rectangles").arg(rectangles));
        if (c.rectangles == 1 && Bytes(storage) != inserted)
            return fail("the storage changed though the drawing was not to be stored");
        if (!Beside(folder, c.name).isEmpty())
            return fail("left beside the storage: " + Beside(folder, c.name).join(' '));
        // The user's program and its drawing stay (a window the killed container left may
        // stand over that drawing in it).
        if (byUser && (user.state() != QProcess::Running ||
                       ((c.close || !servedByUser) && WindowNamed("own.qvd").isEmpty())))
            return fail("the user's program or its drawing went");
    }
    // The window the killed container left, and the program that shows it.
    kill(static_cast<pid_t>(program), SIGKILL);
    if (byUser && !servedByUser) {
        user.kill();
    }
    user.waitForFinished(kWaitMs);
    std::printf("embedded close (%s): every end stored as its option says, nothing left beside the storage; "
                "screenshots in %s\n",
                mode.toUtf8().constData(), argv[5]);
    return 0;
}
