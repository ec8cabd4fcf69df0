/*
 * Keeps a map from id to member beside the ordered list, so that looking up an id needs no walk
 * through the members. The list owns the shapes and the map only points at them, so each change of
 * membership or id here must reach both. After a load or a copy the map is merely marked as due,
 * and the next lookup fills it from the list. While it is due, single additions and removals leave
 * it alone, since that fill will see their result. The base's moves within the list keep both id
 * and shape, so they need no change here.
 */
#include "kShapeMapList.h"
#include "kShape.h"
#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"

void kShapeMapList::DeleteAll()
{
    // An empty map matches an empty list exactly, so nothing is due and later additions are
    // entered directly.
    kShapeList::DeleteAll();
    m_index.clear();
    m_bIndexDue = false;
}

void kShapeMapList::Serialize(CArchive& ar)
{
    const BYTE version = ArchiveVersion(ar, kVersion);
    if (ar.IsStoring()) {
        kShapeList::Serialize(ar);
        return;
    }
    try {
        if (version >= kVersion) {
            kShapeList::Serialize(ar);
        } else {
            // The older form kept fields around the list that are no longer used.
            BYTE droppedByte = 0;
            // One byte stands before the list and two 32-bit values after it; they must be read to
            // leave the archive at the next record.
            ar >> droppedByte;
            kShapeList::Serialize(ar);
            std::int32_t dropped1 = 0;
            std::int32_t dropped2 = 0;
            ar >> dropped1 >> dropped2;
        }
    } catch (...) {
        // What was read stays consistent with its index.
        RebuildIndex();
        // The base may already have linked the new members when a later read fails, with the map
        // still empty from DeleteAll.
        throw;
    }
    RebuildIndex();
}

int kShapeMapList::FindById(int id, kShape*& member) const
{
    EnsureMembers();
    const auto& index = Index();
    auto it = index.find(id);
    if (it == index.end())
        return 0;
    member = it->second;
    return 1;
}

int kShapeMapList::HasId(int id) const
{
    EnsureMembers();
    return Index().count(id) ? 1 : 0;
}

int kShapeMapList::AddTail(kShape* shape)
{
    const int id = kShapeList::AddTail(shape);
    // Without a shape the base returns 0 and links nothing.
    if (shape)
        IndexMember(id, shape);
    return id;
}

int kShapeMapList::AddHead(kShape* shape)
{
    const int id = kShapeList::AddHead(shape);
    if (shape)
        IndexMember(id, shape);
    return id;
}

int kShapeMapList::InsertAt(kShape* shape, int position)
{
    const int id = kShapeList::InsertAt(shape, position);
    if (shape)
        IndexMember(id, shape);
    return id;
}

int kShapeMapList::InsertAfter(kShape* shape, int memberId)
{
    const int id = kShapeList::InsertAfter(shape, memberId);
    if (shape)
        IndexMember(id, shape);
    return id;
}

bool kShapeMapList::PlaceAt(kShape* shape, int position)
{
    if (!kShapeList::PlaceAt(shape, position))
        return false;
    IndexMember(shape->GetId(), shape);
    return true;
}

kShape* kShapeMapList::RemoveById(int id, int& position)
{
    UnindexMember(id);
    return kShapeList::RemoveById(id, position);
}

kShape* kShapeMapList::Detach(int id)
{
    UnindexMember(id);
    return kShapeList::Detach(id);
}

void kShapeMapList::DetachAll(std::vector<std::unique_ptr<kShape>>& members)
{
    kShapeList::DetachAll(members);
    m_index.clear();
    m_bIndexDue = false;
}

void kShapeMapList::CopyFrom(const kShapeList& other)
{
    if (&other == this)
        return;
    kShapeList::CopyFrom(other);
    // The base links the clones straight into the list, past IndexMember.
    RebuildIndex();
}

void kShapeMapList::RebuildIndex()
{
    m_index.clear();
    m_bIndexDue = true;
}

kShapeMapList::IdIndex& kShapeMapList::Index() const
{
    // Reads m_members directly, so callers run EnsureMembers first.
    if (m_bIndexDue) {
        m_index.reserve(m_members.size());
        for (const auto& member : m_members)
            m_index[member->GetId()] = member.get();
        m_bIndexDue = false;
    }
    return m_index;
}

void kShapeMapList::IndexMember(int id, kShape* shape)
{
    if (!m_bIndexDue)
        m_index[id] = shape;
}

void kShapeMapList::UnindexMember(int id)
{
    if (!m_bIndexDue)
        m_index.erase(id);
}

void kShapeMapList::ReindexMember(int oldId, int newId, kShape* shape)
{
    // The stamp covers ids as well as order, so it moves even while the map is due.
    OrderChanged();
    if (m_bIndexDue)
        return;
    auto entry = m_index.extract(oldId);
    if (entry.empty()) {
        m_index[newId] = shape;
        return;
    }
    // The extracted entry is rekeyed and put back: for 5 to 7, the entry leaves 5 and returns
    // under 7. If 7 is already taken, the insert fails and that entry is pointed at this shape
    // instead.
    entry.key() = newId;
    entry.mapped() = shape;
    const auto placed = m_index.insert(std::move(entry));
    if (!placed.inserted)
        placed.position->second = shape;
}
