/*
 * Keeps a street's components in cross-section order, regions with stripes between them, and
 * answers queries and makes edits on that order. Neighbours are found by position in the list, so
 * adding or removing a band also adds or removes one stripe to keep the two alternating. Additions
 * first pick an anchor, then insert by its id. Intersection areas stand in the same list but are
 * left out of the bounds; they are replaced as a group under new ids, while hide settings and
 * selection carry over.
 */
#include "kStCompList.h"
#include "kSCInt.h"

#include "kSCDiv.h"
#include "kSCLane.h"
#include "kSCName.h"
#include "kSCShldr.h"
#include "kSCStrp.h"

#include "common/application/kScale.h"
#include "common/application/kSettings.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>

namespace {

constexpr double kFar = 2147483647.0;
// The constant the vehicle rotation turns by, and the tolerance of its normalisation.
constexpr double kHalfTurn = 3.14159265;
constexpr double kAngleTolerance = 0.0087266465;

bool IsZeroRect(const SRect& r)
{
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

template <class T>
T* As(kShape* member)
{
    return ObjectAs<T>(member);
}

// False for null, so callers can pass a missing neighbour straight in.
bool IsLane(const kSCRgn* region)
{
    return dynamic_cast<const kSCLane*>(region) != nullptr;
}

bool IsDivider(const kSCRgn* region)
{
    return dynamic_cast<const kSCDiv*>(region) != nullptr;
}

bool IsTravelLane(const kSCRgn* region)
{
    const auto* lane = dynamic_cast<const kSCLane*>(region);
    return lane && !lane->IsBikeLane();
}

// The single segment of the type with the lengths of the store's street defaults.
void SetSinglePattern(kSCStrp& stripe, std::int16_t type, const kScale& scale, kSettings& settings)
{
    stripe.Stripe().SetSinglePattern(kStrpPtrn(0.0, type, scale, settings));
}

// Takes only the two end points of the other's main stripe, as a straight line, without its curve
// or pattern. Place puts it on the street at the next layout.
std::unique_ptr<kSCStrp> StripeAlong(const kSCStrp& other)
{
    return std::make_unique<kSCStrp>(other.Stripe().GetStart(), other.Stripe().GetEnd());
}

} // namespace

bool kStCompList::IsIntersectionArea(const kShape& member)
{
    return std::strcmp(member.GetRuntimeClass()->m_lpszClassName, "kSCInt") == 0;
}

std::vector<kSCInt*> kStCompList::IntersectionAreas() const
{
    std::vector<kSCInt*> areas;
    CollectIntersections(areas);
    return areas;
}

void kStCompList::CollectIntersections(std::vector<kSCInt*>& areas) const
{
    areas.clear();
    // Sized once for the most there can be.
    areas.reserve(GetMembers().size());
    for (const auto& member : GetMembers()) {
        if (member->GetRuntimeClass() == RUNTIME_CLASS(kSCInt))
            areas.push_back(static_cast<kSCInt*>(member.get()));
    }
}

// Copies the hide setting of the first old area with the same breaks, even when the result is
// false. True means the new area is to be selected in its place. An old id is handed on once: if
// two new areas match a selected old one, both get its hide setting but only the first its
// selection.
bool kStCompList::TakeOverFrom(kSCInt& area, const std::vector<kSCInt*>& old, std::vector<int>& handedOn) const
{
    const auto same = std::find_if(old.begin(), old.end(), [&](const kSCInt* o) { return o->SameBreaks(area); });
    if (same == old.end())
        return false;
    const int id = (*same)->GetId();
    area.SetHideInteriorStripes((*same)->HidesInteriorStripes());
    // A rebuild while the user works on an area keeps it selected under its new id.
    if (!IsSelected(id) || std::find(handedOn.begin(), handedOn.end(), id) != handedOn.end())
        return false;
    handedOn.push_back(id);
    return true;
}

void kStCompList::ReplaceIntersectionAreas(std::vector<std::unique_ptr<kSCInt>>& areas)
{
    ReplaceIntersectionAreas(areas, IntersectionAreas(), false);
}

// An empty slot means that the old area of the same index stays, so a vector of nulls keeps every
// area object and gives each a new id.
void kStCompList::RenewIntersectionAreaIds(const std::vector<kSCInt*>& areas, bool breaksDistinct)
{
    std::vector<std::unique_ptr<kSCInt>> standing(areas.size());
    ReplaceIntersectionAreas(standing, areas, breaksDistinct);
}

// An empty areas[i] means old[i] stays, so i must be below old.size(). The other old areas go,
// into gone when it is passed, otherwise deleted. With old {A, B, C} and areas {null, X}, A stays
// under a new id, X is added, and B and C go.
void kStCompList::ReplaceIntersectionAreas(std::vector<std::unique_ptr<kSCInt>>& areas, const std::vector<kSCInt*>& old,
                                           bool breaksDistinct, std::vector<std::unique_ptr<kShape>>* gone)
{
    const auto discard = [gone](kShape* area) {
        if (gone)
            gone->emplace_back(area);
        else
            delete area;
    };
    const size_t n = areas.size();
    const auto areaAt = [&](size_t i) { return areas[i] ? areas[i].get() : old[i]; };
    // Decided before any area changes, as for new areas. An old area that stays is the
    // first of its breaks when no two have the same. With no member selected no old area
    // is, and none comes to be selected below: only the hide settings are taken over.
    const bool noneSelected = Selected().empty();
    std::vector<char> selected(noneSelected ? 0 : n);
    std::vector<int> handedOn;
    for (size_t i = 0; i < n; ++i) {
        bool taken = false;
        // With distinct breaks a standing area can only match itself, so its hide setting is right
        // already and just the selection is left to decide.
        if (!areas[i] && breaksDistinct) {
            if (noneSelected)
                continue;
            const int id = old[i]->GetId();
            taken = IsSelected(id) && std::find(handedOn.begin(), handedOn.end(), id) == handedOn.end();
            if (taken)
                handedOn.push_back(id);
        } else {
            taken = TakeOverFrom(*areaAt(i), old, handedOn);
        }
        if (!noneSelected)
            selected[i] = taken ? 1 : 0;
    }
    // Old areas that end the list already, in order, as many as there are to be, give
    // their places in turn.
    Members& members = Items();
    // Compared backwards from the end of the list. When all match, member is left on the first of
    // the n areas, where the loop that renews them starts.
    bool inPlace = old.size() == n && members.size() >= n;
    auto member = members.end();
    for (size_t i = n; inPlace && i-- > 0;)
        inPlace = (--member)->get() == old[i];
    // The old areas that stay, where they do not all keep their places.
    std::vector<char> stays(inPlace ? 0 : old.size(), 0);
    for (size_t i = 0; i < n && i < stays.size(); ++i)
        stays[i] = areas[i] ? 0 : 1;
    for (size_t i = 0; i < n; ++i) {
        int renewed = 0;
        if (i < old.size() && (inPlace || !areas[i])) {
            // Read now, because discard may delete old[i] below. Unselect is repeated until it
            // reports nothing more, so the old id does not linger in the selection.
            const int id = old[i]->GetId();
            while (!noneSelected && Unselect(id)) {
            }
            if (inPlace) {
                // The area keeps its place, so no AddTail gives it an id: it takes the next one
                // here, and the index must be moved from the old id to the new.
                renewed = BumpNextId();
                if (areas[i]) {
                    discard(member->release());
                    member->reset(areas[i].release());
                }
                (*member)->SetId(renewed);
                ReindexMember(id, renewed, member->get());
                ++member;
            } else {
                Detach(id);
                renewed = AddTail(old[i]);
            }
        } else {
            renewed = AddTail(areas[i].release());
        }
        if (!noneSelected && selected[i])
            SelectById(renewed);
    }
    // In place, the loop above has already disposed of the replaced areas. Otherwise those that
    // stayed are skipped and the rest are detached here.
    if (!inPlace) {
        for (size_t i = 0; i < old.size(); ++i) {
            if (stays[i])
                continue;
            const int id = old[i]->GetId();
            while (!noneSelected && Unselect(id)) {
            }
            discard(Detach(id));
        }
    }
    areas.clear();
}

void kStCompList::DropSelection()
{
    // Walks a copy, as Unselect changes the selection during the loop. An id without a member is
    // still unselected.
    for (DWORD id : Selection(Selected())) {
        kShape* member = nullptr;
        if (FindById(static_cast<int>(id), member))
            member->OnDeselect(nullptr);
        Unselect(static_cast<int>(id));
    }
}

void kStCompList::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion); // every version reads the same way
    kShapeSelList::Serialize(ar);
    if (ar.IsStoring())
        return;
    for (const auto& member : GetMembers()) {
        if (!member->IsStreetComponent())
            throw CArchiveException(CArchiveException::badClass);
    }
}

