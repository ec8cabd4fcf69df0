// The streets layer's intersection rebuild, in the stages of StreetRebuildReference:
// corners and curb returns, border zones, then each street's intersection areas and the
// stripe zones in them. Each stage looks only at what can meet: border pairs and end caps
// through a grid over the borders' extents, points through a grid over the streets'
// bounds, curb returns through the borders they join. Where the outcome depends on the
// order of the calls (matching old curb returns, merging) the calls keep the order of the
// whole lists; pairs left out are those for which the full test could not find anything.
// Each stage takes back what the last rebuild worked out (StreetRebuildCache) by its own
// rule, stated with it.
#include "kStrtLayer.h"

#include "BoundsGrid.h"
#include "SortStretches.h"
#include "StreetGrid.h"
#include "StreetRebuildCache.h"
#include "kBorderIntersectColl.h"
#include "kBorderManager.h"
#include "kCrbRet.h"
#include "kSCStrp.h"
#include "kStrt.h"

#include "common/application/kSettings.h"
#include "common/application/kScale.h"
#include "common/model/kChangeSet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>

namespace {

// A curb return's setback when the setting cannot be read, in logical units.
constexpr int kCurbReturnSetbackFallback = 50;

// The curb returns on a border from which on those that moved are placed among the others
// to tell whether any stretches meet; fewer are put in order anew.
constexpr size_t kPlacedAmong = 16;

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
    // Trades lists with those kept elsewhere (for the same sides and slots).
    void Swap(StreetRebuildCache::SlotLists& kept)
    {
        m_start.swap(kept.start);
        m_items.swap(kept.items);
    }

private:
    std::vector<int> m_start;
    std::vector<int> m_fill;
    std::vector<int> m_items;
};

// The lists hold the same pairs, compared as bytes (a pair of ints has no padding): a
// step compares thousands.
bool SameSides(const std::vector<std::pair<int, int>>& a, const std::vector<std::pair<int, int>>& b)
{
    static_assert(sizeof(std::pair<int, int>) == 2 * sizeof(int));
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
}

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

// The borders of one rebuild, two a street in the order of the grid's entries, each with
// what the stages ask of it: its street, the extent the grid of borders holds it by, and
// its group (border records with the same ids answer for each other, since curb returns
// know borders only by ids: each record's group is the first record of its ids).
class BorderSet
{
public:
    // Each border is told whether its street is as the last rebuild left it, and takes the
    // room its crossings had then.
    BorderSet(const StreetGrid& streets, StreetRebuildCache& cache)
        : m_room(cache.CrossingRoom())
    {
        for (const StreetGrid::Entry& entry : streets.Entries()) {
            const bool unchanged = cache.Unchanged(entry.id);
            for (kSCStrp* edge : {entry.first, entry.last}) {
                m_owned.push_back(std::make_unique<kBorderManager>(entry.street, edge));
                m_owned.back()->SetStreetUnchanged(unchanged);
            }
        }
        if (m_room.size() < m_owned.size())
            m_room.resize(m_owned.size());
        for (size_t i = 0; i < m_owned.size(); ++i)
            m_owned[i]->TakeRoom(m_room[i]);
        Index();
    }
    // The crossings' room goes back to the cache.
    ~BorderSet()
    {
        for (size_t i = 0; i < m_owned.size(); ++i)
            m_owned[i]->GiveRoom(m_room[i]);
    }
    BorderSet(const BorderSet&) = delete;
    BorderSet& operator=(const BorderSet&) = delete;

    int Count() const { return static_cast<int>(m_owned.size()); }
    kBorderManager& At(int i) const { return *m_owned[static_cast<size_t>(i)]; }
    int StreetOf(int i) const { return m_streetOf[static_cast<size_t>(i)]; }
    int GroupOf(int i) const { return m_groupOf[static_cast<size_t>(i)]; }
    // The record is the only one of its ids.
    bool Alone(int i) const { return m_alone[static_cast<size_t>(i)] != 0; }
    // Every record is.
    bool AllAlone() const { return m_bAllAlone; }
    // Curved borders are not bounded: they meet everything.
    bool Curved(int i) const { return Extent(i).left > Extent(i).right; }
    const SRect& Extent(int i) const { return m_extents[static_cast<size_t>(i)]; }
    const std::vector<SRect>& Extents() const { return m_extents; }
    // The curved borders, ascending.
    const std::vector<int>& CurvedOnes() const { return m_curved; }
    const BoundsGrid& Grid() const { return *m_grid; }
    // Appends the records of the ids of border i (its group), ascending.
    void AppendSameIds(int i, std::vector<int>& out) const
    {
        m_byKey.AppendAbove(KeyOf(StreetOf(i), At(i).GetEdgeId()), -1, out);
    }

private:
    void Index()
    {
        const int count = Count();
        for (int i = 0; i < count; ++i) {
            kBorderManager& border = At(i);
            m_streetOf.push_back(border.GetStreetId());
            m_byKey.Add(KeyOf(border.GetStreetId(), border.GetEdgeId()), i);
            SRect extent;
            if (StraightExtent(border.GetEdge()->Stripe().GetProfile(), extent)) {
                m_extents.push_back(extent);
            } else {
                m_extents.push_back(kNoExtent);
                m_curved.push_back(i);
            }
        }
        m_byKey.Sort();
        m_groupOf.resize(static_cast<size_t>(count));
        m_alone.resize(static_cast<size_t>(count));
        std::vector<int> same;
        for (int i = 0; i < count; ++i) {
            same.clear();
            AppendSameIds(i, same);
            m_groupOf[static_cast<size_t>(i)] = same.front();
            m_alone[static_cast<size_t>(i)] = same.size() == 1 ? 1 : 0;
            m_bAllAlone = m_bAllAlone && same.size() == 1;
        }
        m_grid = std::make_unique<BoundsGrid>(m_extents);
    }

