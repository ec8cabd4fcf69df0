#pragma once
// Names that stand for no file, as a file chooser, a command line or a crafted folder can
// hand a reader: a pipe no one writes to (opened the ordinary way, it waits for a writer
// for good) and a folder. A reader given one must fail at once; a ReaderDeadline ends
// the test program, failing it, should the reader wait instead.
#include "TempDir.h"
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A pipe no one writes to, made at the path; false when it cannot be made.
inline bool MakePipe(const std::string& path)
{
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// The leaf name once as a pipe (in the folder "pipe") and once as a folder (in the folder
// "folder") of the temporary folder; the two paths in that order.
inline std::vector<std::string> NotAFile(const TempDir& dir, const std::string& leaf)
{
    std::filesystem::create_directories(dir.File("pipe"));
    std::filesystem::create_directories(dir.File("folder/" + leaf));
    const std::string pipe = dir.File("pipe/" + leaf);
    if (!MakePipe(pipe) && errno != EEXIST)
        return {};
    return {pipe, dir.File("folder/" + leaf)};
}

class ReaderDeadline
{
public:
    explicit ReaderDeadline(unsigned seconds = 20)
    {
        std::signal(SIGALRM, &ReaderDeadline::OnAlarm);
        ::alarm(seconds);
    }
    ~ReaderDeadline() { ::alarm(0); }
    ReaderDeadline(const ReaderDeadline&) = delete;
    ReaderDeadline& operator=(const ReaderDeadline&) = delete;

private:
    static void OnAlarm(int)
    {
        static const char text[] = "\na reader waited on a name that is no file\n";
        [[maybe_unused]] const ssize_t written = ::write(2, text, sizeof text - 1);
        ::_exit(1);
    }
};
