#pragma once
#include "CException.h"
#include "CMemFile.h"
#include "CObject.h"
#include "MappedAllocator.h"
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

static_assert(std::endian::native == std::endian::little, "the archive is written little-endian");

// The archive of the drawing file, the clipboard formats and the text form: primitive
// values, strings, counts and object references with per-archive class and object
// tables. Every read is bounded by the bytes that remain; damaged data raises
// CArchiveException.
class CArchive
{
public:
    enum Mode { store = 0, load = 1 };

    CArchive(CFile* file, UINT mode);
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_nMode == load; }
    bool IsStoring() const { return m_nMode == store; }
    CFile* GetFile() const { return m_pFile; }
    // Ends the archive; the file stays open and is the caller's.
    void Close();
    void Flush();

    // Raw bytes. Read returns what was there; ReadExact raises endOfFile when short.
    UINT Read(void* buffer, UINT count);
    void ReadExact(void* buffer, size_t count);
    void Write(const void* buffer, size_t count);
    // Loading from a plain memory file that holds the next count bytes: where they lie
    // (valid while the file is unchanged), the position moved past them. Null otherwise,
    // and nothing read.
    const BYTE* ReadInPlace(size_t count);
    // Bytes left to read (loading only).
    ULONGLONG Remaining() const;

    // Primitive values, little-endian, in their own width.
    CArchive& operator<<(std::uint8_t v) { return Put(v); }
    CArchive& operator<<(std::int8_t v) { return Put(v); }
    CArchive& operator<<(char v) { return Put(v); }
    CArchive& operator<<(std::uint16_t v) { return Put(v); }
    CArchive& operator<<(std::int16_t v) { return Put(v); }
    CArchive& operator<<(std::uint32_t v) { return Put(v); }
    CArchive& operator<<(std::int32_t v) { return Put(v); }
    CArchive& operator<<(std::uint64_t v) { return Put(v); }
    CArchive& operator<<(std::int64_t v) { return Put(v); }
    CArchive& operator<<(float v) { return Put(v); }
    CArchive& operator<<(double v) { return Put(v); }
    CArchive& operator<<(bool) = delete; // say which width is meant

    CArchive& operator>>(std::uint8_t& v) { return Get(v); }
    CArchive& operator>>(std::int8_t& v) { return Get(v); }
    CArchive& operator>>(char& v) { return Get(v); }
    CArchive& operator>>(std::uint16_t& v) { return Get(v); }
    CArchive& operator>>(std::int16_t& v) { return Get(v); }
    CArchive& operator>>(std::uint32_t& v) { return Get(v); }
    CArchive& operator>>(std::int32_t& v) { return Get(v); }
    CArchive& operator>>(std::uint64_t& v) { return Get(v); }
    CArchive& operator>>(std::int64_t& v) { return Get(v); }
    CArchive& operator>>(float& v) { return Get(v); }
    CArchive& operator>>(double& v) { return Get(v); }
    CArchive& operator>>(bool&) = delete;

    // Strings: UTF-8 inside the program; code page 1252 in the archive, or the
    // Unicode-tagged form for a text that code page 1252 cannot hold.
    CArchive& operator<<(const std::string& s);
    CArchive& operator<<(const char* s) { return *this << std::string(s ? s : ""); }
    CArchive& operator>>(std::string& s);
    void WriteString(const std::string& s) { *this << s; }
    std::string ReadString();

    // Counts of object lists: WORD, or 0xFFFF and a DWORD.
    void WriteCount(DWORD count);
    DWORD ReadCount();

    // The 16-bit element count of the system's own arrays. Storing more than 65535
    // elements cannot be represented and raises genericException instead of writing
    // a corrupt record. Loading checks that the count's elements of at least
    // minElementBytes each can still be in the data.
    void WriteArrayCount(size_t count);
    WORD ReadArrayCount(size_t minElementBytes);
    // Raises endOfFile when count elements of minElementBytes each cannot remain.
    void CheckCount(ULONGLONG count, size_t minElementBytes) const;

    // Object references, polymorphic by class name.
    void WriteObject(const CObject* object);
    // Reads a reference; the object must be of the expected kind (null: any CObject).
    // A new object belongs to the caller; a back reference is the same object again.
    // *created, when given, tells which of the two it was.
    CObject* ReadObject(const CRuntimeClass* expected, bool* created = nullptr);
    // Reads a reference that must be a new object (or null): for owned members,
    // so that damaged data cannot make two owners of one object.
    CObject* ReadOwnedObject(const CRuntimeClass* expected);

    template <class T>
    CArchive& operator<<(const T* object)
        requires std::is_base_of_v<CObject, T>
    {
        WriteObject(object);
        return *this;
    }
    template <class T>
    CArchive& operator>>(T*& object)
        requires std::is_base_of_v<CObject, T>
    {
        object = static_cast<T*>(ReadObject(RUNTIME_CLASS(T)));
        return *this;
    }

    [[noreturn]] void Throw(int cause) const;

    // Free for the document to hang itself on while its archive runs.
    void* m_pDocument = nullptr;
    // What the objects this archive makes need from their reader to live (a document's
    // drawings, the surroundings they reach settings and services through). The reader
    // sets it before reading and keeps it alive while the objects it read live; the
    // archive neither owns nor looks at it. An object that needs it and finds none
    // refuses the read.
    void* m_pReaderContext = nullptr;