    std::vector<std::vector<double>>& m_room;
    std::vector<std::unique_ptr<kBorderManager>> m_owned;
    std::vector<int> m_streetOf;
    std::vector<SRect> m_extents;
    std::vector<int> m_curved;
    KeyedIndices<BorderKey> m_byKey;
    std::vector<int> m_groupOf;
    std::vector<char> m_alone;
    bool m_bAllAlone = true;
    std::unique_ptr<BoundsGrid> m_grid;
};

// Stage 1, corners and curb returns.
// In: the streets (their grid), their borders, the layer's curb returns (old), the
// default setback. Out: the curb returns the corners keep or made, in the reference's
// order, each filed under the border groups and the streets its sides lie on; the
// tangents as crossings of the borders; new curb returns filed first in the layer and old
// ones that stand at no corner deleted.
// Reuse (kBorderIntersectColl with the cache): two borders whose streets are both
// unchanged cross where they crossed, in the same order; whether a third street holds a
// corner is asked again only where a street that changed, came or went reaches it. The
// old curb returns' filing by borders is kept while the list holds the same ones joining
// the same borders in the same places. When the old curb returns are all as the last
// rebuild left them (their stamps), that rebuild having made or removed none, a corner
// of two such borders whose curb return reads as it left it takes it back as it stands:
// the search for the nearest and the update would find and write the same. Whether the
// curb returns on a border can merge is taken back for the same ones, each as it was.
// When the same curb returns come in the same order, filed the same on borders of the
// same keys, each border's list is the one recorded and of it only those not taken back
// whole are read again (a curb return taken back has the stamp its corner left it with);
// the lists the later stages are given are those of the last rebuild, and so are the
// tangents a border gets but for those of the curb returns met anew (none merging).
class CornerStage
{
public:
    CornerStage(const StreetGrid& streets, const BorderSet& borders, int setback, StreetRebuildCache& cache,
                std::vector<kCrbRet*>& old)
        : m_streets(streets), m_borders(borders), m_old(old), m_cache(cache),
          m_collector(streets, old, m_made, setback)
    {
        m_made.reserve(old.size());
        m_sidesOf.reserve(old.size());
        m_collector.UseCache(&cache);
    }
    // The filing goes back to the cache for the next rebuild.
    ~CornerStage()
    {
        if (m_kept) {
            m_onGroups.Swap(m_kept->onBorders);
            m_onStreets.Swap(m_kept->onStreets);
        }
    }
    CornerStage(const CornerStage&) = delete;
    CornerStage& operator=(const CornerStage&) = delete;

    void Run(kStrtLayer& layer, const std::vector<kStrt*>& streets)
    {
        IntersectBorders();
        IntersectEndCaps(streets);
        File();
        Merge();
        AddTangents(layer);
    }

    // The curb returns on the border group (the first record of its ids), ascending.
    const std::vector<kCrbRet*>& OnBorder(int group, std::vector<kCrbRet*>& out) const
    {
        if (m_kept)
            return m_kept->onBorderLists[static_cast<size_t>(group)];
        return Collect(m_onGroups.Of(group), out);
    }
    // The curb returns on the street of the grid's entry.
    const std::vector<kCrbRet*>& OnStreet(size_t entry, std::vector<kCrbRet*>& out) const
    {
        if (m_kept)
            return m_kept->onStreetLists[static_cast<size_t>(m_firstOfId[entry])];
        return Collect(m_onStreets.Of(m_firstOfId[entry]), out);
    }

private:
    std::vector<kCrbRet*>& Collect(std::pair<const int*, const int*> range, std::vector<kCrbRet*>& out) const
    {
        // Sized first: every border and street is collected, every curb return twice.
        out.resize(static_cast<size_t>(range.second - range.first));
        kCrbRet* const* made = m_made.data();
        kCrbRet** to = out.data();
        for (const int* k = range.first; k != range.second; ++k)
            *to++ = made[*k];
        return out;
    }
    kCrbRet& Made(int k) const { return *m_made[static_cast<size_t>(k)]; }
    std::pair<int, int> SidesOf(int k) const { return m_sidesOf[static_cast<size_t>(k)]; }

    void IntersectBorders();
    void IntersectEndCaps(const std::vector<kStrt*>& streets);
    void File();
    // The filing's lists as OnBorder and OnStreet give them, kept with it.
    void ListFiled(StreetRebuildCache::CornerFiling& kept) const;
    // Whether curb returns on the border group can merge (stretches: room for the list
    // it works with): StretchesMeet over them all, the answer taken back from the
    // border's record for the same curb returns each as it was (their stamps), and worked
    // out for the few that moved among the rest where none met.
    bool MergesOnReusing(int group, std::vector<std::pair<double, double>>& stretches) const;
    // The stretches from crossing to tangent of curb return k on the border group, by
    // its sides (NaN ends: that side is not on the border).
    std::pair<std::pair<double, double>, std::pair<double, double>> StretchesOf(int k, int group) const;
    // Whether stretches of the curb returns on the border group that moved since the
    // record (m_moved; none of the held stretches met) meet another now (meet); the
    // record takes them. False: the record did not hold them as they were, nothing is
    // known.
    bool MovedStretchesMeet(const int* first, int group, StreetRebuildCache::BorderRecord& record,
                            bool& meet) const;
    // The stretches from crossing to tangent of the curb returns first .. last on the
    // border group meet.
    bool StretchesMeet(const int* first, const int* last, int group,
                       std::vector<std::pair<double, double>>& stretches) const;
    void Merge();
    void AddTangents(kStrtLayer& layer);
    // The tangents on each border group (of curb returns whose borders are each the only
    // record of their ids) become its crossings: every one asked of its curb return, or
    // (AddKeptTangents) from the kept filing's records where those hold.
    void AddEveryTangent();
    void AddKeptTangents(StreetRebuildCache::CornerFiling& kept);
    // Old curb returns left standing at no corner leave the layer (going: there are).
    void DiscardLeft(kStrtLayer& layer, bool going);