// The first rectangle is copied, not united with the initial zeros, which could draw the origin
// into the result. With nothing to unite the result is all zeros.
SRect kStCompList::UniteBoundsOf(const std::function<SRect(const kShape&)>& boundsOf) const
{
    SRect result(0, 0, 0, 0);
    bool first = true;
    for (const auto& member : GetMembers()) {
        if (IsIntersectionArea(*member))
            continue;
        const SRect bounds = boundsOf(*member);
        if (IsZeroRect(bounds))
            continue;
        if (first)
            result = bounds;
        else
            result.Union(bounds);
        first = false;
    }
    return result;
}

SRect kStCompList::GetBounds() const
{
    return UniteBoundsOf([](const kShape& member) {
        SRect bounds;
        member.GetBounds(bounds);
        return bounds;
    });
}

SRect kStCompList::GetBoundsEx(Sdc& dc, bool withHandles) const
{
    return UniteBoundsOf([&](const kShape& member) {
        SRect bounds;
        const_cast<kShape&>(member).GetBoundsWithHandles(bounds, dc, withHandles);
        return bounds;
    });
}

// --- queries ---------------------------------------------------------------------------

int kStCompList::CountLanes() const
{
    std::vector<kSCLane*> lanes;
    CollectLanes(lanes);
    return static_cast<int>(lanes.size());
}

