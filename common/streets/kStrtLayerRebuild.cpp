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
#include <cstdint>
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

void kStrtLayer::RecalcIntersections(const kScale& scale)
{
    const std::vector<kStrt*> streets = Streets();
    const StreetGrid streetGrid(streets);
    if (!m_pRebuildCache)
        m_pRebuildCache = std::make_unique<StreetRebuildCache>();
    StreetRebuildCache& cache = *m_pRebuildCache;
    cache.Begin(streetGrid);
    std::vector<std::unique_ptr<kBorderManager>> owned;
    for (const StreetGrid::Entry& entry : streetGrid.Entries()) {
        owned.push_back(std::make_unique<kBorderManager>(entry.street, entry.first));
        owned.push_back(std::make_unique<kBorderManager>(entry.street, entry.last));
    }
    const int count = static_cast<int>(owned.size());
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
    for (int i = 0; i < count; ++i) {
        partnersScratch.clear();
        borderByKey.AppendAbove(KeyOf(streetOf[static_cast<size_t>(i)], borders[static_cast<size_t>(i)]->GetEdgeId()),
                                -1, partnersScratch);
        groupOf[static_cast<size_t>(i)] = partnersScratch.front();
    }
    const BoundsGrid grid(extents);
    const auto isCurved = [&](int i) { return extents[static_cast<size_t>(i)].left > extents[static_cast<size_t>(i)].right; };

    std::vector<kCrbRet*> old = CurbReturns();
    std::vector<kCrbRet*> made;
    const int setback =
        scale.ReadLengthSetting("StreetDefaults", "CurbReturnSetback", "5 ft", kCurbReturnSetbackFallback);
    kBorderIntersectColl collector(streetGrid, old, made, setback);
    collector.UseCache(&cache);

    // Borders against borders, pair by pair in list order.
    std::vector<int> partners;
    std::vector<int> near;
    std::vector<std::pair<int, int>> sidesOf;
    partners.reserve(static_cast<size_t>(count) + 2);
    for (int i = 0; i < count; ++i) {
        const SRect& extent = extents[static_cast<size_t>(i)];
        partners.clear();
        if (isCurved(i)) {
            for (int j = i + 1; j < count; ++j)
                partners.push_back(j);
        } else {
            grid.Near(extent, near);
            for (const int j : near) {
                if (j > i && extent.Intersects(extents[static_cast<size_t>(j)]))
                    partners.push_back(j);
            }
            for (const int j : curved) {
                if (j > i)
                    partners.push_back(j);
            }
            std::sort(partners.begin(), partners.end());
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
    for (const kStrt* street : streets) {
        const int id = street->GetId();
        const SRect startCap(street->StartCap().GetStart(), street->StartCap().GetEnd());
        const SRect endCap(street->EndCap().GetStart(), street->EndCap().GetEnd());
        partners = curved;
        for (const SRect& cap : {startCap, endCap}) {
            grid.Near(cap, near);
            partners.insert(partners.end(), near.begin(), near.end());
        }
        SortUnique(partners);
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

    // The curb returns on each group of borders, and by their streets.
    const int corners = static_cast<int>(made.size());
    std::vector<std::vector<int>> cornersOn(static_cast<size_t>(count));
    KeyedIndices<int> cornerByStreet;
    for (int k = 0; k < corners; ++k) {
        const auto [g1, g2] = sidesOf[static_cast<size_t>(k)];
        cornersOn[static_cast<size_t>(g1)].push_back(k);
        if (g2 != g1)
            cornersOn[static_cast<size_t>(g2)].push_back(k);
        const kCrbRet& c = *made[static_cast<size_t>(k)];
        cornerByStreet.Add(c.Street1(), k);
        if (c.Street2() != c.Street1())
            cornerByStreet.Add(c.Street2(), k);
    }
    cornerByStreet.Sort();

    // Merging: only curb returns sharing a border can overlap. The later ones on either
    // border of each, in list order.
    for (int i = 0; i < corners; ++i) {
        kCrbRet& c = *made[static_cast<size_t>(i)];
        const auto [g1, g2] = sidesOf[static_cast<size_t>(i)];
        const std::vector<int>& a = cornersOn[static_cast<size_t>(g1)];
        const std::vector<int>& b = cornersOn[static_cast<size_t>(g2)];
        auto p = std::upper_bound(a.begin(), a.end(), i);
        auto q = g2 == g1 ? b.end() : std::upper_bound(b.begin(), b.end(), i);
        while (p != a.end() || q != b.end()) {
            int j = 0;
            if (q == b.end() || (p != a.end() && *p < *q)) {
                j = *p++;
            } else {
                if (p != a.end() && *p == *q)
                    ++p;
                j = *q++;
            }
            if (c.Overlaps(*made[static_cast<size_t>(j)]))
                c.MergeWith(*made[static_cast<size_t>(j)]);
        }
    }
    std::vector<kBorderManager*> touched;
    for (int k = 0; k < corners; ++k) {
        kCrbRet* curbReturn = made[static_cast<size_t>(k)];
        const auto [g1, g2] = sidesOf[static_cast<size_t>(k)];
        partners.clear();
        for (const int g : {g1, g2})
            borderByKey.AppendAbove(KeyOf(streetOf[static_cast<size_t>(g)], borders[static_cast<size_t>(g)]->GetEdgeId()),
                                    -1, partners);
        if (partners.size() > 2 || (partners.size() == 2 && partners[0] >= partners[1]))
            SortUnique(partners);
        touched.clear();
        for (const int i : partners)
            touched.push_back(borders[static_cast<size_t>(i)]);
        curbReturn->AddTangentsTo(touched);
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
        for (const int k : cornersOn[static_cast<size_t>(groupOf[static_cast<size_t>(b)])])
            onBorder.push_back(made[static_cast<size_t>(k)]);
        border->BuildZones(streetGrid, onBorder, &cache);
    }
    const double breakSetback = kStrt::BreakLineSetback(scale);
    std::vector<kCrbRet*> onStreet;
    for (const StreetGrid::Entry& entry : streetGrid.Entries()) {
        partners.clear();
        cornerByStreet.AppendAbove(entry.id, -1, partners);
        onStreet.clear();
        for (const int k : partners)
            onStreet.push_back(made[static_cast<size_t>(k)]);
        entry.street->RebuildIntersectionAreas(onStreet, breakSetback, *entry.first, *entry.last, entry.inner,
                                               &cache);
    }
    cache.End();
}