    const StreetGrid& m_streets;
    const BorderSet& m_borders;
    std::vector<kCrbRet*>& m_old;
    StreetRebuildCache& m_cache;
    std::vector<kCrbRet*> m_made;
    kBorderIntersectColl m_collector;
    // The border groups of each curb return's sides.
    std::vector<std::pair<int, int>> m_sidesOf;
    SlotLists m_onGroups;
    SlotLists m_onStreets;
    // The first grid entry of each entry's street id.
    std::vector<int> m_firstOfId;
    // The cache's filing while the stage holds its lists.
    StreetRebuildCache::CornerFiling* m_kept = nullptr;
    // The curb returns on the border MergesOnReusing asks of that moved since its record (their
    // places in its list), border by border.
    mutable std::vector<size_t> m_moved;
    // The curb returns not taken back whole (the others have the stamps their corners
    // left them with, as the last rebuild found them), ascending.
    std::vector<int> m_metAnew;
    // The filing is the last rebuild's, for the same curb returns in the same order on
    // borders of the same keys.
    bool m_bSameFiling = false;
    // With the same filing and few curb returns met anew: those under the border groups
    // of their sides (their places in m_metAnew), for MergesOnReusing.
    bool m_bMetAnewFiled = false;
    SlotLists m_metAnewOn;
    // Merge moved curb returns.
    bool m_bMerged = false;
};

// Borders against borders, pair by pair in list order: a straight border against the later
// straight ones whose extents meet its own and every later curved one.
void CornerStage::IntersectBorders()
{
    const int count = m_borders.Count();
    const std::vector<int>& curved = m_borders.CurvedOnes();
    const StreetRebuildCache::BorderPairs& pairs = m_cache.PairsOf(m_borders.Extents(), m_borders.Grid());
    const std::vector<int>& pairStart = pairs.start;
    const std::vector<int>& straightPartners = pairs.partners;
    std::vector<int> partners;
    partners.reserve(static_cast<size_t>(count));
    // What each border brings to its pairs, read once a border. Every corner of a border
    // lies on it, within its extent (the points rounded to whole units: widened by
    // those): where no street that changed reaches that, none reaches a corner of the
    // border.
    const bool takesBack = m_collector.TakesBack();
    std::vector<kBorderIntersectColl::PairSide> sides(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const kBorderManager& border = m_borders.At(i);
        const SRect& extent = m_borders.Extent(i);
        kBorderIntersectColl::PairSide& side = sides[static_cast<size_t>(i)];
        side.street = m_borders.StreetOf(i);
        side.key = StreetRebuildCache::KeyOf(side.street, border.GetEdgeId());
        side.group = m_borders.GroupOf(i);
        side.unchanged = takesBack && border.StreetUnchanged();
        side.clean = !m_borders.Curved(i) &&
                     m_cache.Clean(SRect(extent.left - 2, extent.top + 2, extent.right + 2, extent.bottom - 2));
    }
    for (int i = 0; i < count; ++i) {
        const kBorderIntersectColl::PairSide& side = sides[static_cast<size_t>(i)];
        partners.clear();
        if (m_borders.Curved(i)) {
            for (int j = i + 1; j < count; ++j)
                partners.push_back(j);
        } else {
            const auto laterCurved = std::upper_bound(curved.begin(), curved.end(), i);
            const auto from = straightPartners.begin() + pairStart[static_cast<size_t>(i)];
            const auto to = straightPartners.begin() + pairStart[static_cast<size_t>(i) + 1];
            partners.resize(static_cast<size_t>((to - from) + (curved.end() - laterCurved)));
            std::merge(from, to, laterCurved, curved.end(), partners.begin());
        }
        for (size_t at = 0; at < partners.size(); ++at) {
            // Pairs taken back in a run, filed as below, up to one that is not.
            if (side.unchanged && sides[static_cast<size_t>(partners[at])].unchanged) {
                at += m_collector.TakeBackPairs(side, partners.data() + at, partners.size() - at, sides.data(),
                                                m_sidesOf);
                if (at == partners.size())
                    break;
            }
            const int j = partners[at];
            const kBorderIntersectColl::PairSide& other = sides[static_cast<size_t>(j)];
            if (side.street == other.street)
                continue;
            // Both streets unchanged and no street that changed reaching a corner: the
            // corners may be taken back.
            const bool whole = side.unchanged && other.unchanged && (side.clean || other.clean) &&
                               m_collector.TakeBackPair(side.key, other.key);
            if (!whole)
                m_collector.IntersectBorders(m_borders.At(i), m_borders.At(j));
            // Each curb return made here has its side 1 on border i, its side 2 on border j.
            for (size_t k = m_sidesOf.size(); k < m_made.size(); ++k) {
                m_sidesOf.emplace_back(side.group, other.group);
                if (!whole)
                    m_metAnew.push_back(static_cast<int>(k));
            }
        }
    }
    m_collector.EmptyTakenPlaces();
}

