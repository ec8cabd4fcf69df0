#pragma once
// Counts the times a file is opened while the counter lives, as the system reports them
// (inotify): how often the code under test opens it, whatever it opens it with.
#include <gtest/gtest.h>
#include <cerrno>
#include <cstddef>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

class FileOpenCounter
{
public:
    explicit FileOpenCounter(const std::string& path) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(m_fd, 0) << "inotify: " << errno;
        if (m_fd >= 0) {
            EXPECT_GE(inotify_add_watch(m_fd, path.c_str(), IN_OPEN), 0) << path << ": " << errno;
        }
    }
    ~FileOpenCounter()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileOpenCounter(const FileOpenCounter&) = delete;
    FileOpenCounter& operator=(const FileOpenCounter&) = delete;

    // The opens reported since the last call. The system queues each one as the file is
    // opened, so every open made before the call is counted.
    int Opens()
    {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = m_fd >= 0 ? read(m_fd, buffer, sizeof buffer) : -1;
            if (got <= 0)
                return opens;
            for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & IN_OPEN)
                    ++opens;
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

private:
    int m_fd;
};
