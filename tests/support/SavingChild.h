#pragma once
// A save begun in a child process, which is killed in the middle of it as a crash or a
// kill from outside would end it: whatever the save had made beside its target stays
// behind. The save calls `halfway` once it has written part of its new file; the child
// waits there until it is killed.
#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

class SavingChild
{
public:
    using Save = std::function<void(const std::function<void()>& halfway)>;

    explicit SavingChild(const Save& save)
    {
        int channel[2];
        if (::pipe(channel) != 0)
            return;
        std::fflush(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(channel[0]);
            save([&channel] {
                const char ready = 1;
                [[maybe_unused]] const ssize_t sent = ::write(channel[1], &ready, 1);
                for (;;)
                    ::pause();
            });
            ::_exit(0);
        }
        ::close(channel[1]);
        char ready = 0;
        m_bHalfway = m_pid > 0 && ::read(channel[0], &ready, 1) == 1;
        ::close(channel[0]);
    }
    ~SavingChild() { Kill(); }
    SavingChild(const SavingChild&) = delete;
    SavingChild& operator=(const SavingChild&) = delete;

    // The child's process, while it runs.
    pid_t Pid() const { return m_pid; }
    // The save got halfway and waits there.
    bool IsHalfway() const { return m_bHalfway; }
    // Ends the child at once; its process is gone when this returns.
    void Kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    bool m_bHalfway = false;
};