// Borders against the other streets' end caps.
void CornerStage::IntersectEndCaps(const std::vector<kStrt*>& streets)
{
    const std::vector<int>& curved = m_borders.CurvedOnes();
    std::vector<int> near;
    std::vector<int> nearEnd;
    std::vector<int> joined;
    std::vector<int> partners;
    for (const kStrt* street : streets) {
        const int id = street->GetId();
        const SRect startCap(street->StartCap().GetStart(), street->StartCap().GetEnd());
        const SRect endCap(street->EndCap().GetStart(), street->EndCap().GetEnd());
        // The grid's answers and the curved borders ascend, each once: joined, they do.
        m_borders.Grid().Near(startCap, near);
        m_borders.Grid().Near(endCap, nearEnd);
        joined.clear();
        std::set_union(near.begin(), near.end(), nearEnd.begin(), nearEnd.end(), std::back_inserter(joined));
        partners.clear();
        std::set_union(joined.begin(), joined.end(), curved.begin(), curved.end(), std::back_inserter(partners));
        for (const int i : partners) {
            if (m_borders.StreetOf(i) == id)
                continue;
            kBorderManager& border = m_borders.At(i);
            const bool reachAll = m_borders.Curved(i);
            if (reachAll || m_borders.Extent(i).Intersects(startCap))
                m_collector.IntersectBorderWithCap(border, street->StartCap(), id);
            if (reachAll || m_borders.Extent(i).Intersects(endCap))
                m_collector.IntersectBorderWithCap(border, street->EndCap(), id);
        }
    }
}

// The curb returns on each group of borders, and on each street: under the first street
// of its id (side 1 lies on border g1's street, side 2 on g2's; each street gave two
// border records in turn). Ascending, each once.
void CornerStage::File()
{
    const int count = m_borders.Count();
    std::vector<int> slotOf(static_cast<size_t>(count));
    for (int g = 0; g < count; ++g)
        slotOf[static_cast<size_t>(g)] = g;
    const std::vector<StreetGrid::Entry>& entries = m_streets.Entries();
    m_firstOfId.assign(entries.size(), 0);
    KeyedIndices<int> entryById;
    for (size_t e = 0; e < entries.size(); ++e)
        entryById.Add(entries[e].id, static_cast<int>(e));
    entryById.Sort();
    std::vector<int> same;
    for (size_t e = 0; e < entries.size(); ++e) {
        same.clear();
        entryById.AppendAbove(entries[e].id, -1, same);
        m_firstOfId[e] = same.front();
    }
    // The same sides and streets file the same: a step mostly moves corners alone.
    StreetRebuildCache::CornerFiling* kept = m_cache.Enabled() ? &m_cache.KeptFiling() : nullptr;
    // The same curb returns in the same order on the same borders: MergesOnReusing finds the
    // lists it recorded.
    bool sameMade = false;
    if (kept) {
        // By address only (compared, never read).
        static_assert(sizeof(std::uintptr_t) == sizeof(kCrbRet*));
        sameMade = kept->made.size() == m_made.size() &&
                   (m_made.empty() ||
                    std::memcmp(kept->made.data(), m_made.data(), m_made.size() * sizeof(kCrbRet*)) == 0);
        if (!sameMade) {
            kept->made.resize(m_made.size());
            for (size_t k = 0; k < m_made.size(); ++k)
                kept->made[k] = reinterpret_cast<std::uintptr_t>(m_made[k]);
        }
        bool sameKeys = kept->keys.size() == static_cast<size_t>(count);
        kept->keys.resize(static_cast<size_t>(count));
        for (int g = 0; g < count; ++g) {
            const kBorderManager& border = m_borders.At(g);
            const StreetRebuildCache::StripeKey key =
                StreetRebuildCache::KeyOf(border.GetStreetId(), border.GetEdgeId());
            sameKeys = sameKeys && kept->keys[static_cast<size_t>(g)] == key;
            kept->keys[static_cast<size_t>(g)] = key;
        }
        sameMade = sameMade && sameKeys;
    }
    if (kept && kept->borders == count && SameSides(kept->sides, m_sidesOf) && kept->firstOfId == m_firstOfId) {
        m_kept = kept;
        m_bSameFiling = sameMade;
        m_onGroups.Swap(kept->onBorders);
        m_onStreets.Swap(kept->onStreets);
        if (!m_bSameFiling)
            ListFiled(*kept);
        return;
    }
    m_onGroups.Build(count, m_sidesOf, slotOf);
    for (int g = 0; g < count; ++g)
        slotOf[static_cast<size_t>(g)] = m_firstOfId[static_cast<size_t>(g / 2)];
    m_onStreets.Build(static_cast<int>(entries.size()), m_sidesOf, slotOf);
    if (kept) {
        kept->borders = count;
        kept->sides = m_sidesOf;
        kept->firstOfId = m_firstOfId;
        kept->onBorders = {};
        kept->onStreets = {};
        m_kept = kept;
        ListFiled(*kept);
    }
}

