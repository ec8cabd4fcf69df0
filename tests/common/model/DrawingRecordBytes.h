#pragma once
// Hand-built pieces of drawing records: names, the scale, printer settings, the
// document header and zlib streams of bodies.
#include "ShapeTestSupport.h"

#include "common/application/kScale.h"

#include <cstring>
#include <string>
#include <vector>
#include <zlib.h>

// A short string: its length byte, then its bytes.
inline Bytes Name(const std::string& name)
{
    return Bytes().u8(static_cast<unsigned>(name.size())).text(name);
}

// The scale record: version 1, paper and world unit, ratio, resolution.
inline Bytes ScaleRecord(const kScale& s)
{
    Bytes b;
    b.u8(1).u16(static_cast<unsigned>(s.m_nPaperUnit)).u16(static_cast<unsigned>(s.m_nWorldUnit));
    std::uint64_t ratio = 0;
    std::memcpy(&ratio, &s.m_dRatio, 8);
    b.i32(static_cast<std::int32_t>(ratio & 0xFFFFFFFF)).i32(static_cast<std::int32_t>(ratio >> 32));
    return b.u16(static_cast<unsigned>(s.m_nResolution));
}

// The printer-settings record of a named printer with nothing else set: version 1, the
// name, orientation, paper size and source -1, four empty margins.
inline Bytes PrintSettingsRecord(const std::string& printer)
{
    return Bytes().u8(1).add(Name(printer)).u16(0xFFFF).u16(0xFFFF).u16(0xFFFF).u8(0).u8(0).u8(0).u8(0);
}

// The document header of that version: the version byte, "QVD", 0x3E85F677, 0x6ABF,
// 0x11D2.
inline Bytes DocumentHeader(unsigned version = 6)
{
    return Bytes().u8(version).text("QVD").i32(0x3E85F677).u16(0x6ABF).u16(0x11D2);
}

// The body as a zlib stream at the level.
inline Bytes Deflate(const Bytes& body, int level = Z_DEFAULT_COMPRESSION)
{
    std::vector<BYTE> packed(compressBound(body.data.size()));
    uLongf size = packed.size();
    if (compress2(packed.data(), &size, body.data.data(), body.data.size(), level) != Z_OK)
        return {};
    packed.resize(size);
    return Bytes{packed};
}

// A record of two sizes and the body: compressed when that is asked for, else inline
// with both sizes the body's length.
inline Bytes SizedBody(const Bytes& body, bool compressed, int level = Z_DEFAULT_COMPRESSION)
{
    const auto expanded = static_cast<std::int32_t>(body.data.size());
    if (!compressed)
        return Bytes().i32(expanded).i32(expanded).add(body);
    const Bytes packed = Deflate(body, level);
    return Bytes().i32(expanded).i32(static_cast<std::int32_t>(packed.data.size())).add(packed);
}

// The head of a layer-list record at the offset: its version byte and its two sizes.
struct SizedRecordHead {
    BYTE version = 0;
    std::int32_t expanded = 0;
    std::int32_t stored = 0;
};

inline SizedRecordHead ReadSizedHead(const std::vector<BYTE>& bytes, size_t offset = 0)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
    CArchive ar(&file, CArchive::load);
    SizedRecordHead head;
    ar >> head.version >> head.expanded >> head.stored;
    return head;
}
