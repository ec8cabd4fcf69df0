#include "CArchive.h"
#include "CFile.h"
#include "CSharedFile.h"
#include "CodePage1252.h"
#include <cstdint>
#include <typeinfo>

namespace {
constexpr WORD wNullTag = 0x0000;
constexpr WORD wNewClassTag = 0xFFFF;
constexpr WORD wClassTag = 0x8000;
constexpr DWORD dwBigClassTag = 0x80000000;
constexpr WORD wBigObjectTag = 0x7FFF;
constexpr DWORD nMaxMapCount = 0x3FFFFFFE;
constexpr WORD wUnicodeTag = 0xFFFE;
// Longest class name an archive may name (a 64-byte name is refused).
constexpr WORD nMaxClassName = 63;
// A loading archive's table starts with room for this many objects (8 bytes each, so
// that it comes from the heap's reused memory rather than fresh pages); a table that grew
// larger is kept for the next archive that needs more, up to the largest size below
// (16 MB, the table of a drawing of well over 100,000 shapes).
constexpr size_t nInitialLoadEntries = 4096;
constexpr size_t nMaxKeptLoadEntries = size_t(1) << 21;
// Objects nested deeper than this cannot come from a real drawing; refusing them keeps a
// damaged file from exhausting the stack.
constexpr int nMaxNesting = 512;

// Looks at every byte without stopping early, which the compiler does many at a time.
bool IsAscii(const char* text, size_t length)
{
    unsigned char bits = 0;
    for (size_t i = 0; i < length; ++i)
        bits |= static_cast<unsigned char>(text[i]);
    return bits < 0x80;
}

bool IsAscii(const std::string& s)
{
    return IsAscii(s.data(), s.size());
}

// The storing archives open now, the latest last (archives nest: a compressed body is
// written by an archive of its own while the file's archive is open).
std::vector<CArchive*>& OpenStoringArchives()
{
    static std::vector<CArchive*> archives;
    return archives;
}

// An object's store mark holds the archive's number above the index (the largest index,
// nMaxMapCount, takes 30 bits).
constexpr int nIndexBits = 30;
constexpr std::uint64_t nIndexMask = (std::uint64_t(1) << nIndexBits) - 1;
static_assert(nMaxMapCount <= nIndexMask);
// Archive numbers are never reused; once they are spent, storing archives number objects
// in their table only.
constexpr std::uint64_t nMaxSerial = (std::uint64_t(1) << (64 - nIndexBits)) - 1;
std::uint64_t g_nLastSerial = 0;

} // namespace

CArchive::CArchive(CFile* file, UINT mode) : m_pFile(file), m_nMode(mode & 1)
{
    if (IsStoring()) {
        if (g_nLastSerial < nMaxSerial)
            m_nSerial = ++g_nLastSerial;
        OpenStoringArchives().push_back(this);
    }
    if (file && (typeid(*file) == typeid(CMemFile) || typeid(*file) == typeid(CSharedFile)))
        m_pMemFile = static_cast<CMemFile*>(file);
    // Each object takes at least a two-byte tag: room for all of a small memory file's
    // objects up front spares copying the table as it grows. A larger table is taken
    // from the one kept, or mapped, when it is needed (AddLoadEntry).
    if (m_pMemFile && IsLoading()) {
        m_nLoadBound = m_pMemFile->BytesAfterPosition() / 2 + 1;
        m_loadArray.reserve(std::min(m_nLoadBound, nInitialLoadEntries));
    }
    m_loadArray.emplace_back(); // index 0: no object
}

CArchive::LoadArray& CArchive::KeptLoadArray()
{
    static LoadArray kept;
    return kept;
}

void CArchive::GrowLoadArray()
{
    LoadArray& kept = KeptLoadArray();
    if (kept.capacity() > m_loadArray.capacity()) {
        kept.assign(m_loadArray.begin(), m_loadArray.end());
        m_loadArray.swap(kept);
        kept.clear();
        kept.shrink_to_fit();
        return;
    }
    // Room mapped for the rest is faulted in only as far as it is used, in huge pages.
    const size_t bound = std::min(m_nLoadBound, nMaxKeptLoadEntries);
    if (bound > m_loadArray.capacity())
        m_loadArray.reserve(bound);
}

size_t CArchive::IndexMap::Slot(const void* key) const
{
    // Fibonacci hashing of the address; the table size is a power of two.
    const auto bits = reinterpret_cast<std::uintptr_t>(key) >> 3;
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 20) & (m_slots.size() - 1);
}

