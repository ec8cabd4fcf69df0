/*
 * Keeps copies of metafile bits in two tables, one for Windows metafiles and one for enhanced
 * ones, and forwards the handle functions to them. The tables number independently from 1, so
 * equal values in the two handle types name unrelated pictures.
 */
#include "MetafileHandles.h"
#include <cstring>
#include <map>

namespace {

struct MetafileTable
{
    std::map<DWORD, std::vector<BYTE>> bits;
    DWORD next = 1;

    DWORD Add(UINT size, const BYTE* data)
    {
        if (!data || size == 0)
            return 0;
        // Counts upward and is not wound back by a delete, so a deleted handle's number does not
        // pass to the next picture. 0 stays the null handle.
        const DWORD handle = next++;
        bits[handle] = std::vector<BYTE>(data, data + size);
        return handle;
    }

    UINT Get(DWORD handle, UINT size, void* buffer) const
    {
        auto found = bits.find(handle);
        if (found == bits.end())
            return 0;
        const UINT total = static_cast<UINT>(found->second.size());
        if (!buffer)
            return total;
        // There is no partial copy: 99 bytes offered for a 100-byte metafile gives 0 and leaves
        // the buffer untouched.
        if (size < total)
            return 0;
        std::memcpy(buffer, found->second.data(), total);
        return total;
    }

    const std::vector<BYTE>& Find(DWORD handle) const
    {
        // Gives a stale handle something to refer to. For a live handle the reference holds until
        // that handle is deleted; adding others does not move the bits.
        static const std::vector<BYTE> none;
        auto found = bits.find(handle);
        return found == bits.end() ? none : found->second;
    }
};

MetafileTable& Metafiles()
{
    static MetafileTable table;
    return table;
}

MetafileTable& EnhMetafiles()
{
    static MetafileTable table;
    return table;
}

} // namespace

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bits)
{
    return HMETAFILE{Metafiles().Add(size, bits)};
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void* buffer)
{
    return Metafiles().Get(metafile.value, size, buffer);
}

BOOL DeleteMetaFile(HMETAFILE metafile)
{
    return Metafiles().bits.erase(metafile.value) ? TRUE : FALSE;
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bits)
{
    return HENHMETAFILE{EnhMetafiles().Add(size, bits)};
}

UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, BYTE* buffer)
{
    return EnhMetafiles().Get(metafile.value, size, buffer);
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile)
{
    return EnhMetafiles().bits.erase(metafile.value) ? TRUE : FALSE;
}

const std::vector<BYTE>& MetafileBits(HMETAFILE metafile)
{
    return Metafiles().Find(metafile.value);
}

const std::vector<BYTE>& MetafileBits(HENHMETAFILE metafile)
{
    return EnhMetafiles().Find(metafile.value);
}
