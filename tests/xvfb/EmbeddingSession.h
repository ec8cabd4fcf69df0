#pragma once
// What the sessions of embedded drawings share: folders of their own for the registry, the
// program's system files and the user's settings, with the drawing server's modules
// registered there; a rectangle drawn in the program's window as a user draws it; and the
// message box the program shows, found by what it says.
#include "XScript.h"
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <cstdio>

// The session's folders under folder, named in the environment the container and the
// program inherit; the program's window placed by its profile (no window manager
// maximises it); the modules (libcorvanecom.so, libqvdrawsrv.so) registered with
// corvane-regsvr. False, having said why, when one step fails.
inline bool PrepareEmbedding(const QTemporaryDir& folder, const char* regsvr, std::initializer_list<const char*> modules)
{
    QDir(folder.path()).mkpath("system");
    QDir(folder.path()).mkpath("config");
    qputenv("CORVANE_REGISTRY", folder.filePath("registry.ini").toUtf8());
    qputenv("CORVANE_SYSTEM_DIR", folder.filePath("system").toUtf8());
    qputenv("XDG_CONFIG_HOME", folder.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", folder.filePath("data").toUtf8());
    qputenv("XDG_CACHE_HOME", folder.filePath("cache").toUtf8());
    QFile profile(folder.filePath("system/qvd2de.ini"));
    if (!profile.open(QIODevice::WriteOnly) ||
        profile.write("[Visual]\nWindowPlacement=0 0 1280 1000\nStartMaximized=0\n") <= 0) {
        std::fprintf(stderr, "embedding session: the program's profile could not be written\n");
        return false;
    }
    profile.close();
    for (const char* module : modules) {
        QProcess registration;
        registration.start(regsvr, {module});
        if (!registration.waitForFinished(kWaitMs) || registration.exitStatus() != QProcess::NormalExit ||
            registration.exitCode() != 0) {
            std::fprintf(stderr, "embedding session: %s did not register\n", module);
            return false;
        }
    }
    return true;
}

// Tools > Draw > Rectangle in the program's window, then a drag across its middle, each key
// once the menu it is meant for shows (a key sent ahead of its menu goes to the window);
// the window then shows a change. What went wrong, or null.
inline const char* DrawRectangle(const QString& window, qint64 program)
{
    const auto shown = [&](int windows, int timeoutMs = kWaitMs) {
        return WaitFor([&] { return ShownWindows(program) == windows; }, timeoutMs);
    };
    if (!shown(1))
        return "the program's window never stood alone";
    for (int attempt = 1;; ++attempt) {
        XdoTool({"windowfocus", "--sync", window});
        XdoTool({"key", "--window", window, "alt+t"});
        if (!shown(2))
            return "the Tools menu never opened";
        XdoTool({"key", "--window", window, "Right"});
        if (shown(3, 5000))
            break;
        if (attempt == 5)
            return "the Draw menu never opened";
        // On a loaded machine Right can come before the Tools menu has taken the keyboard,
        // and goes along the menu bar instead: the menus are closed and opened again.
        for (int i = 0; i < 5 && !shown(1, 2000); ++i)
            XdoTool({"key", "--window", window, "Escape"});
        if (!shown(1))
            return "the menus never closed";
    }
    // The same for a key that comes before the Draw menu has the keyboard: sent again while
    // that menu stands.
    for (int attempt = 1; attempt <= 5 && ShownWindows(program) == 3; ++attempt) {
        XdoTool({"key", "--window", window, "r"});
        shown(1, 5000);
    }
    if (!shown(1))
        return "the menus never closed";
    const QRect placed = WindowGeometry(window);
    const int cx = placed.x() + placed.width() / 2 - 120, cy = placed.y() + placed.height() / 2;
    if (!DragPointer(QPoint(cx - 120, cy - 60), QPoint(cx + 120, cy + 90)))
        return "the pointer did not follow the drag";
    if (!WaitFor([&] { return XdoTool({"getwindowname", window}).contains('*'); }))
        return "the drawing never showed a change";
    return nullptr;
}

// The text of a window of the program as a message box copies it (Ctrl+C); empty when the
// window copies nothing within the time (it is no message box, or it has gone).
inline QString CopiedText(const QString& window, int timeoutMs = 2000)
{
    QGuiApplication::clipboard()->clear();
    XdoTool({"windowfocus", "--sync", window});
    XdoTool({"key", "--window", window, "ctrl+c"});
    QString text;
    WaitFor(
        [&] {
            text = QGuiApplication::clipboard()->text();
            return !text.isEmpty();
        },
        timeoutMs);
    return text;
}

// Waits for the program's message box that says the text: each shown window of the program
// but the main one is asked for its text, again and again, so a menu still closing or
// another window that came first is passed over. The box, and all it says in told; empty
// when none said it in time (told then holds the last text a window gave, if any).
inline QString WaitForMessage(qint64 program, const QString& main, const QString& text, QString* told)
{
    QString box;
    told->clear();
    WaitFor([&] {
        for (const QString& window :
             XdoTool({"search", "--onlyvisible", "--pid", QString::number(program)}).split('\n', Qt::SkipEmptyParts)) {
            if (window == main)
                continue;
            if (const QString copied = CopiedText(window); !copied.isEmpty()) {
                *told = copied;
                if (copied.contains(text)) {
                    box = window;
                    return true;
                }
            }
        }
        return false;
    });
    return box;
}

// Whether the program shows the window.
inline bool Shows(qint64 program, const QString& window)
{
    return XdoTool({"search", "--onlyvisible", "--pid", QString::number(program)}).split('\n').contains(window);
}

// Answers the box with the key of a button ("y", "n"), again while that same box stands
// (a key sent to a window that has gone reaches nothing), until it has gone. Gone means
// missing from two searches in a row: a search that meets a window being destroyed may
// come back empty.
inline bool AnswerMessage(qint64 program, const QString& box, const char* key)
{
    return WaitFor([&] {
        XdoTool({"windowfocus", "--sync", box});
        XdoTool({"key", "--window", box, key});
        return WaitFor([&] { return !Shows(program, box) && !Shows(program, box); }, 3000);
    });
}
