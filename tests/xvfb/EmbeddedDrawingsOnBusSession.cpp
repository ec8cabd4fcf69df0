// Two drawings embedded in two corvane-testcontainer processes, served over the session bus
// by one program process on a real X server: each container's open verb reaches the same
// program, which opens each drawing in a window of its own; showing an open drawing again
// brings its window forward; a rectangle drawn in one and Ctrl+S (Update) reach only its
// container, which redraws from the notification; killing the program gives each container
// an error, and each storage keeps what it last stored.
// Runs under xvfb-session --bus. Arguments: corvane-regsvr, corvane-testcontainer,
// libcorvanecom.so, libqvdrawsrv.so and the screenshot folder.
#include "common/engine/EngineServices.h"
#include "common/application/kEnvironment.h"
#include "SketchScene.h"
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
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s REGSVR CONTAINER COMLIB MODULE SCREENSHOTS\n", argv[0]);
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
    QDir(folder.path()).mkpath("system");
    QDir(folder.path()).mkpath("config");
    qputenv("CORVANE_REGISTRY", folder.filePath("registry.ini").toUtf8());
    qputenv("CORVANE_SYSTEM_DIR", folder.filePath("system").toUtf8());
    qputenv("XDG_CONFIG_HOME", folder.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", folder.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", folder.filePath("cache").toUtf8());
    QFile profile(folder.filePath("system/qvd2de.ini"));
    if (!profile.open(QIODevice::WriteOnly) ||
        profile.write("[Visual]\nWindowPlacement=0 0 1280 1000\nStartMaximized=0\n") <= 0)
        return 1;
    profile.close();
    for (const char* module : {argv[3], argv[4]}) {
        QProcess regsvr;
        regsvr.start(argv[1], {module});
        if (!regsvr.waitForFinished(kWaitMs) || regsvr.exitStatus() != QProcess::NormalExit || regsvr.exitCode() != 0) {
            std::fprintf(stderr, "embedded drawings over the bus: %s did not register\n", module);
            return 1;
        }
    }
    Container alpha("Alpha", folder.filePath("alpha.qvd").toStdString(), folder.filePath("alpha store.qvd").toStdString());
    Container beta("Beta", folder.filePath("beta.qvd").toStdString(), folder.filePath("beta store.qvd").toStdString());
    Container* both[2] = {&alpha, &beta};
    if (WriteScene(alpha.scene).empty() || WriteScene(beta.scene).empty())
        return 1;

    // Each container opens its drawing; the second finds the program the first started.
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
        if (program && pid != program)
            return Fail("a second program served the second container", both);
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
    const QRect placed = WindowGeometry(window);
    XdoTool({"windowfocus", "--sync", window});
    const auto shown = [&](int windows) { return WaitFor([&] { return ShownWindows(program) == windows; }); };
    if (!shown(1))
        return Fail("the program's window never stood alone", both);
    XdoTool({"key", "--window", window, "alt+t"});
    if (!shown(2))
        return Fail("the Tools menu never opened", both);
    XdoTool({"key", "--window", window, "Right"});
    if (!shown(3))
        return Fail("the Draw menu never opened", both);
    XdoTool({"key", "--window", window, "r"});
    if (!shown(1))
        return Fail("the menus never closed", both);
    const int cx = placed.x() + placed.width() / 2 - 120, cy = placed.y() + placed.height() / 2;
    if (!DragPointer(QPoint(cx - 120, cy - 60), QPoint(cx + 120, cy + 90)))
        return Fail("the pointer did not follow the drag", both);
    if (!WaitFor([&] { return title().contains('*'); }))
        return Fail("the drawing never showed a change", both);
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
