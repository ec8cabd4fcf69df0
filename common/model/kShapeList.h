#pragma once
// The ordered, owned members of a container (a workbook's drawings, a drawing's layers, a
// layer's shapes, a street's components) in drawing order: the first member is drawn
// first, the last on top, and hit tests search from the last. Every member added gets a
// new id from the list's counter (ids start at 1 and are never reused), so index paths
// of ids stay valid while members are moved, removed and put back.
//
// Positions: where an operation takes or reports a position, it is the id of the member
// before which to place, 0 for the end of the list.
//
// The list is not an archived object of its own; its owner writes it inside its record.
#include "common/geometry/SPoint.h"
#include "common/geometry/SRect.h"
#include "common/geometry/SSize.h"
#include "platform/base/PooledAllocator.h"
#include "platform/base/WinTypes.h"
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CObject;
class Matrix;
class Sdc;
class kStyleHead;
class kShape;
class kSettings;
class kToolMsgRecord;
struct CRuntimeClass;

class kShapeList
{
public:
    using Members = std::list<std::unique_ptr<kShape>, PooledAllocator<std::unique_ptr<kShape>>>;

    kShapeList();
    // Deletes every member.
    virtual ~kShapeList();
    kShapeList(const kShapeList&) = delete;
    kShapeList& operator=(const kShapeList&) = delete;

    // --- virtual operations, in slot order -----------------------------------------
    // Deletes every member and empties the list; the id counter stays.
    virtual void DeleteAll();
    // Version byte 1, the members as an object list, then the next id as int32.
    // Loading accepts any version, replaces the members and never lets the counter fall
    // below an id it already gave out; two members with one id are a damaged record.
    virtual void Serialize(CArchive& ar);
    // 1 with the first member of that id, 0 when none has it.
    virtual int FindById(int id, kShape*& member) const;
    virtual int HasId(int id) const;
    // Each takes the shape with a new id and returns the id.
    virtual int AddTail(kShape* shape);
    virtual int AddHead(kShape* shape);
    // Placed before the member of that id (at the end for 0 or an id not in the list).
    virtual int InsertAt(kShape* shape, int position);
    // Right after the first member of that id (at the end when none has it).
    virtual int InsertAfter(kShape* shape, int memberId);
    // Places the shape under its own id before the member of that id (at the end for 0
    // or an id not in the list). When the list already holds the shape's id nothing
    // happens and the caller keeps the shape: false. True when the list took it.
    virtual bool PlaceAt(kShape* shape, int position);
    // Moves the member of that id before the member at position; 0 when no member has it.
    virtual int MoveTo(int id, int position);
    // To the end of the list (drawn last); returns the former position, 0 when no
    // member has the id.
    virtual int BringToFront(int id);
    // To the front of the list (drawn first); the same result.
    virtual int SendToBack(int id);
    // Unlinks the member and reports as position the id of the next following member
    // that is not a street component (0 when none). Null when no member has the id
    // (position untouched). The caller owns what is returned.
    virtual kShape* RemoveById(int id, int& position);
    // Unlinks the first member of that id; null when none. The caller owns it.
    virtual kShape* Detach(int id);
    // Hands every member over in order and empties the list.
    virtual void DetachAll(std::vector<std::unique_ptr<kShape>>& members);
    // The union of the members' bounds that are not null; the null rectangle when none.
    virtual SRect GetBounds() const;
    // The same with each member's bounds for the context and the handles flag.
    virtual SRect GetBoundsEx(Sdc& dc, bool withHandles) const;

    // --- one shape operation for every member, in list order -----------------------
    void TransformAll(const Matrix& matrix);
    void ScaleAll(double factor);
    void ScaleAllWith(double factor, kSettings& settings);
    void MoveAll(const SSize& offset);
    void RotateAll(double angle, const SPoint& centre);
    void FlipHAboutAll(int x);
    void FlipVAboutAll(int y);
    void DrawAll(Sdc& dc);
    void ApplyStyleAll(const kStyleHead& chain);
    // The last member's result; 0 when the list is empty.
    int SetPropertyAll(const std::string& name, const std::string& value);
    int RemoveHandlesAll();
    void DiscardCachesAll();

