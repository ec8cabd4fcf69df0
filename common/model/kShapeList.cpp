#include "kShapeList.h"
#include "kShape.h"
#include "kToolMsgRecord.h"
#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"
#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

constexpr BYTE kListVersion = 1;
// The least a member reference can take in an archive (its 16-bit tag).
constexpr size_t kMinReferenceBytes = 2;
// How many members apart the steps of asking memory for a member ahead are.
constexpr int kPrefetchDistance = 4;

// Deletes the members, the last first, and empties the list. A list read from a file
// lies in memory in member order; freed from the last member back, each freed block
// joins the free room just behind it at once. Freed from the first, a large list took
// about twice as long.
void DeleteFromLast(kShapeList::Members& members)
{
    while (!members.empty())
        members.pop_back();
}

} // namespace

kShapeList::kShapeList() = default;

kShapeList::~kShapeList()
{
    DeleteFromLast(m_members);
}

// --- virtual operations ------------------------------------------------------------------

void kShapeList::DeleteAll()
{
    DeleteFromLast(Items());
    OrderChanged();
}

void kShapeList::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kListVersion); // every stored version reads the same way
    if (ar.IsStoring()) {
        StoreBody(ar);
        return;
    }
    DeleteAll();
    LoadBody(ar);
}

void kShapeList::StoreBody(CArchive& ar) const
{
    const Members& members = Items();
    ar.WriteCount(static_cast<DWORD>(members.size()));
    // The members of a large list lie far apart in memory, and a member is written
    // faster than memory answers. Each is asked for ahead of its turn in three steps a
    // few members apart, each step reading only what the one before brought in: its
    // list node, then the shape, then the first link of its style.
    auto styled = members.begin();
    for (int i = 0; i < kPrefetchDistance && styled != members.end(); ++i)
        ++styled;
    auto member = styled;
    for (int i = 0; i < kPrefetchDistance && member != members.end(); ++i)
        ++member;
    auto node = member;
    for (int i = 0; i < kPrefetchDistance && node != members.end(); ++i)
        ++node;
    for (const auto& written : members) {
        if (node != members.end() && ++node != members.end())
            __builtin_prefetch(&*node);
        if (member != members.end()) {
            __builtin_prefetch(member->get());
            ++member;
        }
        if (styled != members.end()) {
            if (const kShape* shape = styled->get())
                __builtin_prefetch(shape->GetStyle().GetNext());
            ++styled;
        }
        ar.WriteObject(written.get());
    }
    ar << static_cast<std::int32_t>(m_nNextId);
}

void kShapeList::LoadBody(CArchive& ar)
{
    const DWORD count = ar.ReadCount();
    ar.CheckCount(count, kMinReferenceBytes);
    std::vector<int> ids;
    ids.reserve(m_members.size() + count);
    for (const auto& member : m_members)
        ids.push_back(member->GetId());
    // Read aside first: a record that fails adds nothing.
    Members read;
    for (DWORD i = 0; i < count; ++i) {
        std::unique_ptr<kShape> member(static_cast<kShape*>(ar.ReadOwnedObject(RUNTIME_CLASS(kShape))));
        // A list holds shapes,
        if (!member)
            ar.Throw(CArchiveException::badIndex);
        ids.push_back(member->GetId());
        read.push_back(std::move(member));
    }
    // each under an id of its own. Lists are mostly in id order, which needs no sorting.
    if (!std::is_sorted(ids.begin(), ids.end()))
        std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end())
        ar.Throw(CArchiveException::badIndex);
    std::int32_t nextId = 0;
    ar >> nextId;
    m_members.splice(m_members.end(), read);
    OrderChanged();
    m_nNextId = nextId;
    // The ids gathered above are every member's: no need to visit the members again.
    for (const int id : ids)
        CoverId(id);
}

int kShapeList::FindById(int id, kShape*& member) const
{
    for (const auto& candidate : Items()) {
        if (candidate->GetId() == id) {
            member = candidate.get();
            return 1;
        }
    }
    return 0;
}

int kShapeList::HasId(int id) const
{
    kShape* member = nullptr;
    return kShapeList::FindById(id, member);
}

int kShapeList::AddTail(kShape* shape)
{
    return AddNew(shape, [this](kShape* s) { m_members.emplace_back(s); });
}

int kShapeList::AddHead(kShape* shape)
{
    return AddNew(shape, [this](kShape* s) { m_members.emplace_front(s); });
}

