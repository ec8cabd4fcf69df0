// The program as a user meets it, on a real X server (Xvfb): started with a drawing, it
// shows the drawing; keys pick the rectangle tool from the Tools menu, a mouse drag draws
// one, File, Exit asks to save it and Escape cancels the exit, Ctrl+S saves and File, Exit
// ends the program; the saved file then reads back in the engine with the new rectangle.
// Input goes through the X server's test extension (xdotool), the screenshot is the root
// window's (ImageMagick). Prints the program's start-up time: from its start to its main
// window showing.
#include "common/engine/EngineServices.h"
#include "common/application/kEnvironment.h"
#include "SketchScene.h"
#include "XScript.h"
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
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

// The output of a command; empty when it fails.
QString Run(const QString& program, const QStringList& arguments, int timeoutMs = kWaitMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Waits until two pictures of the whole screen in a row are alike: the program has painted
// what it shows. The settled picture is saved to the path.
bool ScreenSettled(const QString& save)
{
    QImage previous;
    return WaitFor([&] {
        QScreen* screen = QGuiApplication::primaryScreen();
        QImage picture = screen ? screen->grabWindow(0).toImage() : QImage();
        const bool settled = !picture.isNull() && picture == previous;
        if (settled)
            picture.save(save);
        previous = std::move(picture);
        return settled;
    });
}

int Fail(const char* what, QProcess& program)
{
    std::fprintf(stderr, "end to end: %s\n", what);
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(5000);
    }
    std::fprintf(stderr, "program output:\n%s\n", program.readAll().constData());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM SCREENSHOT-FOLDER\n", argv[0]);
        return 2;
    }
    InstallEngineServices(kEnvironment::Module());
    QTemporaryDir folder;
    const std::string scene = WriteScene(folder.filePath("scene.qvd").toStdString());
    if (scene.empty())
        return 1;

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CORVANE_SYSTEM_DIR", folder.filePath("system"));
    environment.insert("XDG_CONFIG_HOME", folder.filePath("config"));
    environment.insert("XDG_DATA_HOME", folder.filePath("data"));
    environment.insert("XDG_CACHE_HOME", folder.filePath("cache"));
    QDir().mkpath(folder.filePath("system"));
    // No window manager maximises the window here: the profile places it over the screen.
    QFile profile(folder.filePath("system/qvd2de.ini"));
    if (!profile.open(QIODevice::WriteOnly) || profile.write("[Visual]\nWindowPlacement=0 0 1280 1000\n") <= 0)
        return 1;
    profile.close();
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);

    QElapsedTimer clock;
    clock.start();
    program.start(argv[1], {QString::fromStdString(scene)});
    if (!program.waitForStarted(kWaitMs))
        return Fail("the program did not start", program);
    // The main window, named after the program and the drawing, once it is shown.
    QString window;
    WaitFor(
        [&] {
            window = Run("xdotool", {"search", "--onlyvisible", "--name", "^Corvane Draw - \\[scene.qvd\\]$"});
            return !window.isEmpty() || program.state() != QProcess::Running;
        });
    if (window.isEmpty())
        return Fail("no main window appeared", program);
    window = window.section('\n', 0, 0);
    std::printf("start-up time: %lld ms (start to main window shown)\n", static_cast<long long>(clock.elapsed()));

    // The window's place on the screen.
    const QRect placed = WindowGeometry(window);
    const int x = placed.x(), y = placed.y(), width = placed.width(), height = placed.height();
    if (width < 400 || height < 300)
        return Fail("the main window is too small", program);
    XdoTool({"windowfocus", "--sync", window});
    // The picture once the program has painted what it shows: two pictures alike.
    const QString shot = QString(argv[2]) + "/corvane_end_to_end.png";
    QDir().mkpath(argv[2]);
    if (!ScreenSettled(shot))
        return Fail("the screen never settled", program);

    // The modified mark of the title tells a change, its going a save.
    const auto title = [&] { return Run("xdotool", {"getwindowname", window}); };
    // The main window and the menus open over it, as many as the server shows.
    const auto shown = [&](int windows) { return WaitFor([&] { return ShownWindows(program.processId()) == windows; }); };
    // Tools > Draw > Rectangle, then a drag left of the window's middle (the palette is
    // on the right).
    // Each key waits for the menu the one before opens: keys sent ahead of a menu that has
    // not yet shown on a loaded machine go to the window and pick nothing.
    XdoTool({"key", "--window", window, "alt+t"});
    if (!shown(2))
        return Fail("the Tools menu never opened", program);
    XdoTool({"key", "--window", window, "Right"});
    if (!shown(3))
        return Fail("the Draw menu never opened", program);
    XdoTool({"key", "--window", window, "r"});
    if (!shown(1))
        return Fail("the menus never closed", program);
    const int cx = x + width / 2 - 120, cy = y + height / 2;
    if (!DragPointer(QPoint(cx - 120, cy - 60), QPoint(cx + 120, cy + 90)))
        return Fail("the pointer did not follow the drag", program);
    if (!WaitFor([&] { return title().contains('*'); }))
        return Fail("the drawing never showed a change", program);
    Run("import", {"-window", "root", QString(argv[2]) + "/corvane_end_to_end_drawn.png"});
    // File, Exit asks whether to save the change; Escape answers Cancel: the question goes,
    // the program stays with its change unsaved.
    XdoTool({"key", "--window", window, "alt+f"});
    if (!shown(2))
        return Fail("the File menu never opened before the question", program);
    XdoTool({"key", "--window", window, "x"});
    QString question;
    WaitFor([&] {
        question = Run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(program.processId()), "--name",
                                   "^Corvane Draw$"});
        return !question.isEmpty() || program.state() != QProcess::Running;
    });
    if (question.isEmpty())
        return Fail("File, Exit did not ask whether to save the change", program);
    question = question.section('\n', 0, 0);
    Run("import", {"-window", "root", QString(argv[2]) + "/corvane_end_to_end_question.png"});
    XdoTool({"key", "--window", question, "Escape"});
    if (!shown(1))
        return Fail("Escape did not close the question", program);
    if (program.state() != QProcess::Running || !title().contains('*'))
        return Fail("Escape in the question did not cancel the exit", program);
    // No window manager gives the main window the keyboard back: the session does, as at
    // the start.
    XdoTool({"windowfocus", "--sync", window});
    XdoTool({"key", "--window", window, "ctrl+s"});
    if (!WaitFor([&] { return !title().contains('*'); }))
        return Fail("the drawing was never saved", program);
    // File, then Exit once the menu shows: an "x" sent ahead of the menu goes to the drawing.
    if (!shown(1))
        return Fail("the main window never stood alone after the save", program);
    XdoTool({"key", "--window", window, "alt+f"});
    if (!shown(2))
        return Fail("the File menu never opened", program);
    XdoTool({"key", "--window", window, "x"});
    if (!program.waitForFinished(kWaitMs))
        return Fail("the program did not end after File, Exit", program);
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        return Fail("the program ended with an error", program);

    int rectangles = 0;
    const int members = SketchMembers(scene, &rectangles);
    if (members != 2 || rectangles != 2) {
        std::fprintf(stderr, "end to end: the saved layer holds %d shapes, %d rectangles (expected 2, 2)\n",
                     members, rectangles);
        std::fprintf(stderr, "program output:\n%s\n", program.readAll().constData());
        return 1;
    }
    std::printf("end to end: saved drawing holds the new rectangle; screenshot %s\n", shot.toUtf8().constData());
    return 0;
}
