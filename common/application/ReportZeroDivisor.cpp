#include "ReportZeroDivisor.h"

#include "platform/base/NumberFormat.h"
#include "platform/services/MessageSink.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
std::atomic<bool> g_fatal{false};
} // namespace

// The arithmetic that divides knows no drawing and no environment: a zero divisor is a
// fault of the program, reported to the process's message boxes like any other.
void ReportZeroDivisor(const char* sourceName, int line)
{
    const std::string text = FormatPrintf("Divisor is 0 at %s %d", sourceName ? sourceName : "", line);
    if (g_fatal.load()) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::abort();
    }
    MessageSink().MessageBox(text, {}, MB_OK);
}

void SetZeroDivisorFatal(bool fatal)
{
    g_fatal.store(fatal);
}
