// corvane-script [--page] FILE.js: runs a script that drives registered classes by name.
// Exit status 0 when the script ends normally, 1 after an uncaught error (reported at the
// script's file and line), 2 on misuse. Without a display (neither DISPLAY nor
// WAYLAND_DISPLAY set) it runs on the offscreen platform.
// corvane-script --members PROGID: lists the members of a registered class (1 when it
// cannot be made). corvane-script --help: prints the usage.
#include "CScriptHost.h"
#include "MemberList.h"
#include "platform/services/NoOneToAnswer.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kUsage[] = "usage: corvane-script [--page] FILE.js | --members PROGID | --help\n";

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// Scripts run without a screen as well (a service, a terminal without a display): the
// objects' windows then stay off screen, where Qt would otherwise end the process.
void UseOffscreenWithoutDisplay()
{
    if (!IsSet("QT_QPA_PLATFORM") && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenWithoutDisplay();
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        std::fputs("  FILE.js          run the script: new ActiveXObject(PROGID) makes a registered class\n"
                   "  --page FILE.js   run it as a web page's script: only classes marked safe for scripting\n"
                   "  --members PROGID list the members and events of a registered class\n",
                   stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--members") == 0) {
        if (argc != 3) {
            std::fprintf(stderr, "usage: corvane-script --members PROGID\n");
            return 2;
        }
        // A control is made as a window: the class needs a widget application to exist.
        QApplication application(argc, argv);
        return PrintMembers(argv[2], stdout) ? 0 : 1;
    }
    bool pageMode = false;
    bool misuse = false;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--page") == 0)
            pageMode = true;
        else if (argv[i][0] == '-') // an option it does not know, never a file's name
            misuse = true;
        else if (!file)
            file = argv[i];
        else
            file = nullptr;
    }
    if (misuse || !file || argc > (pageMode ? 3 : 2)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Controls are windows, so the host is a widget application even when nothing shows.
    QApplication application(argc, argv);
    // Nobody sits at a script: the boxes of the objects it drives say their text on
    // standard error and take their cancelling answer instead of waiting.
    SetAnswerer(Answerer::kNoOne);
    QFile source(QString::fromLocal8Bit(file));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "corvane-script: cannot read %s\n", file);
        return 2;
    }
    const QString text = QString::fromUtf8(source.readAll());
    bool ok = false;
    {
        CScriptHost host(pageMode);
        ok = host.Run(QString::fromLocal8Bit(file), text);
    }
    return ok ? 0 : 1;
}