void CornerStage::ListFiled(StreetRebuildCache::CornerFiling& kept) const
{
    const auto list = [&](const SlotLists& lists, size_t slots, std::vector<std::vector<kCrbRet*>>& out) {
        out.resize(slots);
        for (size_t slot = 0; slot < slots; ++slot)
            Collect(lists.Of(static_cast<int>(slot)), out[slot]);
    };
    list(m_onGroups, static_cast<size_t>(m_borders.Count()), kept.onBorderLists);
    list(m_onStreets, m_streets.Entries().size(), kept.onStreetLists);
}

// Only curb returns sharing a border can overlap, and only on a border where two of their
// stretches from crossing to tangent meet: elsewhere no merge can start, and a merge
// changes positions on the border where the stretches met alone.
bool CornerStage::MergesOnReusing(int g, std::vector<std::pair<double, double>>& stretches) const
{
    const auto [first, last] = m_onGroups.Of(g);
    if (last - first < 2)
        return false;
    // The same curb returns, each as it was (its stamp), give the same answer.
    bool given = false;
    const kBorderManager& border = m_borders.At(g);
    StreetRebuildCache::BorderRecord* record =
        m_cache.MergesOn(StreetRebuildCache::KeyOf(border.GetStreetId(), border.GetEdgeId()), given);
    if (!record)
        return StretchesMeet(first, last, g, stretches);
    std::vector<StreetRebuildCache::CurbReturnKey>& listed = record->mergeCurbReturns;
    const size_t count = static_cast<size_t>(last - first);
    bool sameList = given && listed.size() == count;
    // Those of the same list that moved since (their stamps).
    m_moved.clear();
    if (sameList && m_bMetAnewFiled) {
        // The list is the one recorded, and of it only those not taken back whole can
        // have moved since.
        const auto [from, to] = m_metAnewOn.Of(g);
        for (const int* p = from; p != to; ++p) {
            const int k = m_metAnew[static_cast<size_t>(*p)];
            const size_t i = static_cast<size_t>(std::lower_bound(first, last, k) - first);
            if (listed[i].stamp != Made(k).Stamp())
                m_moved.push_back(i);
        }
    }
    for (size_t i = 0; sameList && !m_bMetAnewFiled && i < count; ++i) {
        const kCrbRet& c = Made(first[i]);
        sameList = listed[i].id == c.GetId();
        if (listed[i].stamp != c.Stamp())
            m_moved.push_back(i);
    }
    if (sameList && m_moved.empty())
        return record->merges;
    // Stretches that met nowhere meet now only where one that moved meets another: on a
    // border of many curb returns of which a few moved, those are placed among the rest.
    if (sameList && !record->merges && record->mergeStretches.size() == 2 * count &&
        8 * m_moved.size() <= count && MovedStretchesMeet(first, g, *record, record->merges))
        return record->merges;
    listed.clear();
    for (const int* k = first; k != last; ++k)
        listed.push_back(StreetRebuildCache::CurbReturnKey::Of(Made(*k)));
    record->merges = StretchesMeet(first, last, g, stretches);
    record->mergeStretches.clear();
    record->mergeOrder.clear();
    if (!record->merges && count >= kPlacedAmong) {
        // StretchesMeet left them in order.
        record->mergeOrder.resize(stretches.size());
        for (size_t i = 0; i < stretches.size(); ++i)
            record->mergeOrder[i] = {stretches[i].first, stretches[i].second};
        for (const int* k = first; k != last; ++k) {
            const auto [s1, s2] = StretchesOf(*k, g);
            record->mergeStretches.push_back(s1);
            record->mergeStretches.push_back(s2);
        }
    }
    return record->merges;
}

std::pair<std::pair<double, double>, std::pair<double, double>> CornerStage::StretchesOf(int k, int g) const
{
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const kCrbRet& c = Made(k);
    const auto [g1, g2] = SidesOf(k);
    const auto stretch = [](double a, double b) { return std::pair(std::min(a, b), std::max(a, b)); };
    return {g1 == g ? stretch(c.CrossPos1(), c.TangentPos1()) : std::pair(kNaN, kNaN),
            g2 == g ? stretch(c.CrossPos2(), c.TangentPos2()) : std::pair(kNaN, kNaN)};
}

bool CornerStage::MovedStretchesMeet(const int* first, int g, StreetRebuildCache::BorderRecord& record,
                                     bool& meet) const
{
    std::vector<StreetRebuildCache::CurbReturnKey>& listed = record.mergeCurbReturns;
    std::vector<std::pair<double, double>>& held = record.mergeStretches;
    std::vector<StreetRebuildCache::Span>& order = record.mergeOrder;
    const auto byStart = [](const StreetRebuildCache::Span& s, double x) { return s.from < x; };
    // No two stretches in the order meet, so their starts, and their ends, ascend: the
    // one a stretch is found by is its start.
    const auto drop = [&](const std::pair<double, double>& s) {
        if (std::isnan(s.first))
            return true;
        const auto at = std::lower_bound(order.begin(), order.end(), s.first, byStart);
        if (at == order.end() || at->from != s.first || at->to != s.second)
            return false;
        order.erase(at);
        return true;
    };
    // Whether the stretch meets none of those in the order (and takes its place there).
    const auto place = [&](const std::pair<double, double>& s) {
        if (std::isnan(s.first))
            return true;
        const auto at = std::lower_bound(order.begin(), order.end(), s.first, byStart);
        if ((at != order.end() && at->from <= s.second) || (at != order.begin() && s.first <= std::prev(at)->to))
            return false;
        order.insert(at, {s.first, s.second});
        return true;
    };
    // The old stretches of all that moved go first: a new one meets only what stands.
    meet = false;
    for (const size_t i : m_moved) {
        // Once meeting, the record is worked out whole the next time.
        listed[i].stamp = Made(first[i]).Stamp();
        if (!drop(held[2 * i]) || !drop(held[2 * i + 1]))
            return false;
    }
    for (const size_t i : m_moved) {
        const kCrbRet& c = Made(first[i]);
        const auto [g1, g2] = SidesOf(first[i]);
        // A NaN end on the border meets everything (min and max would hide it).
        if ((g1 == g && (std::isnan(c.CrossPos1()) || std::isnan(c.TangentPos1()))) ||
            (g2 == g && (std::isnan(c.CrossPos2()) || std::isnan(c.TangentPos2())))) {
            meet = true;
            return true;
        }
        const auto [s1, s2] = StretchesOf(first[i], g);
        held[2 * i] = s1;
        held[2 * i + 1] = s2;
        if (!place(s1) || !place(s2)) {
            meet = true;
            return true;
        }
    }
    return true;
}

