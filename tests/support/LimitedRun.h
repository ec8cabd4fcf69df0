#pragma once
// Runs a piece of work in a child process that holds itself to a memory and a time limit,
// so that a reader fed a bomb fails its test instead of the machine: the child ends as
// soon as its heap grows past the limit (counted from what it held when it started), or
// when the time runs out.
#include <cstddef>
#include <functional>

struct LimitedRun
{
    // The work ran to its end within both limits; its result is then `result`.
    bool completed = false;
    // The heap grew past the limit.
    bool overMemory = false;
    int result = 0;
    // How long the work took, and the most its heap held beyond the start.
    double seconds = 0.0;
    std::size_t peakBytes = 0;
};

LimitedRun RunLimited(std::size_t memoryBytes, unsigned seconds, const std::function<int()>& work);
