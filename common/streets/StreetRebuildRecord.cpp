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
#include <unordered_map>
#include <unordered_set>

namespace {

// The stripe's zones appended as start, end and length each.
void AppendZones(const olStrp& stripe, std::vector<double>& values)
{
    for (const auto& zone : stripe.Zones()) {
        values.push_back(zone->start);
        values.push_back(zone->end);
        values.push_back(zone->length);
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
    if (id != other.id || nextId != other.nextId || order != other.order || areas.size() != other.areas.size() ||
        stripes.size() != other.stripes.size() || zones.size() != other.zones.size())
        return false;
    for (size_t i = 0; i < areas.size(); ++i) {
        const AreaReading& a = areas[i];
        const AreaReading& b = other.areas[i];
        if (a.id != b.id || a.recorded != b.recorded || !(a.record == b.record))
            return false;
    }
    for (size_t i = 0; i < stripes.size(); ++i) {
        const StripeZones& a = stripes[i];
        const StripeZones& b = other.stripes[i];
        if (a.component != b.component || a.axis != b.axis || a.begin != b.begin || a.end != b.end)
            return false;
    }
    return SameValues(zones.data(), other.zones.data(), zones.size());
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
        if (const kCrbRet* corner = ObjectAs<kCrbRet>(shape)) {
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
    reading.order.reserve(components.GetCount());
    for (const auto& member : components.GetMembers()) {
        kShape* shape = member.get();
        reading.order.push_back(shape->GetId());
        if (const kSCInt* area = ObjectAs<kSCInt>(shape)) {
            AreaReading& entry = reading.areas.emplace_back();
            entry.recorded = area->GetRecord(entry.record);
            entry.id = shape->GetId();
            entry.object = shape;
        } else if (const kSCStrp* stripe = ObjectAs<kSCStrp>(shape)) {
            for (const bool axis : {false, true}) {
                const size_t begin = reading.zones.size();
                AppendZones(axis ? stripe->AxisExtension() : stripe->Stripe(), reading.zones);
                reading.stripes.push_back({shape->GetId(), axis, begin, reading.zones.size()});
            }
        }
    }
}

bool StreetRebuildRecord::IdsDistinct(const Reading& reading)
{
    const auto distinct = [](std::vector<int> ids) {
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

void StreetRebuildRecord::Finish(const kStrtLayer& layer)
{
    Read(layer, m_after);
    m_bUsable = m_bUsable && IdsDistinct(m_after) && m_after.streets.size() == m_before.streets.size() &&
                AllGoneKept();
    if (!m_bUsable) {
        m_kept.clear();
        return;
    }
    KeepChangedCorners();
    KeepChangedStreets();
}

bool StreetRebuildRecord::AllGoneKept() const
{
    std::unordered_set<const kShape*> kept;
    for (const Kept& entry : m_kept)
        kept.insert(entry.shape.get());
    std::unordered_set<const kShape*> after;
    for (const CornerReading& corner : m_after.corners)
        after.insert(corner.object);
    for (const StreetReading& street : m_after.streets) {
        for (const AreaReading& area : street.areas)
            after.insert(area.object);
    }
    for (const CornerReading& corner : m_before.corners) {
        if (!after.count(corner.object) && !kept.count(corner.object))
            return false;
    }
    for (const StreetReading& street : m_before.streets) {
        for (const AreaReading& area : street.areas) {
            if (!after.count(area.object) && !kept.count(area.object))
                return false;
        }
    }
    return true;
}

// Only the curb returns that came, went or stand elsewhere stay in the readings.
void StreetRebuildRecord::KeepChangedCorners()
{
    std::unordered_map<int, const kCrbRet::Placement*> before;
    before.reserve(m_before.corners.size());
    for (const CornerReading& corner : m_before.corners)
        before.emplace(corner.id, &corner.placement);
    std::unordered_set<int> same;
    std::vector<CornerReading> after;
    for (const CornerReading& corner : m_after.corners) {
        const auto found = before.find(corner.id);
        if (found != before.end() && *found->second == corner.placement)
            same.insert(corner.id);
        else
            after.push_back(corner);
    }
    m_after.corners = std::move(after);
    std::erase_if(m_before.corners, [&](const CornerReading& corner) { return same.count(corner.id) != 0; });
}

// Only the streets that read otherwise stay, each with its areas that took new ids.
void StreetRebuildRecord::KeepChangedStreets()
{
    std::unordered_map<int, StreetReading*> after;
    for (StreetReading& street : m_after.streets)
        after.emplace(street.id, &street);
    std::vector<StreetReading> keptBefore;
    std::vector<StreetReading> keptAfter;
    for (StreetReading& street : m_before.streets) {
        const auto found = after.find(street.id);
        if (found == after.end()) {
            m_bUsable = false;
            return;
        }
        StreetReading& other = *found->second;
        if (street.SameAs(other))
            continue;
        // Zones are put back stripe by stripe: a rebuild makes and takes away none.
        const auto sameStripe = [](const StripeZones& a, const StripeZones& b) {
            return a.component == b.component && a.axis == b.axis;
        };
        if (!std::equal(street.stripes.begin(), street.stripes.end(), other.stripes.begin(), other.stripes.end(),
                        sameStripe)) {
            m_bUsable = false;
            return;
        }
        std::vector<std::pair<int, int>>& renamed = m_renamed.emplace_back();
        for (const AreaReading& area : street.areas) {
            for (const AreaReading& now : other.areas) {
                if (now.object == area.object && now.id != area.id)
                    renamed.emplace_back(area.id, now.id);
            }
        }
        keptBefore.push_back(std::move(street));
        keptAfter.push_back(std::move(other));
    }
    m_before.streets = std::move(keptBefore);
    m_after.streets = std::move(keptAfter);
}

bool StreetRebuildRecord::Reads(kLayer& layer, const Reading& side)
{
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
    return true;
}

bool StreetRebuildRecord::PutBack(kLayer& layer, bool toBefore)
{
    const Reading& from = toBefore ? m_after : m_before;
    const Reading& to = toBefore ? m_before : m_after;
    if (!m_bUsable || !Reads(layer, from))
        return false;
    std::vector<Kept> out;
    PutLayerBack(layer, from, to, out);
    for (size_t i = 0; i < to.streets.size(); ++i) {
        if (kStrt* street = MemberOf<kStrt>(layer.Members(), to.streets[i].id))
            PutStreetBack(*street, i, toBefore, out);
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
    for (size_t i = 0; i < to.stripes.size(); ++i) {
        const StripeZones& was = from.stripes[i];
        const StripeZones& zones = to.stripes[i];
        if (was.end - was.begin == zones.end - zones.begin &&
            SameValues(from.zones.data() + was.begin, to.zones.data() + zones.begin, zones.end - zones.begin))
            continue;
        if (kSCStrp* stripe = MemberOf<kSCStrp>(components, zones.component)) {
            const std::vector<double> values(to.zones.begin() + std::ptrdiff_t(zones.begin),
                                             to.zones.begin() + std::ptrdiff_t(zones.end));
            StreetRebuildCache::SetZones(zones.axis ? stripe->AxisExtension() : stripe->Stripe(), values);
        }
    }
    components.Arrange(to.order);
    components.SetNextId(to.nextId);
    street.DiscardCaches();
}
