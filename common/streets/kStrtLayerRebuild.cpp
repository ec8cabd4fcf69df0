// The streets layer's intersection rebuild. Each step looks only at what can meet: border
// pairs and end caps through a grid over the borders' extents, points through a grid over
// the streets' bounds, curb returns through the borders they join. Where the outcome
// depends on the order of the calls (matching old curb returns, merging) the calls keep
// the order of the whole lists; pairs left out are those for which the full test could
// not find anything.
#include "kStrtLayer.h"

#include "BoundsGrid.h"
#include "StreetGrid.h"
#include "StreetRebuildCache.h"
#include "kBorderIntersectColl.h"
#include "kBorderManager.h"
#include "kCrbRet.h"
#include "kSCStrp.h"
#include "kStrt.h"

#include "common/application/kScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>

namespace {

// A curb return's setback when the setting cannot be read, in logical units.
constexpr int kCurbReturnSetbackFallback = 50;

// A border, or a curb return's side, by its street id and edge id.
using BorderKey = std::uint64_t;

BorderKey KeyOf(int streetId, int edgeId)
{
    return (BorderKey(std::uint32_t(streetId)) << 32) | std::uint32_t(edgeId);
}

// Indices filed under keys; the indices of one key come out ascending.
template <class Key>
class KeyedIndices
{
public:
    void Add(const Key& key, int index) { m_entries.emplace_back(key, index); }
    void Sort() { std::sort(m_entries.begin(), m_entries.end()); }
    // Appends the indices filed under the key that are above the floor.
    void AppendAbove(const Key& key, int floor, std::vector<int>& out) const
    {
        auto it = std::lower_bound(m_entries.begin(), m_entries.end(), std::pair<Key, int>(key, floor + 1));
        for (; it != m_entries.end() && it->first == key; ++it)
            out.push_back(it->second);
    }

private:
    std::vector<std::pair<Key, int>> m_entries;
};

// Lists of indices filed under the slots 0 .. n-1, each list ascending: index k under the
// slots of its two sides (sides[k], each side mapped to its slot), once when they share
// the slot.
class SlotLists
{
public:
    void Build(int slots, const std::vector<std::pair<int, int>>& sides, const std::vector<int>& slotOf)
    {
        m_start.assign(static_cast<size_t>(slots) + 1, 0);
        for (const auto& [a, b] : sides) {
            const int slotA = slotOf[static_cast<size_t>(a)];
            const int slotB = slotOf[static_cast<size_t>(b)];
            ++m_start[static_cast<size_t>(slotA) + 1];
            if (slotB != slotA)
                ++m_start[static_cast<size_t>(slotB) + 1];
        }
        for (int slot = 0; slot < slots; ++slot)
            m_start[static_cast<size_t>(slot) + 1] += m_start[static_cast<size_t>(slot)];
        m_items.resize(static_cast<size_t>(m_start.back()));
        m_fill.assign(m_start.begin(), m_start.end() - 1);
        int* items = m_items.data();
        int* fill = m_fill.data();
        for (size_t k = 0; k < sides.size(); ++k) {
            const int slotA = slotOf[static_cast<size_t>(sides[k].first)];
            const int slotB = slotOf[static_cast<size_t>(sides[k].second)];
            items[fill[slotA]++] = static_cast<int>(k);
            if (slotB != slotA)
                items[fill[slotB]++] = static_cast<int>(k);
        }
    }
    std::pair<const int*, const int*> Of(int slot) const
    {
        return {m_items.data() + m_start[static_cast<size_t>(slot)],
                m_items.data() + m_start[static_cast<size_t>(slot) + 1]};
    }

private:
    std::vector<int> m_start;
    std::vector<int> m_fill;
    std::vector<int> m_items;
};

void SortUnique(std::vector<int>& indices)
{
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
}

// What a straight figure's intersection can reach: the rectangle spanned by its ends (the
// segment solver rejects segments whose ranges do not meet). Curved figures are not
// bounded here: they meet everything.
bool StraightExtent(const outlineFigure& figure, SRect& extent)
{
    if (!figure.IsStraight())
        return false;
    extent = SRect(figure.GetStart(), figure.GetEnd());
    return true;
}

// An extent that holds no point, for the borders the grid leaves out.
const SRect kNoExtent(1, 0, 0, 0);

} // namespace

int kStrtLayer::CurbReturnSetback(const kScale& scale)
{
    return scale.ReadLengthSetting("StreetDefaults", "CurbReturnSetback", "5 ft", kCurbReturnSetbackFallback);
}