bool CornerStage::StretchesMeet(const int* first, const int* last, int g,
                                std::vector<std::pair<double, double>>& stretches) const
{
    stretches.clear();
    bool meet = false;
    for (const int* k = first; k != last && !meet; ++k) {
        const kCrbRet& c = Made(*k);
        const auto [g1, g2] = SidesOf(*k);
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
    // In order of lower ends, stretches meet only where neighbours do (equal lower ends
    // meet); out of order, neighbours may seem to meet where none do, which costs the
    // exact checks in Merge but changes nothing. The corners along a border come nearly
    // in order, but for the two borders of a street met in turn.
    if (!meet)
        SortStretches(stretches);
    for (size_t n = 1; n < stretches.size() && !meet; ++n)
        meet = stretches[n].first <= stretches[n - 1].second;
    return meet;
}

// Each curb return merged with the later ones on either border of it where merges can
// start, in list order.
void CornerStage::Merge()
{
    const int count = m_borders.Count();
    std::vector<char> mergesOn(static_cast<size_t>(count), 0);
    std::vector<std::pair<double, double>> stretches;
    // Where most curb returns were taken back whole, MergesOnReusing looks only at the others.
    m_bMetAnewFiled = m_bSameFiling && 8 * m_metAnew.size() <= m_made.size();
    if (m_bMetAnewFiled) {
        std::vector<std::pair<int, int>> sides;
        sides.reserve(m_metAnew.size());
        for (const int k : m_metAnew)
            sides.push_back(SidesOf(k));
        std::vector<int> slotOf(static_cast<size_t>(count));
        for (int g = 0; g < count; ++g)
            slotOf[static_cast<size_t>(g)] = g;
        m_metAnewOn.Build(count, sides, slotOf);
    }
    bool any = false;
    for (int g = 0; g < count; ++g) {
        mergesOn[static_cast<size_t>(g)] = MergesOnReusing(g, stretches) ? 1 : 0;
        any = any || mergesOn[static_cast<size_t>(g)] != 0;
    }
    // Mostly no merge can start anywhere.
    if (!any)
        return;
    const int corners = static_cast<int>(m_made.size());
    for (int i = 0; i < corners; ++i) {
        kCrbRet& c = Made(i);
        const auto [g1, g2] = SidesOf(i);
        const bool on1 = mergesOn[static_cast<size_t>(g1)] != 0;
        const bool on2 = g2 != g1 && mergesOn[static_cast<size_t>(g2)] != 0;
        if (!on1 && !on2)
            continue;
        const auto [a0, aEnd] = on1 ? m_onGroups.Of(g1) : std::pair<const int*, const int*>(nullptr, nullptr);
        const auto [b0, bEnd] = on2 ? m_onGroups.Of(g2) : std::pair<const int*, const int*>(nullptr, nullptr);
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
            if (c.Overlaps(Made(j))) {
                // The record reads both where they stand before the merge moves them.
                m_cache.CornerMoving(c);
                m_cache.CornerMoving(Made(j));
                c.MergeWith(Made(j));
                m_bMerged = true;
            }
        }
    }
}

// The tangents become crossings of the borders. A curb return whose borders are each the
// only record of their ids gives each its tangent on it (side 1 lies on border g1, side 2
// on g2), the edge's length asked once a border (the crossings come out the same in any
// order). New curb returns go first into the layer; old ones left stand at no corner.
void CornerStage::AddTangents(kStrtLayer& layer)
{
    const int count = m_borders.Count();
    const int corners = static_cast<int>(m_made.size());
    // Where most curb returns were taken back whole and none merged, the borders whose
    // curb returns stand as in the last rebuild get the tangents they got then.
    if (m_kept && m_bMetAnewFiled && !m_bMerged) {
        AddKeptTangents(*m_kept);
    } else {
        if (m_kept)
            m_kept->lengths.assign(static_cast<size_t>(count), std::numeric_limits<double>::quiet_NaN());
        AddEveryTangent();
    }
    // The layer's list is staged only when curb returns come or go: a step that moves
    // corners alone need not read every member of a big layer.
    const bool coming = std::any_of(m_made.begin(), m_made.end(), [](const kCrbRet* c) { return c->GetId() == 0; });
    const bool going = std::any_of(m_old.begin(), m_old.end(), [](const kCrbRet* c) { return c != nullptr; });
    if (coming || going)
        m_cache.ComponentsChanging(0, false);
    m_cache.SetOldKept(!coming && !going);
    // Each curb return has given its tangents and stands in the layer: most steps of a
    // big layer end here.
    if (!coming && m_borders.AllAlone()) {
        DiscardLeft(layer, going);
        return;
    }
    std::vector<int> partners;
    std::vector<kBorderManager*> touched;
    for (int k = 0; k < corners; ++k) {
        kCrbRet* curbReturn = m_made[static_cast<size_t>(k)];
        const auto [g1, g2] = SidesOf(k);
        if (!m_borders.Alone(g1) || !m_borders.Alone(g2)) {
            partners.clear();
            for (const int g : {g1, g2})
                m_borders.AppendSameIds(g, partners);
            SortUnique(partners);
            touched.clear();
            for (const int i : partners)
                touched.push_back(&m_borders.At(i));
            curbReturn->AddTangentsTo(touched);
        }
        // New ones draw beneath the streets.
        if (curbReturn->GetId() == 0)
            layer.AddShapeFirst(curbReturn, false);
    }
    DiscardLeft(layer, going);
}

