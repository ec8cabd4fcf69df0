#pragma once
// The 12-byte header that opens every drawing file (and symbol set, icon library,
// template and whole-drawing clipboard block): the document version, the letters "QVD"
// and three signature values. A version 1 file has no signature; the workbook follows
// its version byte directly.
#include "platform/base/WinTypes.h"
#include <cstdint>
#include <string>

class CFile;

namespace DrawingFileHeader {
// The document version the writer stores; a higher one comes from a later release.
constexpr BYTE kVersion = 6;
// The version that carries no signature.
constexpr BYTE kUnsignedVersion = 1;
constexpr char kLetters[3] = {'Q', 'V', 'D'};
constexpr std::int32_t kSignatureWord = 0x3E85F677;
constexpr std::int16_t kSignatureHalf1 = 0x6ABF;
constexpr std::int16_t kSignatureHalf2 = 0x11D2;
// The whole header; a file no longer than the signature cannot be a drawing.
constexpr size_t kSize = 12;
// The product name the messages about refused files name.
constexpr const char* kProductName = "Corvane Draw";
// The string-table texts of the refusals.
constexpr UINT kIdsLaterRelease = 88;
constexpr UINT kIdsNotADrawing = 95;
} // namespace DrawingFileHeader

// What CheckDrawingFileHeader answers.
enum : int {
    kDrawingFileReadable = 0,
    kDrawingFileFromLaterRelease = 1,
    kDrawingFileNotADrawing = 2,
};

// Looks at the header of the open file without reading further: readable, written by a
// later release, or not a drawing file (11 bytes or less, a wrong letter or signature
// value, or a file that cannot be read). The file position is the same afterwards.
int CheckDrawingFileHeader(CFile& file);

// The user's text for a refusing result of the check (string 88 or 95 naming the
// product); empty for a readable file.
std::string DrawingFileHeaderMessage(int result);
