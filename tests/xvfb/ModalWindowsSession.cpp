// A main window under a window manager (openbox) gets the keys back after its modal
// windows close, as a user meets it in File > Import: a key on the main window opens the
// file dialog, Return takes the file, and a short step shows the progress window, which
// closes again before the window manager may have shown it. The next round's key is typed
// once the main window is active again; it reaches the main window only if the program
// made it active. Many rounds, as the loss depends on how fast the window manager hands
// the keyboard back.
#include "XScript.h"
#include "XWidgets.h"
#include "common/application/CProgressDlg.h"
#include "common/application/kEnvironment.h"
#include "common/editor/QtProgressServices.h"
#include "platform/ui/CBlockingUi.h"
#include "resources/ProgramResources.h"

#include <QApplication>
#include <QFile>
#include <QShortcut>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <string>

// The window system's message bus keeps a buffer for the life of the process; that is no
// leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

constexpr int kRounds = 24;
// The progress window's steps: a few, as a small file's import takes.
constexpr int kSteps = 20;

int Fail(const std::string& what)
{
    std::fprintf(stderr, "modal windows session: %s\n", what.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SCREENSHOT-FOLDER\n", argv[0]);
        return 2;
    }
    const QString pictures = argv[1];
    // The user's folders of the session's own: the window manager reads its settings there
    // and keeps its caches there, apart from the sessions running beside it.
    QTemporaryDir user;
    setenv("XDG_CONFIG_HOME", user.path().toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (user.path() + "/data").toLocal8Bit().constData(), 1);
    setenv("XDG_CACHE_HOME", (user.path() + "/cache").toLocal8Bit().constData(), 1);
    QApplication application(argc, argv);
    LoadProgramResources();
    QtProgressServices progressServices;
    // The session's own environment, as the program gives its own: the progress window.
    kEnvironment environment(&kEnvironment::Module());
    environment.SetProgress(&progressServices);
    environment.EnterModule();

    const QString file = user.filePath("marks.dxf");
    QFile marks(file);
    if (!marks.open(QIODevice::WriteOnly) || marks.write("0\nEOF\n") <= 0)
        return Fail("no file to import");
    marks.close();

    QWidget main;
    main.setWindowTitle("Main");
    main.resize(640, 480);
    int imported = 0;
    bool progressShown = false;
    // What File > Import does: the file dialog, then a short step with its progress window.
    QShortcut importKey(QKeySequence("Ctrl+I"), &main);
    QObject::connect(&importKey, &QShortcut::activated, [&] {
        std::string path = file.toStdString();
        if (!BlockingUi().GetFileName(true, "DXF Files (*.dxf)|*.dxf||", path, &main))
            return;
        CProgressDlg progress(environment);
        progress.Create();
        progress.SetRange(0, kSteps);
        progress.SetStep(1);
        progressShown = progressShown || progressServices.Window(progress);
        for (int i = 0; i < kSteps; ++i)
            progress.StepIt();
        progress.DestroyWindow();
        ++imported;
    });
    WindowManager manager;
    if (!manager.Started())
        return Fail("the window manager did not start");
    // A window shown while openbox is still starting may stay unmanaged; openbox switches
    // desktops only once it runs.
    for (const char* desktop : {"1", "0"}) {
        XdoTool({"set_desktop", desktop});
        if (!WaitFor([desktop] { return XdoTool({"get_desktop"}) == desktop; }))
            return Fail(std::string("the window manager never went to desktop ") + desktop);
    }
    main.show();
    main.activateWindow();

    XScript script;
    for (int round = 1; round <= kRounds; ++round) {
        const std::string what = "round " + std::to_string(round) + ": ";
        script.Add(what + "the main window takes the keys", KeysReachMainWindow,
                   [] { XdoTool({"key", "ctrl+i"}); });
        script.Add(what + "the file dialog open", [] { return ActiveModal<QFileDialog>() != nullptr; });
        AddAcceptName(script, what + "the file's name", [] { return ActiveModal<QFileDialog>(); },
                      [] { return QString("marks.dxf"); });
        script.Add(what + "the file imported", [&imported, round] { return imported == round; });
    }
    script.Add("the main window takes the keys at the end", KeysReachMainWindow);
    script.OnFailure([pictures, &manager] {
        SaveScreen(pictures, "modal_windows_session_failed");
        std::fprintf(stderr, "the window manager %s; it wrote: %s\n", manager.Running() ? "runs" : "has ended",
                     manager.Output().toLocal8Bit().constData());
    });
    const bool passed = script.Run();
    environment.LeaveModule();
    if (!passed)
        return Fail(script.Failure());
    if (!progressShown)
        return Fail("no progress window was made");
    std::printf("modal windows session: the main window took the keys after each of %d imports\n", kRounds);
    return 0;
}
