/*
 * Forks a child that does the work under an alarm and a memory limit, then judges the run from two
 * things: the Report the child writes to a pipe and its exit status. HoldToLimit and Peak come in
 * two forms: with the address sanitizer, allocation hooks count live bytes; otherwise the kernel
 * caps the address space and /proc gives the resident peak. The limit and the counters are globals
 * changed only in the child, so the parent's copies stay as they were.
 */
#include "LimitedRun.h"
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_ASAN 1
#endif
#endif

#ifdef CORVANE_ASAN
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                          void (*)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void*);
#endif

namespace {

// What the child tells its parent through a pipe.
struct Report
{
    int result;
    double seconds;
    std::size_t peakBytes;
};

constexpr int kOverMemoryExit = 97;

std::size_t s_limit = 0;

#ifdef CORVANE_ASAN
// The address sanitizer keeps the heap in its own mappings, far beyond any address-space
// limit: the child counts its allocations instead.
// Blocks freed that were taken before the start count below zero.
std::atomic<long long> s_live{0};
std::atomic<long long> s_peak{0};

void OnMalloc(const volatile void*, std::size_t size)
{
    // fetch_add gives the total before this block, so the size is added again: 100 live and 28
    // more make 128.
    const long long live = s_live.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
    long long peak = s_peak.load();
    // A failed exchange reloads peak, so the loop ends once this thread or another has stored a
    // value at least as high.
    while (live > peak && !s_peak.compare_exchange_weak(peak, live)) {
    }
    if (live > static_cast<long long>(s_limit))
        ::_exit(kOverMemoryExit);
}

void OnFree(const volatile void* pointer)
{
    s_live.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(pointer)));
}

void HoldToLimit()
{
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}

std::size_t Peak()
{
    return static_cast<std::size_t>(s_peak.load());
}
#else
// A field of /proc/self/status in bytes.
std::size_t StatusBytes(const char* field)
{
    // From "VmHWM:   2048 kB" the number after the colon is read, giving 2048 * 1024 = 2097152; 0
    // when the field is not found.
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0)
            return std::stoull(line.substr(length + 1)) * 1024;
    }
    return 0;
}

std::size_t s_startResident = 0;

void HoldToLimit()
{
    // The resident peak counts from here.
    std::ofstream("/proc/self/clear_refs") << "5";
    s_startResident = StatusBytes("VmHWM");
    // The limit covers the whole address space, so what is already mapped is added to the
    // allowance.
    const rlimit limit{StatusBytes("VmSize") + s_limit, RLIM_INFINITY};
    ::setrlimit(RLIMIT_AS, &limit);
}

std::size_t Peak()
{
    const std::size_t peak = StatusBytes("VmHWM");
    return peak > s_startResident ? peak - s_startResident : 0;
}
#endif

} // namespace

LimitedRun RunLimited(std::size_t memoryBytes, unsigned seconds, const std::function<int()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    // Text still buffered would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(seconds);
        // Must come before HoldToLimit, which puts this value into force.
        s_limit = memoryBytes;
        HoldToLimit();
        const auto start = std::chrono::steady_clock::now();
        // Stays 1 when the work throws.
        int result = 1;
        try {
            result = work();
        } catch (...) {
            // An exception that escapes a reader is its failure.
        }
        const Report report{result, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                            Peak()};
        [[maybe_unused]] const ssize_t sent = ::write(channel[1], &report, sizeof report);
        ::_exit(0);
    }
    ::close(channel[1]);
    LimitedRun run;
    Report report{};
    // With the parent's write end closed, a child that dies without a report ends this read
    // instead of leaving it waiting.
    const bool reported = child > 0 && ::read(channel[0], &report, sizeof report) == sizeof report;
    ::close(channel[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    // A child ended by the alarm did not exit by itself, so both flags stay false.
    run.overMemory = WIFEXITED(status) && WEXITSTATUS(status) == kOverMemoryExit;
    run.completed = reported && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.result = report.result;
    run.seconds = report.seconds;
    run.peakBytes = report.peakBytes;
    return run;
}