// Summed in 64 bits and saturated, so a large total ends at the int limit instead of wrapping.
// Stripes add 0, the default width of kStComp.
int kStCompList::GetTotalWidth() const
{
    long long total = 0;
    for (const auto& member : GetMembers()) {
        if (const auto* component = dynamic_cast<const kStComp*>(member.get()))
            total += component->GetWidth();
    }
    return SaturateToInt(total);
}

// With a single stripe the result is false although first is set, so callers must test the result
// and not the pointers.
bool kStCompList::GetEdgeStripes(kSCStrp*& first, kSCStrp*& last) const
{
    first = nullptr;
    last = nullptr;
    std::vector<kSCStrp*> stripes;
    CollectStripes(stripes);
    if (stripes.empty())
        return false;
    first = stripes.front();
    if (stripes.size() < 2)
        return false;
    last = stripes.back();
    return true;
}

// On success stripes holds only the interior ones. With fewer than two, both pointers are null and
// the vector keeps what was collected.
bool kStCompList::TakeEdgeStripes(kSCStrp*& first, kSCStrp*& last, std::vector<kSCStrp*>& stripes) const
{
    first = nullptr;
    last = nullptr;
    CollectStripes(stripes);
    if (stripes.size() < 2)
        return false;
    first = stripes.front();
    last = stripes.back();
    stripes.erase(stripes.begin());
    stripes.pop_back();
    return true;
}

kSCName* kStCompList::FindName() const
{
    for (const auto& member : GetMembers()) {
        if (auto* label = As<kSCName>(member.get()))
            return label;
    }
    return nullptr;
}

bool kStCompList::FindDivider(kSCDiv*& divider) const
{
    divider = nullptr;
    for (const auto& member : GetMembers()) {
        if ((divider = As<kSCDiv>(member.get())))
            return true;
    }
    return false;
}

bool kStCompList::FindComponentById(int id, kStComp*& component) const
{
    kShape* member = nullptr;
    component = FindById(id, member) ? dynamic_cast<kStComp*>(member) : nullptr;
    return component != nullptr;
}

