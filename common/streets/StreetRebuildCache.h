#pragma once
// What one rebuild of the streets layer worked out from a street's own geometry, kept
// for the next rebuild: where two borders cross and how their corner's tangents turn,
// whether the sample points of a border's stretches lie in another street, where an
// interior stripe meets a break line. An edit usually moves one street; the others'
// answers are taken back when their streets' geometry keys are those the last rebuild
// saw. Answers that hang on other streets (a point inside another street) are taken
// back only where no street that changed, came or went reaches. What depends on the curb
// returns is taken back only where they read exactly as they did: the order of the old
// ones by their borders for the very same list, a street's break points and areas for
// the same sides and setback. Never stored, never copied.
#include "BoundsUnion.h"
#include "kBreakLine.h"
#include "kCrbRet.h"
#include "kSCInt.h"
#include "kStrpPtrn.h"

#include "common/geometry/SPoint.h"
#include "common/geometry/SRect.h"
#include "common/geometry/kIndexPath.h"
#include "platform/base/WinTypes.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class BoundsGrid;
class StreetGrid;
class kChangeSet;
class kSCStrp;
class olStrp;
class kShape;
class kZone;

class StreetRebuildCache
{
public:
    // A curb return as a rebuild saw it: its id and its stamp. One with that id and that
    // stamp is the same one, as it was then (no two ever have the same stamp); an address
    // says neither, as one that went may leave its address to another.
    struct CurbReturnKey {
        std::int32_t id = 0;
        std::uint64_t stamp = 0;
        static CurbReturnKey Of(const kCrbRet& curbReturn) { return {curbReturn.GetId(), curbReturn.Stamp()}; }
        bool operator==(const CurbReturnKey&) const = default;
    };
    // A border, or a stripe of a street, by street id and stripe id.
    using StripeKey = std::uint64_t;
    static StripeKey KeyOf(int streetId, int stripeId)
    {
        return (StripeKey(std::uint32_t(streetId)) << 32) | std::uint32_t(stripeId);
    }

    // A corner where two borders cross, with the answers that come from the two streets
    // alone: the nearest points of their centrelines and the signed setbacks last worked
    // out for the setbacks' sizes.
    struct Corner {
        SPoint point;
        double pos1 = 0.0;
        double pos2 = 0.0;
        bool hasCentres = false;
        SPoint centre1;
        SPoint centre2;
        double size1 = -1.0;
        double signed1 = 0.0;
        double size2 = -1.0;
        double signed2 = 0.0;
        // Whether a third street holds the point (-1: not asked); the collector asks
        // again where a street that changed reaches the point.
        signed char inAnother = -1;
        // The tangent points last worked out, at those tangent positions.
        double tangentPos1 = std::numeric_limits<double>::quiet_NaN();
        SPoint tangent1;
        double tangentPos2 = std::numeric_limits<double>::quiet_NaN();
        SPoint tangent2;
        // Where the old curb returns of the two borders began in the filing.
        size_t oldAt = 0;
        // The curb return the corner kept (it may have gone since), its place in the old
        // curb returns; a corner that made a new one keeps no place. Settled: the
        // setbacks it was left with read as the sizes above, so that the corner, worked
        // out again, would leave it as it is.
        CurbReturnKey curbReturn;
        size_t slot = std::numeric_limits<size_t>::max();
        bool settled = false;
    };
    // A stretch of a border between two crossings, whether a curb return covers one of
    // its sample points (-1: not asked), and whether each lies in another street (-1:
    // not asked). The sample points are worked out (sampled) only for stretches no curb
    // return covers.
    struct Stretch {
        double from = 0.0;
        double to = 0.0;
        SPoint sample1;
        SPoint sample2;
        signed char inStreet1 = -1;
        signed char inStreet2 = -1;
        signed char covered = -1;
        bool sampled = false;
    };
    // Where a stripe meets a line (0: it does not).
    struct LineHit {
        SPoint start;
        SPoint end;
        double at = 0.0;
    };