int kShapeList::InsertAt(kShape* shape, int position)
{
    // A new id is in no member, so the shape is always placed.
    return AddNew(shape, [this, position](kShape* s) { LinkBefore(s, position); });
}

int kShapeList::InsertAfter(kShape* shape, int memberId)
{
    return AddNew(shape, [this, memberId](kShape* s) {
        auto pos = FindPos(memberId);
        if (pos != m_members.end())
            ++pos;
        m_members.emplace(pos, s);
    });
}

bool kShapeList::PlaceAt(kShape* shape, int position)
{
    if (!shape)
        return false;
    Items();
    // Also at the end: two members of one id would make index paths ambiguous.
    if (FindPos(shape->GetId()) != m_members.end())
        return false;
    LinkBefore(shape, position);
    CoverId(shape->GetId());
    return true;
}

bool kShapeList::Arrange(const std::vector<int>& order)
{
    Members& members = Items();
    if (order.size() != members.size())
        return false;
    std::unordered_map<int, Members::iterator> at;
    at.reserve(order.size());
    for (auto it = members.begin(); it != members.end(); ++it)
        at.emplace((*it)->GetId(), it);
    if (at.size() != order.size())
        return false;
    for (const int id : order) {
        if (at.find(id) == at.end())
            return false;
    }
    // Each member is spliced to the end in turn: the ids and the index stay as they are.
    for (const int id : order)
        members.splice(members.end(), members, at[id]);
    OrderChanged();
    return true;
}

int kShapeList::MoveTo(int id, int position)
{
    kShape* member = kShapeList::Detach(id);
    if (!member)
        return 0;
    kShapeList::PlaceAt(member, position); // its id just left the list
    return 1;
}

int kShapeList::BringToFront(int id)
{
    int position = 0;
    kShape* member = kShapeList::RemoveById(id, position);
    if (!member)
        return 0;
    m_members.emplace_back(member);
    OrderChanged();
    return position;
}

int kShapeList::SendToBack(int id)
{
    int position = 0;
    kShape* member = kShapeList::RemoveById(id, position);
    if (!member)
        return 0;
    m_members.emplace_front(member);
    OrderChanged();
    return position;
}

kShape* kShapeList::RemoveById(int id, int& position)
{
    Members& members = Items();
    auto found = members.end();
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (found == members.end()) {
            if ((*it)->GetId() == id) {
                found = it;
                position = 0;
            }
        } else if (!(*it)->IsStreetComponent()) {
            position = (*it)->GetId();
            break;
        }
    }
    if (found == members.end())
        return nullptr;
    return Unlink(found);
}

kShape* kShapeList::Detach(int id)
{
    Items();
    auto pos = FindPos(id);
    return pos == m_members.end() ? nullptr : Unlink(pos);
}

void kShapeList::DetachAll(std::vector<std::unique_ptr<kShape>>& members)
{
    for (auto& member : Items())
        members.push_back(std::move(member));
    m_members.clear();
    OrderChanged();
}

SRect kShapeList::GetBounds() const
{
    SRect result;
    for (const auto& member : Items()) {
        SRect bounds;
        member->GetBounds(bounds);
        UniteBounds(result, bounds);
    }
    return result;
}

SRect kShapeList::GetBoundsEx(Sdc& dc, bool withHandles) const
{
    SRect result;
    for (const auto& member : Items()) {
        SRect bounds;
        member->GetBoundsWithHandles(bounds, dc, withHandles);
        UniteBounds(result, bounds);
    }
    return result;
}

// --- every member ----------------------------------------------------------------------

void kShapeList::TransformAll(const Matrix& matrix)
{
    for (const auto& member : Items())
        member->Transform(matrix);
}

void kShapeList::ScaleAll(double factor)
{
    for (const auto& member : Items())
        member->Scale(factor);
}

void kShapeList::ScaleAllWith(double factor, kSettings& settings)
{
    for (const auto& member : Items())
        member->ScaleWith(factor, settings);
}

void kShapeList::MoveAll(const SSize& offset)
{
    for (const auto& member : Items())
        member->MoveBy(offset);
}

void kShapeList::RotateAll(double angle, const SPoint& centre)
{
    for (const auto& member : Items())
        member->Rotate(angle, centre);
}

void kShapeList::FlipHAboutAll(int x)
{
    for (const auto& member : Items())
        member->FlipHAbout(x);
}

void kShapeList::FlipVAboutAll(int y)
{
    for (const auto& member : Items())
        member->FlipVAbout(y);
}

