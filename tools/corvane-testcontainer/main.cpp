// corvane-testcontainer [FILE]: hosts registered classes in a window and runs the
// container script of FILE, or of standard input. Exit status 0 when every line was a
// command, 1 when one was not, 2 when the file cannot be read (or the container cannot
// start).
#include "CTestContainer.h"
#include "platform/services/NoOneToAnswer.h"

#include <QApplication>
#include <QTimer>
#include <fstream>
#include <iostream>
#include <string>

// Under the leak checker: the session bus and font libraries keep buffers for the
// process's life, as the desktop program does.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // The script answers the boxes and dialogs a call opens (its modal lines), also on the
    // offscreen platform: they must wait for it.
    SetAnswerer(Answerer::kSomeone);
    // The ambient properties' description and their code are checked as the container starts.
    const std::vector<std::string>& problems = COleControlSite::AmbientProperties().Problems();
    for (const std::string& problem : problems)
        std::cerr << "corvane-testcontainer: ambient properties: " << problem << "\n";
    if (!problems.empty())
        return 2;
    if (argc > 2) {
        std::cerr << "usage: corvane-testcontainer [FILE]\n";
        return 2;
    }
    std::ifstream file;
    if (argc == 2) {
        file.open(argv[1]);
        if (!file) {
            std::cerr << "corvane-testcontainer: cannot read " << argv[1] << "\n";
            return 2;
        }
    }
    std::istream& in = argc == 2 ? static_cast<std::istream&>(file) : std::cin;
    bool ok = true;
    {
        CTestContainer container;
        // One line a turn of the event loop, so that the lines after a command that opens a
        // modal window run inside that window's loop and can drive it.
        std::function<void()> next;
        bool scheduled = false;
        const auto schedule = [&] {
            if (!scheduled) {
                scheduled = true;
                QTimer::singleShot(0, &container, next);
            }
        };
        next = [&] {
            // A call that runs without a modal window keeps the script waiting: the line
            // is for the window it opens, or for after it.
            if (container.CallWithoutModal()) {
                QTimer::singleShot(10, &container, next);
                return;
            }
            scheduled = false;
            std::string line;
            if (!std::getline(in, line)) {
                // The end of the script closes what is still open.
                while (QWidget* modal = QApplication::activeModalWidget()) {
                    modal->close();
                    if (QApplication::activeModalWidget() == modal)
                        break;
                }
                QApplication::exit(ok ? 0 : 1);
                return;
            }
            if (!container.Execute(line))
                ok = false;
            schedule();
        };
        container.SetBeforeModal(schedule);
        schedule();
        QApplication::exec();
    }
    return ok ? 0 : 1;
}
