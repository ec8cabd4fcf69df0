#include "CDCHandleTable.h"

#include "platform/com/HandleTable.h"

namespace {

constexpr char kKind[] = "CDC";

// One per module (this library is linked into each): the numbers the module added go
// with it when it is unloaded.
struct ModuleHandles
{
    ~ModuleHandles() { RemoveHandlesOf(this); }
} g_moduleHandles;

} // namespace

std::uint32_t CDCHandleTable::Add(CDC& dc) { return AddHandle(&dc, kKind, &g_moduleHandles); }

CDC* CDCHandleTable::Find(std::uint32_t handle) { return static_cast<CDC*>(FindHandle(handle, kKind)); }

void CDCHandleTable::Remove(std::uint32_t handle) { RemoveHandle(handle); }
