#pragma once
// A record body stored behind two sizes, E (expanded) and S (stored): the layer list and
// the version 5 drawing body. When E differs from S the S bytes are a zlib stream whose E
// inflated bytes were written by an archive of their own. This holds such a stream as
// read (so an untouched layer list is written back byte for byte) together with its
// inflated bytes, which are checked when the stream is read.
#include "platform/base/WinTypes.h"
#include <cstdint>
#include <memory>
#include <vector>

class CArchive;

class kPackedBody
{
public:
    // Deflate cannot shrink data by more than 1032 to 1 (a 258-byte match in two bits);
    // with room for the stream's header, check value and block overhead, no true stream
    // of S bytes inflates to more than S * 1032 + 1024. A stated E above that is a lie,
    // and nothing is allocated for it.
    static constexpr long long kMaxInflateRatio = 1032;
    static constexpr long long kInflateSlack = 1024;

    kPackedBody() = default;
    kPackedBody(const kPackedBody& other);
    kPackedBody& operator=(const kPackedBody& other);
    kPackedBody(kPackedBody&&) noexcept = default;
    kPackedBody& operator=(kPackedBody&&) noexcept = default;

    // Reads the S stored bytes of a compressed body (E differs from S, S is not 0) and
    // inflates them. Sizes that cannot be true (negative, S beyond what remains of the
    // archive, E beyond what S bytes can give) and a stream that does not inflate to
    // exactly E bytes throw kCorruptFileException; nothing is held then.
    void Load(CArchive& ar, std::int32_t expanded, std::int32_t stored);
    // Compresses the body at the default level into a buffer of L + L / 100 + 12 bytes.
    // False (packed emptied) when compression fails or gains nothing.
    static bool Pack(const BYTE* body, size_t length, std::vector<BYTE>& packed);

    bool IsEmpty() const { return m_packed.empty(); }
    std::int32_t ExpandedSize() const { return m_nExpanded; }
    std::int32_t StoredSize() const { return static_cast<std::int32_t>(m_packed.size()); }
    const std::vector<BYTE>& Packed() const { return m_packed; }
    const BYTE* Body() const { return m_body.get(); }
    void Clear();

private:
    std::vector<BYTE> m_packed;
    // Not zero-filled: only what inflation writes is ever touched.
    std::unique_ptr<BYTE[]> m_body;
    std::int32_t m_nExpanded = 0;
};