void CornerStage::AddEveryTangent()
{
    const int count = m_borders.Count();
    const int corners = static_cast<int>(m_made.size());
    std::vector<double> lengths(static_cast<size_t>(count), 0.0);
    for (int g = 0; g < count; ++g) {
        const auto [first, last] = m_onGroups.Of(g);
        kBorderManager& border = m_borders.At(g);
        if (first != last && m_borders.Alone(g) && border.GetEdge())
            lengths[static_cast<size_t>(g)] = border.GetEdge()->Stripe().GetLength();
    }
    for (int k = 0; k < corners; ++k) {
        const auto [g1, g2] = SidesOf(k);
        if (!m_borders.Alone(g1) || !m_borders.Alone(g2))
            continue;
        const kCrbRet& c = Made(k);
        for (const auto& [g, position] : {std::pair(g1, c.TangentPos1()), std::pair(g2, c.TangentPos2())}) {
            if (0.0 < position && position < lengths[static_cast<size_t>(g)])
                m_borders.At(g).AddCrossing(position);
        }
    }
}

// Each border's record holds the tangents each of its curb returns gave it (by their
// places in its list) and all of them in order: a border whose curb returns were all
// taken back whole gives them as recorded (they stand where they stood: their stamps),
// one with a few met anew has those few taken out and put in again; the others are
// worked out and recorded. The crossings come out the same in any order; in order, each
// is added at the end.
void CornerStage::AddKeptTangents(StreetRebuildCache::CornerFiling& kept)
{
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    const int count = m_borders.Count();
    kept.tangents.resize(static_cast<size_t>(count));
    kept.tangentsOf.resize(static_cast<size_t>(count));
    kept.lengths.resize(static_cast<size_t>(count), kNone);
    // The tangents curb return k gives border g of that length (NaN: none).
    const auto tangentsOf = [&](int k, int g, double length) {
        const auto [g1, g2] = SidesOf(k);
        if (!m_borders.Alone(g1) || !m_borders.Alone(g2))
            return std::pair(kNone, kNone);
        const kCrbRet& c = Made(k);
        const auto on = [&](int side, double position) {
            return side == g && 0.0 < position && position < length ? position : kNone;
        };
        return std::pair(on(g1, c.TangentPos1()), on(g2, c.TangentPos2()));
    };
    const auto drop = [](std::vector<double>& sorted, double position) {
        if (std::isnan(position))
            return true;
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), position);
        if (at == sorted.end() || *at != position)
            return false;
        sorted.erase(at);
        return true;
    };
    const auto put = [](std::vector<double>& sorted, double position) {
        if (!std::isnan(position))
            sorted.insert(std::upper_bound(sorted.begin(), sorted.end(), position), position);
    };
    for (int g = 0; g < count; ++g) {
        const auto [first, last] = m_onGroups.Of(g);
        kBorderManager& border = m_borders.At(g);
        double& recorded = kept.lengths[static_cast<size_t>(g)];
        if (first == last || !m_borders.Alone(g) || !border.GetEdge()) {
            recorded = kNone;
            continue;
        }
        const double length = border.GetEdge()->Stripe().GetLength();
        const size_t listed = static_cast<size_t>(last - first);
        std::vector<double>& sorted = kept.tangents[static_cast<size_t>(g)];
        std::vector<std::pair<double, double>>& given = kept.tangentsOf[static_cast<size_t>(g)];
        const auto [metFirst, metLast] = m_metAnewOn.Of(g);
        bool same =
            recorded == length && given.size() == listed && 8 * static_cast<size_t>(metLast - metFirst) <= listed;
        for (const int* p = metFirst; same && p != metLast; ++p) {
            const int k = m_metAnew[static_cast<size_t>(*p)];
            std::pair<double, double>& was = given[static_cast<size_t>(std::lower_bound(first, last, k) - first)];
            same = drop(sorted, was.first) && drop(sorted, was.second);
            was = tangentsOf(k, g, length);
            put(sorted, was.first);
            put(sorted, was.second);
        }
        if (!same) {
            given.resize(listed);
            sorted.clear();
            for (size_t i = 0; i < listed; ++i) {
                given[i] = tangentsOf(first[i], g, length);
                for (const double position : {given[i].first, given[i].second}) {
                    if (!std::isnan(position))
                        sorted.push_back(position);
                }
            }
            std::sort(sorted.begin(), sorted.end());
            recorded = length;
        }
        for (const double position : sorted)
            border.AddCrossing(position);
    }
}