void kStrtLayer::RecalcIntersections(const kScale& scale)
{
    // The streets and the curb returns in list order, in one pass over the members (most
    // of them curb returns).
    std::vector<kStrt*> streets;
    std::vector<kCrbRet*> old;
    old.reserve(Members().GetMembers().size());
    for (const auto& member : Members().GetMembers()) {
        kShape* shape = member.get();
        // Most members are plain curb returns: their class record is told first.
        if (shape && shape->GetRuntimeClass() == RUNTIME_CLASS(kCrbRet))
            old.push_back(static_cast<kCrbRet*>(shape));
        else if (auto* curbReturn = ObjectAs<kCrbRet>(shape))
            old.push_back(curbReturn);
        else if (auto* street = ObjectAs<kStrt>(shape))
            streets.push_back(street);
    }
    const StreetGrid streetGrid(streets);
    if (!m_pRebuildCache)
        m_pRebuildCache = std::make_unique<StreetRebuildCache>();
    StreetRebuildCache& cache = *m_pRebuildCache;
    cache.Begin(streetGrid);
    std::vector<std::unique_ptr<kBorderManager>> owned;
    for (const StreetGrid::Entry& entry : streetGrid.Entries()) {
        const bool unchanged = cache.Unchanged(entry.id);
        for (kSCStrp* edge : {entry.first, entry.last}) {
            owned.push_back(std::make_unique<kBorderManager>(entry.street, edge));
            owned.back()->SetStreetUnchanged(unchanged);
        }
    }
    const int count = static_cast<int>(owned.size());
    std::vector<std::vector<double>>& room = cache.CrossingRoom();
    if (room.size() < owned.size())
        room.resize(owned.size());
    for (size_t i = 0; i < owned.size(); ++i)
        owned[i]->TakeRoom(room[i]);
    std::vector<int> partnersScratch;
    std::vector<kBorderManager*> borders;
    std::vector<int> streetOf;
    std::vector<SRect> extents;
    std::vector<int> curved;
    KeyedIndices<BorderKey> borderByKey;
    for (int i = 0; i < count; ++i) {
        kBorderManager* border = owned[static_cast<size_t>(i)].get();
        borders.push_back(border);
        streetOf.push_back(border->GetStreetId());
        borderByKey.Add(KeyOf(border->GetStreetId(), border->GetEdgeId()), i);
        SRect extent;
        if (StraightExtent(border->GetEdge()->Stripe().GetProfile(), extent)) {
            extents.push_back(extent);
        } else {
            extents.push_back(kNoExtent);
            curved.push_back(i);
        }
    }
    borderByKey.Sort();
    // Border records with the same ids answer for each other (curb returns know borders
    // only by ids): each record's group is the first record of its ids.
    std::vector<int> groupOf(static_cast<size_t>(count));
    // The record is the only one of its ids.
    std::vector<char> alone(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        partnersScratch.clear();
        borderByKey.AppendAbove(KeyOf(streetOf[static_cast<size_t>(i)], borders[static_cast<size_t>(i)]->GetEdgeId()),
                                -1, partnersScratch);
        groupOf[static_cast<size_t>(i)] = partnersScratch.front();
        alone[static_cast<size_t>(i)] = partnersScratch.size() == 1 ? 1 : 0;
    }
    const BoundsGrid grid(extents);
    const auto isCurved = [&](int i) { return extents[static_cast<size_t>(i)].left > extents[static_cast<size_t>(i)].right; };

    std::vector<kCrbRet*> made;
    made.reserve(old.size());
    kBorderIntersectColl collector(streetGrid, old, made, CurbReturnSetback(scale));
    collector.UseCache(&cache);

    // Borders against borders, pair by pair in list order: a straight border against
    // the later straight ones whose extents meet its own and every later curved one.
    std::vector<int> partners;
    std::vector<int> near;
    std::vector<std::pair<int, int>> sidesOf;
    sidesOf.reserve(old.size());
    std::vector<int> pairStart;
    std::vector<int> straightPartners;
    grid.Pairs(pairStart, straightPartners);
    partners.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        partners.clear();
        if (isCurved(i)) {
            for (int j = i + 1; j < count; ++j)
                partners.push_back(j);
        } else {
            const auto laterCurved = std::upper_bound(curved.begin(), curved.end(), i);
            const auto from = straightPartners.begin() + pairStart[static_cast<size_t>(i)];
            const auto to = straightPartners.begin() + pairStart[static_cast<size_t>(i) + 1];
            partners.resize(static_cast<size_t>((to - from) + (curved.end() - laterCurved)));
            std::merge(from, to, laterCurved, curved.end(), partners.begin());
        }
        for (const int j : partners) {
            if (streetOf[static_cast<size_t>(i)] == streetOf[static_cast<size_t>(j)])
                continue;
            collector.IntersectBorders(*borders[static_cast<size_t>(i)], *borders[static_cast<size_t>(j)]);
            // Each curb return made here has its side 1 on border i, its side 2 on border j.
            while (sidesOf.size() < made.size())
                sidesOf.emplace_back(groupOf[static_cast<size_t>(i)], groupOf[static_cast<size_t>(j)]);
        }
    }
    // Borders against the other streets' end caps.
    std::vector<int> nearEnd;
    std::vector<int> joined;
    for (const kStrt* street : streets) {
        const int id = street->GetId();
        const SRect startCap(street->StartCap().GetStart(), street->StartCap().GetEnd());
        const SRect endCap(street->EndCap().GetStart(), street->EndCap().GetEnd());
        // The grid's answers and the curved borders ascend, each once: joined, they do.
        grid.Near(startCap, near);
        grid.Near(endCap, nearEnd);
        joined.clear();
        std::set_union(near.begin(), near.end(), nearEnd.begin(), nearEnd.end(), std::back_inserter(joined));
        partners.clear();
        std::set_union(joined.begin(), joined.end(), curved.begin(), curved.end(), std::back_inserter(partners));
        for (const int i : partners) {
            kBorderManager& border = *borders[static_cast<size_t>(i)];
            if (streetOf[static_cast<size_t>(i)] == id)
                continue;
            const bool reachAll = isCurved(i);
            const SRect& extent = extents[static_cast<size_t>(i)];
            if (reachAll || extent.Intersects(startCap))
                collector.IntersectBorderWithCap(border, street->StartCap(), id);
            if (reachAll || extent.Intersects(endCap))
                collector.IntersectBorderWithCap(border, street->EndCap(), id);
        }
    }

    // The curb returns on each group of borders, and on each street: under the first
    // street of its id (side 1 lies on border g1's street, side 2 on g2's; each street
    // gave two border records in turn). Ascending, each once.
    const int corners = static_cast<int>(made.size());
    std::vector<int> slotOf(static_cast<size_t>(count));
    for (int g = 0; g < count; ++g)
        slotOf[static_cast<size_t>(g)] = g;
    SlotLists onGroups;
    onGroups.Build(count, sidesOf, slotOf);
    const auto cornersOn = [&](int g) { return onGroups.Of(g); };
    const std::vector<StreetGrid::Entry>& entries = streetGrid.Entries();
    std::vector<int> firstOfId(entries.size());
    {
        KeyedIndices<int> entryById;
        for (size_t e = 0; e < entries.size(); ++e)
            entryById.Add(entries[e].id, static_cast<int>(e));
        entryById.Sort();
        for (size_t e = 0; e < entries.size(); ++e) {
            partnersScratch.clear();
            entryById.AppendAbove(entries[e].id, -1, partnersScratch);
            firstOfId[e] = partnersScratch.front();
        }
    }
    for (int g = 0; g < count; ++g)
        slotOf[static_cast<size_t>(g)] = firstOfId[static_cast<size_t>(g / 2)];
    SlotLists onStreets;
    onStreets.Build(static_cast<int>(entries.size()), sidesOf, slotOf);

    // Merging: only curb returns sharing a border can overlap, and only on a border where
    // two of their stretches from crossing to tangent meet: elsewhere no merge can start,
    // and a merge changes positions on the border where the stretches met alone. The
    // later ones on either such border of each, in list order.
    std::vector<char> mergesOn(static_cast<size_t>(count), 0);
    std::vector<std::pair<double, double>> stretches;
    for (int g = 0; g < count; ++g) {
        const auto [first, last] = cornersOn(g);
        if (last - first < 2)
            continue;
        stretches.clear();
        bool meet = false;
        for (const int* k = first; k != last && !meet; ++k) {
            const kCrbRet& c = *made[static_cast<size_t>(*k)];
            const auto [g1, g2] = sidesOf[static_cast<size_t>(*k)];
            const auto add = [&](double a, double b) {
                if (std::isnan(a) || std::isnan(b))
                    meet = true;
                stretches.emplace_back(std::min(a, b), std::max(a, b));
            };
            if (g1 == g)
                add(c.CrossPos1(), c.TangentPos1());
            if (g2 == g)
                add(c.CrossPos2(), c.TangentPos2());
        }
        // In order of lower ends, stretches meet only where neighbours do (equal lower
        // ends meet); out of order, neighbours may seem to meet where none do, which costs
        // the exact checks below but changes nothing. The corners along a border come
        // nearly in order, but for the two borders of a street met in turn.
        if (!meet && !std::is_sorted(stretches.begin(), stretches.end()))
            std::sort(stretches.begin(), stretches.end());
        for (size_t n = 1; n < stretches.size() && !meet; ++n)
            meet = stretches[n].first <= stretches[n - 1].second;
        mergesOn[static_cast<size_t>(g)] = meet ? 1 : 0;
    }
    for (int i = 0; i < corners; ++i) {
        kCrbRet& c = *made[static_cast<size_t>(i)];
        const auto [g1, g2] = sidesOf[static_cast<size_t>(i)];
        const bool on1 = mergesOn[static_cast<size_t>(g1)] != 0;
        const bool on2 = g2 != g1 && mergesOn[static_cast<size_t>(g2)] != 0;
        if (!on1 && !on2)
            continue;
        const auto [a0, aEnd] = on1 ? cornersOn(g1) : std::pair<const int*, const int*>(nullptr, nullptr);
        const auto [b0, bEnd] = on2 ? cornersOn(g2) : std::pair<const int*, const int*>(nullptr, nullptr);
        const int* p = on1 ? std::upper_bound(a0, aEnd, i) : aEnd;
        const int* q = on2 ? std::upper_bound(b0, bEnd, i) : bEnd;
        while (p != aEnd || q != bEnd) {
            int j = 0;
            if (q == bEnd || (p != aEnd && *p < *q)) {
                j = *p++;
            } else {
                if (p != aEnd && *p == *q)
                    ++p;
                j = *q++;
            }
            if (c.Overlaps(*made[static_cast<size_t>(j)]))
                c.MergeWith(*made[static_cast<size_t>(j)]);
        }
    }
    // The tangents become crossings of the borders. A curb return whose borders are
    // each the only record of their ids gives each its tangent on it (side 1 lies on
    // border g1, side 2 on g2), the edge's length asked once a border (the crossings
    // come out the same in any order).
    const auto bothAlone = [&](int k) {
        const auto [g1, g2] = sidesOf[static_cast<size_t>(k)];
        return alone[static_cast<size_t>(g1)] && alone[static_cast<size_t>(g2)];
    };
    std::vector<double> lengths(static_cast<size_t>(count), 0.0);
    for (int g = 0; g < count; ++g) {
        const auto [first, last] = cornersOn(g);
        kBorderManager& border = *borders[static_cast<size_t>(g)];
        if (first != last && alone[static_cast<size_t>(g)] && border.GetEdge())
            lengths[static_cast<size_t>(g)] = border.GetEdge()->Stripe().GetLength();
    }
    for (int k = 0; k < corners; ++k) {
        const auto [g1, g2] = sidesOf[static_cast<size_t>(k)];
        if (!alone[static_cast<size_t>(g1)] || !alone[static_cast<size_t>(g2)])
            continue;
        const kCrbRet& c = *made[static_cast<size_t>(k)];
        for (const auto& [g, position] : {std::pair(g1, c.TangentPos1()), std::pair(g2, c.TangentPos2())}) {
            if (0.0 < position && position < lengths[static_cast<size_t>(g)])
                borders[static_cast<size_t>(g)]->AddCrossing(position);
        }
    }
    std::vector<kBorderManager*> touched;
    for (int k = 0; k < corners; ++k) {
        kCrbRet* curbReturn = made[static_cast<size_t>(k)];
        if (!bothAlone(k)) {
            const auto [g1, g2] = sidesOf[static_cast<size_t>(k)];
            partners.clear();
            for (const int g : {g1, g2})
                borderByKey.AppendAbove(
                    KeyOf(streetOf[static_cast<size_t>(g)], borders[static_cast<size_t>(g)]->GetEdgeId()), -1, partners);
            SortUnique(partners);
            touched.clear();
            for (const int i : partners)
                touched.push_back(borders[static_cast<size_t>(i)]);
            curbReturn->AddTangentsTo(touched);
        }
        // New ones draw beneath the streets.
        if (curbReturn->GetId() == 0)
            AddShapeFirst(curbReturn, false);
    }
    // Those still in the old list stand at no corner any more.
    for (kCrbRet* gone : old) {
        int position = 0;
        if (gone)
            delete RemoveShape(gone->GetId(), position);
    }
    std::vector<kCrbRet*> onBorder;
    for (int b = 0; b < count; ++b) {
        kBorderManager* border = borders[static_cast<size_t>(b)];
        onBorder.clear();
        const auto [first, last] = cornersOn(groupOf[static_cast<size_t>(b)]);
        for (const int* k = first; k != last; ++k)
            onBorder.push_back(made[static_cast<size_t>(*k)]);
        border->BuildZones(streetGrid, onBorder, &cache);
    }
    const double breakSetback = kStrt::BreakLineSetback(scale);
    std::vector<kCrbRet*> onStreet;
    for (size_t e = 0; e < entries.size(); ++e) {
        const StreetGrid::Entry& entry = entries[e];
        onStreet.clear();
        const auto [first, last] = onStreets.Of(firstOfId[e]);
        for (const int* k = first; k != last; ++k)
            onStreet.push_back(made[static_cast<size_t>(*k)]);
        entry.street->RebuildIntersectionAreas(onStreet, breakSetback, *entry.first, *entry.last, entry.inner,
                                               &cache);
    }
    for (size_t i = 0; i < owned.size(); ++i)
        owned[i]->GiveRoom(room[i]);
    cache.End();
}
