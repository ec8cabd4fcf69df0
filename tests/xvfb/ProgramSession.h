#pragma once
// What the sessions of the real program under a window manager share: folders of their own
// for the program's system files and the user's settings, the application on the X server
// (xvfb-session sees to it, whatever the caller's environment says), a window manager, the
// program's services and the program started by its own start-up function; the parts of
// its windows the steps look at (the document window, its drawing, its property bar, a
// world point on the screen); the step that waits for the main window; the end, with a
// picture of the screen when a step failed; and the start of their mains.
#include "XScript.h"
#include "XWidgets.h"
#include "common/application/kEnvironment.h"
#include "common/bars/CPropertyBar.h"
#include "common/editor/CPropertyBarHost.h"
#include "desktop/kDgmEditorFrame.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "desktop/CDesktopProgram.h"
#include "desktop/CMainFrame.h"
#include "desktop/CQvDrawView.h"
#include "common/shell/ProgramServices.h"
#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

// A workbook of the one drawing saved as a file the program opens.
inline bool WriteDrawing(kDrawing* drawing, const std::string& path)
{
    auto workbook = std::make_unique<kWrkBk>();
    workbook->AddDrawing(drawing);
    CCorvaneDoc document(ModuleEnvironment(), workbook.release());
    return document.SaveToPath(path) == 1;
}

class ProgramSession
{
public:
    // The name starts the session's messages.
    ProgramSession(int& argc, char** argv, std::string name)
        : m_name(std::move(name)), m_application(argc, argv)
    {
        QApplication::setApplicationName("Corvane Draw");
    }
    ~ProgramSession() { End(); }

    // The program's system folder (its profile, its shipped content) and the user's.
    QString SystemPath(const QString& file = {}) const { return file.isEmpty() ? m_folders.system.path() : m_folders.system.filePath(file); }
    QString UserPath(const QString& file = {}) const { return file.isEmpty() ? m_folders.user.path() : m_folders.user.filePath(file); }

    // The window manager managing the screen and the program's services installed; false,
    // having said why, when the manager does not start.
    bool Begin()
    {
        if (!m_manager.Started()) {
            Fail("the window manager did not start");
            return false;
        }
        InstallProgramServices(kEnvironment::Module());
        m_program = std::make_unique<CDesktopProgram>(kEnvironment::Module());
        return true;
    }
    // The program started with the files, as from the command line; false, having said
    // why, when it does not start.
    bool Start(const std::vector<std::string>& files)
    {
        m_started = true;
        if (m_program->InitInstance(files))
            return true;
        Fail("the program did not start");
        return false;
    }

    CDesktopProgram& Program() const { return *m_program; }
    CMainFrame* Frame() const { return m_program ? m_program->GetMainFrame() : nullptr; }
    CQvDrawView* View() const { return m_program ? m_program->GetActiveView() : nullptr; }
    kDrawing* Drawing() const { return View() ? View()->GetCurrentDrawing() : nullptr; }
    kLayer* Layer(const std::string& name) const { return Drawing() ? Drawing()->FindLayer(name) : nullptr; }
    kDrawingEditWnd* Editor() const { return View() ? View()->GetEditorWnd() : nullptr; }
    // The property bar of the active document window, whatever it shows.
    CPropertyBarHost* BarHost() const
    {
        auto* content = Frame() ? dynamic_cast<kDgmEditorFrame*>(Frame()->GetActiveFrameContent()) : nullptr;
        return content ? content->GetBarHost() : nullptr;
    }
    QWidget* BarWidget() const { return BarHost() ? BarHost()->GetBar() : nullptr; }
    CPropertyBar* Bar() const { return dynamic_cast<CPropertyBar*>(BarWidget()); }
    // The steps Ctrl+Z can take back in the drawing shown; -1 when none is.
    int UndoSteps() const
    {
        kDrawing* shown = Drawing();
        return shown ? shown->History().GetCount() - std::max(0, shown->History().GetPosition()) : -1;
    }
    // Where a point of the drawing is on the screen.
    QPoint ScreenAt(SPoint world) const
    {
        kDrawingEditWnd* editor = Editor();
        editor->GetSdc().LPtoDP(world);
        return editor->viewport()->mapToGlobal(QPoint(world.x, world.y));
    }
    // A press and a drag by the server's pointer between two points of the drawing (a
    // pointer that does not follow ends the script).
    void Drag(const SPoint& fromWorld, const SPoint& toWorld) const { DragPointer(ScreenAt(fromWorld), ScreenAt(toWorld)); }

