/*
 * Records how a street layer stands before and after a rebuild, and can then move the layer from
 * either state to the other. The constructor reads the layer before the rebuild; during it, Keep
 * takes over shapes that leave, and ZonesChanging and CornerMoved note old values. Finish compares
 * the rebuilt layer with the first reading and cuts the record down to what changed. PutBack asks
 * Reads whether the layer stands as the state being left, then swaps shapes, ids, order,
 * placements and zones. A Reading keeps component ids and areas in flat lists, where a street's
 * own run is given by start and count.
 */
#include "StreetRebuildRecord.h"

#include "StreetRebuildCache.h"
#include "kSCStrp.h"
#include "kStCompList.h"
#include "kStrt.h"
#include "kStrtLayer.h"
#include "kZone.h"

#include "common/model/kLayer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_set>

namespace {

// The stripe's zones appended as start, end and length each.
void AppendZones(const olStrp& stripe, std::vector<double>& values)
{
    // The old size is where this stripe's values start: with 6 values held and a stripe of 2
    // zones, the list grows to 12 and slots 6 to 11 are filled.
    size_t at = values.size();
    values.resize(at + 3 * stripe.Zones().size());
    for (const auto& zone : stripe.Zones()) {
        values[at++] = zone->start;
        values[at++] = zone->end;
        values[at++] = zone->length;
    }
}

// The stripe's zones are those values (start, end and length each), bit for bit: a
// value that is not a number too.
bool HoldsZones(const olStrp& stripe, const double* values, size_t count)
{
    const auto& zones = stripe.Zones();
    // Two zones need 6 values. With no zones and a count of 0 the loop is skipped, so values is
    // not read and may come from an empty list.
    if (count != 3 * zones.size())
        return false;
    for (const auto& zone : zones) {
        const double now[3] = {zone->start, zone->end, zone->length};
        // Comparing bytes also tells 0.0 from -0.0, which == would call equal.
        if (std::memcmp(now, values, sizeof now) != 0)
            return false;
        values += 3;
    }
    return true;
}

// The sizes are compared before the walk, so id cannot run past the end of order.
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

// Null when the list has no such id and also when the member is of another type, so callers test
// one result for both.
template <class T>
T* MemberOf(const kShapeList& list, int id)
{
    kShape* member = nullptr;
    return list.FindById(id, member) ? ObjectAs<T>(member) : nullptr;
}

const kCrbRet* CornerOf(kShape* shape)
{
    // Most members are plain curb returns: their class record is asked first.
    if (shape->GetRuntimeClass() == RUNTIME_CLASS(kCrbRet))
        return static_cast<const kCrbRet*>(shape);
    return ObjectAs<kCrbRet>(shape);
}

// Intersection areas are of their class alone.
bool IsArea(const kShape& shape)
{
    // The exact match is what lets ReadStreet and StreetReads cast to kSCInt without a further
    // test.
    return shape.GetRuntimeClass() == RUNTIME_CLASS(kSCInt);
}

// No id comes twice. A street's components mostly come in the order of their ids; the
// layer's new curb returns come first, so its ids are marked in a table over their span
// where that is not much larger than the list, and sorted otherwise.
bool Distinct(const int* ids, size_t count, std::vector<int>& scratch)
{
    // No neighbours with left >= right means the ids strictly rise, which rules out repeats in one
    // pass. An empty list ends here too, so minmax_element below has ids to point at.
    if (std::adjacent_find(ids, ids + count, std::greater_equal<int>()) == ids + count)
        return true;
    const auto [low, high] = std::minmax_element(ids, ids + count);
    // Widened to 64 bits because high - low can overflow an int. The ids 7, 3, 5 give a span of 7
    // - 3 + 1 = 5.
    const std::uint64_t span = std::uint64_t(std::int64_t(*high) - std::int64_t(*low)) + 1;
    // For 3 ids the table is used up to a span of 64 * 3 + 4096 = 4288, or 67 words; the bound
    // keeps one far-off id from demanding a huge table.
    if (span <= 64 * std::uint64_t(count) + 4096) {
        std::vector<std::uint64_t> seen(size_t((span + 63) / 64), 0);
        for (size_t i = 0; i < count; ++i) {
            // An id owns the bit at its distance from the lowest: with 3 as the lowest, id 70 is
            // bit 67, so word 1 and mask 1 << 3. A bit already set means a repeated id.
            const std::uint64_t bit = std::uint64_t(std::int64_t(ids[i]) - std::int64_t(*low));
            std::uint64_t& word = seen[size_t(bit / 64)];
            const std::uint64_t mask = std::uint64_t(1) << (bit % 64);
            if (word & mask)
                return false;
            word |= mask;
        }
        return true;
    }
    // Sorted in a copy, since the order of the ids is itself part of the reading.
    scratch.assign(ids, ids + count);
    std::sort(scratch.begin(), scratch.end());
    return std::adjacent_find(scratch.begin(), scratch.end()) == scratch.end();
}

} // namespace

