#include "StreetRebuildRecord.h"

#include "StreetRebuildCache.h"
#include "kSCStrp.h"
#include "kStCompList.h"
#include "kStrt.h"
#include "kStrtLayer.h"
#include "kZone.h"

#include "common/model/kLayer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_set>

namespace {

// The stripe's zones appended as start, end and length each.
void AppendZones(const olStrp& stripe, std::vector<double>& values)
{
    size_t at = values.size();
    values.resize(at + 3 * stripe.Zones().size());
    for (const auto& zone : stripe.Zones()) {
        values[at++] = zone->start;
        values[at++] = zone->end;
        values[at++] = zone->length;
    }
}

// The same bits, a value that is not a number too.
bool SameValues(const double* a, const double* b, size_t count)
{
    return count == 0 || std::memcmp(a, b, count * sizeof(double)) == 0;
}

bool SameOrder(const kShapeList& list, const std::vector<int>& order)
{
    const auto& members = list.GetMembers();
    if (members.size() != order.size())
        return false;
    auto id = order.begin();
    for (const auto& member : members) {
        if (member->GetId() != *id++)
            return false;
    }
    return true;
}

template <class T>
T* MemberOf(const kShapeList& list, int id)
{
    kShape* member = nullptr;
    return list.FindById(id, member) ? ObjectAs<T>(member) : nullptr;
}

} // namespace

bool StreetRebuildRecord::StreetReading::SameAs(const StreetReading& other) const
{
    if (id != other.id || nextId != other.nextId || order != other.order || areas.size() != other.areas.size())
        return false;
    for (size_t i = 0; i < areas.size(); ++i) {
        const AreaReading& a = areas[i];
        const AreaReading& b = other.areas[i];
        if (a.id != b.id || a.recorded != b.recorded || !(a.record == b.record))
            return false;
    }
    return true;
}

StreetRebuildRecord::StreetRebuildRecord(const kStrtLayer& layer)
{
    Read(layer, m_before);
    m_bUsable = IdsDistinct(m_before);
}

StreetRebuildRecord::~StreetRebuildRecord() = default;

void StreetRebuildRecord::Keep(int streetId, std::unique_ptr<kShape> gone)
{
    if (gone)
        m_kept.push_back({streetId, std::move(gone)});
}

void StreetRebuildRecord::Read(const kStrtLayer& layer, Reading& reading)
{
    const kShapeSelList& members = layer.Members();
    reading.nextId = members.GetNextId();
    reading.order.reserve(members.GetCount());
    reading.corners.reserve(members.GetCount());
    for (const auto& member : members.GetMembers()) {
        kShape* shape = member.get();
        reading.order.push_back(shape->GetId());
        // Most members are plain curb returns: their class record is asked first.
        if (shape->GetRuntimeClass() == RUNTIME_CLASS(kCrbRet)) {
            reading.corners.push_back({shape->GetId(), static_cast<const kCrbRet*>(shape)->GetPlacement(), shape});
        } else if (const kCrbRet* corner = ObjectAs<kCrbRet>(shape)) {
            reading.corners.push_back({shape->GetId(), corner->GetPlacement(), shape});
        } else if (const kStrt* street = ObjectAs<kStrt>(shape)) {
            reading.streets.emplace_back();
            ReadStreet(*street, reading.streets.back());
        }
    }
}

void StreetRebuildRecord::ReadStreet(const kStrt& street, StreetReading& reading)
{
    const kStCompList& components = street.Components();
    reading.id = street.GetId();
    reading.nextId = components.GetNextId();
    // Intersection areas are of their class alone; counted first, the list is made once.
    const auto isArea = [](const std::unique_ptr<kShape>& member) {
        return member->GetRuntimeClass() == RUNTIME_CLASS(kSCInt);
    };
    const auto& members = components.GetMembers();
    reading.order.reserve(members.size());
    reading.areas.reserve(size_t(std::count_if(members.begin(), members.end(), isArea)));
    for (const auto& member : members) {
        kShape* shape = member.get();
        reading.order.push_back(shape->GetId());
        if (isArea(member)) {
            AreaReading& entry = reading.areas.emplace_back();
            entry.recorded = static_cast<const kSCInt*>(shape)->GetRecord(entry.record);
            entry.id = shape->GetId();
            entry.object = shape;
        }
    }
}