void kStCompList::CollectStripes(std::vector<kSCStrp*>& stripes) const
{
    stripes.clear();
    stripes.reserve(GetMembers().size());
    // A street is made of components of a few classes (stripes, lanes, shoulders, areas):
    // each class is asked once whether it is a stripe's. Areas, most of a big layer's
    // components, are told first.
    const CRuntimeClass* asked[4] = {};
    bool answers[4] = {};
    size_t count = 0;
    for (const auto& member : GetMembers()) {
        if (!member)
            continue;
        const CRuntimeClass* cls = member->GetRuntimeClass();
        if (cls == RUNTIME_CLASS(kSCInt))
            continue;
        size_t at = 0;
        while (at < count && asked[at] != cls)
            ++at;
        bool isStripe = false;
        if (at < count) {
            isStripe = answers[at];
        } else {
            isStripe = cls->IsDerivedFrom(RUNTIME_CLASS(kSCStrp));
            if (count < std::size(asked)) {
                asked[count] = cls;
                answers[count++] = isStripe;
            }
        }
        if (isStripe)
            stripes.push_back(static_cast<kSCStrp*>(member.get()));
    }
}

void kStCompList::CollectRegions(std::vector<kSCRgn*>& regions) const
{
    regions.clear();
    for (const auto& member : GetMembers()) {
        if (auto* region = As<kSCRgn>(member.get()))
            regions.push_back(region);
    }
}

void kStCompList::CollectLanes(std::vector<kSCLane*>& lanes) const
{
    lanes.clear();
    for (const auto& member : GetMembers()) {
        if (auto* lane = As<kSCLane>(member.get()))
            lanes.push_back(lane);
    }
}

// Null for the first member and for one that is not in the list.
kShape* kStCompList::MemberBefore(const kShape* member) const
{
    kShape* previous = nullptr;
    for (const auto& m : GetMembers()) {
        if (m.get() == member)
            return previous;
        previous = m.get();
    }
    return nullptr;
}

kShape* kStCompList::MemberAfter(const kShape* member) const
{
    bool found = false;
    for (const auto& m : GetMembers()) {
        if (found)
            return m.get();
        found = m.get() == member;
    }
    return nullptr;
}

bool kStCompList::StripesAround(const kShape* member, kSCStrp*& before, kSCStrp*& after) const
{
    before = As<kSCStrp>(MemberBefore(member));
    after = As<kSCStrp>(MemberAfter(member));
    return before && after;
}

// One neighbour is enough here, unlike in StripesAround, since an edge stripe has a region on one
// side only. Either pointer may therefore be null on success.
bool kStCompList::RegionsAround(const kShape* member, kSCRgn*& before, kSCRgn*& after) const
{
    before = As<kSCRgn>(MemberBefore(member));
    after = As<kSCRgn>(MemberAfter(member));
    return before || after;
}

namespace {

// The strict comparison gives a tie to the earlier candidate. With no candidates the result is
// null and distance is kFar.
template <class T>
T* Nearest(const std::vector<T*>& candidates, const SPoint& point, double& distance)
{
    distance = kFar;
    T* nearest = nullptr;
    for (T* candidate : candidates) {
        const double d = candidate->Distance(point);
        if (d < distance) {
            distance = d;
            nearest = candidate;
        }
    }
    return nearest;
}

} // namespace

kSCStrp* kStCompList::NearestStripe(const SPoint& point, double& distance) const
{
    std::vector<kSCStrp*> stripes;
    CollectStripes(stripes);
    return Nearest(stripes, point, distance);
}

kSCRgn* kStCompList::NearestRegion(const SPoint& point, double& distance) const
{
    std::vector<kSCRgn*> regions;
    CollectRegions(regions);
    return Nearest(regions, point, distance);
}

kSCStrp* kStCompList::NearerEdgeStripe(const SPoint& point) const
{
    kSCStrp* first = nullptr;
    kSCStrp* last = nullptr;
    if (!GetEdgeStripes(first, last))
        return nullptr;
    return last->Stripe().Distance(point) < first->Stripe().Distance(point) ? last : first;
}

