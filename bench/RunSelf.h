#pragma once
// A first-run figure needs a fresh process: this program started again with the arguments
// given, its standard output read back as one number (nanoseconds).
#include <cstdlib>
#include <string>
#include <vector>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The number the child printed, or -1 when it could not start or did not end well.
inline long long RunSelf(std::vector<std::string> arguments)
{
    std::string self = "/proc/self/exe";
    std::vector<char*> args = {self.data()};
    for (std::string& argument : arguments)
        args.push_back(argument.data());
    args.push_back(nullptr);
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    std::string out;
    char buffer[128];
    ssize_t got = 0;
    while (spawned == 0 && (got = ::read(pipe[0], buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(got));
    ::close(pipe[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::atoll(out.c_str());
}