// Must run before the rebuild touches the layer. Repeated or zero ids leave the record unusable
// from the start, because members are later found by id.
StreetRebuildRecord::StreetRebuildRecord(const kStrtLayer& layer)
{
    Read(layer, m_before);
    m_bUsable = IdsDistinct(m_before);
}

StreetRebuildRecord::~StreetRebuildRecord() = default;

// Takes ownership of a shape that left; null is ignored. A streetId of 0 stands for the layer's
// own member list, which is unambiguous because IdsDistinct refuses a layer holding an id of 0.
void StreetRebuildRecord::Keep(int streetId, std::unique_ptr<kShape> gone)
{
    if (gone)
        m_kept.push_back({streetId, std::move(gone)});
}

// Lists the streets in the order of the layer's members; ReadChanges relies on that to pair them
// by position.
void StreetRebuildRecord::Read(const kStrtLayer& layer, Reading& reading)
{
    const kShapeSelList& members = layer.Members();
    reading.nextId = members.GetNextId();
    reading.order.reserve(members.GetCount());
    std::vector<const kStrt*> streets;
    for (const auto& member : members.GetMembers()) {
        kShape* shape = member.get();
        reading.order.push_back(shape->GetId());
        // Curb returns are read as the stages move them.
        if (!CornerOf(shape)) {
            if (const kStrt* street = ObjectAs<kStrt>(shape))
                streets.push_back(street);
        }
    }
    // The lists are given their room first: a reading grown bit by bit copied its areas
    // several times over.
    size_t components = 0;
    size_t areas = 0;
    for (const kStrt* street : streets) {
        const auto& members = street->Components().GetMembers();
        components += members.size();
        areas += size_t(std::count_if(members.begin(), members.end(), [](const auto& m) { return IsArea(*m); }));
    }
    reading.streets.reserve(streets.size());
    reading.streetOrders.reserve(components);
    reading.areas.reserve(areas);
    for (const kStrt* street : streets)
        ReadStreet(*street, reading);
}

// Appends the street to the reading's shared lists. If 4 component ids are already there and this
// street has 3, orderAt is 4 and orderCount becomes 3. The reference read stays valid because
// streets does not grow below.
void StreetRebuildRecord::ReadStreet(const kStrt& street, Reading& reading)
{
    const kStCompList& components = street.Components();
    StreetReading& read = reading.streets.emplace_back();
    read.id = street.GetId();
    read.nextId = components.GetNextId();
    read.orderAt = reading.streetOrders.size();
    read.areasAt = reading.areas.size();
    for (const auto& member : components.GetMembers()) {
        const kShape* shape = member.get();
        reading.streetOrders.push_back(shape->GetId());
        if (IsArea(*shape)) {
            AreaReading& entry = reading.areas.emplace_back();
            entry.recorded = static_cast<const kSCInt*>(shape)->GetRecord(entry.record);
            entry.id = shape->GetId();
            // The address identifies the area across the rebuild even when its id changes; Rename
            // matches by it.
            entry.object = shape;
        }
    }
    read.orderCount = reading.streetOrders.size() - read.orderAt;
    read.areasCount = reading.areas.size() - read.areasAt;
}

