#include "StreetRebuildCache.h"

#include "BoundsGrid.h"
#include "CurbReturnPlacementPart.h"
#include "StreetGrid.h"
#include "StripeZonesPart.h"
#include "kBreakLine.h"
#include "kSCInt.h"
#include "kSCStrp.h"
#include "kStrt.h"
#include "kZone.h"
#include "olStrp.h"

#include "common/model/kChangeSet.h"
#include "platform/base/CException.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// What the rebuild's answers that the cache keeps hang on: the street's bounds, its
// centreline and each stripe's id and profiles (main, and axis extension when it has
// one), in order, as the figures give their geometry's keys.
void GeometryOf(const StreetGrid::Entry& entry, std::vector<std::uint64_t>& key)
{
    key.clear();
    key.insert(key.end(), {StreetRebuildCache::KeyOf(entry.bounds.left, entry.bounds.top),
                           StreetRebuildCache::KeyOf(entry.bounds.right, entry.bounds.bottom)});
    entry.street->Centreline().AppendGeometryKey(key);
    const auto add = [&](const kSCStrp& stripe) {
        key.push_back(StreetRebuildCache::KeyOf(stripe.GetId(), stripe.HasAxisExtension() ? 1 : 0));
        stripe.Stripe().GetProfile().AppendGeometryKey(key);
        if (stripe.HasAxisExtension())
            stripe.AxisExtension().GetProfile().AppendGeometryKey(key);
    };
    add(*entry.first);
    add(*entry.last);
    for (const kSCStrp* stripe : entry.inner)
        add(*stripe);
}

// With left <= right and bottom <= top.
SRect Normalised(const SRect& rect)
{
    return SRect(std::min(rect.left, rect.right), std::max(rect.top, rect.bottom), std::max(rect.left, rect.right),
                 std::min(rect.top, rect.bottom));
}

// Answers are filed by ids: a layer where two streets, or two stripes of one street,
// share an id gets none. ids: room for the ids.
bool IdsDistinct(const StreetGrid& streets, std::vector<int>& ids)
{
    const auto distinct = [&] {
        std::sort(ids.begin(), ids.end());
        return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
    };
    for (const StreetGrid::Entry& entry : streets.Entries()) {
        ids.assign({entry.first->GetId(), entry.last->GetId()});
        for (const kSCStrp* stripe : entry.inner)
            ids.push_back(stripe->GetId());
        if (!distinct())
            return false;
    }
    ids.clear();
    for (const StreetGrid::Entry& entry : streets.Entries())
        ids.push_back(entry.id);
    return distinct();
}

} // namespace

StreetRebuildCache::StreetRebuildCache() = default;

StreetRebuildCache::~StreetRebuildCache() = default;

StreetRebuildCache::AreasRoom::AreasRoom() = default;

StreetRebuildCache::AreasRoom::~AreasRoom() = default;

size_t StreetRebuildCache::PairHash::operator()(const PairKey& key) const
{
    return std::hash<StripeKey>()(key.a * 0x9E3779B97F4A7C15ull ^ key.b);
}

void StreetRebuildCache::Begin(const StreetGrid& streets)
{
    // A rebuild that never came to its end (it threw) leaves answers of no known state.
    if (m_bEnabled)
        Clear();
    m_dirty.clear();
    m_pairs.clear();
    m_nPairCursor = 0;
    m_stretches.Clear();
    ++m_nStamp;
    m_nZoneStatesGiven = 0;
    m_nBorderRecordsGiven = 0;
    m_bEnabled = IdsDistinct(streets, m_ids);
    if (!m_bEnabled) {
        Clear();
        return;
    }
    for (const StreetGrid::Entry& entry : streets.Entries()) {
        try {
            GeometryOf(entry, m_scratch);
        } catch (const CException&) {
            Clear();
            return;
        }
        const auto [it, added] = m_streets.try_emplace(entry.id);
        Street& street = it->second;
        street.stamp = m_nStamp;
        if (!added && street.key == m_scratch) {
            street.unchanged = true;
            continue;
        }
        if (!added)
            m_dirty.push_back(Normalised(street.bounds));
        m_dirty.push_back(Normalised(entry.bounds));
        street.key.swap(m_scratch);
        street.bounds = entry.bounds;
        street.unchanged = false;
    }
    for (auto it = m_streets.begin(); it != m_streets.end();) {
        if (it->second.stamp == m_nStamp) {
            ++it;
            continue;
        }
        m_dirty.push_back(Normalised(it->second.bounds));
        m_areaRecords.erase(it->first);
        it = m_streets.erase(it);
    }
    for (size_t i = 0; i < m_dirty.size(); ++i) {
        const SRect& dirty = m_dirty[i];
        if (i == 0) {
            m_dirtySpan = dirty;
            continue;
        }
        m_dirtySpan.left = std::min(m_dirtySpan.left, dirty.left);
        m_dirtySpan.right = std::max(m_dirtySpan.right, dirty.right);
        m_dirtySpan.bottom = std::min(m_dirtySpan.bottom, dirty.bottom);
        m_dirtySpan.top = std::max(m_dirtySpan.top, dirty.top);
    }
}

