/*
 * Keeps a table with a fixed set of bar ids, in which Set stores a constructor for an id and Find
 * looks it up.
 */
#include "CBarConstructors.h"

const std::vector<int>& CBarConstructors::KnownBarIds()
{
    static const std::vector<int> ids = {7058, 7060, 7061, 7062, 7063, 7064, 7065, 7067, 7068, 7070, 7071, 7072,
                                         7077, 7078, 7091, 7094, 7095, 7096, 7099, 7100, 7101, 7102, 7117};
    return ids;
}

CBarConstructors::CBarConstructors()
{
    for (int id : KnownBarIds())
        m_slots[id] = nullptr;
}

bool CBarConstructors::Set(int barId, BarConstructor constructor)
{
    auto slot = m_slots.find(barId);
    if (slot == m_slots.end())
        return false;
    slot->second = std::move(constructor);
    return true;
}

const CBarConstructors::BarConstructor* CBarConstructors::Find(int barId) const
{
    auto slot = m_slots.find(barId);
    // The pointer leads into the slot itself, so a later Set for the same id changes what it
    // points to.
    return slot == m_slots.end() || !slot->second ? nullptr : &slot->second;
}