// Stops at the first difference. The component counts must agree before the walk starts, which
// keeps id inside this street's run of streetOrders.
bool StreetRebuildRecord::StreetReads(const kStrt& street, const Reading& reading, const StreetReading& read)
{
    const kStCompList& components = street.Components();
    if (street.GetId() != read.id || components.GetNextId() != read.nextId || components.GetCount() != read.orderCount)
        return false;
    const int* id = reading.streetOrders.data() + read.orderAt;
    const AreaReading* area = reading.areas.data() + read.areasAt;
    const AreaReading* const areasEnd = area + read.areasCount;
    kSCInt::Record record;
    for (const auto& member : components.GetMembers()) {
        const kShape* shape = member.get();
        if (shape->GetId() != *id++)
            return false;
        if (!IsArea(*shape))
            continue;
        // One area more than was read. Past the run lies the next street's area or the end of the
        // list, so it must not be looked at.
        if (area == areasEnd)
            return false;
        const bool recorded = static_cast<const kSCInt*>(shape)->GetRecord(record);
        if (area->id != shape->GetId() || area->recorded != recorded || !(area->record == record))
            return false;
        ++area;
    }
    // Areas left over mean that a component recorded as an area is no longer one, though its id
    // matched.
    return area == areasEnd;
}

// Component ids need to differ only within their own street, as they are looked up in that
// street's list.
bool StreetRebuildRecord::IdsDistinct(const Reading& reading)
{
    std::vector<int> scratch;
    // Id 0 is a curb return a stage made, not yet in the layer.
    if (std::find(reading.order.begin(), reading.order.end(), 0) != reading.order.end() ||
        !Distinct(reading.order.data(), reading.order.size(), scratch))
        return false;
    for (const StreetReading& street : reading.streets) {
        if (!Distinct(reading.streetOrders.data() + street.orderAt, street.orderCount, scratch))
            return false;
    }
    return true;
}

// To be called before the stripe's zones are set. Only the first call for a stripe counts, since a
// later one would read zones already changed. The stripe is recognised by its address, which has
// to stay valid until Finish.
void StreetRebuildRecord::ZonesChanging(int streetId, int component, bool axis, const olStrp& stripe)
{
    if (std::find(m_zoneStripes.begin(), m_zoneStripes.end(), &stripe) != m_zoneStripes.end())
        return;
    m_zoneStripes.push_back(&stripe);
    // Entry k of m_zones belongs to entry k of m_zoneStripes, and KeepChangedZones depends on it.
    // The ids stored here find the stripe once the pointers are dropped.
    StripeZones& zones = m_zones.emplace_back();
    zones.street = streetId;
    zones.component = component;
    zones.axis = axis;
    zones.beforeAt = m_zonesBefore.size();
    AppendZones(stripe, m_zonesBefore);
    zones.beforeCount = m_zonesBefore.size() - zones.beforeAt;
}

// The caller passes the placement from before the move, as the corner itself may already stand
// elsewhere. Repeated moves add further entries, which KeepChangedCorners sorts out.
void StreetRebuildRecord::CornerMoved(const kCrbRet& corner, const kCrbRet::Placement& was)
{
    // A curb return made in this rebuild has no id yet; it is read as the rebuild left it.
    if (corner.GetId() != 0)
        m_before.corners.push_back({corner.GetId(), was, &corner});
}