DWORD CArchive::IndexMap::Find(const void* key) const
{
    if (m_slots.empty())
        return 0;
    for (size_t i = Slot(key);; i = (i + 1) & (m_slots.size() - 1)) {
        if (m_slots[i].first == key)
            return m_slots[i].second;
        if (!m_slots[i].first)
            return 0;
    }
}

void CArchive::IndexMap::Insert(const void* key, DWORD index)
{
    // At most half full, so that a search always ends at an empty slot soon.
    if ((m_nCount + 1) * 2 > m_slots.size()) {
        std::vector<std::pair<const void*, DWORD>> old = std::move(m_slots);
        m_slots.assign(std::max<size_t>(64, old.size() * 2), {nullptr, 0});
        for (const auto& entry : old) {
            if (entry.first) {
                size_t i = Slot(entry.first);
                while (m_slots[i].first)
                    i = (i + 1) & (m_slots.size() - 1);
                m_slots[i] = entry;
            }
        }
    }
    size_t i = Slot(key);
    while (m_slots[i].first)
        i = (i + 1) & (m_slots.size() - 1);
    m_slots[i] = {key, index};
    ++m_nCount;
}

CArchive::~CArchive()
{
    LoadArray& kept = KeptLoadArray();
    if (m_loadArray.capacity() > nInitialLoadEntries && m_loadArray.capacity() <= nMaxKeptLoadEntries &&
        m_loadArray.capacity() > kept.capacity()) {
        m_loadArray.clear();
        kept.swap(m_loadArray);
    }
    if (IsStoring()) {
        std::vector<CArchive*>& open = OpenStoringArchives();
        open.erase(std::find(open.begin(), open.end(), this));
    }
}

DWORD CArchive::StoredIndex(const void* key, std::uint64_t mark) const
{
    if (m_nSerial != 0 && mark >> nIndexBits == m_nSerial)
        return DWORD(mark & nIndexMask);
    return m_storeMap.Find(key);
}

void CArchive::Renumber(const void* key, std::uint64_t& mark, DWORD index)
{
    if (m_nSerial == 0) {
        m_storeMap.Insert(key, index);
        return;
    }
    // The open archives are listed in the order they were made, so their numbers rise:
    // a number below the first one's is that of an archive that has ended, which is
    // what the marks of a drawing saved before mostly hold.
    const std::vector<CArchive*>& open = OpenStoringArchives();
    if (const std::uint64_t serial = mark >> nIndexBits; serial >= open.front()->m_nSerial) {
        for (CArchive* other : open) {
            if (other != this && other->m_nSerial == serial) {
                other->m_storeMap.Insert(key, DWORD(mark & nIndexMask));
                break;
            }
        }
    }
    mark = m_nSerial << nIndexBits | index;
}

void CArchive::Close()
{
    Flush();
}

void CArchive::Flush()
{
    if (IsStoring() && m_pFile)
        m_pFile->Flush();
}

void CArchive::Throw(int cause) const
{
    throw CArchiveException(cause, m_pFile ? m_pFile->GetFilePath() : std::string());
}

void CArchive::CheckStoring() const
{
    if (!IsStoring())
        Throw(CArchiveException::readOnly);
}

void CArchive::CheckLoading() const
{
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
}

UINT CArchive::Read(void* buffer, UINT count)
{
    CheckLoading();
    return m_pFile->Read(buffer, count);
}

void CArchive::ReadExact(void* buffer, size_t count)
{
    CheckLoading();
    // Nothing to copy: an empty block may come as a null pointer, which memcpy must not get.
    if (count == 0)
        return;
    if (m_pMemFile && m_pMemFile->ReadWithin(buffer, count))
        return;
    BYTE* p = static_cast<BYTE*>(buffer);
    while (count > 0) {
        UINT chunk = UINT(std::min<size_t>(count, 1u << 30));
        UINT got = m_pFile->Read(p, chunk);
        if (got == 0)
            Throw(CArchiveException::endOfFile);
        p += got;
        count -= got;
    }
}

const BYTE* CArchive::ReadInPlace(size_t count)
{
    CheckLoading();
    return m_pMemFile ? m_pMemFile->ReadInPlace(count) : nullptr;
}

