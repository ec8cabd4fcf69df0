#pragma once
// The stored font record: the 60-byte logical font, kept by the text styles in drawings.
// The height is a negative character height in twips: -240 is 12 points.
#include "platform/gdi/LOGFONT.h"
#include <string>

class CArchive;

struct kFontRec : LOGFONT
{
    // All zero with height -240 and face "Arial".
    kFontRec();
    kFontRec(const kFontRec&) = default;
    kFontRec& operator=(const kFontRec&) = default;

    // Takes every numeric field and all 32 face-name bytes of the other record.
    void Assign(const LOGFONT& other);
    // Copies every field into the other record.
    void CopyTo(LOGFONT& other) const;
    // The face name in the record's code page, cut to what the record holds.
    void SetFaceName(const std::string& face);
    // The face as a text (UTF-8), up to its terminating zero or the record's 32 bytes.
    std::string FaceName() const;
    // Stores minus the height's magnitude: a character height, never a cell height. The
    // lowest int, whose magnitude has no int, gives the highest magnitude there is.
    void SetHeight(int height);
    // Every numeric field and all 32 face-name bytes equal (also the bytes after the
    // face's terminating zero).
    bool operator==(const LOGFONT& other) const;
    // The same between two records (without it C++20 finds the comparison both ways round).
    bool operator==(const kFontRec& other) const { return *this == static_cast<const LOGFONT&>(other); }

    // Version byte 1, then the 60 bytes little-endian in their record order. A face name
    // read without a terminating zero in its 32 bytes is cut to 31 characters.
    void Serialize(CArchive& ar);

    // The size in points: |height| / 20 ("12" for -240).
    std::string PointSizeText() const;
};
static_assert(sizeof(kFontRec) == 60, "the font record is the 60-byte logical font");