// Finds the nearest stripe that can take a lane, and the side. The lane goes before it when a lane
// precedes or a divider follows, after it when a divider precedes or a lane follows. Before wins
// when both hold, as between two lanes; between a shoulder and a lane only after holds, so before
// is 0.
kSCStrp* kStCompList::FindLaneInsertStripe(const SPoint& point, int& before) const
{
    double best = kFar;
    kSCStrp* chosen = nullptr;
    before = 0;
    std::vector<kSCStrp*> stripes;
    CollectStripes(stripes);
    for (kSCStrp* stripe : stripes) {
        const double d = stripe->Distance(point);
        if (!(d < best))
            continue;
        kSCRgn* a = nullptr;
        kSCRgn* b = nullptr;
        RegionsAround(stripe, a, b);
        const int goesBefore = (IsLane(a) || IsDivider(b)) ? 1 : 0;
        const int goesAfter = (IsDivider(a) || IsLane(b)) ? 1 : 0;
        if (!goesBefore && !goesAfter)
            continue;
        // best moves only for a usable stripe, so a nearer one that takes no lane does not shut
        // out a farther one that does.
        best = d;
        chosen = stripe;
        before = goesBefore;
    }
    return chosen;
}

// Gives the existing divider, to be replaced, or else the stripe the new divider goes in front of.
kStComp* kStCompList::FindDividerAnchor() const
{
    kSCDiv* divider = nullptr;
    if (FindDivider(divider))
        return divider;
    std::vector<kSCLane*> lanes;
    CollectLanes(lanes);
    std::erase_if(lanes, [](const kSCLane* lane) { return lane->IsBikeLane(); });
    if (lanes.empty())
        return nullptr;
    // Rounds towards the earlier lane: of four travel lanes, as of three, index 1 is taken, so the
    // divider falls after the second.
    kSCLane* middle = lanes[(lanes.size() - 1) / 2];
    kSCStrp* before = nullptr;
    kSCStrp* after = nullptr;
    return StripesAround(middle, before, after) ? after : nullptr;
}

// Turns the direction of the band's centre line near the point by half turns, depending on the
// side of the street. The angle is written only when the result is true, that is, when the point
// lies on the divider or a lane.
bool kStCompList::GetAutoVehicleRotation(const SPoint& point, kSettings& settings, double& angle) const
{
    const int setting = settings.GetInt("StreetDefaults", "AutoVehicleRotation", 2);
    if (setting == 0)
        return false;
    // k swaps the two directions of travel. Setting 1 gives 2 and turns every result half a turn
    // further than the other nonzero settings, which give 1.
    const double k = setting == 1 ? 2.0 : 1.0;
    const auto normal = [](double a) { return NormalizeAngle(a, kAngleTolerance); };
    // The nearest point of the band's centre line and the line's direction there.
    const auto along = [&](const kSCRgn& band, SPoint& nearest) {
        const outlineFigure& line = band.CentreLine();
        nearest = line.NearestPoint(point);
        double direction = 0.0;
        line.PointAndAngleAt(line.DistanceAlong(nearest), 1000.0, &direction);
        return direction;
    };

    kSCDiv* divider = nullptr;
    FindDivider(divider);
    if (divider && divider->HitTest(point, 0.0)) {
        SPoint nearest;
        const double alpha = along(*divider, nearest);
        angle = normal((k - 1.0) * kHalfTurn + alpha);
        // e and g lie on opposite sides of the line, each at the point's own distance from it, so
        // the nearer one tells the point's side. The two halves of a divider face opposite ways.
        const double d = nearest.Distance(point);
        const SPoint e = divider->CentreLine().OffsetPerpendicular(nearest, d);
        const SPoint g = divider->CentreLine().OffsetPerpendicular(nearest, -d);
        if (point.DistanceSquared(g) > point.DistanceSquared(e))
            angle = normal(k * kHalfTurn + alpha);
        return true;
    }

    std::vector<kSCLane*> lanes;
    CollectLanes(lanes);
    kSCLane* hit = nullptr;
    size_t hitIndex = 0;
    for (size_t i = 0; i < lanes.size() && !hit; ++i) {
        if (lanes[i]->HitTest(point, 0.0)) {
            hit = lanes[i];
            hitIndex = i;
        }
    }
    if (!hit)
        return false;
    SPoint nearest;
    const double a = normal(k * kHalfTurn + along(*hit, nearest));
    bool firstSide = false;
    if (divider) {
        for (const auto& member : GetMembers()) {
            if (member.get() == divider)
                break;
            if (member.get() == hit) {
                firstSide = true;
                break;
            }
        }
    } else {
        // Without a divider the lanes are halved, bike lanes included, and the odd one goes to the
        // first side: indices 0 and 1 of three, and likewise of four.
        firstSide = hitIndex <= (lanes.size() - 1) / 2;
    }
    angle = firstSide ? a : normal(a + kHalfTurn);
    return true;
}

