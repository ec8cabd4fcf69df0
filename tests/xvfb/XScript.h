#pragma once
// What the tests under an X server share: input through the server's test extension
// (xdotool), pictures of the whole screen, a window manager of their own, and a script of
// steps in which each step waits, for a bounded time, for what it needs (a window shown, a
// menu open, a drag started, a shape added) before it acts. The steps run from a timer, so
// they go on inside the modal loops the program enters (a context menu, a dialog, a drag)
// and never depend on how fast the program answers.
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QSaveFile>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// How long any one wait of a session may last before it fails, saying what it waited for.
// Generous: sessions run side by side, sanitized, while other builds load the machine; a
// wait ends as soon as what it waits for holds, so passing sessions never take this long.
constexpr int kWaitMs = 120000;

// Runs xdotool with the arguments to its end (it only talks to the X server, never waits
// for the program); its output, trimmed, or an empty text when it fails.
inline QString XdoTool(const QStringList& arguments, bool* ok = nullptr)
{
    QProcess process;
    process.start("xdotool", arguments);
    const bool finished = process.waitForFinished(kWaitMs);
    if (!finished)
        std::fprintf(stderr, "waited in vain: xdotool %s to end\n", arguments.join(' ').toUtf8().constData());
    const bool done = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (ok)
        *ok = done;
    return done ? QString::fromUtf8(process.readAllStandardOutput()).trimmed() : QString();
}

inline QStringList At(const QPoint& point)
{
    return {QString::number(point.x()), QString::number(point.y())};
}

// A window's place and size on the screen as the X server has them; empty when unknown.
inline QRect WindowGeometry(const QString& window)
{
    int x = 0, y = 0, width = 0, height = 0;
    for (const QString& line : XdoTool({"getwindowgeometry", "--shell", window}).split('\n')) {
        const int value = line.section('=', 1).toInt();
        if (line.startsWith("X="))
            x = value;
        else if (line.startsWith("Y="))
            y = value;
        else if (line.startsWith("WIDTH="))
            width = value;
        else if (line.startsWith("HEIGHT="))
            height = value;
    }
    return QRect(x, y, width, height);
}

// Spins the event loop until the condition holds; false when the time ran out first.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs = kWaitMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Why the server's pointer last failed to arrive where it was sent; empty while it follows.
// The presses and releases after a move it did not follow land elsewhere: a script ends
// with this reason after the step that moved it, and no later move waits again.
inline std::string& PointerLost()
{
    static std::string lost;
    return lost;
}

// Moves the server's pointer and waits, bounded, until the server has it there (xdotool's
// own --sync polls for 15 s whenever the pointer has not left its old place); false, having
// said so, when it never gets there or did not follow before.
inline bool MovePointer(const QPoint& to)
{
    if (!PointerLost().empty())
        return false;
    XdoTool(QStringList{"mousemove"} << At(to));
    if (WaitFor([to] { return QCursor::pos() == to; }))
        return true;
    const QPoint at = QCursor::pos();
    PointerLost() = "waited in vain (" + std::to_string(kWaitMs / 1000) + " s): the pointer at (" +
                    std::to_string(to.x()) + ", " + std::to_string(to.y()) + "); it is at (" + std::to_string(at.x()) +
                    ", " + std::to_string(at.y()) + ")";
    std::fprintf(stderr, "%s\n", PointerLost().c_str());
    return false;
}

// A drag with the left button by the server's pointer, from one point to another in six
// moves; false when the pointer did not follow (a button pressed is let go all the same).
inline bool DragPointer(const QPoint& from, const QPoint& to)
{
    if (!MovePointer(from))
        return false;
    XdoTool({"mousedown", "1"});
    bool followed = true;
    for (int step = 1; step <= 6 && followed; ++step)
        followed = MovePointer(from + (to - from) * step / 6);
    XdoTool({"mouseup", "1"});
    return followed;
}

// How many windows of the process the X server shows: a program's main window and, over it,
// each menu it has open (a menu is a window of its own) and each dialog. Sessions that drive
// a program of another process wait on this before each key meant for a menu.
inline int ShownWindows(qint64 process)
{
    return XdoTool({"search", "--onlyvisible", "--pid", QString::number(process)}).split('\n', Qt::SkipEmptyParts).size();
}

// The whole screen as the X server shows it, saved under the folder: written aside and
// put in place whole, so a run beside this one saving the same picture never mixes the two.
inline void SaveScreen(const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    QSaveFile file(folder + "/" + name + ".png");
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && file.open(QIODevice::WriteOnly) &&
                                                            screen->grabWindow(0).save(&file, "PNG"))
        file.commit();
}

// A window manager (openbox) on the display for the life of the object; Started() once it
// manages the screen.
class WindowManager
{
public:
    WindowManager()
    {
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start("openbox", {"--sm-disable"});
    }
    ~WindowManager()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                std::fprintf(stderr, "waited in vain (5 s): openbox to end when asked; it is killed\n");
                m_process.kill();
                if (!m_process.waitForFinished(5000))
                    std::fprintf(stderr, "waited in vain (5 s): openbox to end when killed\n");
            }
        }
    }
    // Waits until the manager answers for the screen's desktops.
    bool Started(int timeoutMs = kWaitMs)
    {
        return m_process.waitForStarted(timeoutMs) && WaitFor(
                                                          [] {
                                                              bool ok = false;
                                                              XdoTool({"get_desktop"}, &ok);
                                                              return ok;
                                                          },
                                                          timeoutMs);
    }

    // Whether the manager still runs, and what it has written so far (said when a session
    // fails, as a manager that ended leaves windows unshown).
    bool Running() const { return m_process.state() == QProcess::Running; }
    QString Output() { return QString::fromLocal8Bit(m_process.readAll()); }