template <class Map>
void StreetRebuildCache::Turn(Map& last, Map& next)
{
    last.swap(next);
    next.clear();
}

template <class Map>
typename Map::mapped_type& StreetRebuildCache::Recycled<Map>::operator[](const typename Map::key_type& key)
{
    const auto it = map.find(key);
    if (it != map.end())
        return it->second;
    if (spare.empty())
        return map[key];
    auto node = std::move(spare.back());
    spare.pop_back();
    node.key() = key;
    node.mapped().clear();
    return map.insert(std::move(node)).position->second;
}

template <class Map>
void StreetRebuildCache::Recycled<Map>::Clear()
{
    while (!map.empty())
        spare.push_back(map.extract(map.begin()));
}

template <class Map>
void StreetRebuildCache::Turn(Map& last, Recycled<Map>& next)
{
    last.swap(next.map);
    next.Clear();
    // Spare entries beyond what a rebuild lately asked for are let go.
    if (next.spare.size() > 2 * last.size() + 64)
        next.spare.resize(last.size());
}

void StreetRebuildCache::OpenOld(const std::vector<kCrbRet*>& old)
{
    m_bOldKept = false;
    // Mostly the list the last rebuild kept: it is not copied again.
    m_bOldListed = m_bLastOldKnown && old == m_lastOld;
    if (!m_bOldListed)
        m_old.assign(old.begin(), old.end());
    // One at the same address with a stamp no later than the last rebuild's end is the
    // one it left, as it left it: one made since, or changed, has a later stamp. While
    // no stamp was given out since, none has.
    const std::uint64_t last = m_nLastOldStamp;
    m_bOldAsLeft = m_bEnabled && m_bOldListed &&
                   (kCrbRet::LastStamp() == last ||
                    std::all_of(old.begin(), old.end(), [last](const kCrbRet* c) { return c->Stamp() <= last; }));
}

void StreetRebuildCache::KeepOld()
{
    if (!m_bOldListed)
        m_lastOld.swap(m_old);
    const std::vector<kCrbRet*>& old = m_lastOld;
    m_lastOldBounds.resize(old.size());
    // The last rebuild's list: only those with later stamps than it left moved, in this
    // rebuild or before it, each with a stamp of its own. Where few can have moved, the
    // union follows those; else all are united again.
    const std::uint64_t last = m_nLastOldStamp;
    if (m_bOldListed && 4 * (kCrbRet::LastStamp() - last) <= old.size()) {
        if (!m_curbReturnBounds.Counted())
            m_curbReturnBounds.Count(m_lastOldBounds);
        for (size_t i = 0; i < old.size(); ++i) {
            if (old[i]->Stamp() <= last)
                continue;
            SRect& bounds = m_lastOldBounds[i];
            m_curbReturnBounds.Remove(bounds);
            old[i]->GetBounds(bounds);
            m_curbReturnBounds.Add(bounds);
        }
        if (!m_curbReturnBounds.Known())
            m_curbReturnBounds.Assign(m_lastOldBounds);
    } else {
        for (size_t i = 0; i < old.size(); ++i) {
            if (!m_bOldListed || old[i]->Stamp() > last)
                old[i]->GetBounds(m_lastOldBounds[i]);
        }
        m_curbReturnBounds.Assign(m_lastOldBounds);
    }
    m_nLastOldStamp = kCrbRet::LastStamp();
}

bool StreetRebuildCache::CurbReturnBounds(SRect& bounds) const
{
    bounds = m_curbReturnBounds.Bounds();
    return m_bLastOldKnown && m_curbReturnBounds.Known();
}

