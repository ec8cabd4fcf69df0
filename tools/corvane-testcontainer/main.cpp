// corvane-testcontainer [FILE]: hosts registered classes in a window and runs the
// container script of FILE, or of standard input. Exit status 0 when every line was a
// command, 1 when one was not, 2 when the file cannot be read.
#include "CTestContainer.h"

#include <QApplication>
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
        std::string line;
        while (std::getline(in, line)) {
            if (!container.Execute(line))
                ok = false;
        }
    }
    return ok ? 0 : 1;
}