// --- edits -----------------------------------------------------------------------------

void kStCompList::CountLanesAround(const kShape* member, int& before, int& after) const
{
    before = 0;
    after = 0;
    bool passed = false;
    for (const auto& m : GetMembers()) {
        if (m.get() == member)
            passed = true;
        else if (As<kSCLane>(m.get()))
            ++(passed ? after : before);
    }
}

void kStCompList::DeleteMember(int id)
{
    std::unique_ptr<kShape> gone(Detach(id));
}

void kStCompList::SetName(kSCName* label)
{
    if (kSCName* old = FindName())
        DeleteMember(old->GetId());
    if (label)
        AddTail(label);
}

// Inserts a lane and a stripe at the usable stripe nearest the reference point, or nothing when
// there is none. Without a point the lane goes next to the divider on the side with fewer lanes,
// before it on a tie; without a divider it goes near the middle between the edge stripes.
void kStCompList::AddLane(int width, const kScale& scale, kSettings& settings, const SPoint* point)
{
    SPoint reference;
    if (point) {
        reference = *point;
    } else {
        kSCDiv* divider = nullptr;
        kSCStrp* first = nullptr;
        kSCStrp* last = nullptr;
        if (FindDivider(divider)) {
            int lanesBefore = 0;
            int lanesAfter = 0;
            CountLanesAround(divider, lanesBefore, lanesAfter);
            kSCStrp* before = nullptr;
            kSCStrp* after = nullptr;
            if (StripesAround(divider, before, after))
                reference = lanesBefore > lanesAfter ? after->Stripe().GetStart() : before->Stripe().GetStart();
            else
                reference = GetBounds().Center();
        } else if (GetEdgeStripes(first, last)) {
            reference = Midpoint(first->Stripe().GetStart(), last->Stripe().GetStart());
        } else {
            reference = GetBounds().Center();
        }
    }
    int before = 0;
    kSCStrp* anchor = FindLaneInsertStripe(reference, before);
    if (!anchor)
        return;
    auto* lane = new kSCLane(width, 0);
    std::unique_ptr<kSCStrp> made = StripeAlong(*anchor);
    kSCStrp* stripe = made.get();
    // Both insertions use the anchor's id, so the lane lands between the new stripe and the
    // anchor: stripe, lane, anchor here, and anchor, lane, stripe in the other case. The anchor
    // keeps its pattern, be it an edge line or a divider's line.
    if (before) {
        InsertAt(made.release(), anchor->GetId());
        InsertAt(lane, anchor->GetId());
    } else {
        InsertAfter(made.release(), anchor->GetId());
        InsertAfter(lane, anchor->GetId());
    }
    // Asked only after both insertions, because the new lane is one of the two neighbours that
    // decide the pattern.
    kSCRgn* a = nullptr;
    kSCRgn* b = nullptr;
    RegionsAround(stripe, a, b);
    SetSinglePattern(*stripe, NewLaneStripeType(a, b), scale, settings);
}

// A missing neighbour fails every cast and ends at the single solid line, as does a bike lane or a
// shoulder. With dividers on both sides the one before decides.
std::int16_t kStCompList::NewLaneStripeType(const kSCRgn* before, const kSCRgn* after)
{
    // Beside a divider its kind decides: the dashes face a turn lane, a painted divider
    // is edged with two lines.
    const auto besideDivider = [](const kSCDiv& divider, std::int16_t turnLane) {
        switch (divider.DividerType()) {
        case kSCDiv::kTwoWayLeftTurn:
            return turnLane;
        case kSCDiv::kPainted:
            return static_cast<std::int16_t>(kStrpPtrn::kDoubleSolid);
        default:
            return static_cast<std::int16_t>(kStrpPtrn::kSingleSolid);
        }
    };
    if (const auto* divider = dynamic_cast<const kSCDiv*>(before))
        return besideDivider(*divider, kStrpPtrn::kDashSolid);
    if (const auto* divider = dynamic_cast<const kSCDiv*>(after))
        return besideDivider(*divider, kStrpPtrn::kSolidDash);
    if (IsTravelLane(before) && IsTravelLane(after))
        return kStrpPtrn::kDash;
    return kStrpPtrn::kSingleSolid;
}