void StreetRebuildCache::End()
{
    // Every old curb return is still in the layer when none was removed.
    m_bLastOldKnown = m_bEnabled && m_bOldKept;
    if (m_bLastOldKnown)
        KeepOld();
    m_old.clear();
    m_bOldListed = false;
    m_bOldAsLeft = false;
    m_bOldKept = false;
    if (!m_bEnabled)
        return;
    for (auto& [id, street] : m_streets)
        street.unchanged = false;
    Turn(m_lastPairs, m_pairs);
    // Corners of pairs no longer cut, or cut anew, are let go now and then: the others
    // move to the front in the order of their pairs.
    size_t kept = 0;
    for (const PairRange& pair : m_lastPairs)
        kept += pair.end - pair.begin;
    if (m_corners.size() > 2 * kept + 64) {
        std::vector<Corner> corners;
        corners.reserve(kept);
        for (PairRange& pair : m_lastPairs) {
            const size_t begin = corners.size();
            corners.insert(corners.end(), m_corners.begin() + std::ptrdiff_t(pair.begin),
                           m_corners.begin() + std::ptrdiff_t(pair.end));
            pair.begin = begin;
            pair.end = corners.size();
        }
        m_corners.swap(corners);
    }
    // Pairs are usually cut in the order of their keys already: then they are their own
    // order.
    m_lastPairOrder.clear();
    const auto pairsByKey = [](const PairRange& a, const PairRange& b) { return a.key < b.key; };
    if (!std::is_sorted(m_lastPairs.begin(), m_lastPairs.end(), pairsByKey)) {
        m_lastPairOrder.resize(m_lastPairs.size());
        for (size_t i = 0; i < m_lastPairOrder.size(); ++i)
            m_lastPairOrder[i] = i;
        const auto byKey = [&](size_t i, size_t j) { return m_lastPairs[i].key < m_lastPairs[j].key; };
        std::sort(m_lastPairOrder.begin(), m_lastPairOrder.end(), byKey);
    }
    Turn(m_lastStretches, m_stretches);
    // States of stripes no longer there are dropped now and then.
    if (m_zoneStates.size() > 2 * m_nZoneStatesGiven + 64)
        std::erase_if(m_zoneStates, [&](const auto& entry) { return entry.second.stamp != m_nStamp; });
    if (m_borderRecords.size() > 2 * m_nBorderRecordsGiven + 64)
        std::erase_if(m_borderRecords, [&](const auto& entry) { return entry.second.stamp != m_nStamp; });
    m_dirty.clear();
    m_bEnabled = false;
}

void StreetRebuildCache::Clear()
{
    m_bEnabled = false;
    m_old.clear();
    m_lastOld.clear();
    m_lastOldBounds.clear();
    m_bLastOldKnown = false;
    m_bOldListed = false;
    m_bOldAsLeft = false;
    m_bOldKept = false;
    m_streets.clear();
    m_dirty.clear();
    m_lastPairs.clear();
    m_pairs.clear();
    m_corners.clear();
    m_lastPairOrder.clear();
    m_lastStretches.clear();
    m_stretches = {};
    m_zoneStates.clear();
    m_filing = OldFiling();
    m_keptFiling = CornerFiling();
    m_areaRecords.clear();
    m_borderRecords.clear();
    m_pairExtents.clear();
    m_bPairsKnown = false;
}

bool StreetRebuildCache::Unchanged(int streetId) const
{
    if (!m_bEnabled)
        return false;
    const auto it = m_streets.find(streetId);
    return it != m_streets.end() && it->second.unchanged;
}

const StreetRebuildCache::PairRange* StreetRebuildCache::FindLastPair(const PairKey& key)
{
    if (m_nPairCursor < m_lastPairs.size() && m_lastPairs[m_nPairCursor].key == key)
        return &m_lastPairs[m_nPairCursor++];
    size_t at = m_lastPairs.size();
    if (m_lastPairOrder.empty()) {
        const auto it = std::lower_bound(m_lastPairs.begin(), m_lastPairs.end(), key,
                                         [](const PairRange& pair, const PairKey& k) { return pair.key < k; });
        at = static_cast<size_t>(it - m_lastPairs.begin());
    } else {
        const auto it = std::lower_bound(m_lastPairOrder.begin(), m_lastPairOrder.end(), key,
                                         [&](size_t i, const PairKey& k) { return m_lastPairs[i].key < k; });
        if (it != m_lastPairOrder.end())
            at = *it;
    }
    if (at == m_lastPairs.size() || !(m_lastPairs[at].key == key))
        return nullptr;
    m_nPairCursor = at + 1;
    return &m_lastPairs[at];
}