private:
    QProcess m_process;
};

// Steps run in order from a timer: each waits until it is ready, then acts; a step that is
// not ready within its time ends the script with its name.
class XScript : public QObject
{
public:
    struct Step
    {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
        int timeoutMs;
    };

    void Add(std::string what, std::function<bool()> ready, std::function<void()> act = {}, int timeoutMs = kWaitMs)
    {
        m_steps.push_back({std::move(what), std::move(ready), std::move(act), timeoutMs});
    }
    // A step that only acts.
    void Do(std::string what, std::function<void()> act)
    {
        Add(std::move(what), [] { return true; }, std::move(act));
    }
    // What to do first when a step fails (a picture of the screen as the step found it),
    // before the menus and dialogs still open are closed.
    void OnFailure(std::function<void()> first) { m_onFailure = std::move(first); }
    // Ends the script as failed (from inside a step), with the reason.
    void Fail(const std::string& why)
    {
        if (m_failure.empty())
            m_failure = why;
    }

    // Runs every step; false with Failure() telling which step ran out of time or failed.
    bool Run()
    {
        QEventLoop loop;
        QTimer timer;
        QElapsedTimer waited;
        QElapsedTimer sinceStart;
        QTimer closing;
        QDeadlineTimer closingSince;
        size_t next = 0;
        bool finished = false;
        waited.start();
        sinceStart.start();
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (finished)
                return;
            // A step acting may enter a modal loop of the program: the timer goes on in it,
            // and the step after waits for what that loop shows.
            while (next < m_steps.size() && m_failure.empty()) {
                Step& step = m_steps[next];
                if (!step.ready()) {
                    if (waited.elapsed() > step.timeoutMs)
                        Fail("waited in vain (" + std::to_string(step.timeoutMs / 1000) + " s): " + step.what);
                    break;
                }
                // When each step went ahead shows where a session spends its time.
                std::printf("step: %s (at %.1f s)\n", step.what.c_str(), sinceStart.elapsed() / 1000.0);
                std::fflush(stdout);
                ++next;
                waited.restart();
                if (step.act)
                    step.act();
                if (!PointerLost().empty())
                    Fail(PointerLost());
            }
            if (next >= m_steps.size() || !m_failure.empty()) {
                finished = true;
                if (!m_failure.empty()) {
                    // Said at once: a session that cannot end in time still tells why.
                    std::fprintf(stderr, "script ends: %s\n", m_failure.c_str());
                    if (m_onFailure)
                        m_onFailure();
                    closingSince = QDeadlineTimer(kClosingMs);
                    closing.start(50);
                }
                loop.quit();
            }
        });
        // The script's loop ends once the program's own loops it runs inside (a menu, a
        // dialog, a window that runs until it closes) have ended: while it has not, this
        // timer goes on in them and closes the program's windows, the one on top first.
        QObject::connect(&closing, &QTimer::timeout, [&] {
            if (closingSince.hasExpired()) {
                std::fprintf(stderr, "waited in vain (%d s): the program's loops to end as its windows closed; the session ends here\n",
                             kClosingMs / 1000);
                std::fflush(stdout);
                std::fflush(stderr);
                std::_Exit(1);
            }
            CloseTopWindow();
        });
        timer.start(20);
        loop.exec();
        return m_failure.empty();
    }
    const std::string& Failure() const { return m_failure; }

private:
    // How long the windows of a failed session are closed before it ends all the same.
    static constexpr int kClosingMs = 30000;

    // Closes the window on top: the open menu, else the modal dialog, else the active
    // window, else any shown one. Later, so that a window that asks something as it closes
    // runs its question outside the closing timer, which goes on in it.
    static void CloseTopWindow()
    {
        QWindow* top = QGuiApplication::focusWindow();
        if (!top || top->type() != Qt::Popup)
            top = QGuiApplication::modalWindow();
        if (!top)
            top = QGuiApplication::focusWindow();
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (!top && window->isVisible())
                top = window;
        }
        if (!top)
            return;
        std::fprintf(stderr, "script ends: closing the window \"%s\"\n", top->title().toUtf8().constData());
        // From a timer, not an event to the window: a widget's window passes such events on
        // to its widget.
        QTimer::singleShot(0, top, [top] { top->close(); });
    }

    std::vector<Step> m_steps;
    std::string m_failure;
    std::function<void()> m_onFailure;
};

// The steps of a drag and drop by the server's pointer, after a step that pressed the
// button at from: a first move that starts the drag (dragging() says so), four moves on
// to the target, and the release once the target takes what is dragged (the cursor no
// longer forbids it). The points are read when the steps run.
inline void AddDropSteps(XScript& script, const QPoint& from, const QPoint& to, std::function<bool()> dragging)
{
    script.Add("the press seen", [] { return QGuiApplication::mouseButtons() & Qt::LeftButton; },
               [&] { MovePointer(from + QPoint(12, 4)); });
    script.Add("the drag started", std::move(dragging));
    for (int i = 1; i <= 4; ++i)
        script.Do("over the target " + std::to_string(i),
                  [&, i] { MovePointer(from + (to - from) * i / 4); });
    script.Add("the target taking what is dragged", [] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        return cursor && cursor->shape() != Qt::ForbiddenCursor;
    }, [] { XdoTool({"mouseup", "1"}); });
}
