#include "ISDest.h"
#include "platform/base/CException.h"
#include <algorithm>
#include <cerrno>

bool ISDest::Open(const std::string& path, bool replace)
{
    m_replace = replace;
    return m_file.OpenReplacement(path);
}

bool ISDest::Write(const std::vector<BYTE>& bytes)
{
    return !bytes.empty() && WritePart(bytes.data(), bytes.size()) && EndPicture();
}

bool ISDest::WritePart(const BYTE* bytes, size_t size)
{
    if (m_written || m_failed)
        return false;
    try {
        while (size > 0) {
            const UINT chunk = static_cast<UINT>(std::min<size_t>(size, 1u << 30));
            m_file.Write(bytes, chunk);
            bytes += chunk;
            size -= chunk;
            m_started = true;
            m_unsynced += chunk;
        }
        // The disk takes the file a piece at a time while the rest is made.
        if (m_unsynced >= kSyncBytes) {
            m_file.StartSync();
            m_unsynced = 0;
        }
    } catch (const CException&) {
        m_failed = true;
        return false;
    }
    return true;
}

bool ISDest::EndPicture()
{
    if (m_written || m_failed || !m_started)
        return false;
    m_written = true;
    return true;
}

bool ISDest::Close()
{
    if (m_written && !m_failed)
        return m_replace ? m_file.Commit() : m_file.CommitNew();
    m_file.Discard();
    // The disk's reason when the disk refused a part; none when an encoder failed.
    errno = m_file.GetError();
    return false;
}