// Called once, after the last stage. The zones are settled first, for an unusable record too,
// which also drops the raw stripe pointers.
void StreetRebuildRecord::Finish(const kStrtLayer& layer)
{
    KeepChangedZones();
    // The rebuild neither adds nor removes streets, and a curb return it adds takes an id
    // no member had: the ids stay distinct.
    m_bUsable = m_bUsable && ReadChanges(layer);
    // A failed comparison may leave m_after half filled; PutBack refuses such a record, so the
    // shapes kept for it can be freed.
    if (!m_bUsable)
        m_kept.clear();
}

// Only the stripes whose zones read otherwise stay. (The values before of those that
// read the same stay in their list: they are few, the stages set only zones that change.)
void StreetRebuildRecord::KeepChangedZones()
{
    // Survivors move down in place. kept does not exceed k, so an entry is read before it can be
    // overwritten.
    size_t kept = 0;
    for (size_t k = 0; k < m_zones.size(); ++k) {
        StripeZones zones = m_zones[k];
        const olStrp& stripe = *m_zoneStripes[k];
        if (HoldsZones(stripe, m_zonesBefore.data() + zones.beforeAt, zones.beforeCount))
            continue;
        zones.afterAt = m_zonesAfter.size();
        AppendZones(stripe, m_zonesAfter);
        zones.afterCount = m_zonesAfter.size() - zones.afterAt;
        m_zones[kept++] = zones;
    }
    m_zones.resize(kept);
    m_zoneStripes = {};
}

// Compares addresses. A kept shape is still alive, so no newer object can share its address and be
// taken for it.
bool StreetRebuildRecord::IsKept(const kShape* shape) const
{
    return std::any_of(m_kept.begin(), m_kept.end(), [&](const Kept& entry) { return entry.shape.get() == shape; });
}

// One pass over the members as the rebuild left them: their order, the curb returns
// the rebuild made (under ids above the layer's counter before it), the streets (which
// keep their order). The members that went are the shapes kept from the layer.
bool StreetRebuildRecord::ReadChanges(const kStrtLayer& layer)
{
    const kShapeSelList& members = layer.Members();
    m_after.nextId = members.GetNextId();
    m_after.order.reserve(members.GetCount());
    // Most streets read otherwise (their areas take new ids), as they read before.
    m_after.streets.reserve(m_before.streets.size());
    m_after.streetOrders.reserve(m_before.streetOrders.size());
    m_after.areas.reserve(m_before.areas.size());
    m_renamed.reserve(m_before.areas.size());
    size_t street = 0;
    size_t made = 0;
    std::vector<char> streetKept(m_before.streets.size(), 0);
    for (const auto& member : members.GetMembers()) {
        kShape* shape = member.get();
        const int id = shape->GetId();
        m_after.order.push_back(id);
        // With a counter of 10 before the rebuild, id 11 is new and id 10 is not.
        const bool isNew = static_cast<unsigned>(id) > static_cast<unsigned>(m_before.nextId);
        made += isNew ? 1 : 0;
        if (const kCrbRet* corner = CornerOf(shape)) {
            if (isNew)
                m_after.corners.push_back({id, corner->GetPlacement(), shape});
        } else if (const kStrt* now = ObjectAs<kStrt>(shape)) {
            // The n-th street now must have the id of the n-th street before; one too many ends
            // the comparison.
            if (street == m_before.streets.size() || !MatchStreet(*now, street, streetKept))
                return false;
            ++street;
        }
    }
    const size_t gone =
        size_t(std::count_if(m_kept.begin(), m_kept.end(), [](const Kept& entry) { return entry.street == 0; }));
    // Members must balance: 10 before, 2 made and 3 gone leave 9, and 9 + 3 = 10 + 2. A member
    // that vanished without Keep upsets the sum.
    if (street != m_before.streets.size() || m_after.order.size() + gone != m_before.order.size() + made)
        return false;
    // m_after received only the streets that differ, and m_before is now cut down to the same
    // ones, so an index means the same street on both sides. PutStreetBack needs this pairing.
    KeepStreets(m_before, streetKept);
    KeepChangedCorners();
    return true;
}