bool StreetRebuildRecord::IdsDistinct(const Reading& reading)
{
    std::vector<int> ids;
    const auto distinct = [&](const std::vector<int>& order) {
        // A street's components mostly come in the order of their ids.
        if (std::adjacent_find(order.begin(), order.end(), std::greater_equal<int>()) == order.end())
            return true;
        ids.assign(order.begin(), order.end());
        std::sort(ids.begin(), ids.end());
        return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
    };
    if (!distinct(reading.order))
        return false;
    for (const StreetReading& street : reading.streets) {
        if (!distinct(street.order))
            return false;
    }
    return true;
}

void StreetRebuildRecord::ZonesChanging(int streetId, int component, bool axis, const olStrp& stripe)
{
    if (std::any_of(m_zones.begin(), m_zones.end(), [&](const StripeZones& zones) { return zones.stripe == &stripe; }))
        return;
    StripeZones& zones = m_zones.emplace_back();
    zones.street = streetId;
    zones.component = component;
    zones.axis = axis;
    zones.stripe = &stripe;
    AppendZones(stripe, zones.before);
}

void StreetRebuildRecord::Finish(const kStrtLayer& layer)
{
    Read(layer, m_after);
    for (StripeZones& zones : m_zones) {
        AppendZones(*zones.stripe, zones.after);
        zones.stripe = nullptr;
    }
    std::erase_if(m_zones, [](const StripeZones& zones) {
        return zones.before.size() == zones.after.size() &&
               SameValues(zones.before.data(), zones.after.data(), zones.before.size());
    });
    // The rebuild neither adds nor removes streets, and a curb return it adds takes an id
    // no member had: the ids stay distinct.
    m_bUsable = m_bUsable && m_after.streets.size() == m_before.streets.size() && KeepChangedCorners() &&
                KeepChangedStreets();
    if (!m_bUsable)
        m_kept.clear();
}

bool StreetRebuildRecord::IsKept(const kShape* shape) const
{
    return std::any_of(m_kept.begin(), m_kept.end(), [&](const Kept& entry) { return entry.shape.get() == shape; });
}

// Only the curb returns that came, went or stand elsewhere stay in the readings. The
// rebuild puts new ones (under ids above the layer's counter before it) in front and
// takes some away; the others keep their order. False when one went without being
// kept, or the curb returns are not in that order.
bool StreetRebuildRecord::KeepChangedCorners()
{
    const auto isNew = [&](const CornerReading& corner) {
        return static_cast<unsigned>(corner.id) > static_cast<unsigned>(m_before.nextId);
    };
    std::vector<char> beforeSame(m_before.corners.size(), 0);
    std::vector<char> afterSame(m_after.corners.size(), 0);
    size_t j = 0;
    for (size_t i = 0; i < m_before.corners.size(); ++i) {
        const CornerReading& was = m_before.corners[i];
        while (j < m_after.corners.size() && isNew(m_after.corners[j]))
            ++j;
        if (j == m_after.corners.size() || m_after.corners[j].id != was.id) {
            if (!IsKept(was.object))
                return false;
            continue;
        }
        const CornerReading& now = m_after.corners[j];
        if (now.object != was.object)
            return false;
        if (now.placement == was.placement) {
            beforeSame[i] = 1;
            afterSame[j] = 1;
        }
        ++j;
    }
    for (; j < m_after.corners.size(); ++j) {
        if (!isNew(m_after.corners[j]))
            return false;
    }
    const auto drop = [](std::vector<CornerReading>& corners, const std::vector<char>& same) {
        size_t k = 0;
        std::erase_if(corners, [&](const CornerReading&) { return same[k++] != 0; });
    };
    drop(m_before.corners, beforeSame);
    drop(m_after.corners, afterSame);
    return true;
}

// Only the streets that read otherwise stay, each with its areas that took new ids.
// False when an area went without being kept.
bool StreetRebuildRecord::KeepChangedStreets()
{
    std::vector<StreetReading> keptBefore;
    std::vector<StreetReading> keptAfter;
    // The rebuild leaves the streets in their order.
    for (size_t i = 0; i < m_before.streets.size(); ++i) {
        StreetReading& street = m_before.streets[i];
        StreetReading& other = m_after.streets[i];
        if (other.id != street.id)
            return false;
        if (street.SameAs(other))
            continue;
        std::vector<std::pair<int, int>>& renamed = m_renamed.emplace_back();
        for (const AreaReading& area : street.areas) {
            const auto now = std::find_if(other.areas.begin(), other.areas.end(),
                                          [&](const AreaReading& entry) { return entry.object == area.object; });
            if (now == other.areas.end() && !IsKept(area.object))
                return false;
            if (now != other.areas.end() && now->id != area.id)
                renamed.emplace_back(area.id, now->id);
        }
        keptBefore.push_back(std::move(street));
        keptAfter.push_back(std::move(other));
    }
    m_before.streets = std::move(keptBefore);
    m_after.streets = std::move(keptAfter);
    return true;
}

