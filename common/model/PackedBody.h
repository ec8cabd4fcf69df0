#pragma once
// A record body stored behind two sizes, E (expanded) and S (stored): the layer list and
// the version 5 drawing body. When E differs from S the S bytes are a zlib stream whose E
// inflated bytes were written by an archive of their own. This holds such a stream as
// read, so that an untouched layer list is written back byte for byte; the body itself
// is inflated and read whole when the stream is read.
#include "platform/base/WinTypes.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CArchive;

class PackedBody
{
public:
    // Deflate cannot shrink data by more than 1032 to 1 (a 258-byte match in two bits);
    // with room for the stream's header, check value and block overhead, no true stream
    // of S bytes inflates to more than S * 1032 + 1024. A stated E above that is a lie,
    // and nothing is allocated for it.
    static constexpr long long kMaxInflateRatio = 1032;
    static constexpr long long kInflateSlack = 1024;

    // Reads the S stored bytes of a compressed body (E differs from S, S is not 0),
    // inflates them and lets readBody read the body from a loading archive of its own
    // over the E bytes. Sizes that cannot be true (negative, S beyond what remains of the
    // archive, E beyond what S bytes can give), a stream that does not inflate to
    // exactly E bytes and a body that does not read throw CorruptFileException; nothing
    // is held then. Afterwards the stored bytes are held, not the inflated ones.
    void Load(CArchive& ar, std::int32_t expanded, std::int32_t stored,
              const std::function<void(CArchive&)>& readBody);
    // Compresses the body at the default level into a buffer of L + L / 100 + 12 bytes
    // (not cleared: only what compression writes is used). False (nothing packed) when
    // compression fails or gains nothing.
    static bool Pack(const BYTE* body, size_t length, std::unique_ptr<BYTE[]>& packed, size_t& packedSize);

    bool IsEmpty() const { return m_packed.empty(); }
    std::int32_t ExpandedSize() const { return m_nExpanded; }
    std::int32_t StoredSize() const { return static_cast<std::int32_t>(m_packed.size()); }
    const std::vector<BYTE>& Packed() const { return m_packed; }
    void Clear();

private:
    std::vector<BYTE> m_packed;
    std::int32_t m_nExpanded = 0;
};
