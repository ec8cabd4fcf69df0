/*
 * Fills, compares, archives and describes a logical font record. Equality looks at the raw bytes,
 * so the methods that set a face name here also zero the bytes behind it. Face names are UTF-8 for
 * callers and code page 1252 inside the record, converted on the way in and out.
 */
#include "kFontRec.h"
#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"
#include "platform/base/CodePage1252.h"
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

kFontRec::kFontRec()
{
    lfHeight = -240;
    // strncpy fills the rest of the 32 bytes with zeros, which the bytewise comparison depends on.
    std::strncpy(lfFaceName, "Arial", LF_FACESIZE);
}

void kFontRec::Assign(const LOGFONT& other)
{
    static_cast<LOGFONT&>(*this) = other;
}

void kFontRec::CopyTo(LOGFONT& other) const
{
    other = static_cast<const LOGFONT&>(*this);
}

void kFontRec::SetFaceName(const std::string& face)
{
    const std::string bytes = Utf8ToCodePage1252(face);
    // Cleared first, or leftovers of a longer name behind the terminator would make two equal
    // faces compare as different. At most 31 bytes are then copied, so the last one stays zero.
    std::memset(lfFaceName, 0, LF_FACESIZE);
    std::memcpy(lfFaceName, bytes.data(), std::min(bytes.size(), static_cast<size_t>(LF_FACESIZE - 1)));
}

std::string kFontRec::FaceName() const
{
    // The bounded length matters for a record taken over by Assign, whose face may fill all 32
    // bytes without a terminator.
    return CodePage1252ToUtf8(std::string(lfFaceName, strnlen(lfFaceName, LF_FACESIZE)));
}

void kFontRec::SetHeight(int height)
{
    lfHeight = height == INT_MIN ? -INT_MAX : -std::abs(height);
}

bool kFontRec::operator==(const LOGFONT& other) const
{
    // The record has no padding: comparing its bytes compares every field.
    return std::memcmp(static_cast<const LOGFONT*>(this), &other, sizeof(LOGFONT)) == 0;
}

void kFontRec::Serialize(CArchive& ar)
{
    constexpr BYTE kVersion = 1;
    ArchiveVersion(ar, kVersion); // one layout so far
    if (ar.IsStoring()) {
        ar << lfHeight << lfWidth << lfEscapement << lfOrientation << lfWeight;
        ar << lfItalic << lfUnderline << lfStrikeOut << lfCharSet << lfOutPrecision
           << lfClipPrecision << lfQuality << lfPitchAndFamily;
        ar.Write(lfFaceName, LF_FACESIZE);
    } else {
        // Must read in exactly the order the storing branch writes: a field moved in one branch
        // alone would shift everything after it.
        ar >> lfHeight >> lfWidth >> lfEscapement >> lfOrientation >> lfWeight;
        ar >> lfItalic >> lfUnderline >> lfStrikeOut >> lfCharSet >> lfOutPrecision
           >> lfClipPrecision >> lfQuality >> lfPitchAndFamily;
        ar.ReadExact(lfFaceName, LF_FACESIZE);
        // Everything downstream reads the face as a zero-terminated text.
        if (!std::memchr(lfFaceName, 0, LF_FACESIZE))
            lfFaceName[LF_FACESIZE - 1] = '\0';
    }
}

// The integer division drops the fraction: a height of -250 gives "12".
std::string kFontRec::PointSizeText() const
{
    // In 64 bits: a damaged record's most negative height has no 32-bit magnitude.
    return std::to_string(std::llabs(std::int64_t(lfHeight)) / 20);
}