// Leaves in m_before.corners the old placement of corners that moved or went, and adds to
// m_after.corners the new placement of those that moved and were not taken away.
void StreetRebuildRecord::KeepChangedCorners()
{
    std::vector<CornerReading>& before = m_before.corners;
    // The first word of a curb return moved more than once holds.
    if (before.size() > 1) {
        std::vector<std::pair<const kShape*, size_t>> byObject;
        byObject.reserve(before.size());
        for (size_t i = 0; i < before.size(); ++i)
            byObject.emplace_back(before[i].object, i);
        // Pairs sort by address, then by index, so the earliest entry leads its group. For corners
        // A, B, A with A at the lower address the order is (A,0), (A,2), (B,1), and entry 2 is
        // marked as later.
        std::sort(byObject.begin(), byObject.end());
        std::vector<char> later(before.size(), 0);
        for (size_t n = 1; n < byObject.size(); ++n)
            later[byObject[n].second] = byObject[n].first == byObject[n - 1].first ? 1 : 0;
        size_t k = 0;
        std::erase_if(before, [&](const CornerReading&) { return later[k++] != 0; });
    }
    // Those taken away stand where they stood (moved or not); those moved that stand
    // where they stood are dropped.
    for (const Kept& entry : m_kept) {
        kShape* shape = entry.shape.get();
        if (const kCrbRet* corner = entry.street == 0 ? ObjectAs<kCrbRet>(shape) : nullptr) {
            // A corner that moved before it went already has its older placement in the list, and
            // that one must win.
            const bool read = std::any_of(before.begin(), before.end(),
                                          [&](const CornerReading& reading) { return reading.object == shape; });
            if (!read)
                before.push_back({shape->GetId(), corner->GetPlacement(), shape});
        }
    }
    // The test also records: a corner that moved gets its m_after entry here, while a kept one
    // gets none because it is not in the layer after the rebuild.
    std::erase_if(before, [&](const CornerReading& reading) {
        if (IsKept(reading.object))
            return false;
        const kCrbRet::Placement now = static_cast<const kCrbRet*>(reading.object)->GetPlacement();
        if (now == reading.placement)
            return true;
        m_after.corners.push_back({reading.id, now, reading.object});
        return false;
    });
}

// A street after the rebuild, against the one in its place before it: kept, with its
// areas renamed, when it reads otherwise.
bool StreetRebuildRecord::MatchStreet(const kStrt& street, size_t index, std::vector<char>& kept)
{
    StreetReading& before = m_before.streets[index];
    if (street.GetId() != before.id)
        return false;
    // The flag stays 0 for a street that reads the same, and KeepStreets then drops it.
    if (StreetReads(street, m_before, before))
        return true;
    ReadStreet(street, m_after);
    kept[index] = 1;
    return Rename(before, m_after.streets.back());
}

// False when an area went without being kept. The areas keep their order, so each is
// looked for from where the last one was found.
bool StreetRebuildRecord::Rename(StreetReading& before, const StreetReading& after)
{
    // The range of (old id, new id) pairs is stored in the before reading alone; PutStreetBack
    // uses it in both directions.
    before.renamedAt = m_renamed.size();
    const AreaReading* now = m_after.areas.data() + after.areasAt;
    const size_t count = after.areasCount;
    size_t from = 0;
    for (size_t a = 0; a < before.areasCount; ++a) {
        const AreaReading& area = m_before.areas[before.areasAt + a];
        size_t found = count;
        // The search wraps round and tries each place at most once: with count 4 and from 3 it
        // looks at 3, 0, 1, 2. With count 0 the loop does not run, so the % below never divides by
        // zero.
        for (size_t k = 0; k < count && found == count; ++k) {
            const size_t at = (from + k) % count;
            if (now[at].object == area.object)
                found = at;
        }
        if (found == count) {
            // An area that is gone has to be in m_kept, or the old state could not be put together
            // again.
            if (!IsKept(area.object))
                return false;
            continue;
        }
        from = found + 1;
        if (now[found].id != area.id)
            m_renamed.emplace_back(area.id, now[found].id);
    }
    before.renamedCount = m_renamed.size() - before.renamedAt;
    return true;
}

