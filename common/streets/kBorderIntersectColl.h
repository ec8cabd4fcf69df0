#pragma once
// Collects, during one rebuild of the streets layer, where the border of one street cuts
// another street's border or end cap: every corner becomes a curb return (the one that
// stood there before, updated, or a new one), every cut by an end cap a crossing of the
// border. Never written.
#include "StreetGrid.h"
#include "StreetRebuildCache.h"
#include "kCrbRet.h"

#include "common/figures/kIntersectColl.h"
#include "common/figures/olLn.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class kBorderManager;
class kStrt;

class kBorderIntersectColl : public kIntersectColl
{
    DECLARE_DYNAMIC(kBorderIntersectColl)
public:
    // The streets of the layer, the curb returns it held (a matched one's place is set
    // to null),
    // those kept or made by this rebuild (the collector appends), and the setback of a
    // new curb return.
    kBorderIntersectColl(const std::vector<kStrt*>& streets, std::vector<kCrbRet*>& oldCurbReturns,
                         std::vector<kCrbRet*>& newCurbReturns, int defaultSetback);
    // The same over the rebuild's grid of those streets, which outlives the collector.
    kBorderIntersectColl(const StreetGrid& streets, std::vector<kCrbRet*>& oldCurbReturns,
                         std::vector<kCrbRet*>& newCurbReturns, int defaultSetback);
    ~kBorderIntersectColl() override;

