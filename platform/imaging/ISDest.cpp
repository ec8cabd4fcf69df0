#include "ISDest.h"
#include "platform/base/CException.h"
#include <algorithm>

bool ISDest::Open(const std::string& path)
{
    return m_file.OpenReplacement(path);
}

bool ISDest::Write(const std::vector<BYTE>& bytes)
{
    if (m_written || m_failed || bytes.empty())
        return false;
    try {
        const BYTE* data = bytes.data();
        size_t left = bytes.size();
        while (left > 0) {
            const UINT chunk = static_cast<UINT>(std::min<size_t>(left, 1u << 30));
            m_file.Write(data, chunk);
            data += chunk;
            left -= chunk;
        }
    } catch (const CException&) {
        m_failed = true;
        return false;
    }
    m_written = true;
    return true;
}

bool ISDest::Close()
{
    if (m_written && !m_failed)
        return m_file.Commit();
    m_file.Discard();
    return false;
}
