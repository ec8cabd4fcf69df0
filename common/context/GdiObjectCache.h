#pragma once
// A small least-recently-used cache from a raw logical record (pen, brush, font) to the
// drawing object made from it, so that a record used recently is never created again.
// Keys are whole records compared byte for byte; the records have no padding, so two
// equal records are always one key.
//
// An entry pushed out while its object is still selected in a device context is not
// destroyed then: it waits, alive, until no context holds it any more (checked on every
// lookup), so the context and whoever remembers the object keep a valid one.
#include "platform/base/WinTypes.h"
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

class CGdiObject;
class kSettings;

// What a cache holds until its owner gives it the capacity the settings ask for.
constexpr int kDefaultGdiCacheCapacity = 10;

// The capacity the store asks for: "GDI"/"CacheSize" (default 10); a value outside 1..50
// is replaced by 10, which is written back.
int ReadGdiCacheCapacity(kSettings& settings);

// Destroys the object unless a device context still holds it; true when destroyed.
bool DeleteUnlessSelected(CGdiObject& object);

template <class Record, class Object, BOOL (*Create)(const Record&, Object*&)>
class GdiObjectCache
{
    static_assert(std::has_unique_object_representations_v<Record>,
                  "a key with padding bytes could differ where the record does not");

public:
    // The object is the cache's: a plain pointer keeps an entry a few bytes that a hit or a
    // new entry moves as a block.
    struct Entry
    {
        Record key;
        Object* object;
    };

    explicit GdiObjectCache(int capacity = kDefaultGdiCacheCapacity) { SetCapacity(capacity); }
    ~GdiObjectCache() { RemoveAll(); }
    GdiObjectCache(const GdiObjectCache&) = delete;
    GdiObjectCache& operator=(const GdiObjectCache&) = delete;

    // The object made from the record, created on a miss; it stays the cache's. False
    // when the object cannot be made (nothing is added then).
    BOOL Find(const Record& record, Object*& object)
    {
        object = nullptr;
        if (!m_retired.empty())
            SweepRetired();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (std::memcmp(&it->key, &record, sizeof(Record)) == 0) {
                std::rotate(m_entries.begin(), it, std::next(it));
                object = m_entries.front().object;
                return TRUE;
            }
        }
        // Room is made before anything is created, even when creation then fails. The
        // wrapper of an entry pushed out here takes the new object in place of its own.
        std::unique_ptr<Object> spare;
        while (!m_entries.empty() && int(m_entries.size()) >= m_capacity) {
            Retire(std::unique_ptr<Object>(m_entries.back().object), spare);
            m_entries.pop_back();
        }
        Object* made = spare.release();
        const BOOL created = Create(record, made);
        std::unique_ptr<Object> owned(made);
        if (!created)
            return FALSE;
        Entry entry;
        std::memset(static_cast<void*>(&entry.key), 0, sizeof(Record));
        std::memcpy(static_cast<void*>(&entry.key), &record, sizeof(Record));
        entry.object = owned.get();
        m_entries.insert(m_entries.begin(), entry);
        object = owned.release();
        return TRUE;
    }

    // Empties the cache from the head, deleting every object. One a context still holds
    // is left to that context, which lets it go when it selects another.
    void RemoveAll()
    {
        // From the head, as the entries were used.
        for (Entry& entry : m_entries)
            delete entry.object;
        m_entries.clear();
        m_retired.clear();
    }

    int GetCapacity() const { return m_capacity; }
    // Entries past a smaller capacity go as the next new ones come in.
    void SetCapacity(int capacity)
    {
        m_capacity = capacity;
        m_entries.reserve(std::size_t(m_capacity));
    }
    int GetCount() const { return int(m_entries.size()); }
    // Objects pushed out while still selected, waiting to be destroyed.
    int GetRetiredCount() const { return int(m_retired.size()); }
    // The entries, most recently used first.
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    void Retire(std::unique_ptr<Object> object, std::unique_ptr<Object>& spare)
    {
        if (!object)
            return;
        // One no context holds is replaced by the new object, under its handle.
        if (!spare && object->GetSafeHandle() && !object->IsSelected()) {
            spare = std::move(object);
            return;
        }
        if (!DeleteUnlessSelected(*object))
            m_retired.push_back(std::move(object));
        else if (!spare)
            spare = std::move(object);
    }

    void SweepRetired()
    {
        for (auto it = m_retired.begin(); it != m_retired.end();) {
            if (DeleteUnlessSelected(**it))
                it = m_retired.erase(it);
            else
                ++it;
        }
    }

    // Most recently used first; a few entries side by side are searched faster than a
    // linked list, and a hit or a new entry moves at most the capacity's worth of them.
    static_assert(std::is_trivially_copyable_v<Entry>);
    std::vector<Entry> m_entries;
    int m_capacity = kDefaultGdiCacheCapacity;
    std::vector<std::unique_ptr<Object>> m_retired;
};
