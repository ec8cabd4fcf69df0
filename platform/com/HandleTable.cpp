/*
 * Keeps a process-wide map from numbers to object pointers, each with a kind and an owner. A
 * lookup must name the same kind the number was added with. The table does not own the objects:
 * removing a number deletes nothing, so whoever added it must remove it before the object goes
 * away.
 */
#include "HandleTable.h"

#include <cstring>
#include <map>
#include <string>

namespace {

struct Entry
{
    void* object;
    std::string kind;
    const void* owner;
};

std::map<std::uint32_t, Entry>& Handles()
{
    static std::map<std::uint32_t, Entry> table;
    return table;
}

// Incremented before use, so the first number given out is 0x1001.
std::uint32_t g_next = 0x1000;

} // namespace

std::uint32_t AddHandle(void* object, const char* kind, const void* owner)
{
    auto& table = Handles();
    // Numbers wrap past 2^32 but never reuse one still held, and never give 0.
    do {
        ++g_next;
    } while (g_next == 0 || table.count(g_next));
    table[g_next] = Entry{object, kind ? kind : "", owner};
    return g_next;
}

void* FindHandle(std::uint32_t handle, const char* kind)
{
    const auto& table = Handles();
    const auto found = table.find(handle);
    if (found == table.end() || !kind || found->second.kind != kind)
        return nullptr;
    return found->second.object;
}

void RemoveHandle(std::uint32_t handle) { Handles().erase(handle); }

void RemoveHandlesOf(const void* owner)
{
    auto& table = Handles();
    for (auto it = table.begin(); it != table.end();) {
        // erase returns the following entry, so the iterator advances only when nothing was
        // removed.
        if (it->second.owner == owner)
            it = table.erase(it);
        else
            ++it;
    }
}