    StreetRebuildCache();
    ~StreetRebuildCache();
    StreetRebuildCache(const StreetRebuildCache&) = delete;
    StreetRebuildCache& operator=(const StreetRebuildCache&) = delete;

    // At the start of a rebuild, over the streets it works on: which of them have the
    // geometry they had in the last rebuild, and where the others stand and stood. (A
    // rebuild moves no street and changes no stripe's profile.)
    void Begin(const StreetGrid& streets);
    // At the end: the answers of this rebuild become those offered to the next one.
    void End();
    // Forgets everything: the next rebuild works out every answer.
    void Clear();
    // The same numbers, to the bit (-0 is not 0; a number that is not one is itself):
    // what a rebuild works out from the one list it works out from the other.
    static bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
    {
        if (a.size() != b.size())
            return false;
        // A few are compared in place; many (a border that crosses many streets) at once.
        if (a.size() > 12)
            return std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
        for (size_t i = 0; i < a.size(); ++i) {
            if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i]))
                return false;
        }
        return true;
    }

    bool Unchanged(int streetId) const;
    // No street that changed, came or went since the last rebuild reaches the point.
    bool Clean(const SPoint& point) const
    {
        // Most points lie far from every street that changed.
        if (m_dirty.empty() || point.x < m_dirtySpan.left || point.x > m_dirtySpan.right ||
            point.y < m_dirtySpan.bottom || point.y > m_dirtySpan.top)
            return true;
        for (const SRect& dirty : m_dirty) {
            if (point.x >= dirty.left && point.x <= dirty.right && point.y >= dirty.bottom && point.y <= dirty.top)
                return false;
        }
        return true;
    }

    // The curb returns a rebuild found in the layer, the borders each joins (the smaller
    // key first) and their places in the order of those borders: the next rebuild takes
    // the order back when it finds the same curb returns joining the same borders in the
    // same places.
    struct OldFiling {
        // By address only: one that went may have left its address to another.
        std::vector<std::uintptr_t> curbReturns;
        std::vector<std::pair<StripeKey, StripeKey>> keys;
        // The stamp each curb return had when its key was last read: while it has it,
        // the key reads the same.
        std::vector<std::uint64_t> stamps;
        // The places in the order of their keys (equal keys in list order), each with its
        // key.
        struct Entry {
            std::pair<StripeKey, StripeKey> key;
            size_t slot;
        };
        std::vector<Entry> byPair;
    };
    OldFiling& Filing() { return m_filing; }
    // The old curb returns of this rebuild, as the layer lists them: whether they are
    // those the last rebuild found, in the same places, and each as that rebuild left it
    // (its stamp) while it neither made nor removed one. Then the corners that kept one
    // know it still at their place (Corner).
    void OpenOld(const std::vector<kCrbRet*>& old);
    bool OldAsLeft() const { return m_bOldAsLeft; }
    // This rebuild made or removed no curb return: its old ones, as they stand at End,
    // are those the next one is to find.
    void SetOldKept(bool kept) { m_bOldKept = kept; }
    // After End: the union of the curb returns' bounds as kShapeList::GetBounds unites
    // them, when the rebuild kept its old ones (they are all the layer's); false when it
    // did not. Worked out from those whose stamps moved since the last rebuild when it
    // kept the same ones, the others' as it left them.
    bool CurbReturnBounds(SRect& bounds) const;
    // Room for the borders' crossings, one list a border, reused from rebuild to rebuild
    // (what it holds is never read back).
    std::vector<std::vector<double>>& CrossingRoom() { return m_crossingRoom; }
    // Room for the lists a border works with while it makes its zones, reused border by
    // border (what it holds is never read back).
    struct ZonesRoom {
        std::vector<std::pair<double, double>> covered;
        std::vector<double> reach;
        std::vector<double> cuts;
        std::vector<double> zones;
        std::vector<Stretch> stretches;
    };
    ZonesRoom& BorderZonesRoom() { return m_zonesRoom; }
    // Between Begin and End, with ids that do not collide.
    bool Enabled() const { return m_bEnabled; }
    // The change set the rebuild under way stages in, with the layer's path; null when it
    // is no part of an undoable step. The calls below stage through it: every change a
    // stage makes to a member goes through one of them first.
    void SetChanges(kChangeSet* changes, const kIndexPath& layerPath);
    bool Recording() const { return m_pChanges != nullptr; }
    // What a stage took out of the street's components (0: out of the layer) goes to
    // the change set, or is deleted without one; the list is left empty.
    void Discard(int streetId, std::vector<std::unique_ptr<kShape>>& gone);
    // A stage moved an old curb return (a member of the layer) that stood at was, or is
    // about to move one. Its caches go: the step's re-cut leaves those of the curb
    // returns it does not move.
    void CornerMoved(kCrbRet& corner, const kCrbRet::Placement& was);
    void CornerMoving(kCrbRet& corner);
    // The street's components (street 0: the layer's members) are about to come, go or
    // take other ids; whole: the street is about to be changed by a pass that tells
    // nothing more (it is imaged).
    void ComponentsChanging(int streetId, bool whole);

    // Opens this rebuild's corners of the two borders. When both streets are unchanged
    // (as the caller asked Unchanged) and the last rebuild cut the same two borders, its
    // corners are taken over (true) and CornersOpened gives their range; otherwise the
    // range is empty and AddCorner fills it.
    bool OpenCorners(StripeKey border1, StripeKey border2, bool unchanged);
    void CornersOpened(size_t& begin, size_t& end) const;
    // Two borders cut as a pair (the keys as OpenCorners is given them).
    struct PairKey {
        StripeKey a;
        StripeKey b;
        bool operator==(const PairKey& other) const { return a == other.a && b == other.b; }
        bool operator<(const PairKey& other) const { return a != other.a ? a < other.a : b < other.b; }
    };
    // Each pair's corners are a range of one list kept from rebuild to rebuild (a pair
    // taken over keeps its range, one cut anew appends its corners), the pairs in the
    // order they were cut.
    struct PairRange {
        PairKey key;
        size_t begin;
        size_t end;
    };
    // Whether the two borders are the pair the last rebuild cut next, with the range of
    // its corners, the pair not opened; OpenNext then opens the next pairs as OpenCorners
    // would (both streets unchanged).
    bool NextCorners(StripeKey border1, StripeKey border2, size_t& begin, size_t& end) const
    {
        if (!m_bEnabled || m_nPairCursor >= m_lastPairs.size())
            return false;
        const PairRange& next = m_lastPairs[m_nPairCursor];
        if (next.key.a != border1 || next.key.b != border2)
            return false;
        begin = next.begin;
        end = next.end;
        return true;
    }
    void OpenNext(size_t count = 1)
    {
        const auto next = m_lastPairs.begin() + std::ptrdiff_t(m_nPairCursor);
        m_pairs.insert(m_pairs.end(), next, next + std::ptrdiff_t(count));
        m_nPairCursor += count;
    }
    // The pairs the last rebuild cut from the next one on (count: how many), for a run
    // of NextCorners and OpenNext; their corners are at CornerAt.
    const PairRange* NextPairs(size_t& count) const
    {
        count = m_bEnabled ? m_lastPairs.size() - m_nPairCursor : 0;
        return m_lastPairs.data() + m_nPairCursor;
    }
    // Appends to the corners opened last; the corner stays in place until the next call.
    Corner& AddCorner(const Corner& corner);
    Corner& CornerAt(size_t index) { return m_corners[index]; }

    const std::vector<Stretch>* LastStretches(StripeKey border) const;
    std::vector<Stretch>& Stretches(StripeKey border);

    // A stripe's zones and pattern segments as the last rebuild left them.
    // Kept from rebuild to rebuild (so their room is reused); one whose stamp is not the
    // last rebuild's was not given by it.
    struct ZoneState {
        std::vector<double> zones;
        std::vector<kStrpPtrn> patterns;
        unsigned stamp = 0;
        // The stripe's zones stamp when it was last known to hold these (0: never).
        std::uint64_t held = 0;
    };

    // Gives the border's stripe these zones (start, end and length each) as clearing it
    // and setting them does (olStrp::ClearZones, SetZones). A border that holds exactly
    // the zones and patterns the last rebuild left it, and is to get the same zones, is
    // left alone: its drawn segments stand, whatever else of its street changed (they
    // follow from the zones, the patterns and the stripe's length, which the zones carry).
    // Outside a rebuild (or with colliding ids) the stripe is cleared and set.
    void ApplyZones(StripeKey border, olStrp& target, const std::vector<double>& zones);
    // Clears the stripe's zones and sets them (start, end and length each).
    static void SetZones(olStrp& target, const std::vector<double>& zones);
    // For a border that is to get the same zones as in the last rebuild: when it holds
    // exactly the zones and patterns that rebuild left it and its street is unchanged, it
    // is left alone as ApplyZones would leave it and the answer is true; false when the
    // zones must be worked out.
    bool KeepZones(StripeKey border, const olStrp& target);

    // What a street's intersection areas were made of and what they were when a rebuild
    // left them; the street's pass writes it.
    struct AreaRecord {
        // A curb return at the street's edge as the curb return's own record gives it.
        using Side = kCrbRet::SideRecord;
        // An area as the area's own record gives it.
        using Area = kSCInt::Record;
        std::vector<Side> sides;
        // By side, the stamp its curb return had when the side was read (0: none that
        // reads back): a curb return with that stamp and the side's id reads the same.
        std::vector<std::uint64_t> sideStamps;
        // The curb returns the street's pass was given (stamp and id each),
        // while every side read took its curb return's stamp: the same list, each as it
        // was, gives the same sides (sidesListed false: not known).
        // Each with its side's place among the sides (-1: none on the street) and
        // whether that side is at the last edge; firstEdge: the first edge's id then.
        struct Listed {
            std::uint64_t stamp = 0;
            int id = 0;
            std::int32_t at = -1;
            bool atLast = false;
        };
        std::vector<Listed> listed;
        bool sidesListed = false;
        int firstEdge = 0;
        double setback = 0.0;
        // The street's width, when the areas were made with it.
        bool widthRead = false;
        int width = 0;
        std::vector<Area> areas;
        // No two areas have the same breaks.
        bool breaksDistinct = false;
        // The order the street's breaks were sorted to, by their places in the list.
        std::vector<std::uint32_t> breakOrder;
        // Where each stripe's stretch inside each area lay when last worked out, the
        // stripes in the street's order (main stripe and axis extension of each interior
        // one, then the axis extensions of the two edges), each with one entry an area.
        struct Zone {
            double start = 0.0;
            double end = 0.0;
            // -1: not worked out; 0: no zone; 1: the zone from start to end.
            signed char state = -1;
        };
        std::vector<Zone> zones;
        size_t zoneAreas = 0;
        unsigned stamp = 0;
        // The break point of each side (where it lies along the edge and the point), at
        // the setback, kept while the side reads the same; and the break line it made
        // across with the side at partner, while that one reads as it did then (its
        // written then).
        struct BreakPoint {
            double position = 0.0;
            SPoint point;
            bool known = false;
            // Which of the record's side writes wrote this side last.
            unsigned written = 0;
            std::int32_t partner = -1;
            unsigned partnerWritten = 0;
            kBreakLine line;
        };
        std::vector<BreakPoint> breakPoints;
        // Counts the record's side writes.
        unsigned sideWrites = 0;
        // What the rebuilds keep of one stripe of the street (main stripe or axis
        // extension, as the zones above order them): its zone state, and where it met
        // lines in the rebuild of hitsStamp (and the list it read them from).
        struct Slot {
            int stripeId = 0;
            bool axis = false;
            ZoneState state;
            std::vector<LineHit> hits;
            std::vector<LineHit> lastHits;
            unsigned hitsStamp = 0;
        };
        std::vector<Slot> stripes;
        // A curb return at one of the street's edges and its place among the sides.
        struct AtEdge {
            const kCrbRet* curbReturn = nullptr;
            size_t at = 0;
        };
    };
    // The street's record, to be written over in this rebuild (null without a cache).
    // fresh: the last rebuild wrote it (the street may have changed since).
    AreaRecord* Areas(int streetId, bool& fresh);
    // Room for the lists a street's pass works with while it makes its areas, reused
    // street by street (what it holds is never read back).
    struct AreasRoom {
        std::vector<AreaRecord::AtEdge> a;
        std::vector<AreaRecord::AtEdge> b;
        std::vector<kBreakLine> breaks;
        std::vector<const kBreakLine*> order;
        std::vector<kSCInt*> areas;
        std::vector<kSCInt*> old;
        std::vector<std::unique_ptr<kSCInt>> made;
        std::vector<char> madeAnew;
        std::vector<char> asRecorded;
        std::vector<double> zones;
        std::vector<size_t> restamped;
        std::vector<AreaRecord::Side> reread;
        AreasRoom();
        ~AreasRoom();
    };
    AreasRoom& AreaPassRoom() { return m_areasRoom; }
    // The record's slot for that stripe of the street: the one it has, or one emptied
    // for it when the slot held another stripe.
    static AreaRecord::Slot& SlotOf(AreaRecord& record, size_t index, int stripeId, bool axis);
    // Where the slot's stripe met lines in the last rebuild (null: nowhere known), and
    // the list for this rebuild's answers.
    void OpenLineHits(AreaRecord::Slot& slot, int streetId, const std::vector<LineHit>*& last,
                      std::vector<LineHit>*& next);
    // ApplyZones and KeepZones for a stripe of the street whose state the slot keeps.
    // The slot's stripe of the street stripe (its main stripe or axis extension, as the slot
    // says); no zones clear it through the street stripe.
    void ApplyZones(AreaRecord::Slot& slot, int streetId, kSCStrp& stripe, const std::vector<double>& zones);
    bool KeepZones(AreaRecord::Slot& slot, int streetId, const olStrp& target);

    // A stretch along a border (from <= to), moved about as plain bytes.
    struct Span {
        double from;
        double to;
    };
    // The stretches of a border that curb returns cover (from, to; sorted) when a rebuild
    // gave the border its zones.
    struct BorderRecord {
        std::vector<std::pair<double, double>> covered;
        unsigned stamp = 0;
        // The curb returns on the border then, its crossings,
        // and the rectangle its stretches' sample points span (reachKnown: the stretches
        // of the last rebuild were made or checked with it, and the zones they gave are
        // those below: start, end and length each).
        std::vector<CurbReturnKey> curbReturns;
        // The stretch each of those covers on the border (NaN: none): covered holds
        // these, sorted.
        std::vector<std::pair<double, double>> coverOf;
        std::vector<double> crossings;
        SRect reach;
        bool reachKnown = false;
        std::vector<double> zones;
        // Whether curb returns on the border can merge, as found for the curb returns
        // listed (before any merge) by the rebuild of mergeStamp.
        std::vector<CurbReturnKey> mergeCurbReturns;
        bool merges = false;
        // While none merge: the stretches from crossing to tangent of each of those on
        // the border, two a curb return (NaN ends: its side is not on the border), and
        // those on the border in order (no two meet).
        std::vector<std::pair<double, double>> mergeStretches;
        std::vector<Span> mergeOrder;
        unsigned mergeStamp = 0;
    };
    // The border's record, as Areas gives a street's.
    BorderRecord* Border(StripeKey border, bool& given);
    // The border's record for the question whether curb returns on it merge (null
    // without a cache); given: the last rebuild answered it.
    BorderRecord* MergesOn(StripeKey border, bool& given);
    // Whether a street that changed, came or went reaches into the rectangle.
    bool Clean(const SRect& rect) const;

    // The pairs of borders whose extents meet (BoundsGrid::Pairs over the extents, by
    // the grid made of them): a step moves a street or two, so the last rebuild's pairs
    // are taken back while every extent is the same.
    struct BorderPairs {
        std::vector<int> start;
        std::vector<int> partners;
    };
    const BorderPairs& PairsOf(const std::vector<SRect>& extents, const BoundsGrid& grid);
    // The border's stretches of the last rebuild are this rebuild's.
    void KeepStretches(StripeKey border);

    // Lists of indices by slot: where each slot's list starts, and the lists in turn.
    struct SlotLists {
        std::vector<int> start;
        std::vector<int> items;
    };
    // How the last rebuild filed its curb returns by the border groups and streets of
    // their sides (borders: the count of borders, -1: none filed; sides: each curb
    // return's two border groups; firstOfId: each street's first entry of its id), the
    // curb returns it filed, in order (by address only), and the borders' keys.
    struct CornerFiling {
        std::vector<std::uintptr_t> made;
        std::vector<StripeKey> keys;
        int borders = -1;
        std::vector<std::pair<int, int>> sides;
        std::vector<int> firstOfId;
        SlotLists onBorders;
        SlotLists onStreets;
        // The curb returns of each of those lists: of the rebuild that filed them, read
        // only while the same ones are filed the same.
        std::vector<std::vector<kCrbRet*>> onBorderLists;
        std::vector<std::vector<kCrbRet*>> onStreetLists;
        // The tangents each border group was given as crossings by the curb returns of
        // its list (two each, NaN: none), all of them in order, and the edge's length
        // then (NaN: no record).
        std::vector<std::vector<std::pair<double, double>>> tangentsOf;
        std::vector<std::vector<double>> tangents;
        std::vector<double> lengths;
    };
    CornerFiling& KeptFiling() { return m_keptFiling; }