bool StreetRebuildCache::OpenCorners(StripeKey border1, StripeKey border2, bool unchanged)
{
    const PairKey key{border1, border2};
    const PairRange* last = unchanged && m_bEnabled ? FindLastPair(key) : nullptr;
    // Corners taken over stay where they are.
    if (last)
        m_pairs.push_back({key, last->begin, last->end});
    else
        m_pairs.push_back({key, m_corners.size(), m_corners.size()});
    return last != nullptr;
}

void StreetRebuildCache::CornersOpened(size_t& begin, size_t& end) const
{
    begin = m_pairs.back().begin;
    end = m_pairs.back().end;
}

StreetRebuildCache::Corner& StreetRebuildCache::AddCorner(const Corner& corner)
{
    m_corners.push_back(corner);
    m_pairs.back().end = m_corners.size();
    return m_corners.back();
}

const std::vector<StreetRebuildCache::Stretch>* StreetRebuildCache::LastStretches(StripeKey border) const
{
    if (!Unchanged(int(border >> 32)))
        return nullptr;
    const auto it = m_lastStretches.find(border);
    return it == m_lastStretches.end() ? nullptr : &it->second;
}

std::vector<StreetRebuildCache::Stretch>& StreetRebuildCache::Stretches(StripeKey border)
{
    return m_stretches[border];
}

void StreetRebuildCache::PatternsOf(const olStrp& stripe, ZoneState& state)
{
    const kSPArray& patterns = stripe.Patterns();
    state.patterns.resize(size_t(patterns.GetSize()));
    for (int i = 0; i < patterns.GetSize(); ++i)
        state.patterns[size_t(i)] = patterns[i];
}

bool StreetRebuildCache::SameZones(const kZoneArray& zones, const std::vector<double>& held)
{
    if (held.size() != 3 * zones.size())
        return false;
    const auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
    for (size_t i = 0; i < zones.size(); ++i) {
        const kZone& zone = *zones[i];
        if (!same(zone.start, held[3 * i]) || !same(zone.end, held[3 * i + 1]) || !same(zone.length, held[3 * i + 2]))
            return false;
    }
    return true;
}

bool StreetRebuildCache::Holds(const olStrp& stripe, const ZoneState& state)
{
    if (state.held != 0 && state.held == stripe.ZonesStamp())
        return true;
    const kSPArray& patterns = stripe.Patterns();
    if (!SameZones(stripe.Zones(), state.zones) || state.patterns.size() != size_t(patterns.GetSize()))
        return false;
    for (int i = 0; i < patterns.GetSize(); ++i) {
        if (!patterns[i].SameAs(state.patterns[size_t(i)]))
            return false;
    }
    return true;
}

template <class Apply>
void StreetRebuildCache::ApplyZonesWith(ZoneState& state, olStrp& target, const std::vector<double>& zones,
                                        const Apply& apply)
{
    const bool given = state.stamp == m_nStamp - 1;
    state.stamp = m_nStamp;
    // Whether the street moved does not matter: the zones carry the stripe's length.
    if (given &&
        // Cleared zones leave no drawn segments; set ones leave some.
        target.Expanded().IsEmpty() == zones.empty() && SameBits(state.zones, zones) && Holds(target, state)) {
        state.held = target.ZonesStamp();
        return;
    }
    apply();
    // The stripe holds the zones given now, to the bit; its stored segments are as they
    // were.
    state.zones = zones;
    PatternsOf(target, state);
    state.held = target.ZonesStamp();
}

void StreetRebuildCache::SetChanges(kChangeSet* changes, const kIndexPath& layerPath)
{
    m_pChanges = changes;
    m_layerPath = layerPath;
}

const kIndexPath& StreetRebuildCache::PathOf(int streetId, int memberId)
{
    m_path = m_layerPath;
    if (streetId)
        m_path.push_back(DWORD(streetId));
    if (memberId)
        m_path.push_back(DWORD(memberId));
    return m_path;
}

void StreetRebuildCache::Discard(int streetId, std::vector<std::unique_ptr<kShape>>& gone)
{
    if (m_pChanges) {
        for (std::unique_ptr<kShape>& shape : gone)
            m_pChanges->Remove(PathOf(streetId, 0), std::move(shape));
    }
    gone.clear();
}

