/*
 * Fills a palette once from a list of entries and copies ranges out, stopping at the last entry; a
 * filled palette refuses to be created again.
 */
#include "CPalette.h"

BOOL CPalette::CreatePalette(WORD version, const std::vector<PALETTEENTRY>& entries)
{
    if (version != 0x300 || entries.empty() || !m_entries.empty())
        return FALSE;
    m_version = version;
    m_entries = entries;
    return TRUE;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const
{
    UINT copied = 0;
    for (; copied < count && start + copied < m_entries.size(); ++copied)
        entries[copied] = m_entries[start + copied];
    return copied;
}
