/*
 * Moves a whole drawing between the document and a file, a string VARIANT or a byte-array VARIANT.
 * Text loads decode letter pairs to archive bytes and meet byte-array loads in LoadFromBytes,
 * which wraps the bytes in a memory file for LoadFromFile; a named file in binary form goes to
 * LoadFromFile directly. Stores run the other way: Serialize fills an archive, StoreToBytes
 * collects it, and EncodeText turns it into letters where text is wanted. Loads and StoreToFile
 * report failure as false with a message, while StoreToByteArray reports it through the VARIANT's
 * type.
 */
#include "CControlDoc.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/base/FileFailureText.h"
#include "platform/base/CMemFile.h"
#include "platform/base/CReplacementFile.h"
#include "platform/base/NumberFormat.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

constexpr VARTYPE kByRefVariant = VT_BYREF | VT_VARIANT;
constexpr VARTYPE kByteArray = VT_ARRAY | VT_UI1;

// The value itself, or the one a by-reference VARIANT points to (one level).
const VARIANT& Followed(const VARIANT& value)
{
    // A by-reference VARIANT with a null pointer comes back as it is, so the callers' type checks
    // refuse it and their message gives its own type number.
    if (value.vt == kByRefVariant && value.pvarVal)
        return *value.pvarVal;
    return value;
}

} // namespace

bool CControlDoc::IsTextFormName(const std::string& fileName)
{
    // Without this test the start position below would wrap round for short names. The bare name
    // ".txt" passes and counts as text.
    if (fileName.size() < 4)
        return false;
    std::string tail = fileName.substr(fileName.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".txt";
}

std::string CControlDoc::TrimTrailingBlanks(const std::string& name)
{
    std::size_t end = name.size();
    while (end > 0 && (name[end - 1] == ' ' || name[end - 1] == '\t'))
        --end;
    return name.substr(0, end);
}

std::string CControlDoc::EncodeText(const BYTE* data, std::size_t size)
{
    // The byte 0x4D becomes "NE": low half 13 gives 'N', high half 4 gives 'E'. DecodePairs
    // reverses it as 4 * 16 + 13 = 77.
    std::string text(2 * size, ' ');
    for (std::size_t i = 0; i < size; ++i) {
        text[2 * i] = static_cast<char>('A' + (data[i] & 0x0F));
        text[2 * i + 1] = static_cast<char>('A' + (data[i] >> 4));
    }
    return text;
}

bool CControlDoc::LoadFromBytes(const BYTE* data, std::size_t size, std::string& message)
{
    CMemFile file;
    file.Attach(data, static_cast<UINT>(size));
    // The caller's message is written only on failure; whatever a successful load leaves in error
    // is dropped.
    std::string error;
    if (LoadFromFile(file, error))
        return true;
    message = error;
    return false;
}

bool CControlDoc::LoadFromNamedFile(const std::string& fileName, std::string& message)
{
    // Every failure names the file after the load's own text, and the system's reason
    // where it gave one, as the program's open does.
    const auto unreadable = [&fileName, &message](const CFileException& reason) {
        message = FileFailureText("Unable to open " + fileName, fileName, reason);
        return false;
    };
    // For failures that carry no file exception: the load's own text, an empty file or lack of
    // memory.
    const auto refused = [&fileName, &message](const std::string& text) {
        message = NamingFile(text, fileName);
        return false;
    };
    CFile file;
    CFileException reason;
    if (!file.Open(fileName, CFile::modeRead | CFile::shareDenyWrite, &reason))
        return unreadable(reason);
    if (!IsTextFormName(fileName)) {
        std::string error;
        if (LoadFromFile(file, error) != 0)
            return true;
        return refused(error);
    }
    std::vector<BYTE> bytes;
    try {
        const ULONGLONG length = file.GetLength();
        // Only a length of zero is refused here. A file of one letter passes, decodes to no bytes
        // and leaves the verdict to the load.
        if (length == 0)
            return refused("The file is empty: " + fileName);
        // The letters are as many as the file holds; they are read in one piece.
        std::vector<char> letters(static_cast<std::size_t>(length));
        file.SeekToBegin();
        // A short read is treated as an unexpected end of file, so a partly filled buffer is never
        // decoded.
        if (file.Read(letters.data(), static_cast<UINT>(letters.size())) != letters.size())
            return unreadable(CFileException(CFileException::endOfFile, -1, fileName));
        // The division drops an odd last letter: 9 letters give 4 bytes.
        bytes = DecodePairs(letters.data(), letters.size() / 2);
    } catch (const CFileException& failure) {
        return unreadable(failure);
    } catch (const std::bad_alloc&) {
        return refused(CMemoryException().GetErrorMessage());
    }
    std::string error;
    if (LoadFromBytes(bytes.data(), bytes.size(), error))
        return true;
    return refused(error);
}

bool CControlDoc::LoadFromString(const VARIANT& variant, std::string& message)
{
    const VARIANT& value = Followed(variant);
    std::vector<BYTE> bytes;
    try {
        if (value.vt == VT_BSTR) {
            // The length is in bytes and a pair is two 16-bit characters, hence 4: "NEBA" is 8
            // bytes long and gives 2 archive bytes. A null BSTR has length 0, so no letter is
            // read.
            const std::size_t byteLength = SysStringByteLen(value.bstrVal);
            bytes = DecodePairs(value.bstrVal, byteLength / 4);
        } else if (value.vt == VT_STR8) {
            const std::size_t byteLength = value.pszVal ? std::strlen(value.pszVal) : 0;
            bytes = DecodePairs(value.pszVal, byteLength / 2);
        } else {
            message = FormatPrintf("Variant format err - should be VT_BSTR or VT_BSTRT, is %d", int(value.vt));
            return false;
        }
    } catch (const std::bad_alloc&) {
        message = CMemoryException().GetErrorMessage();
        return false;
    }
    return LoadFromBytes(bytes.data(), bytes.size(), message);
}

bool CControlDoc::LoadFromByteArray(const VARIANT& variant, std::string& message)
{
    const VARIANT& value = Followed(variant);
    // The match is exact, so an array passed directly by reference, with VT_BYREF in its own type,
    // is refused too.
    if (value.vt != kByteArray) {
        message = FormatPrintf("Variant format err - should be VT_UI1 | VT_ARRAY, is %d", int(value.vt));
        return false;
    }
    void* data = nullptr;
    if (!value.parray || FAILED(SafeArrayAccessData(value.parray, &data))) {
        message = "The byte array cannot be read";
        return false;
    }
    // As many bytes as the first dimension has elements; the lower bound is not used.
    const std::size_t count = value.parray->rgsabound[0].cElements * std::size_t{value.parray->cbElements};
    bool loaded = false;
    // The load reads the array's own memory without a copy, so access is held until it ends and is
    // released on the exception path as well.
    try {
        loaded = LoadFromBytes(static_cast<const BYTE*>(data), count, message);
    } catch (...) {
        SafeArrayUnaccessData(value.parray);
        throw;
    }
    SafeArrayUnaccessData(value.parray);
    return loaded;
}

std::vector<BYTE> CControlDoc::StoreToBytes()
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    Serialize(ar);
    // Closing flushes the archive's buffer into the memory file; detaching earlier would lose the
    // tail.
    ar.Close();
    return file.Detach();
}

