#pragma once
// A logical colour palette. The screens here show every colour as it is, so selecting and
// realising a palette changes no pixel; the palette keeps its entries for those who read them.
#include "platform/base/WinTypes.h"
#include <vector>

struct PALETTEENTRY
{
    BYTE peRed = 0;
    BYTE peGreen = 0;
    BYTE peBlue = 0;
    BYTE peFlags = 0;
};

class CPalette
{
public:
    // A palette of the entries; false for a version other than 0x300 or no entries.
    BOOL CreatePalette(WORD version, const std::vector<PALETTEENTRY>& entries);
    BOOL IsCreated() const { return !m_entries.empty(); }
    WORD GetVersion() const { return m_version; }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    // Copies up to count entries from start; the number copied.
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;

private:
    WORD m_version = 0;
    std::vector<PALETTEENTRY> m_entries;
};