// Works on the band nearest the point and returns its type name. The result is empty when there is
// no band or when the band is the only lane left, which is kept.
std::string kStCompList::RemoveRegionAt(const SPoint& point)
{
    double distance = kFar;
    kSCRgn* band = NearestRegion(point, distance);
    if (!band)
        return {};
    if (IsLane(band) && CountLanes() == 1)
        return {};
    const std::string typeName = band->TypeName();
    kSCStrp* before = nullptr;
    kSCStrp* after = nullptr;
    if (!StripesAround(band, before, after))
        return typeName;
    kSCRgn* x = As<kSCRgn>(MemberBefore(before));
    kSCRgn* y = As<kSCRgn>(MemberAfter(after));
    // One stripe goes with the band, and the one kept is the street's edge line or the line beside
    // a divider. When the outermost band at the end goes, y is null and x is a lane, so before is
    // deleted and the edge line after stays.
    kSCStrp* removed = (IsLane(y) || IsDivider(x)) ? after : before;
    DeleteMember(band->GetId());
    DeleteMember(removed->GetId());
    return typeName;
}

// Chooses the opposite way to AddLane: the lane next to the divider goes from the side with more
// lanes, and from the side after it on a tie. Two and two becomes two and one, which AddLane would
// fill up again after the divider.
void kStCompList::RemoveLane()
{
    if (CountLanes() < 2)
        return;
    SPoint point(0, 0);
    kSCDiv* divider = nullptr;
    if (FindDivider(divider)) {
        int lanesBefore = 0;
        int lanesAfter = 0;
        CountLanesAround(divider, lanesBefore, lanesAfter);
        kSCStrp* before = nullptr;
        kSCStrp* after = nullptr;
        if (StripesAround(divider, before, after)) {
            if (lanesBefore > lanesAfter) {
                if (auto* lane = As<kSCLane>(MemberBefore(before)))
                    point = lane->CentreLine().GetStart();
            } else if (auto* lane = As<kSCLane>(MemberAfter(after))) {
                point = lane->CentreLine().GetStart();
            }
        } else {
            point = GetBounds().Center();
        }
    } else {
        kSCStrp* first = nullptr;
        kSCStrp* last = nullptr;
        point = GetEdgeStripes(first, last) ? Midpoint(first->Stripe().GetStart(), last->Stripe().GetStart())
                                            : GetBounds().Center();
    }
    // (0, 0) stands for no point found, as when the divider's neighbour on that side is not a
    // lane. A real point at the origin is treated the same.
    if (point == SPoint(0, 0))
        point = GetBounds().Center();
    RemoveRegionAt(point);
}

void kStCompList::RemoveDivider()
{
    kSCDiv* divider = nullptr;
    // RemoveRegionAt picks its band by distance, so the divider is given by a point on its own
    // centre line.
    if (FindDivider(divider))
        RemoveRegionAt(divider->CentreLine().GetStart());
}

int kStCompList::AddBikeLane(int width, const SPoint& point)
{
    // The same stripe a lane would be added at, on the same side.
    int before = 0;
    kSCStrp* anchor = FindLaneInsertStripe(point, before);
    if (!anchor)
        return 0;
    auto* lane = new kSCLane(width, 1);
    std::unique_ptr<kSCStrp> stripe = StripeAlong(*anchor);
    // Unlike in AddLane, both lines bordering the new lane get the default pattern, so the anchor
    // loses the one it had.
    stripe->Stripe().SetSinglePattern(kStrpPtrn::Default());
    anchor->Stripe().SetSinglePattern(kStrpPtrn::Default());
    const int id = anchor->GetId();
    if (before) {
        InsertAt(stripe.release(), id);
        return InsertAt(lane, id);
    }
    InsertAfter(stripe.release(), id);
    return InsertAfter(lane, id);
}