    // Corners where the two borders' edge stripes cross.
    void IntersectBorders(kBorderManager& b1, kBorderManager& b2);
    // Whether any pair can be taken back in this rebuild: the old curb returns are those
    // the last rebuild left, each as it left it.
    bool TakesBack() const { return m_pCache && m_pCache->OldAsLeft(); }
    // The corners of the two borders (by their keys: street id and edge id) taken back
    // whole as IntersectBorders takes them back, without cutting them (true), when the
    // pair is the one the last rebuild cut next and its corners are untouched. Asked only
    // while TakesBack, of two borders whose streets are unchanged and where no street
    // that changed, came or went reaches a corner of the two. False: nothing was done.
    // A step leaves most pairs of a big grid as they were, each with one corner: that
    // one is checked and taken here.
    bool TakeBackPair(StreetRebuildCache::StripeKey border1, StreetRebuildCache::StripeKey border2)
    {
        size_t begin = 0;
        size_t end = 0;
        if (!m_pCache->NextCorners(border1, border2, begin, end))
            return false;
        if (end != begin + 1)
            return TakeBackRange(begin, end);
        const StreetRebuildCache::Corner& corner = m_pCache->CornerAt(begin);
        if (corner.inAnother == 0) {
            if (!UntouchedCorner(corner, begin, begin))
                return false;
            m_newCurbReturns.push_back(m_oldCurbReturns[corner.slot]);
            m_takenBack.push_back(corner.slot);
        } else if (corner.inAnother < 0) {
            return false;
        }
        m_pCache->OpenNext();
        return true;
    }
    // What taking back a pair asks of each of its borders: its key, its street, its group
    // (under which its curb returns are filed), whether its street is unchanged while
    // pairs can be taken back (TakesBack), and whether no street that changed, came or
    // went reaches its extent (so none reaches a corner on it).
    struct PairSide {
        StreetRebuildCache::StripeKey key = 0;
        int street = 0;
        int group = 0;
        bool unchanged = false;
        bool clean = false;
    };
    // TakeBackPair for the pairs of the border (its street unchanged) with the partners
    // in turn (their places in sides), while the two streets differ, the partner's is
    // unchanged, one of the two is clean and the pair is taken back with one corner or
    // none; how many pairs were taken. Each curb return taken is filed with the groups of
    // its pair (the border's first) in filed.
    size_t TakeBackPairs(const PairSide& border, const int* partners, size_t count, const PairSide* sides,
                         std::vector<std::pair<int, int>>& filed);
    // Crossings of the border with the end cap of the street of that id.
    void IntersectBorderWithCap(kBorderManager& border, const olLn& cap, int capStreetId);
    void OnHit(const SPoint& point, double pos1, double pos2) override;
    // Answers of the last rebuild to take back, and the place for this rebuild's.
    void UseCache(StreetRebuildCache* cache) { m_pCache = cache; }
    // After the last pair of borders: the places in the old list of the curb returns
    // taken back whole are emptied, as those of the ones matched are.
    void EmptyTakenPlaces();

private:
    // Two borders as (street id, edge id) each packed in 64 bits, the smaller first, so
    // that a curb return joining them in either order has the same key.
    using BorderPair = std::pair<std::uint64_t, std::uint64_t>;
    static BorderPair PairOf(int street1, int edge1, int street2, int edge2)
    {
        const std::uint64_t key1 = StreetRebuildCache::KeyOf(street1, edge1);
        const std::uint64_t key2 = StreetRebuildCache::KeyOf(street2, edge2);
        // Signed order, as the ids compare.
        const bool swap = street2 < street1 || (street2 == street1 && edge2 < edge1);
        return swap ? BorderPair(key2, key1) : BorderPair(key1, key2);
    }
    // Files the old curb returns by the borders they join (once, before the first match).
    void IndexOld();
    // A street other than the two of that id holds the point.
    bool InsideAnotherStreet(const SPoint& point, int streetId1, int streetId2) const;
    // The old curb return joining the two borders (by their pair's key) whose apex is
    // nearest to the point (the first in the old list of equally near ones), or none.
    // At: where the old curb returns of the two borders began in the filing the last
    // time (tried first), set to where they begin now.
    kCrbRet* NearestOld(const BorderPair& key, const SPoint& point, size_t* at = nullptr, size_t* slot = nullptr);
    // The corners of the two borders taken over from the last rebuild, when each would
    // find and leave its curb return as it did then: the old curb returns are those that
    // rebuild left (the cache tells), each corner's is still as it left it, no third
    // street came to a corner, the corners' points differ (so that each finds its own
    // as the nearest) and the setbacks read as they were read then. Then each takes its
    // own back unchanged (true); else none is taken.
    bool TakeBackUntouched(size_t begin, size_t end);
    // Whether TakeBackUntouched would take them back; and the taking back.
    bool Untouched(size_t begin, size_t end) const;
    // The corner at that place of the range from begin would be taken back unchanged.
    bool UntouchedCorner(const StreetRebuildCache::Corner& corner, size_t begin, size_t at) const
    {
        if (corner.inAnother < 0)
            return false;
        if (corner.inAnother > 0)
            return true;
        if (corner.slot >= m_oldCurbReturns.size())
            return false;
        const kCrbRet* c = m_oldCurbReturns[corner.slot];
        if (!corner.settled || !c || !(StreetRebuildCache::CurbReturnKey::Of(*c) == corner.curbReturn))
            return false;
        for (size_t j = begin; j < at; ++j) {
            const StreetRebuildCache::Corner& other = m_pCache->CornerAt(j);
            if (other.inAnother == 0 && (other.point == corner.point || other.slot == corner.slot))
                return false;
        }
        return true;
    }
    // TakeBackPair for the corners of the range, the pair the next one the last rebuild
    // cut.
    bool TakeBackRange(size_t begin, size_t end);
    void TakeBack(size_t begin, size_t end);
    // The corner of the two borders met now (the cache's, or one of this call), with what
    // it holds of the answers that hang on the two streets alone, which are filled in.
    void OnCornerHit(StreetRebuildCache::Corner& corner);
    // The signed setback that moves the tangent along the border away from the other
    // street's centreline point.
    static double AwayFrom(const kBorderManager& border, double position, double setback, const SPoint& other);

    bool m_bRecording = false;
    StreetRebuildCache* m_pCache = nullptr;
    std::unique_ptr<StreetGrid> m_ownGrid;
    const StreetGrid& m_grid;
    std::vector<kCrbRet*>& m_oldCurbReturns;
    std::vector<kCrbRet*>& m_newCurbReturns;
    int m_nDefaultSetback;
    kBorderManager* m_pBorder1 = nullptr;
    kBorderManager* m_pBorder2 = nullptr;
    const olLn* m_pEndCap = nullptr;
    int m_nEndCapStreet = 0;
    // The two borders' pair.
    BorderPair m_pair;
    // The places of the old curb returns by the borders they join, in old-list order
    // within one pair (a taken one's place in the old list is null): the cache's filing
    // or the collector's own.
    std::vector<StreetRebuildCache::OldFiling::Entry> m_ownByPair;
    const std::vector<StreetRebuildCache::OldFiling::Entry>* m_pByPair = &m_ownByPair;
    bool m_bIndexed = false;
    // The places of the curb returns taken back whole, until EmptyTakenPlaces.
    std::vector<size_t> m_takenBack;
};