// Packs the marked streets to the front of the three lists. For runs of 4, 3 and 5 ids with the
// first street dropped, the run at 4 is copied to 0 and the run at 7 to 3, leaving 8 ids. Each
// target lies before its source, so a forward copy is right even where they overlap.
void StreetRebuildRecord::KeepStreets(Reading& reading, const std::vector<char>& kept)
{
    size_t streets = 0;
    size_t orderAt = 0;
    size_t areasAt = 0;
    for (size_t i = 0; i < reading.streets.size(); ++i) {
        if (!kept[i])
            continue;
        StreetReading street = reading.streets[i];
        if (street.orderAt != orderAt) {
            const auto order = reading.streetOrders.begin();
            std::copy(order + std::ptrdiff_t(street.orderAt), order + std::ptrdiff_t(street.orderAt + street.orderCount),
                      order + std::ptrdiff_t(orderAt));
        }
        if (street.areasAt != areasAt) {
            const auto areas = reading.areas.begin();
            std::copy(areas + std::ptrdiff_t(street.areasAt), areas + std::ptrdiff_t(street.areasAt + street.areasCount),
                      areas + std::ptrdiff_t(areasAt));
        }
        street.orderAt = orderAt;
        street.areasAt = areasAt;
        orderAt += street.orderCount;
        areasAt += street.areasCount;
        reading.streets[streets++] = street;
    }
    reading.streets.resize(streets);
    reading.streetOrders.resize(orderAt);
    reading.areas.resize(areasAt);
}

// Null when the street or the component is not found. axis tells which of the component's two
// olStrp objects was recorded.
olStrp* StreetRebuildRecord::StripeOf(kLayer& layer, const StripeZones& zones)
{
    kStrt* street = MemberOf<kStrt>(layer.Members(), zones.street);
    kSCStrp* stripe = street ? MemberOf<kSCStrp>(street->Components(), zones.component) : nullptr;
    if (!stripe)
        return nullptr;
    return zones.axis ? &stripe->AxisExtension() : &stripe->Stripe();
}

// After Finish a side lists only what changed, so streets and corners the rebuild left alone are
// checked by no more than their id's place in the order.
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
    for (const StreetReading& street : side.streets) {
        const kStrt* member = MemberOf<kStrt>(members, street.id);
        if (!member || !StreetReads(*member, side, street))
            return false;
    }
    // Zones are held apart from the street readings, so a street can read the same while the zones
    // of its stripes differ.
    for (const StripeZones& zones : m_zones) {
        const olStrp* stripe = StripeOf(layer, zones);
        const size_t at = after ? zones.afterAt : zones.beforeAt;
        const size_t count = after ? zones.afterCount : zones.beforeCount;
        const std::vector<double>& values = after ? m_zonesAfter : m_zonesBefore;
        if (!stripe || !HoldsZones(*stripe, values.data() + at, count))
            return false;
    }
    return true;
}

