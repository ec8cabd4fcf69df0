#pragma once
// The control's document: the drawing document with the forms a host moves a whole
// drawing in and out through automation. Every form carries the same bytes, the archive
// the document writes (the drawing file): files as they are, byte arrays as they are, and
// strings and files ending ".txt" in the text form, two letters "A" to "P" per byte (the
// low four bits first).
//
// Loads go through the document's checked reader: a load that fails leaves the document
// as it was.
#include "common/model/CCorvaneDoc.h"
#include "platform/com/VARIANT.h"

#include <string>
#include <vector>

class CFile;

class CControlDoc : public CCorvaneDoc
{
public:
    // Its drawings live in the environment (the control module's).
    explicit CControlDoc(kEnvironment& environment) : CCorvaneDoc(environment) {}

    // ".txt" (any case) means the text form. False on failure, with the load's own message
    // followed by the file's name and the system's reason, where it gave one.
    bool LoadFromNamedFile(const std::string& fileName, std::string& message);
    // A VT_BSTR (two wide characters a byte) or an 8-bit string (two bytes a byte),
    // also behind one level of VT_BYREF | VT_VARIANT.
    bool LoadFromString(const VARIANT& value, std::string& message);
    // A VT_ARRAY | VT_UI1 byte array, also behind one level of VT_BYREF | VT_VARIANT.
    bool LoadFromByteArray(const VARIANT& value, std::string& message);

    // A new file: it takes the name only while no file has it, so a file that has it, or
    // takes it while this one is written, stays as it is (*taken then true). The name's
    // trailing blanks are dropped, ".txt" means the text form.
    bool StoreToFile(const std::string& fileName, std::string& message, bool* taken = nullptr);
    // The text form as 8-bit letters.
    std::string StoreToText();
    // The text form as a VT_BSTR.
    VARIANT StoreToString();
    // The archive as a VT_ARRAY | VT_UI1; VT_NULL when the array cannot be made.
    VARIANT StoreToByteArray();

    // The archive bytes the document writes.
    std::vector<BYTE> StoreToBytes();
    // Loads from the archive bytes.
    bool LoadFromBytes(const BYTE* data, std::size_t size, std::string& message);

    // The text form of bytes, and the bytes of pairs of letters: each pair (first F,
    // second S) gives (S - 'A') * 16 + (F - 'A') modulo 256; an odd last letter is not
    // read.
    static std::string EncodeText(const BYTE* data, std::size_t size);
    template <class Letter>
    static std::vector<BYTE> DecodePairs(const Letter* letters, std::size_t pairs)
    {
        std::vector<BYTE> bytes(pairs);
        for (std::size_t i = 0; i < pairs; ++i) {
            const unsigned first = static_cast<unsigned>(letters[2 * i]);
            const unsigned second = static_cast<unsigned>(letters[2 * i + 1]);
            bytes[i] = static_cast<BYTE>((second - 'A') * 16u + (first - 'A'));
        }
        return bytes;
    }

    // Whether the name ends in ".txt", without regard to case.
    static bool IsTextFormName(const std::string& fileName);
    // The name without its trailing blanks.
    static std::string TrimTrailingBlanks(const std::string& name);
};