bool CControlDoc::StoreToFile(const std::string& fileName, std::string& message, bool* taken)
{
    // Trimming comes before the form is chosen, so "plan.txt " is written as text under
    // "plan.txt".
    const std::string name = TrimTrailingBlanks(fileName);
    CReplacementFile file;
    // The store's own texts, then the system's reason where it gave one.
    const auto fail = [&file, &message](const std::string& text, const std::string& reason) {
        message = file.GetError() != 0 ? text + "\n" + reason : text;
        return false;
    };
    if (!file.OpenReplacement(name))
        return fail("Unable to open " + name, std::strerror(file.GetError()));
    try {
        if (IsTextFormName(name)) {
            const std::string text = StoreToText();
            file.Write(text.data(), static_cast<UINT>(text.size()));
        } else {
            CArchive ar(&file, CArchive::store);
            Serialize(ar);
            ar.Close();
        }
    } catch (const CException&) {
        return fail("Archive write failure in StoreToFile", file.GetFailureText());
    } catch (const std::bad_alloc&) {
        return fail("Archive write failure in StoreToFile", file.GetFailureText());
    }
    // The name is claimed only here, after all the content is written. taken is set only when this
    // step fails; otherwise it keeps the caller's value, so the caller should initialise it.
    if (!file.CommitNew()) {
        if (taken)
            *taken = file.GetError() == EEXIST;
        return fail("Archive write failure in StoreToFile", file.GetFailureText());
    }
    return true;
}

std::string CControlDoc::StoreToText()
{
    const std::vector<BYTE> bytes = StoreToBytes();
    return EncodeText(bytes.data(), bytes.size());
}

VARIANT CControlDoc::StoreToString()
{
    const std::string text = StoreToText();
    // Copying letter by letter is exact because EncodeText yields only 'A' to 'P'. An archive of
    // 1000 bytes becomes 2000 characters, or 4000 bytes of BSTR.
    std::u16string wide(text.begin(), text.end());
    VARIANT value;
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocStringLen(wide.data(), static_cast<std::uint32_t>(wide.size()));
    return value;
}

VARIANT CControlDoc::StoreToByteArray()
{
    VARIANT value;
    // The type stays VT_NULL until the array is filled, so no failure path returns a half-made
    // array.
    value.vt = VT_NULL;
    const std::vector<BYTE> bytes = StoreToBytes();
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<std::uint32_t>(bytes.size()));
    if (!array)
        return value;
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) {
        SafeArrayDestroy(array);
        return value;
    }
    // An empty vector may hand out a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(data, bytes.data(), bytes.size());
    // Access ends before the array is handed over, since a locked array cannot be destroyed by its
    // receiver.
    SafeArrayUnaccessData(array);
    value.vt = kByteArray;
    value.parray = array;
    return value;
}
