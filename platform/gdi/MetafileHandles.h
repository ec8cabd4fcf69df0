#pragma once
// Metafiles held in memory by handle: the bits of a Windows metafile or an enhanced
// metafile, as closing a metafile context hands them out or as they were read back.
// Handles are 32-bit numbers looked up in a table, so a stale handle is refused.
#include "platform/base/WinTypes.h"
#include <vector>

struct HMETAFILE
{
    DWORD value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(HMETAFILE, HMETAFILE) = default;
};

struct HENHMETAFILE
{
    DWORD value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(HENHMETAFILE, HENHMETAFILE) = default;
};

// A metafile picture as the clipboard carries it: mapping mode, size (0.01 mm for the
// anisotropic mode) and the metafile.
#pragma pack(push, 4)
struct METAFILEPICT
{
    LONG mm = 0;
    LONG xExt = 0;
    LONG yExt = 0;
    HMETAFILE hMF;
};
#pragma pack(pop)
static_assert(sizeof(METAFILEPICT) == 16, "16-byte metafile picture");

// A new handle for a copy of the bits (null for none).
HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bits);
// The bits' size when buffer is null, else the bytes copied (0 when the buffer is too
// small or the handle is stale).
UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* buffer);
BOOL DeleteMetaFile(HMETAFILE metafile);
HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bits);
UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* buffer);
BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
// The bits of a live handle (empty for a stale one).
const std::vector<BYTE>& MetafileBits(HMETAFILE metafile);
const std::vector<BYTE>& MetafileBits(HENHMETAFILE metafile);