private:
    // Values go straight into or out of a plain memory file when they fit; everything
    // else takes the file's own Read and Write.
    template <class T>
    CArchive& Put(T v)
    {
        if (!IsStoring())
            CheckStoring();
        if (!m_pMemFile || !m_pMemFile->WriteWithin(&v, sizeof v))
            Write(&v, sizeof v);
        return *this;
    }
    template <class T>
    CArchive& Get(T& v)
    {
        if (!IsLoading())
            CheckLoading();
        if (!m_pMemFile || !m_pMemFile->ReadWithin(&v, sizeof v))
            ReadExact(&v, sizeof v);
        return *this;
    }
    void CheckStoring() const;
    void CheckLoading() const;
    void WriteLength(DWORD n);
    DWORD ReadLength(bool* unicode);
    void WriteClass(const CRuntimeClass* cls);
    CObject* ReadObjectImpl(const CRuntimeClass* expected, bool ownedOnly, bool* created);

    CFile* m_pFile;
    // The file when it is exactly a memory file (no override of its reading and writing).
    CMemFile* m_pMemFile = nullptr;
    UINT m_nMode;
    // Storing: every object and class written is numbered in itself (CObject,
    // CRuntimeClass), so the table below holds only what an archive opened meanwhile
    // numbered anew (see Renumber); its index is 0 for "no object".
    class IndexMap
    {
    public:
        // The key's index, 0 when it has none.
        DWORD Find(const void* key) const;
        // The key must not be there yet.
        void Insert(const void* key, DWORD index);

    private:
        size_t Slot(const void* key) const;
        std::vector<std::pair<const void*, DWORD>> m_slots;
        size_t m_nCount = 0;
    };
    IndexMap m_storeMap;
    // Storing: this archive's number (0 once numbers are spent: the table holds every
    // object then), and the last index it handed out.
    std::uint64_t m_nSerial = 0;
    DWORD m_nStoreCount = 0;
    // The index the archive gave the object or class (its store mark is given beside
    // it), 0 when it has not written it.
    DWORD StoredIndex(const void* key, std::uint64_t mark) const;
    // Numbers the object or class for this archive. When a storing archive still open
    // had numbered it, that archive keeps its index in its table.
    void Renumber(const void* key, std::uint64_t& mark, DWORD index);
    // Loading: what each index names, in one word: an object, or a class record with
    // the low bit set (both are aligned to more than a byte); 0 names nothing.
    class LoadEntry
    {
    public:
        LoadEntry() = default;
        explicit LoadEntry(CObject* object) : m_word(reinterpret_cast<std::uintptr_t>(object)) {}
        explicit LoadEntry(const CRuntimeClass* cls) : m_word(reinterpret_cast<std::uintptr_t>(cls) | 1) {}
        CObject* Object() const { return m_word & 1 ? nullptr : reinterpret_cast<CObject*>(m_word); }
        const CRuntimeClass* Class() const
        {
            return m_word & 1 ? reinterpret_cast<const CRuntimeClass*>(m_word & ~std::uintptr_t(1)) : nullptr;
        }

    private:
        std::uintptr_t m_word = 0;
    };
    static_assert(alignof(CObject) > 1 && alignof(CRuntimeClass) > 1);
    // A large drawing's table grows to megabytes while it is read, in huge pages.
    using LoadArray = std::vector<LoadEntry, MappedAllocator<LoadEntry>>;
    LoadArray m_loadArray;
    // Appends to the table; when it is full, the kept table (of the largest archive that
    // ended, up to 16 MB) takes over if it has more room, else the table takes room at
    // once for every object the rest of a memory file can hold. Reading a large drawing
    // then neither copies its table as it grows nor has the system fault in fresh pages
    // for it one by one.
    void AddLoadEntry(LoadEntry entry)
    {
        if (m_loadArray.size() == m_loadArray.capacity())
            GrowLoadArray();
        m_loadArray.push_back(entry);
    }
    void GrowLoadArray();
    // The most entries the table can come to (a memory file's objects take two bytes
    // each at least); 0 when not known.
    size_t m_nLoadBound = 0;
    static LoadArray& KeptLoadArray();
    int m_nDepth = 0;
};
