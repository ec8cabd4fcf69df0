#pragma once
// While it lives, the calling thread is held to files' permissions as any user is, though
// it runs as the superuser: the rights to pass over them are put aside and given back at
// the end. For tests of read-only folders that must bind whoever runs them.
#include <initializer_list>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class FilePermissionsBind
{
public:
    FilePermissionsBind()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct bound[2] = {m_saved[0], m_saved[1]};
        for (const int right : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            bound[right / 32].effective &= ~(1u << (right % 32));
        m_bChanged = ::syscall(SYS_capset, &m_header, bound) == 0;
    }
    ~FilePermissionsBind()
    {
        if (m_bChanged)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    FilePermissionsBind(const FilePermissionsBind&) = delete;
    FilePermissionsBind& operator=(const FilePermissionsBind&) = delete;

private:
    __user_cap_header_struct m_header {};
    __user_cap_data_struct m_saved[2] {};
    bool m_bChanged = false;
};