// A curb return's placement is all a rebuild changes of it: that alone is staged.
void StreetRebuildCache::CornerMoved(kCrbRet& corner, const kCrbRet::Placement& was)
{
    // One made in this rebuild (id 0) is not a member yet: it comes with the layer's list.
    if (!m_pChanges || corner.GetId() == 0)
        return;
    corner.DiscardCaches();
    const kIndexPath& path = PathOf(0, corner.GetId());
    if (!m_pChanges->IsStaged(path, corner))
        m_pChanges->ModifyPart(path, corner, std::make_unique<CurbReturnPlacementPart>(was));
}

void StreetRebuildCache::CornerMoving(kCrbRet& corner)
{
    CornerMoved(corner, corner.GetPlacement());
}

void StreetRebuildCache::ComponentsChanging(int streetId, bool whole)
{
    if (!m_pChanges)
        return;
    if (whole)
        m_pChanges->Modify(PathOf(streetId, 0));
    else
        m_pChanges->Reorder(PathOf(streetId, 0));
}

void StreetRebuildCache::SetZones(olStrp& target, const std::vector<double>& zones)
{
    if (zones.empty())
        target.ClearZones();
    else
        target.SetZones(zones);
}

void StreetRebuildCache::SetZones(int streetId, int stripeId, bool axis, olStrp& target,
                                  const std::vector<double>& zones, kSCStrp* owner)
{
    // The zones are all a rebuild changes of a stripe: they alone are staged, when they
    // change (the drawn segments they give are worked out again from them), and of them
    // only those that change (a step moves the zones of one crossing on a stripe that
    // crosses many).
    // The zones at either end that stay are found once, for the part and the stripe.
    const std::pair<size_t, size_t> ends = StripeZonesPart::SameEnds(target, zones);
    if (m_pChanges) {
        if (const std::unique_ptr<StripeZonesPart> part = StripeZonesPart::Setting(target, axis, zones, ends))
            m_pChanges->ModifyPart(PathOf(streetId, stripeId), *part);
    }
    if (!zones.empty())
        target.SetZones(zones, ends.first, ends.second);
    else if (!owner)
        target.ClearZones();
    else if (axis)
        owner->ClearAxisZones();
    else
        owner->ClearMainZones();
}

void StreetRebuildCache::ApplyZones(StripeKey border, olStrp& target, const std::vector<double>& zones)
{
    const int streetId = int(border >> 32);
    const int edgeId = int(std::uint32_t(border));
    if (!m_bEnabled) {
        SetZones(streetId, edgeId, false, target, zones);
        return;
    }
    ++m_nZoneStatesGiven;
    ApplyZonesWith(m_zoneStates[border], target, zones,
                   [&] { SetZones(streetId, edgeId, false, target, zones); });
}

void StreetRebuildCache::ApplyZones(AreaRecord::Slot& slot, int streetId, kSCStrp& stripe,
                                    const std::vector<double>& zones)
{
    olStrp& target = slot.axis ? stripe.AxisExtension() : stripe.Stripe();
    if (!m_bEnabled) {
        SetZones(streetId, slot.stripeId, slot.axis, target, zones, &stripe);
        return;
    }
    ApplyZonesWith(slot.state, target, zones,
                   [&] { SetZones(streetId, slot.stripeId, slot.axis, target, zones, &stripe); });
}

bool StreetRebuildCache::KeepZonesWith(ZoneState& state, int streetId, const olStrp& target)
{
    if (!m_bEnabled || !Unchanged(streetId) || state.stamp != m_nStamp - 1 ||
        target.Expanded().IsEmpty() != state.zones.empty() || !Holds(target, state))
        return false;
    state.stamp = m_nStamp;
    state.held = target.ZonesStamp();
    return true;
}

bool StreetRebuildCache::KeepZones(StripeKey border, const olStrp& target)
{
    const auto it = m_zoneStates.find(border);
    if (it == m_zoneStates.end() || !KeepZonesWith(it->second, int(border >> 32), target))
        return false;
    ++m_nZoneStatesGiven;
    return true;
}

bool StreetRebuildCache::KeepZones(AreaRecord::Slot& slot, int streetId, const olStrp& target)
{
    if (!KeepZonesWith(slot.state, streetId, target))
        return false;
    // Where it met lines stays for the next rebuild.
    if (slot.hitsStamp == m_nStamp - 1)
        slot.hitsStamp = m_nStamp;
    return true;
}

