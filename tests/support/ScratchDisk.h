#pragma once
// A small file system of its own, for tests that need a disk to run full: a tmpfs of a
// few kilobytes mounted over a folder in a mount namespace of a child process, so that
// nothing outside the test ever sees it. The test reaches it through the child's root
// (Path()); it goes with the child.
#include "SavingChild.h"
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

class ScratchDisk
{
public:
    ScratchDisk(const std::string& mountPoint, int kilobytes)
        : m_mountPoint(mountPoint), m_child([mountPoint, kilobytes](const std::function<void()>& mounted) {
              const bool root = ::geteuid() == 0;
              const uid_t uid = ::geteuid();
              const gid_t gid = ::getegid();
              if (::unshare(CLONE_NEWNS | (root ? 0 : CLONE_NEWUSER)) != 0)
                  return;
              // Without the superuser's rights, a user namespace of one user lends them.
              if (!root && !(WriteProc("setgroups", "deny") && WriteProc("uid_map", "0 " + std::to_string(uid) + " 1") &&
                             WriteProc("gid_map", "0 " + std::to_string(gid) + " 1")))
                  return;
              if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                  return;
              const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
              if (::mount("scratch", mountPoint.c_str(), "tmpfs", 0, options.c_str()) != 0)
                  return;
              mounted();
          })
    {
    }

    // False where the system lets no test mount a file system.
    bool IsMounted() const { return m_child.IsHalfway(); }
    // The mounted folder as this process reaches it.
    std::string Path() const { return "/proc/" + std::to_string(m_child.Pid()) + "/root" + m_mountPoint; }

private:
    static bool WriteProc(const char* name, const std::string& text)
    {
        const int fd = ::open((std::string("/proc/self/") + name).c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        return written;
    }

    std::string m_mountPoint;
    SavingChild m_child;
};