void CArchive::Write(const void* buffer, size_t count)
{
    CheckStoring();
    // Nothing to copy: an empty block (an empty picture's image) may come as a null
    // pointer, which memcpy must not get.
    if (count == 0)
        return;
    if (m_pMemFile && m_pMemFile->WriteWithin(buffer, count))
        return;
    const BYTE* p = static_cast<const BYTE*>(buffer);
    while (count > 0) {
        UINT chunk = UINT(std::min<size_t>(count, 1u << 30));
        m_pFile->Write(p, chunk);
        p += chunk;
        count -= chunk;
    }
}

ULONGLONG CArchive::Remaining() const
{
    if (m_pMemFile)
        return m_pMemFile->BytesAfterPosition();
    ULONGLONG length = m_pFile->GetLength();
    ULONGLONG position = m_pFile->GetPosition();
    return length > position ? length - position : 0;
}

void CArchive::CheckCount(ULONGLONG count, size_t minElementBytes) const
{
    if (minElementBytes != 0 && count > Remaining() / minElementBytes)
        Throw(CArchiveException::endOfFile);
}

// Strings ------------------------------------------------------------------------------

void CArchive::WriteLength(DWORD n)
{
    if (n < 0xFF) {
        *this << BYTE(n);
    } else if (n < 0xFFFE) {
        *this << BYTE(0xFF) << WORD(n);
    } else {
        *this << BYTE(0xFF) << WORD(0xFFFF) << DWORD(n);
    }
}

DWORD CArchive::ReadLength(bool* unicode)
{
    *unicode = false;
    BYTE b;
    *this >> b;
    if (b < 0xFF)
        return b;
    WORD w;
    *this >> w;
    if (w == wUnicodeTag) {
        *unicode = true;
        *this >> b;
        if (b < 0xFF)
            return b;
        *this >> w;
    }
    if (w < 0xFFFF)
        return w;
    DWORD d;
    *this >> d;
    return d;
}

CArchive& CArchive::operator<<(const std::string& s)
{
    CheckStoring();
    // Plain ASCII is the same in code page 1252.
    if (IsAscii(s)) {
        WriteLength(DWORD(s.size()));
        Write(s.data(), s.size());
    } else if (FitsCodePage1252(s)) {
        const std::string bytes = Utf8ToCodePage1252(s);
        WriteLength(DWORD(bytes.size()));
        Write(bytes.data(), bytes.size());
    } else {
        const std::u16string units = Utf8ToUtf16(s);
        *this << BYTE(0xFF) << wUnicodeTag;
        WriteLength(DWORD(units.size()));
        for (char16_t u : units)
            *this << WORD(u);
    }
    return *this;
}

CArchive& CArchive::operator>>(std::string& s)
{
    CheckLoading();
    bool unicode = false;
    const DWORD n = ReadLength(&unicode);
    CheckCount(n, unicode ? 2 : 1);
    if (unicode) {
        std::u16string units(n, u'\0');
        ReadExact(units.data(), size_t(n) * 2);
        s = Utf16ToUtf8(units);
    } else if (const BYTE* at = n != 0 ? ReadInPlace(n) : nullptr) {
        // From a memory file the text is taken where it lies, without a copy between.
        const char* text = reinterpret_cast<const char*>(at);
        if (IsAscii(text, n))
            s.assign(text, n);
        else
            s = CodePage1252ToUtf8(std::string(text, n));
    } else {
        std::string bytes(n, '\0');
        ReadExact(bytes.data(), n);
        s = IsAscii(bytes) ? std::move(bytes) : CodePage1252ToUtf8(bytes);
    }
    return *this;
}

std::string CArchive::ReadString()
{
    std::string s;
    *this >> s;
    return s;
}

// Counts --------------------------------------------------------------------------------

void CArchive::WriteCount(DWORD count)
{
    if (count < 0xFFFF) {
        *this << WORD(count);
    } else {
        *this << WORD(0xFFFF) << count;
    }
}

DWORD CArchive::ReadCount()
{
    WORD w;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    DWORD d;
    *this >> d;
    return d;
}

void CArchive::WriteArrayCount(size_t count)
{
    // The 16-bit count cannot say more; writing its low bits would corrupt the file.
    if (count > 0xFFFF)
        Throw(CArchiveException::genericException);
    *this << WORD(count);
}

WORD CArchive::ReadArrayCount(size_t minElementBytes)
{
    WORD n;
    *this >> n;
    CheckCount(n, minElementBytes);
    return n;
}

