// corvane-script [--page] FILE.js: runs a script that drives registered classes by name.
// Exit status 0 when the script ends normally, 1 after an uncaught error, 2 on misuse.
#include "CScriptHost.h"

#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    bool pageMode = false;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--page") == 0)
            pageMode = true;
        else if (!file)
            file = argv[i];
        else
            file = nullptr;
    }
    if (!file || argc > (pageMode ? 3 : 2)) {
        std::fprintf(stderr, "usage: corvane-script [--page] FILE.js\n");
        return 2;
    }
    // Controls are windows, so the host is a widget application even when nothing shows.
    QApplication application(argc, argv);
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