void kShapeList::DrawAll(Sdc& dc)
{
    for (const auto& member : Items())
        member->Draw(dc);
}

void kShapeList::ApplyStyleAll(const kStyleHead& chain)
{
    for (const auto& member : Items())
        member->ApplyStyle(chain);
}

int kShapeList::SetPropertyAll(const std::string& name, const std::string& value)
{
    int result = 0;
    for (const auto& member : Items())
        result = member->SetProperty(name, value);
    return result;
}

int kShapeList::RemoveHandlesAll()
{
    int result = 0;
    for (const auto& member : Items())
        result = member->RemoveHandles();
    return result;
}

void kShapeList::DiscardCachesAll()
{
    for (const auto& member : Items())
        member->DiscardCaches();
}

// --- further operations ----------------------------------------------------------------

kShape* kShapeList::GetFirst() const
{
    const Members& members = Items();
    return members.empty() ? nullptr : members.front().get();
}

void kShapeList::CollectOfClass(const CRuntimeClass* cls, std::vector<kShape*>& out) const
{
    for (const auto& member : Items()) {
        if (member->IsKindOf(cls))
            out.push_back(member.get());
    }
}

void kShapeList::CopyFrom(const kShapeList& other)
{
    if (&other == this)
        return;
    CopyMembers(other.Items(), other.m_nNextId);
}

void kShapeList::CopyMembers(const Members& members, int nextId)
{
    DeleteAll();
    DWORD largest = 0;
    for (const auto& member : members) {
        kShape* clone = member->Clone();
        if (!clone)
            continue;
        clone->SetId(member->GetId());
        m_members.emplace_back(clone);
        OrderChanged();
        largest = std::max(largest, static_cast<DWORD>(member->GetId()));
    }
    m_nNextId = static_cast<int>(std::max(static_cast<DWORD>(nextId), largest));
}

kShape* kShapeList::FindByName(const std::string& name) const
{
    for (const auto& member : Items()) {
        if (member->GetName() == name)
            return member.get();
    }
    return nullptr;
}

kShape* kShapeList::FindTopmostHit(const SPoint& point, double tolerance) const
{
    const Members& members = Items();
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if ((*it)->HitTest(point, tolerance))
            return it->get();
    }
    return nullptr;
}

bool kShapeList::HitTestAny(const SPoint& point, double tolerance) const
{
    for (const auto& member : Items()) {
        if (member->HitTest(point, tolerance))
            return true;
    }
    return false;
}

double kShapeList::MinDistance(const SPoint& point) const
{
    double nearest = kShape::kNeverHit;
    for (const auto& member : Items())
        nearest = std::min(nearest, member->Distance(point));
    return nearest;
}

kShape* kShapeList::FindNearestAccepting(kToolMsgRecord& record, double tolerance) const
{
    kShape* nearest = nullptr;
    double nearestDistance = 0.0;
    for (const auto& member : Items()) {
        if (!member->FindToolMessageTarget(record, tolerance))
            continue;
        const double distance = member->Distance(record.GetPoint());
        if (!nearest || distance < nearestDistance) {
            nearest = member.get();
            nearestDistance = distance;
        }
    }
    return nearest;
}

// --- helpers ---------------------------------------------------------------------------

int kShapeList::AddNew(kShape* shape, const std::function<void(kShape*)>& link)
{
    if (!shape)
        return 0;
    Items();
    const int id = BumpNextId();
    shape->SetId(id);
    link(shape);
    OrderChanged();
    return id;
}

int kShapeList::BumpNextId()
{
    m_nNextId = static_cast<int>(static_cast<DWORD>(m_nNextId) + 1);
    return m_nNextId;
}

void kShapeList::CoverId(int id)
{
    if (static_cast<DWORD>(id) > static_cast<DWORD>(m_nNextId))
        m_nNextId = id;
}

kShapeList::Members::iterator kShapeList::FindPos(int id)
{
    for (auto it = m_members.begin(); it != m_members.end(); ++it) {
        if ((*it)->GetId() == id)
            return it;
    }
    return m_members.end();
}

void kShapeList::LinkBefore(kShape* shape, int position)
{
    auto pos = position == 0 ? m_members.end() : FindPos(position);
    m_members.emplace(pos, shape);
    OrderChanged();
}

kShape* kShapeList::Unlink(Members::iterator pos)
{
    kShape* member = pos->release();
    m_members.erase(pos);
    OrderChanged();
    return member;
}