    // The step that waits until the main window is shown and active with a drawing open
    // (and whatever else the session needs before its first step), then acts.
    void AddMainWindowStep(XScript& script, std::function<bool()> also = {}, std::function<void()> then = {}) const
    {
        script.Add("the main window shown and active", [this, also] {
            CMainFrame* frame = Frame();
            return frame && frame->isVisible() && QApplication::activeWindow() == frame && View() && (!also || also());
        }, std::move(then));
    }

    // Runs the script; when a step fails the screen is pictured as failedPicture, as the
    // step found it (before the script closes what is still open).
    bool Run(XScript& script, const QString& pictures, const QString& failedPicture) const
    {
        script.OnFailure([pictures, failedPicture] { SaveScreen(pictures, failedPicture); });
        return script.Run();
    }
    // The program ended as its main window's closing ends it (once it was started).
    void End()
    {
        if (m_program && m_started)
            m_program->ExitInstance();
        m_program.reset();
    }

    // The session's result: 1 and the reason, or 0 and what was done.
    int Fail(const std::string& what) const
    {
        std::fprintf(stderr, "%s: %s\n", m_name.c_str(), what.c_str());
        return 1;
    }
    int Passed(const std::string& what) const
    {
        std::printf("%s: %s\n", m_name.c_str(), what.c_str());
        return 0;
    }

private:
    // Set before the application starts, which reads them.
    struct Folders
    {
        Folders()
        {
            setenv("CORVANE_SYSTEM_DIR", system.path().toLocal8Bit().constData(), 1);
            setenv("XDG_CONFIG_HOME", user.path().toLocal8Bit().constData(), 1);
            setenv("XDG_DATA_HOME", (user.path() + "/data").toLocal8Bit().constData(), 1);
            setenv("XDG_CACHE_HOME", (user.path() + "/cache").toLocal8Bit().constData(), 1);
        }
        QTemporaryDir system;
        QTemporaryDir user;
    };

    std::string m_name;
    Folders m_folders;
    QApplication m_application;
    WindowManager m_manager;
    std::unique_ptr<CDesktopProgram> m_program;
    bool m_started = false;
};

// What a session's main starts with: the screenshot folder its command line names, the
// session begun, its drawings written into the user's folder by write (each path in turn)
// and the program started on the first of them.
struct StartedSession
{
    // Null when a step failed, having said why; main then returns code.
    std::unique_ptr<ProgramSession> session;
    int code = 0;
    QString pictures;
    // The drawings' paths, in the order named.
    std::vector<std::string> drawings;
};

inline StartedSession StartSession(int& argc, char** argv, const std::string& name, const std::vector<QString>& drawings,
                                   const std::function<bool(const std::string&)>& write)
{
    StartedSession started;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SCREENSHOT-FOLDER\n", argv[0]);
        started.code = 2;
        return started;
    }
    started.pictures = argv[1];
    started.code = 1;
    auto session = std::make_unique<ProgramSession>(argc, argv, name);
    if (!session->Begin())
        return started;
    for (const QString& drawing : drawings) {
        started.drawings.push_back(session->UserPath(drawing).toStdString());
        if (!write(started.drawings.back())) {
            session->Fail("no scene to open");
            return started;
        }
    }
    if (started.drawings.empty()) {
        session->Fail("no drawing to open");
        return started;
    }
    if (!session->Start({started.drawings.front()}))
        return started;
    started.code = 0;
    started.session = std::move(session);
    return started;
}