olStrp* StreetRebuildRecord::StripeOf(kLayer& layer, const StripeZones& zones)
{
    kStrt* street = MemberOf<kStrt>(layer.Members(), zones.street);
    kSCStrp* stripe = street ? MemberOf<kSCStrp>(street->Components(), zones.component) : nullptr;
    if (!stripe)
        return nullptr;
    return zones.axis ? &stripe->AxisExtension() : &stripe->Stripe();
}

bool StreetRebuildRecord::Reads(kLayer& layer, bool after) const
{
    const Reading& side = after ? m_after : m_before;
    const kShapeSelList& members = layer.Members();
    if (members.GetNextId() != side.nextId || !SameOrder(members, side.order))
        return false;
    for (const CornerReading& corner : side.corners) {
        const kCrbRet* member = MemberOf<kCrbRet>(members, corner.id);
        if (!member || !(member->GetPlacement() == corner.placement))
            return false;
    }
    StreetReading now;
    for (const StreetReading& street : side.streets) {
        const kStrt* member = MemberOf<kStrt>(members, street.id);
        if (!member)
            return false;
        now = StreetReading();
        ReadStreet(*member, now);
        if (!now.SameAs(street))
            return false;
    }
    std::vector<double> values;
    for (const StripeZones& zones : m_zones) {
        const olStrp* stripe = StripeOf(layer, zones);
        const std::vector<double>& held = after ? zones.after : zones.before;
        values.clear();
        if (stripe)
            AppendZones(*stripe, values);
        if (!stripe || values.size() != held.size() || !SameValues(values.data(), held.data(), held.size()))
            return false;
    }
    return true;
}

bool StreetRebuildRecord::PutBack(kLayer& layer, bool toBefore)
{
    const Reading& from = toBefore ? m_after : m_before;
    const Reading& to = toBefore ? m_before : m_after;
    if (!m_bUsable || !Reads(layer, toBefore))
        return false;
    std::vector<Kept> out;
    PutLayerBack(layer, from, to, out);
    for (size_t i = 0; i < to.streets.size(); ++i) {
        if (kStrt* street = MemberOf<kStrt>(layer.Members(), to.streets[i].id))
            PutStreetBack(*street, i, toBefore, out);
    }
    for (const StripeZones& zones : m_zones) {
        if (olStrp* stripe = StripeOf(layer, zones))
            StreetRebuildCache::SetZones(*stripe, toBefore ? zones.before : zones.after);
    }
    m_kept = std::move(out);
    return true;
}

void StreetRebuildRecord::PutLayerBack(kLayer& layer, const Reading& from, const Reading& to, std::vector<Kept>& out)
{
    kShapeSelList& members = layer.Members();
    const std::unordered_set<int> stays(to.order.begin(), to.order.end());
    for (const int id : from.order) {
        if (!stays.count(id))
            out.push_back({0, std::unique_ptr<kShape>(members.Detach(id))});
    }
    for (const CornerReading& corner : to.corners) {
        if (kCrbRet* member = MemberOf<kCrbRet>(members, corner.id))
            member->SetPlacement(corner.placement);
    }
    for (Kept& entry : m_kept) {
        if (entry.street == 0 && entry.shape && members.PlaceAt(entry.shape.get(), 0))
            entry.shape.release();
    }
    members.Arrange(to.order);
    members.SetNextId(to.nextId);
}

void StreetRebuildRecord::PutStreetBack(kStrt& street, size_t index, bool toBefore, std::vector<Kept>& out)
{
    const StreetReading& from = toBefore ? m_after.streets[index] : m_before.streets[index];
    const StreetReading& to = toBefore ? m_before.streets[index] : m_after.streets[index];
    kStCompList& components = street.Components();
    std::unordered_set<int> stays;
    for (const AreaReading& area : to.areas)
        stays.insert(area.id);
    for (const auto& [before, after] : m_renamed[index])
        stays.insert(toBefore ? after : before);
    for (const AreaReading& area : from.areas) {
        if (!stays.count(area.id))
            out.push_back({street.GetId(), std::unique_ptr<kShape>(components.Detach(area.id))});
    }
    for (const auto& [before, after] : m_renamed[index])
        components.RenameMember(toBefore ? after : before, toBefore ? before : after);
    for (Kept& entry : m_kept) {
        if (entry.street == street.GetId() && entry.shape && components.PlaceAt(entry.shape.get(), 0))
            entry.shape.release();
    }
    components.Arrange(to.order);
    components.SetNextId(to.nextId);
    street.DiscardCaches();
}
