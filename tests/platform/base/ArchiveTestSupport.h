#pragma once
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include <functional>
#include <vector>

using Bytes = std::vector<BYTE>;

// What a storing archive wrote.
inline Bytes StoreBytes(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return file.Bytes();
}

// Runs a loading archive over the bytes; returns how many bytes were left unread.
inline size_t LoadBytes(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
    return size_t(file.GetLength() - file.GetPosition());
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes Text(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}
