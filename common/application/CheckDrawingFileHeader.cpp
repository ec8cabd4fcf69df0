/*
 * Judges from the first 12 bytes whether an open file can be read as a drawing, and supplies the
 * user's text for a refusal. CheckDrawingFileHeader notes the position, reads from the start, lets
 * Classify judge the bytes and then restores the position. A CFileException on the way becomes the
 * not-a-drawing result and does not reach the caller.
 */
#include "CheckDrawingFileHeader.h"
#include "platform/base/CFile.h"
#include "platform/services/StringTable.h"
#include <cstring>

namespace {

// The header's fields as they lie in the file, little-endian.
template <class T>
T Field(const BYTE* bytes, size_t offset)
{
    T value;
    // Copying the bytes avoids reading through a cast pointer that may be misaligned for T.
    std::memcpy(&value, bytes + offset, sizeof value);
    return value;
}

int Classify(const BYTE (&header)[DrawingFileHeader::kSize])
{
    using namespace DrawingFileHeader;
    // Version 1 has to be answered before the signature test, which its unsigned bytes would fail.
    const BYTE version = header[0];
    if (version == kUnsignedVersion)
        return kDrawingFileReadable;
    const bool signed_ = std::memcmp(header + 1, kLetters, sizeof kLetters) == 0 &&
                         Field<std::int32_t>(header, 4) == kSignatureWord &&
                         Field<std::int16_t>(header, 8) == kSignatureHalf1 &&
                         Field<std::int16_t>(header, 10) == kSignatureHalf2;
    if (!signed_)
        return kDrawingFileNotADrawing;
    // With a valid signature, version 7 counts as a later release and version 6 as readable;
    // without one, neither gets this far.
    return version > kVersion ? kDrawingFileFromLaterRelease : kDrawingFileReadable;
}

} // namespace

int CheckDrawingFileHeader(CFile& file)
{
    ULONGLONG position = 0;
    try {
        position = file.GetPosition();
    } catch (const CFileException&) {
        return kDrawingFileNotADrawing;
    }
    int result = kDrawingFileNotADrawing;
    try {
        if (position != 0)
            file.SeekToBegin();
        if (file.GetLength() > DrawingFileHeader::kSize - 1) {
            BYTE header[DrawingFileHeader::kSize] = {};
            if (file.Read(header, sizeof header) == sizeof header)
                result = Classify(header);
        }
    } catch (const CFileException&) {
        // A file that cannot be read is no drawing to open.
        result = kDrawingFileNotADrawing;
    }
    // Runs after a failed read too. If the position cannot be restored, even a good header is
    // refused.
    try {
        file.Seek(static_cast<LONGLONG>(position), CFile::begin);
    } catch (const CFileException&) {
        return kDrawingFileNotADrawing;
    }
    return result;
}

std::string DrawingFileHeaderMessage(int result)
{
    switch (result) {
    case kDrawingFileFromLaterRelease:
        return AfxFormatString1(DrawingFileHeader::kIdsLaterRelease, DrawingFileHeader::kProductName);
    case kDrawingFileNotADrawing:
        return AfxFormatString1(DrawingFileHeader::kIdsNotADrawing, DrawingFileHeader::kProductName);
    default:
        return {};
    }
}