// With toBefore true the rebuild is undone, with false it is done again. If the layer does not
// read as the side being left, nothing is touched and the answer is false.
bool StreetRebuildRecord::PutBack(kLayer& layer, bool toBefore)
{
    const Reading& from = toBefore ? m_after : m_before;
    const Reading& to = toBefore ? m_before : m_after;
    if (!m_bUsable || !Reads(layer, toBefore))
        return false;
    // Shapes taken out are gathered here and not in m_kept, which the two helpers are still going
    // through.
    std::vector<Kept> out;
    PutLayerBack(layer, from, to, out);
    for (size_t i = 0; i < to.streets.size(); ++i) {
        if (kStrt* street = MemberOf<kStrt>(layer.Members(), to.streets[i].id))
            PutStreetBack(*street, i, toBefore, out);
    }
    for (const StripeZones& zones : m_zones) {
        const size_t at = toBefore ? zones.beforeAt : zones.afterAt;
        const size_t count = toBefore ? zones.beforeCount : zones.afterCount;
        const auto values = (toBefore ? m_zonesBefore : m_zonesAfter).begin() + std::ptrdiff_t(at);
        if (olStrp* stripe = StripeOf(layer, zones))
            StreetRebuildCache::SetZones(*stripe, std::vector<double>(values, values + std::ptrdiff_t(count)));
    }
    // What was just taken out is what a call in the opposite direction has to place again.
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
    for (Kept& entry : m_kept) {
        // The entry gives up ownership only when PlaceAt reports success. Position 0 is
        // provisional, as Arrange sets the order afterwards.
        if (entry.street == 0 && entry.shape && members.PlaceAt(entry.shape.get(), 0))
            entry.shape.release();
    }
    // Those put back too: one the rebuild moved before it took it away stands where it
    // stood.
    for (const CornerReading& corner : to.corners) {
        if (kCrbRet* member = MemberOf<kCrbRet>(members, corner.id))
            member->SetPlacement(corner.placement);
    }
    // Arranging waits until the members are those that to.order names. The counter goes last, so
    // it ends at the recorded value whatever the placing did to it.
    members.Arrange(to.order);
    members.SetNextId(to.nextId);
}

// Does for one street's areas what PutLayerBack does for the layer, and renames as well. Say areas
// 5 and 6 became 9 (once 5) and 10 (new), with 6 kept. Going back, stays holds 5, 6 and 9, so 10
// is detached, 9 is renamed to 5 and 6 is placed again. Going forward, 6 is detached, 5 is renamed
// to 9 and 10 is placed.
void StreetRebuildRecord::PutStreetBack(kStrt& street, size_t index, bool toBefore, std::vector<Kept>& out)
{
    const Reading& fromSide = toBefore ? m_after : m_before;
    const Reading& toSide = toBefore ? m_before : m_after;
    const StreetReading& from = fromSide.streets[index];
    const StreetReading& to = toSide.streets[index];
    const auto renamedBegin = m_renamed.begin() + std::ptrdiff_t(m_before.streets[index].renamedAt);
    const auto renamedEnd = renamedBegin + std::ptrdiff_t(m_before.streets[index].renamedCount);
    kStCompList& components = street.Components();
    std::unordered_set<int> stays;
    for (size_t a = 0; a < to.areasCount; ++a)
        stays.insert(toSide.areas[to.areasAt + a].id);
    // These are the ids the renamed areas bear now; without them such areas would be detached as
    // if they belonged to one side only.
    for (auto pair = renamedBegin; pair != renamedEnd; ++pair)
        stays.insert(toBefore ? pair->second : pair->first);
    for (size_t a = 0; a < from.areasCount; ++a) {
        const int id = fromSide.areas[from.areasAt + a].id;
        if (!stays.count(id))
            out.push_back({street.GetId(), std::unique_ptr<kShape>(components.Detach(id))});
    }
    // Renaming has to precede Arrange, which is given the ids of the target side.
    for (auto pair = renamedBegin; pair != renamedEnd; ++pair)
        components.RenameMember(toBefore ? pair->second : pair->first, toBefore ? pair->first : pair->second);
    for (Kept& entry : m_kept) {
        if (entry.street == street.GetId() && entry.shape && components.PlaceAt(entry.shape.get(), 0))
            entry.shape.release();
    }
    const auto order = toSide.streetOrders.begin() + std::ptrdiff_t(to.orderAt);
    components.Arrange(std::vector<int>(order, order + std::ptrdiff_t(to.orderCount)));
    components.SetNextId(to.nextId);
    // Whatever the street has cached may stem from the components just exchanged.
    street.DiscardCaches();
}