private:
    struct PairHash {
        size_t operator()(const PairKey& key) const;
    };
    struct Street {
        // The geometry's key (see kFigure::AppendGeometryKey).
        std::vector<std::uint64_t> key;
        SRect bounds;
        bool unchanged = false;
        // The rebuild that last met the street.
        unsigned stamp = 0;
    };
    template <class Map>
    static void Turn(Map& last, Map& next);
    // Lists of one rebuild by key, whose entries (room and all) are kept for the next
    // rebuilds' keys instead of being freed and made again.
    template <class Map>
    struct Recycled {
        Map map;
        std::vector<typename Map::node_type> spare;
        // The key's list: the one it has, or an empty one.
        typename Map::mapped_type& operator[](const typename Map::key_type& key);
        // Gives every entry to the spare ones.
        void Clear();
    };
    template <class Map>
    static void Turn(Map& last, Recycled<Map>& next);
    // The state takes the stripe's stored segments.
    static void PatternsOf(const olStrp& stripe, ZoneState& state);
    // At End, the old curb returns all kept: they, their bounds and the last stamp given
    // out become those the next rebuild compares with.
    void KeepOld();
    // The key's record, stamped (the member stamp) as written by this rebuild; given: the
    // last rebuild wrote it. Null between rebuilds.
    template <class Record, class Key>
    Record* Stamped(std::unordered_map<Key, Record>& records, const Key& key, unsigned Record::*stamp, bool& given);
    // ApplyZones on the stripe's state (of a street) given how the stripe gets the zones
    // (it then holds exactly those).
    template <class Apply>
    void ApplyZonesWith(ZoneState& state, olStrp& target, const std::vector<double>& zones, const Apply& apply);
    // SetZones on the stripe of the street (its main stripe, or the axis extension),
    // which the record of the rebuild first reads. owner: the street stripe the target is
    // part of, which then clears it (ClearMainZones, ClearAxisZones).
    void SetZones(int streetId, int stripeId, bool axis, olStrp& target, const std::vector<double>& zones,
                  kSCStrp* owner = nullptr);
    // The stripe is left as it is: it holds what the state says.
    bool KeepZonesWith(ZoneState& state, int streetId, const olStrp& target);
    // The stripe holds exactly those zones and patterns: it was known to and has not
    // changed since, or they read the same.
    static bool Holds(const olStrp& stripe, const ZoneState& state);
    // The zones are those held (start, end, length each), to the bit.
    static bool SameZones(const std::vector<std::unique_ptr<kZone>>& zones, const std::vector<double>& held);

    bool m_bEnabled = false;
    // The path of the layer's member, of the street's component (0: the list itself),
    // made in m_path (a rebuild stages some hundred): good until the next call.
    const kIndexPath& PathOf(int streetId, int memberId);
    kChangeSet* m_pChanges = nullptr;
    kIndexPath m_layerPath;
    kIndexPath m_path;
    std::unordered_map<int, Street> m_streets;
    // Where each street's geometry key is made before it is compared.
    std::vector<std::uint64_t> m_scratch;
    std::vector<int> m_ids;
    // The bounds of the streets that changed, came or went (left <= right, bottom <= top).
    std::vector<SRect> m_dirty;
    // The rectangle that holds them all (as they are), while there are any.
    SRect m_dirtySpan;
    const PairRange* FindLastPair(const PairKey& key);
    std::vector<PairRange> m_lastPairs, m_pairs;
    std::vector<Corner> m_corners;
    // The last rebuild's pairs by key (none: they are in that order), and where the next
    // look-up starts (pairs come in the order of the last rebuild's).
    std::vector<size_t> m_lastPairOrder;
    size_t m_nPairCursor = 0;
    using StretchMap = std::unordered_map<StripeKey, std::vector<Stretch>>;
    StretchMap m_lastStretches;
    Recycled<StretchMap> m_stretches;
    // The borders' zone states.
    std::unordered_map<StripeKey, ZoneState> m_zoneStates;
    OldFiling m_filing;
    CornerFiling m_keptFiling;
    // The old curb returns of the rebuild under way, and those of the last one when it
    // kept them all, with the last stamp given out when it ended and each one's bounds
    // then (and their union).
    std::vector<kCrbRet*> m_old;
    std::vector<kCrbRet*> m_lastOld;
    std::uint64_t m_nLastOldStamp = 0;
    std::vector<SRect> m_lastOldBounds;
    BoundsUnion m_curbReturnBounds;
    bool m_bLastOldKnown = false;
    // The old curb returns are the last rebuild's list (m_old is not filled).
    bool m_bOldListed = false;
    bool m_bOldAsLeft = false;
    bool m_bOldKept = false;
    std::vector<std::vector<double>> m_crossingRoom;
    ZonesRoom m_zonesRoom;
    AreasRoom m_areasRoom;
    std::unordered_map<int, AreaRecord> m_areaRecords;
    std::unordered_map<StripeKey, BorderRecord> m_borderRecords;
    // The extents the border pairs were worked out for (while known).
    BorderPairs m_borderPairs;
    // Room for the pairs patched from those, and for the borders whose extents moved.
    BorderPairs m_patchedPairs;
    std::vector<int> m_movedExtents;
    std::vector<SRect> m_pairExtents;
    bool m_bPairsKnown = false;
    size_t m_nBorderRecordsGiven = 0;
    // Counts the rebuilds; the stamp of the one under way.
    unsigned m_nStamp = 1;
    size_t m_nZoneStatesGiven = 0;
};
