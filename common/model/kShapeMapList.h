#pragma once
// A shape list with an index from member id to member, so that large containers find
// their members in constant time. The index always holds exactly the members' ids.
#include "kShapeList.h"
#include <functional>
#include <unordered_map>

class kShapeMapList : public kShapeList
{
public:
    using IdIndex = std::unordered_map<int, kShape*, std::hash<int>, std::equal_to<int>,
                                       PooledAllocator<std::pair<const int, kShape*>>>;

    kShapeMapList() = default;

    void DeleteAll() override;
    // Version byte 2, then the plain list record. Loading an older version reads one
    // more byte before the list record and two int32 values after it, and drops them.
    void Serialize(CArchive& ar) override;
    int FindById(int id, kShape*& member) const override;
    int HasId(int id) const override;
    int AddTail(kShape* shape) override;
    int AddHead(kShape* shape) override;
    int InsertAt(kShape* shape, int position) override;
    int InsertAfter(kShape* shape, int memberId) override;
    bool PlaceAt(kShape* shape, int position) override;
    kShape* RemoveById(int id, int& position) override;
    kShape* Detach(int id) override;
    void DetachAll(std::vector<std::unique_ptr<kShape>>& members) override;
    void CopyFrom(const kShapeList& other) override;

    static constexpr BYTE kVersion = 2;

protected:
    // The index is made afresh at the next lookup. A list read from a file is mostly
    // drawn, copied or deleted without one member being looked up by id.
    void RebuildIndex();
    // The index, made first when it is due.
    IdIndex& Index() const;
    void IndexMember(int id, kShape* shape);
    void UnindexMember(int id);
    // The member's entry moves from its old id to its new one, as unindexing the one and
    // indexing the other would leave it.
    void ReindexMember(int oldId, int newId, kShape* shape);

private:
    mutable IdIndex m_index;
    mutable bool m_bIndexDue = false;
};