StreetRebuildCache::AreaRecord::Slot& StreetRebuildCache::SlotOf(AreaRecord& record, size_t index, int stripeId,
                                                                 bool axis)
{
    if (record.stripes.size() <= index)
        record.stripes.resize(index + 1);
    AreaRecord::Slot& slot = record.stripes[index];
    if (slot.stripeId != stripeId || slot.axis != axis) {
        slot.stripeId = stripeId;
        slot.axis = axis;
        slot.state.stamp = 0;
        slot.hitsStamp = 0;
    }
    return slot;
}

void StreetRebuildCache::OpenLineHits(AreaRecord::Slot& slot, int streetId, const std::vector<LineHit>*& last,
                                      std::vector<LineHit>*& next)
{
    last = nullptr;
    if (slot.hitsStamp == m_nStamp - 1 && Unchanged(streetId)) {
        slot.lastHits.swap(slot.hits);
        last = &slot.lastHits;
    }
    slot.hits.clear();
    slot.hitsStamp = m_nStamp;
    next = &slot.hits;
}

template <class Record, class Key>
Record* StreetRebuildCache::Stamped(std::unordered_map<Key, Record>& records, const Key& key,
                                    unsigned Record::*stamp, bool& given)
{
    given = false;
    if (!m_bEnabled)
        return nullptr;
    Record& record = records[key];
    given = record.*stamp == m_nStamp - 1;
    record.*stamp = m_nStamp;
    return &record;
}

StreetRebuildCache::AreaRecord* StreetRebuildCache::Areas(int streetId, bool& fresh)
{
    return Stamped(m_areaRecords, streetId, &AreaRecord::stamp, fresh);
}

StreetRebuildCache::BorderRecord* StreetRebuildCache::Border(StripeKey border, bool& given)
{
    BorderRecord* record = Stamped(m_borderRecords, border, &BorderRecord::stamp, given);
    if (record) {
        given = given && Unchanged(int(border >> 32));
        ++m_nBorderRecordsGiven;
    }
    return record;
}

StreetRebuildCache::BorderRecord* StreetRebuildCache::MergesOn(StripeKey border, bool& given)
{
    return Stamped(m_borderRecords, border, &BorderRecord::mergeStamp, given);
}

bool StreetRebuildCache::Clean(const SRect& rect) const
{
    return std::none_of(m_dirty.begin(), m_dirty.end(), [&](const SRect& dirty) {
        return std::max(rect.left, rect.right) >= dirty.left && std::min(rect.left, rect.right) <= dirty.right &&
               std::max(rect.top, rect.bottom) >= dirty.bottom && std::min(rect.top, rect.bottom) <= dirty.top;
    });
}

const StreetRebuildCache::BorderPairs& StreetRebuildCache::PairsOf(const std::vector<SRect>& extents,
                                                                  const BoundsGrid& grid)
{
    if (m_bEnabled && m_bPairsKnown && m_pairExtents.size() == extents.size()) {
        m_movedExtents.clear();
        for (size_t i = 0; i < extents.size(); ++i) {
            if (!(m_pairExtents[i] == extents[i]))
                m_movedExtents.push_back(static_cast<int>(i));
        }
        if (m_movedExtents.empty())
            return m_borderPairs;
        // A step moves a street or two: the pairs of the others stand, and mostly theirs
        // too.
        if (8 * m_movedExtents.size() <= extents.size()) {
            if (grid.SamePairs(m_movedExtents, m_pairExtents)) {
                m_pairExtents = extents;
                return m_borderPairs;
            }
            grid.PatchPairs(m_movedExtents, m_borderPairs.start, m_borderPairs.partners, m_patchedPairs.start,
                            m_patchedPairs.partners);
            std::swap(m_borderPairs, m_patchedPairs);
            m_pairExtents = extents;
            return m_borderPairs;
        }
    }
    grid.Pairs(m_borderPairs.start, m_borderPairs.partners);
    m_pairExtents = extents;
    m_bPairsKnown = m_bEnabled;
    return m_borderPairs;
}

void StreetRebuildCache::KeepStretches(StripeKey border)
{
    const auto last = m_lastStretches.find(border);
    if (last != m_lastStretches.end())
        m_stretches[border].swap(last->second);
}