    // --- further operations --------------------------------------------------------
    // The first member; null when the list is empty.
    kShape* GetFirst() const;
    // Appends every member of the class or derived from it, in list order.
    void CollectOfClass(const CRuntimeClass* cls, std::vector<kShape*>& out) const;
    // Replaces the members by clones of the other's, each under the id of the member it
    // copies (members that cannot be cloned are left out); the counter becomes the
    // larger (unsigned) of the other's counter and the largest id copied.
    virtual void CopyFrom(const kShapeList& other);
    // The first member whose name (of a drawing or a layer) is exactly the text; null
    // when none.
    kShape* FindByName(const std::string& name) const;
    // The topmost member whose HitTest accepts: the search goes from the last member
    // to the first. Null when none accepts.
    kShape* FindTopmostHit(const SPoint& point, double tolerance) const;
    // Some member's HitTest accepts; members are tried in list order.
    bool HitTestAny(const SPoint& point, double tolerance) const;
    // The smallest member Distance; 2147483647.0 for an empty list.
    double MinDistance(const SPoint& point) const;
    // Among the members that take the record's tool (FindToolMessageTarget), the one
    // nearest the record's point, the earlier on equal distances; null when none.
    kShape* FindNearestAccepting(kToolMsgRecord& record, double tolerance) const;
    // The same, as the layer's tool-message protocol names it.
    kShape* FindNearestSupporting(kToolMsgRecord& record, double tolerance) const
    {
        return FindNearestAccepting(record, tolerance);
    }

    // --- the members ---------------------------------------------------------------
    const Members& GetMembers() const { return Items(); }
    size_t GetCount() const { return Items().size(); }
    bool IsEmpty() const { return Items().empty(); }
    // The last id handed out.
    int GetNextId() const
    {
        EnsureMembers();
        return m_nNextId;
    }
    // The counter as it stood when members that were taken out are put back.
    void SetNextId(int id)
    {
        EnsureMembers();
        m_nNextId = id;
    }
    // The members in the order of the ids, which name each member once; false (nothing
    // changes) when they do not.
    bool Arrange(const std::vector<int>& order);

    // Bounds that are not null join the union; the first of them starts it.
    static void UniteBounds(SRect& result, const SRect& bounds)
    {
        if (bounds.IsNull())
            return;
        if (result.IsNull())
            result = bounds;
        else
            result.Union(bounds);
    }

protected:
    // Brings the members into memory; every operation calls it first. The layer list
    // keeps its members compressed until they are first used.
    virtual void EnsureMembers() const {}
    const Members& Items() const
    {
        EnsureMembers();
        return m_members;
    }
    Members& Items()
    {
        EnsureMembers();
        return m_members;
    }
    // Gives the shape the next id and lets link put it in the list; 0 for no shape.
    int AddNew(kShape* shape, const std::function<void(kShape*)>& link);
    // The counter moved on by one: the id of a new member.
    int BumpNextId();
    // The member of that id, or end.
    Members::iterator FindPos(int id);
    // Links the shape before the member of that id, at the end for 0 or an unknown id.
    void LinkBefore(kShape* shape, int position);
    // Unlinks the member at the iterator and hands it over.
    kShape* Unlink(Members::iterator pos);
    // The body of the record: the members as an object list, then the next id.
    void StoreBody(CArchive& ar) const;
    // Loading: appends the object list's members, then reads the counter.
    void LoadBody(CArchive& ar);
    // CopyFrom of the members and counter given (the list is emptied first).
    void CopyMembers(const Members& members, int nextId);
    // The counter is raised to the id when that is larger (unsigned), so that no id
    // in the list can be handed out again.
    void CoverId(int id);
    // Counts every change of which ids the members have or of their order, so that what
    // is kept of the order (the selection's places) knows when it must be made again.
    std::uint64_t OrderStamp() const { return m_nOrderStamp; }
    void OrderChanged() { ++m_nOrderStamp; }

    Members m_members;
    int m_nNextId = 0;

private:
    std::uint64_t m_nOrderStamp = 0;
};