// Objects -------------------------------------------------------------------------------

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    if (const DWORD c = StoredIndex(cls, cls->m_nStoreMark)) {
        if (c < wBigObjectTag)
            *this << WORD(wClassTag | c);
        else
            *this << wBigObjectTag << DWORD(dwBigClassTag | c);
        return;
    }
    const std::string name = cls->m_lpszClassName;
    *this << wNewClassTag << WORD(cls->m_wSchema) << WORD(name.size());
    Write(name.data(), name.size());
    if (m_nStoreCount >= nMaxMapCount)
        Throw(CArchiveException::badIndex);
    Renumber(cls, cls->m_nStoreMark, ++m_nStoreCount);
}

void CArchive::WriteObject(const CObject* object)
{
    CheckStoring();
    if (!object) {
        *this << wNullTag;
        return;
    }
    if (const DWORD i = StoredIndex(object, object->m_nStoreMark)) {
        if (i < wBigObjectTag)
            *this << WORD(i);
        else
            *this << wBigObjectTag << i;
        return;
    }
    const CRuntimeClass* cls = object->GetRuntimeClass();
    if (!cls->IsSerializable())
        Throw(CArchiveException::badClass);
    WriteClass(cls);
    if (m_nStoreCount >= nMaxMapCount)
        Throw(CArchiveException::badIndex);
    Renumber(object, object->m_nStoreMark, ++m_nStoreCount);
    // The archive writes what the object holds; the object itself does not change.
    const_cast<CObject*>(object)->Serialize(*this);
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected, bool* created)
{
    return ReadObjectImpl(expected, false, created);
}

CObject* CArchive::ReadOwnedObject(const CRuntimeClass* expected)
{
    return ReadObjectImpl(expected, true, nullptr);
}

CObject* CArchive::ReadObjectImpl(const CRuntimeClass* expected, bool ownedOnly, bool* created)
{
    if (!IsLoading())
        CheckLoading();
    if (created)
        *created = false;
    WORD tag;
    *this >> tag;
    if (tag == wNullTag)
        return nullptr;

    const CRuntimeClass* cls = nullptr;
    if (tag == wNewClassTag) {
        WORD schema, length;
        *this >> schema >> length;
        if (length > nMaxClassName)
            Throw(CArchiveException::badClass);
        std::string name(length, '\0');
        ReadExact(name.data(), length);
        cls = CRuntimeClass::FromName(name);
        if (!cls || !cls->IsSerializable())
            Throw(CArchiveException::badClass);
        if (schema != cls->m_wSchema)
            Throw(CArchiveException::badSchema);
        if (m_loadArray.size() > nMaxMapCount)
            Throw(CArchiveException::badIndex);
        AddLoadEntry(LoadEntry(cls));
    } else {
        DWORD index;
        bool isClass;
        if (tag == wBigObjectTag) {
            DWORD big;
            *this >> big;
            isClass = (big & dwBigClassTag) != 0;
            index = big & ~dwBigClassTag;
        } else {
            isClass = (tag & wClassTag) != 0;
            index = tag & ~wClassTag;
        }
        if (index >= m_loadArray.size())
            Throw(CArchiveException::badIndex);
        const LoadEntry entry = m_loadArray[index];
        if (isClass) {
            cls = entry.Class();
            if (!cls)
                Throw(CArchiveException::badIndex);
        } else {
            if (index == 0)
                return nullptr;
            CObject* object = entry.Object();
            if (!object || ownedOnly)
                Throw(CArchiveException::badIndex);
            if (expected && !object->IsKindOf(expected))
                Throw(CArchiveException::badClass);
            return object;
        }
    }

    if (expected && !cls->IsDerivedFrom(expected))
        Throw(CArchiveException::badClass);
    if (m_loadArray.size() > nMaxMapCount || m_nDepth >= nMaxNesting)
        Throw(CArchiveException::badIndex);
    CObject* object = cls->CreateObject();
    if (!object)
        Throw(CArchiveException::badClass);
    const size_t index = m_loadArray.size();
    AddLoadEntry(LoadEntry(object));
    ++m_nDepth;
    try {
        object->Serialize(*this);
    } catch (...) {
        --m_nDepth;
        m_loadArray[index] = LoadEntry();
        delete object;
        throw;
    }
    --m_nDepth;
    if (created)
        *created = true;
    return object;
}