// Works at the edge nearer the point, the first on a tie. The result is 0 when there are no two
// edge stripes or no region beside the chosen one, and 1, with nothing changed, when a shoulder is
// already there.
int kStCompList::AddShoulder(int width, const SPoint& point)
{
    kSCStrp* first = nullptr;
    kSCStrp* last = nullptr;
    if (!GetEdgeStripes(first, last))
        return 0;
    kSCStrp* anchor = first->Distance(point) > last->Distance(point) ? last : first;
    kSCRgn* x = As<kSCRgn>(MemberBefore(anchor));
    kSCRgn* y = As<kSCRgn>(MemberAfter(anchor));
    if (!x && !y)
        return 0;
    const int id = anchor->GetId();
    // A region before the anchor means it is the last stripe, so the additions go in front of it
    // and it remains the outer line: lane, new stripe, shoulder, anchor. The first stripe gets the
    // mirrored order below.
    if (x) {
        if (dynamic_cast<kSCShldr*>(x))
            return 1;
        std::unique_ptr<kSCStrp> stripe = StripeAlong(*anchor);
        stripe->Stripe().SetSinglePattern(kStrpPtrn::Default());
        InsertAt(stripe.release(), id);
        return InsertAt(new kSCShldr(width), id);
    }
    if (dynamic_cast<kSCShldr*>(y))
        return 1;
    std::unique_ptr<kSCStrp> stripe = StripeAlong(*anchor);
    stripe->Stripe().SetSinglePattern(kStrpPtrn::Default());
    InsertAfter(stripe.release(), id);
    return InsertAfter(new kSCShldr(width), id);
}

// Replaces the present divider or opens the street at the stripe after the middle travel lane;
// null when there is no such anchor. The kind decides the two line types and the setting that
// gives the width.
kSCDiv* kStCompList::AddDivider(int kind, const kScale& scale, kSettings& settings)
{
    std::int16_t typeBefore = kStrpPtrn::kSingleSolid;
    std::int16_t typeAfter = kStrpPtrn::kSingleSolid;
    int width = 0;
    switch (kind) {
    case kSCDiv::kTwoWayLeftTurn:
        typeBefore = kStrpPtrn::kSolidDash;
        typeAfter = kStrpPtrn::kDashSolid;
        width = scale.ReadLengthSetting(settings, "StreetDefaults", "2WayLeftTurnLaneDividerWidth", "10 ft", 100);
        break;
    case kSCDiv::kPainted:
        typeBefore = kStrpPtrn::kDoubleSolid;
        typeAfter = kStrpPtrn::kDoubleSolid;
        width = scale.ReadLengthSetting(settings, "StreetDefaults", "PaintedDividerWidth", "4 ft", 50);
        break;
    default:
        width = scale.ReadLengthSetting(settings, "StreetDefaults", "RaisedDepressedDividerWidth", "20 ft", 200);
        break;
    }
    kStComp* anchor = FindDividerAnchor();
    if (!anchor)
        return nullptr;
    auto* divider = new kSCDiv(width, static_cast<BYTE>(kind));
    const int id = anchor->GetId();
    // The new divider goes in before the old one is deleted, because the old id marks the place.
    // Both stripes stay.
    if (dynamic_cast<kSCDiv*>(anchor)) {
        InsertAt(divider, id);
        DeleteMember(id);
    } else {
        // The anchor becomes the divider's second line and the new stripe its first: lane, new
        // stripe, divider, anchor, lane. The reference cast holds because FindDividerAnchor
        // returns only a divider, a stripe or null.
        InsertAt(StripeAlong(dynamic_cast<kSCStrp&>(*anchor)).release(), id);
        InsertAt(divider, id);
    }
    kSCStrp* before = nullptr;
    kSCStrp* after = nullptr;
    // Both lines take the new kind's pattern after a replacement too, since the old divider may
    // have been of another kind.
    if (StripesAround(divider, before, after)) {
        SetSinglePattern(*before, typeBefore, scale, settings);
        SetSinglePattern(*after, typeAfter, scale, settings);
    }
    return divider;
}
