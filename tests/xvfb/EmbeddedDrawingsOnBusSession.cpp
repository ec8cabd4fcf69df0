// Two drawings embedded in two corvane-testcontainer processes, served over the session bus
// by one program process on a real X server, the one the user started before with a drawing
// of their own: each container's open verb reaches that program, which opens each drawing
// in a window of its own; showing an open drawing again
// brings its window forward; a rectangle drawn in one and Ctrl+S (Update) reach only its
// container, which redraws from the notification; killing the program gives each container
// an error, and each storage keeps what it last stored.
// Runs under xvfb-session --bus. Arguments: corvane-regsvr, corvane-testcontainer,
// libcorvanecom.so, libqvdrawsrv.so, the screenshot folder and corvane.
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
#include <memory>
#include <string>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

// One container process and what it has printed.
struct Container
{
    Container(const char* name, std::string scene, std::string storage)
        : name(name), scene(std::move(scene)), storage(std::move(storage))
    {
    }
    const char* name;
    std::string scene;
    std::string storage;
    QProcess process;
    QByteArray out;

    bool Printed(const QByteArray& text)
    {
        return WaitFor([&] {
                   out += process.readAllStandardOutput();
                   return out.contains(text) || process.state() != QProcess::Running;
               }) &&
               out.contains(text);
    }
    void Write(const QByteArray& lines) { process.write(lines); }
};

QByteArray Bytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int Fail(const char* what, Container* containers[2])
{
    std::fprintf(stderr, "embedded drawings over the bus: %s\n", what);
    for (int i = 0; i < 2; ++i) {
        Container& c = *containers[i];
        c.out += c.process.readAllStandardOutput();
        std::fprintf(stderr, "container %s output:\n%s\n", c.name, c.out.constData());
        if (c.process.state() != QProcess::NotRunning) {
            c.process.kill();
            c.process.waitForFinished(5000);
        }
        std::fprintf(stderr, "container %s errors:\n%s\n", c.name, c.process.readAllStandardError().constData());
    }
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s REGSVR CONTAINER COMLIB MODULE SCREENSHOTS CORVANE\n", argv[0]);
        return 2;
    }
    if (qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty()) {
        std::fprintf(stderr, "embedded drawings over the bus: no session bus (run under xvfb-session --bus)\n");
        return 1;
    }
    InstallEngineServices(kEnvironment::Module());
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    if (!PrepareEmbedding(folder, argv[1], {argv[3], argv[4]}))
        return 1;
    Container alpha("Alpha", folder.filePath("alpha.qvd").toStdString(), folder.filePath("alpha store.qvd").toStdString());
    Container beta("Beta", folder.filePath("beta.qvd").toStdString(), folder.filePath("beta store.qvd").toStdString());
    Container* both[2] = {&alpha, &beta};
    if (WriteScene(alpha.scene).empty() || WriteScene(beta.scene).empty())
        return 1;

    // The user starts the program on a drawing of their own; once its window shows, it
    // serves the session's embedded drawings.
    const std::string own = folder.filePath("own.qvd").toStdString();
    if (WriteScene(own).empty())
        return 1;
    QProcess user;
    user.start(argv[6], {QString::fromStdString(own)});
    if (!user.waitForStarted(kWaitMs) ||
        !WaitFor([&] { return !XdoTool({"search", "--onlyvisible", "--name", "own.qvd"}).isEmpty(); })) {
        std::fprintf(stderr, "embedded drawings over the bus: the user's program did not show its drawing\n%s\n",
                     user.readAllStandardError().constData());
        user.kill();
        user.waitForFinished(5000);
        return 1;
    }

    // Each container opens its drawing in the program the user started.
    qint64 program = 0;
    QString window;
    for (Container* c : both) {
        c->process.start(argv[2], {});
        if (!c->process.waitForStarted(kWaitMs))
            return Fail("a container did not start", both);
        c->Write(QByteArray("name ") + c->name + "\ninsert CorvaneDraw.Drawing \"" + c->scene.c_str() + "\" \"" +
                 c->storage.c_str() + "\"\nshow\nverb 0\n");
        if (!c->Printed("verb 0 done") || !c->Printed("object opened"))
            return Fail("the open verb did not reach the program", both);
        const QString title = QString("Drawing in ") + c->name;
        QString found;
        WaitFor([&] {
            found = XdoTool({"search", "--onlyvisible", "--name", title}).section('\n', 0, 0);
            return !found.isEmpty();
        });
        if (found.isEmpty())
            return Fail("no program window showed the drawing", both);
        const qint64 pid = XdoTool({"getwindowpid", found}).toLongLong();
        if (pid != user.processId())
            return Fail("a program other than the user's served a container", both);
        program = pid;
        window = found;
    }
    const auto title = [&] { return XdoTool({"getwindowname", window}); };
    // Showing Alpha's open drawing again brings its window forward, and Beta's back.
    for (Container* c : {&alpha, &beta}) {
        c->out.clear();
        c->Write("verb -1\n");
        if (!c->Printed("verb -1 done") || !WaitFor([&] { return title().contains(QString("Drawing in ") + c->name); }))
            return Fail("showing an open drawing did not bring its window forward", both);
    }
    if (alpha.out.contains("object opened") || beta.out.contains("object opened"))
        return Fail("showing an open drawing opened it again", both);
    SaveScreen(argv[5], "embedded-drawings-bus-two");

    // A rectangle in Beta's drawing, then Update: only Beta's container hears of it.
    const QByteArray alphaStored = Bytes(alpha.storage);
    if (const char* failed = DrawRectangle(window, program))
        return Fail(failed, both);
    const QByteArray seconds = QByteArray::number(kWaitMs / 1000);
    alpha.out.clear();
    beta.Write("waitupdate " + seconds + "\n");
    XdoTool({"key", "--window", window, "ctrl+s"});
    if (!beta.Printed("updated "))
        return Fail("Beta's container never heard of the update", both);
    int rectangles = 0;
    if (!WaitFor([&] { return SketchMembers(beta.storage, &rectangles) == 2 && rectangles == 2; }))
        return Fail("the update did not reach Beta's storage", both);
    alpha.Write("extent\n");
    if (!alpha.Printed("extent ") || alpha.out.contains("updated") || Bytes(alpha.storage) != alphaStored)
        return Fail("Alpha's container heard of Beta's update", both);
    SaveScreen(argv[5], "embedded-drawings-bus-updated");

    // The program killed: each container hears of it and keeps what it stored last.
    // Each container waits (bounded) for the end of its program's window.
    for (Container* c : both)
        c->Write("waitclose " + seconds + "\n");
    kill(static_cast<pid_t>(program), SIGKILL);
    user.waitForFinished(kWaitMs);
    for (Container* c : both) {
        if (!c->Printed("error 0x80010108: The server program has ended") || !c->Printed("object closed"))
            return Fail("a container did not hear that the program has ended", both);
        c->Write("extent\nsave\n");
        if (!c->Printed("saved "))
            return Fail("a container could not save after the program ended", both);
    }
    int betaRectangles = 0;
    if (SketchMembers(alpha.storage, &rectangles) != 1 || SketchMembers(beta.storage, &betaRectangles) != 2 ||
        betaRectangles != 2)
        return Fail("a storage lost what it held", both);
    for (Container* c : both) {
        c->process.closeWriteChannel();
        if (!c->process.waitForFinished(kWaitMs) || c->process.exitCode() != 0)
            return Fail("a container did not end well", both);
    }
    std::printf("embedded drawings over the bus: two containers, one program %lld; screenshots in %s\n",
                static_cast<long long>(program), argv[5]);
    return 0;
}