void CornerStage::DiscardLeft(kStrtLayer& layer, bool going)
{
    if (!going)
        return;
    std::vector<std::unique_ptr<kShape>> gone;
    for (kCrbRet* left : m_old) {
        int position = 0;
        if (left)
            gone.emplace_back(layer.RemoveShape(left->GetId(), position));
    }
    m_cache.Discard(0, gone);
}

// Stage 2, border zones.
// In: the borders with their crossings, the curb returns on each, the streets' grid.
// Out: each border's edge stripe hidden inside other streets and under curb returns.
// Reuse (kBorderManager::BuildZonesReusing, beside the plain BuildZones): a border of an unchanged street with
// the same cuts, the same stretches covered by curb returns and no street that changed
// reaching its sample points keeps the zones it holds; otherwise each stretch whose
// sample points no changed street reaches keeps its answers.
void BorderZones(const StreetGrid& streets, const BorderSet& borders, const CornerStage& corners,
                 StreetRebuildCache& cache)
{
    std::vector<kCrbRet*> onBorder;
    for (int b = 0; b < borders.Count(); ++b)
        borders.At(b).BuildZonesReusing(streets, corners.OnBorder(borders.GroupOf(b), onBorder), cache);
}

// Stages 3 and 4, each street's intersection areas and the stripe zones in them
// (kStrt::RebuildIntersectionAreas, which states each stage's reuse).
void StreetPasses(const StreetGrid& streets, const CornerStage& corners, double breakSetback,
                  StreetRebuildCache& cache)
{
    const std::vector<StreetGrid::Entry>& entries = streets.Entries();
    std::vector<kCrbRet*> onStreet;
    for (size_t e = 0; e < entries.size(); ++e) {
        const StreetGrid::Entry& entry = entries[e];
        entry.street->RebuildIntersectionAreas(corners.OnStreet(e, onStreet), breakSetback, *entry.first,
                                               *entry.last, entry.inner, cache);
    }
}

} // namespace

int kStrtLayer::CurbReturnSetback(const kScale& scale, kSettings& settings)
{
    return scale.ReadLengthSetting(settings, "StreetDefaults", "CurbReturnSetback", "5 ft", kCurbReturnSetbackFallback);
}

void kStrtLayer::RecalcIntersections(const kScale& scale, kSettings& settings)
{
    m_bRecutBoundsKnown = false;
    if (!m_pRebuildCache)
        m_pRebuildCache = std::make_unique<StreetRebuildCache>();
    StreetRebuildCache& cache = *m_pRebuildCache;
    // The streets and the curb returns in list order, in one pass over the members (most
    // of them curb returns), and the other members. A staged rebuild drops the caches of
    // all but the curb returns on the way (DiscardCachesBeforeRecut).
    const bool dropCaches = cache.Recording();
    std::vector<kStrt*> streets;
    std::vector<kCrbRet*> old;
    std::vector<const kShape*> others;
    old.reserve(Members().GetMembers().size());
    for (const auto& member : Members().GetMembers()) {
        kShape* shape = member.get();
        // Most members are plain curb returns: their class record is told first.
        if (shape && shape->GetRuntimeClass() == RUNTIME_CLASS(kCrbRet)) {
            old.push_back(static_cast<kCrbRet*>(shape));
            continue;
        }
        if (shape && dropCaches)
            shape->DiscardCaches();
        if (auto* curbReturn = ObjectAs<kCrbRet>(shape))
            old.push_back(curbReturn);
        else if (auto* street = ObjectAs<kStrt>(shape))
            streets.push_back(street);
        else
            others.push_back(shape);
    }
    const StreetGrid streetGrid(streets);
    cache.Begin(streetGrid);
    cache.OpenOld(old);
    {
        const BorderSet borders(streetGrid, cache);
        CornerStage corners(streetGrid, borders, CurbReturnSetback(scale, settings), cache, old);
        corners.Run(*this, streets);
        BorderZones(streetGrid, borders, corners, cache);
        StreetPasses(streetGrid, corners, kStrt::BreakLineSetback(scale, settings), cache);
    }
    cache.End();
    // With the curb returns kept, the members are those found above (a rebuild makes and
    // removes curb returns alone), the others read as they stand now. A union of upright
    // rectangles comes out the same in any order.
    if (cache.CurbReturnBounds(m_recutBounds)) {
        bool upright = true;
        const auto unite = [&](const kShape* member) {
            SRect bounds;
            if (member)
                member->GetBounds(bounds);
            upright = upright && (bounds.left <= bounds.right && bounds.bottom <= bounds.top);
            kShapeList::UniteBounds(m_recutBounds, bounds);
        };
        for (const kShape* member : others)
            unite(member);
        for (const kStrt* street : streets)
            unite(street);
        m_bRecutBoundsKnown = upright;
    }
}

bool kStrtLayer::TakeBoundsAfterRecut(SRect& bounds)
{
    bounds = m_recutBounds;
    return std::exchange(m_bRecutBoundsKnown, false);
}

void kStrtLayer::RecalcIntersectionsStaged(const kScale& scale, kSettings& settings, kChangeSet& changes,
                                           const kIndexPath& layerPath)
{
    if (!m_pRebuildCache)
        m_pRebuildCache = std::make_unique<StreetRebuildCache>();
    // The stages stage through the cache while the rebuild runs.
    struct Staging {
        StreetRebuildCache& cache;
        ~Staging() { cache.SetChanges(nullptr, {}); }
    } staging{*m_pRebuildCache};
    m_pRebuildCache->SetChanges(&changes, layerPath);
    RecalcIntersections(scale, settings);
}
