// The street's pass of the intersection rebuild, in two stages: intersection areas (the
// curb returns at its edges become break lines across it, and the stretches between
// opening and closing breaks become its areas), then stripe zones (the interior stripes
// and axis extensions hidden inside the areas that ask for it). Each stage has its plain
// form, which StreetRebuildReference runs, and its form that takes back what the last
// rebuild worked out by the rule stated with it.
#include "kStrt.h"

#include "kBreakLine.h"
#include "kCrbRet.h"
#include "kInnerStripeIntersectColl.h"
#include "kSCInt.h"
#include "kSCStrp.h"
#include "StreetRebuildCache.h"

#include "common/application/kSettings.h"
#include "common/application/kScale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// How far from a curb return's apex its break line lies, when the setting cannot be read.
constexpr int kBreakLineSetbackFallback = 48;

using BreakLines = std::vector<kBreakLine>;
// Break lines of one list in order.
using BreakOrder = std::vector<const kBreakLine*>;
using AreaRecord = StreetRebuildCache::AreaRecord;
using AtEdge = AreaRecord::AtEdge;

// Pairs across the street: each curb return of side A, from the last, with the last
// curb return of the other list that makes a break line with it; both leave their lists.
template <class Make>
void PairAcross(std::vector<AtEdge>& a, std::vector<AtEdge>& b, BreakLines& breaks, const Make& make)
{
    // Paired ones are marked and leave at the end, the others keeping their order. Each
    // line is made in place at the end of the breaks, which keep it when it pairs.
    bool paired = false;
    breaks.emplace_back();
    // Pairs mostly take the last of b still there: the paired ones at its tail are not
    // walked again for every later curb return of a.
    AtEdge* const bs = b.data();
    size_t bEnd = b.size();
    for (size_t i = a.size(); i-- > 0;) {
        while (bEnd > 0 && !bs[bEnd - 1].curbReturn)
            --bEnd;
        for (size_t j = bEnd; j-- > 0;) {
            if (!bs[j].curbReturn || !make(a[i], bs[j], breaks.back()))
                continue;
            breaks.emplace_back();
            a[i].curbReturn = nullptr;
            bs[j].curbReturn = nullptr;
            paired = true;
            break;
        }
    }
    breaks.pop_back();
    if (paired) {
        const auto gone = [](const AtEdge& entry) { return !entry.curbReturn; };
        std::erase_if(a, gone);
        std::erase_if(b, gone);
    }
}

// With positions that are numbers: ascending by position, equal ones by their place in
// the list.
bool Before(const kBreakLine* p, const kBreakLine* q)
{
    return p->position < q->position || (p->position == q->position && p < q);
}

// Ascending by position; breaks at equal positions keep their order.
void SortByPosition(const BreakLines& breaks, BreakOrder& order)
{
    order.clear();
    bool ordered = true;
    for (const kBreakLine& line : breaks) {
        if (std::isnan(line.position))
            ordered = false;
        order.push_back(&line);
    }
    if (ordered) {
        const auto before = [](const kBreakLine* p, const kBreakLine* q) { return Before(p, q); };
        // Pairs are made from the street's end back: the breaks come mostly in reverse.
        const auto after = [](const kBreakLine* p, const kBreakLine* q) { return p->position > q->position; };
        if (std::is_sorted(order.begin(), order.end(), after) &&
            std::adjacent_find(order.begin(), order.end(), [](const kBreakLine* p, const kBreakLine* q) {
                return p->position == q->position;
            }) == order.end()) {
            std::reverse(order.begin(), order.end());
            return;
        }
        // No two compare equal: any sort gives the one order. Mostly in reverse, they are
        // turned and each moved back to its place, while that moves few.
        if (order.size() > 1 && before(order.back(), order.front()))
            std::reverse(order.begin(), order.end());
        size_t moves = 0;
        for (size_t i = 1; i < order.size(); ++i) {
            for (size_t j = i; j > 0 && before(order[j], order[j - 1]); --j) {
                std::swap(order[j], order[j - 1]);
                if (++moves > 4 * order.size()) {
                    std::sort(order.begin(), order.end(), before);
                    return;
                }
            }
        }
        return;
    }
    // Swaps of neighbours, whatever the positions compare as.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < order.size(); ++i) {
            if (order[i]->position > order[i + 1]->position) {
                std::swap(order[i], order[i + 1]);
                swapped = true;
            }
        }
    }
}

// The breaks in a kept order (their places in the list) when SortByPosition would give
// it: with every position a number, only one order has each break before the next.
bool InKeptOrder(const BreakLines& breaks, const std::vector<std::uint32_t>& kept, BreakOrder& order)
{
    if (kept.size() != breaks.size())
        return false;
    order.clear();
    for (const std::uint32_t at : kept) {
        if (at >= breaks.size() || std::isnan(breaks[at].position) ||
            (!order.empty() && !Before(order.back(), &breaks[at])))
            return false;
        order.push_back(&breaks[at]);
    }
    return true;
}

bool Closes(const kBreakLine& line)
{
    return line.areaBefore == 1;
}

// What an area is made of: its kind and the breaks it lies between (null: the street's
// start or end).
struct AreaPlan {
    BYTE kind = 0;
    const kBreakLine* first = nullptr;
    const kBreakLine* second = nullptr;
};

// One area for each stretch between an opening and a closing break, or between a break
// and an end of the street.
void PlanAreas(const BreakOrder& breaks, std::vector<AreaPlan>& plans)
{
    const size_t n = breaks.size();
    for (size_t i = 0; i < n; ++i) {
        const kBreakLine& line = *breaks[i];
        if (i == 0 && Closes(line) && line.pairing != kBreakLine::kSingle)
            plans.push_back({kSCInt::kKindStart, nullptr, &line});
        if (i == n - 1) {
            if (!Closes(line) && line.pairing != kBreakLine::kSingle)
                plans.push_back({kSCInt::kKindEnd, &line, nullptr});
            break;
        }
        if (Closes(line))
            continue;
        const kBreakLine* closing = nullptr;
        if (Closes(*breaks[i + 1])) {
            size_t k = i + 1;
            while (k + 1 < n && Closes(*breaks[k + 1]))
                ++k;
            closing = breaks[k];
        } else if (i + 2 < n && Closes(*breaks[i + 2])) {
            closing = breaks[i + 2];
        }
        if (closing)
            plans.push_back({kSCInt::kKindBetween, &line, closing});
    }
}

std::unique_ptr<kSCInt> MakeArea(const AreaPlan& plan, const kSCStrp& first, const kSCStrp& last)
{
    if (!plan.first)
        return std::make_unique<kSCInt>(first.Stripe().GetStart(), last.Stripe().GetStart(), *plan.second, plan.kind);
    if (!plan.second)
        return std::make_unique<kSCInt>(*plan.first, first.Stripe().GetEnd(), last.Stripe().GetEnd(), plan.kind);
    return std::make_unique<kSCInt>(*plan.first, *plan.second, plan.kind);
}

// The zones of one stripe of the collector (the main stripe or its axis extension)
// inside the hiding areas, as start, end and length each (zone objects are made only for
// a stripe that gets them). zoneIn(i, start, end): the stripe's stretch in area i.
template <class Collector, class ZoneIn>
void HiddenZones(const Collector& collector, const std::vector<kSCInt*>& areas, const ZoneIn& zoneIn,
                 std::vector<double>& zones)
{
    const double length = collector.StripeLength();
    // Room for a zone in every area, cut to those found at the end. Walked for every
    // stripe of a street a step reaches: the areas are read through a plain pointer.
    const size_t n = areas.size();
    kSCInt* const* area = areas.data();
    zones.resize(3 * n);
    double* next = zones.data();
    for (size_t i = 0; i < n; ++i) {
        double start = 0.0;
        double end = 0.0;
        if (!area[i]->HidesInteriorStripes() || !zoneIn(i, start, end))
            continue;
        next[0] = start;
        next[1] = end;
        next[2] = length;
        next += 3;
    }
    zones.resize(size_t(next - zones.data()));
}

// The zones worked out afresh.
template <class Collector>
void ZonesInside(kSCStrp& stripe, const std::vector<kSCInt*>& areas, std::vector<double>& zones)
{
    Collector collector(stripe);
    const auto zoneIn = [&](size_t i, double& start, double& end) { return collector.ZoneFor(*areas[i], start, end); };
    HiddenZones(collector, areas, zoneIn, zones);
}

// The zones with where the stripe met lines in the last rebuild and its stretch in each
// area as last worked out (known), taken where it was and written where it was not.
template <class Collector>
void ZonesInside(kSCStrp& stripe, const std::vector<kSCInt*>& areas, StreetRebuildCache& cache, int streetId,
                 AreaRecord::Slot& slot, AreaRecord::Zone* known, std::vector<double>& zones)
{
    Collector collector(stripe);
    const std::vector<StreetRebuildCache::LineHit>* last = nullptr;
    std::vector<StreetRebuildCache::LineHit>* next = nullptr;
    cache.OpenLineHits(slot, streetId, last, next);
    collector.UseLineHits(last, next);
    HiddenZones(
        collector, areas,
        [&](size_t i, double& start, double& end) {
            AreaRecord::Zone& zone = known[i];
            if (zone.state < 0)
                zone.state = collector.ZoneFor(*areas[i], zone.start, zone.end) ? 1 : 0;
            start = zone.start;
            end = zone.end;
            return zone.state == 1;
        },
        zones);
}

// Writes the sides of the street's curb returns over those a record holds, noting
// whether each was already there; a side that was not loses its break point.
class SideWriter
{
public:
    explicit SideWriter(AreaRecord& record)
        : m_record(record), m_held(record.sides), m_stamps(record.sideStamps), m_points(record.breakPoints)
    {
        m_stamps.resize(m_held.size(), 0);
    }
    void Add(const kCrbRet& curbReturn, int side)
    {
        // Most sides of a big layer's streets belong to curb returns no step touched:
        // their stamp says so without reading them.
        if (m_at < m_held.size() && m_stamps[m_at] == curbReturn.Stamp() &&
            m_held[m_at].curbReturn == curbReturn.GetId() && m_held[m_at].side == side) {
            ++m_at;
            return;
        }
        const AreaRecord::Side now = curbReturn.RecordOf(side);
        if (m_at >= m_held.size()) {
            m_held.push_back(now);
            m_stamps.push_back(0);
            Written(m_points.emplace_back());
        }
        Rewrite(m_at, curbReturn, now);
        ++m_at;
    }
    // The side at that place, held already, as it reads now.
    void Rewrite(size_t at, const kCrbRet& curbReturn, const AreaRecord::Side& now)
    {
        if (!(m_held[at] == now)) {
            m_held[at] = now;
            Written(m_points[at]);
        }
        // A side that does not read as equal to itself (a position not a number) is
        // read again every time.
        m_stamps[at] = now == now ? curbReturn.Stamp() : 0;
    }
    // No side written so far read otherwise than held.
    bool Held() const { return m_same; }
    // Ends the record; true when it holds what it held before.
    bool Same()
    {
        if (m_at != m_held.size()) {
            m_held.resize(m_at);
            m_stamps.resize(m_at);
            m_points.resize(m_at);
            m_same = false;
        }
        return m_same;
    }

private:
    void Written(AreaRecord::BreakPoint& point)
    {
        point = AreaRecord::BreakPoint();
        point.written = ++m_record.sideWrites;
        m_same = false;
    }

    AreaRecord& m_record;
    std::vector<AreaRecord::Side>& m_held;
    std::vector<std::uint64_t>& m_stamps;
    std::vector<AreaRecord::BreakPoint>& m_points;
    size_t m_at = 0;
    bool m_same = true;
};

// Where the street's edges start and end (first start, last start, first end, last
// end): the lines of the areas at the street's ends.
std::array<SPoint, 4> EndsOf(const kSCStrp& first, const kSCStrp& last)
{
    return {first.Stripe().GetStart(), last.Stripe().GetStart(), first.Stripe().GetEnd(), last.Stripe().GetEnd()};
}

// The area the plan makes has the kind, breaks and lines recorded; ends as EndsOf gives
// them.
bool MakesRecorded(const AreaPlan& plan, const std::array<SPoint, 4>& ends, const AreaRecord::Area& recorded)
{
    const auto sameBreak = [&](const kBreakLine* line, int at) {
        const std::int32_t* ids = recorded.curbReturns + 2 * at;
        const SPoint* lines = recorded.lines + 2 * at;
        if (!line)
            return ids[0] == 0 && ids[1] == 0 && lines[0] == ends[2 * at] && lines[1] == ends[2 * at + 1];
        return ids[0] == line->curbReturnA && ids[1] == line->curbReturnB && lines[0] == line->pointA &&
               lines[1] == line->pointB;
    };
    return recorded.kind == plan.kind && sameBreak(plan.first, 0) && sameBreak(plan.second, 1);
}

// The areas are those recorded.
bool AreasAsRecorded(const std::vector<kSCInt*>& areas, const std::vector<AreaRecord::Area>& recorded)
{
    if (areas.size() != recorded.size())
        return false;
    for (size_t i = 0; i < areas.size(); ++i) {
        if (!areas[i]->Holds(recorded[i]))
            return false;
    }
    return true;
}

// As kSCInt::SameBreaks, id by id.
bool SameBreaks(const AreaRecord::Area& p, const AreaRecord::Area& q)
{
    return p.curbReturns[0] == q.curbReturns[0] && p.curbReturns[1] == q.curbReturns[1] &&
           p.curbReturns[2] == q.curbReturns[2] && p.curbReturns[3] == q.curbReturns[3];
}

// madeAnew: by index, whether the area was made anew; any other is the one recorded at its
// place, which may have changed only its id and its hide setting.
void RecordAreas(const std::vector<kSCInt*>& areas, const std::vector<char>& madeAnew, AreaRecord& record)
{
    // The areas recorded before had no two with the same breaks: those kept still have
    // not, and only the ones made anew (a step makes one or two of a street's) need
    // comparing with the rest.
    constexpr size_t kFewAnew = 8;
    std::array<size_t, kFewAnew> anew{};
    size_t anewCount = 0;
    record.areas.resize(areas.size());
    AreaRecord::Area* const recorded = record.areas.data();
    const size_t n = areas.size();
    for (size_t i = 0; i < n; ++i) {
        AreaRecord::Area& entry = recorded[i];
        if (i < madeAnew.size() && !madeAnew[i]) {
            entry.id = areas[i]->GetId();
            entry.hide = areas[i]->HidesInteriorStripes() ? 1 : 0;
            continue;
        }
        areas[i]->GetRecord(entry);
        if (anewCount < kFewAnew)
            anew[anewCount] = i;
        ++anewCount;
    }
    if (record.breaksDistinct && anewCount <= kFewAnew) {
        bool distinct = true;
        for (size_t k = 0; k < anewCount && distinct; ++k) {
            const size_t i = anew[k];
            for (size_t j = 0; j < n && distinct; ++j)
                distinct = j == i || !SameBreaks(recorded[i], recorded[j]);
        }
        record.breaksDistinct = distinct;
        return;
    }
    // The breaks are the four curb return ids (kSCInt::SameBreaks).
    std::vector<std::array<std::int32_t, 4>> breaks(n);
    for (size_t i = 0; i < n; ++i)
        std::copy(std::begin(recorded[i].curbReturns), std::end(recorded[i].curbReturns), breaks[i].begin());
    std::sort(breaks.begin(), breaks.end());
    record.breaksDistinct = std::adjacent_find(breaks.begin(), breaks.end()) == breaks.end();
}

} // namespace

double kStrt::BreakLineSetback(const kScale& scale, kSettings& settings)
{
    return scale.ReadLengthSetting(settings, "StreetDefaults", "BreakLineSetback", "4 ft", kBreakLineSetbackFallback);
}

namespace {

// The break lines across the street (in the list's order) from its curb returns: pairs of
// them across, then pairs near each other, then each left over alone. pair(c, d, line)
// and near(width, c, d, line) make a line of two; the street's width is read only for
// curb returns left over.
template <class Pair, class Near>
void MakeBreaks(std::vector<AtEdge>& a, std::vector<AtEdge>& b, const kStCompList& components, int streetId,
                double setback, const kSCStrp& first, const kSCStrp& last, const Pair& pair, const Near& near,
                BreakLines& breaks, bool& widthRead, int& width)
{
    breaks.clear();
    PairAcross(a, b, breaks, pair);
    widthRead = !a.empty() || !b.empty();
    width = widthRead ? components.GetTotalWidth() : 0;
    if (widthRead)
        PairAcross(a, b, breaks,
                   [&](const AtEdge& c, const AtEdge& d, kBreakLine& line) { return near(width, c, d, line); });
    kBreakLine line;
    for (auto* list : {&a, &b}) {
        for (const AtEdge& entry : *list) {
            if (entry.curbReturn->MakeBreakLineSingle(streetId, first, last, setback, line))
                breaks.push_back(line);
        }
        list->clear();
    }
}

// The curb returns at the first edge (a), and at the last (b), each with its place among
// the street's sides; eachSide(curbReturn, side, index, atLast) is told each side in that
// order, with the curb return's index in the list and whether it is at the last edge.
template <class EachSide>
void SidesAtEdges(const std::vector<kCrbRet*>& curbReturns, int streetId, int firstId, std::vector<AtEdge>& a,
                  std::vector<AtEdge>& b, const EachSide& eachSide)
{
    a.clear();
    b.clear();
    a.reserve(curbReturns.size());
    b.reserve(curbReturns.size());
    for (size_t i = 0; i < curbReturns.size(); ++i) {
        const kCrbRet* curbReturn = curbReturns[i];
        int edge = 0;
        if (!curbReturn->GetEdgeOnStreet(streetId, edge))
            continue;
        (edge == firstId ? a : b).push_back({curbReturn, a.size() + b.size()});
        eachSide(*curbReturn, curbReturn->Street1() == streetId ? 1 : 2, i, edge != firstId);
    }
}

// What the intersection areas stage leaves for the stripe zones stage.
struct AreasMade {
    // The street's areas in order, and by index whether each was made anew in this
    // rebuild.
    const std::vector<kSCInt*>* areas = nullptr;
    const std::vector<char>* madeAnew = nullptr;
    // The areas are those of the last rebuild, all kept.
    bool keep = false;
    // The street's record, and whether the last rebuild wrote it and the street is as
    // it left it.
    AreaRecord* record = nullptr;
    bool given = false;
};

// Stage 3, intersection areas, taking back the last rebuild's work.
// In: the street's curb returns, the break-line setback, its edge stripes, its record in
// the cache. Out: its areas (AreasMade), the record written for the next rebuild.
// Reuse: an unchanged street whose curb returns' sides read as the record holds them, with
// the same setback (and width where it was read), and which holds the areas the record
// holds, keeps them all under new ids. Otherwise a side's break point is kept while the
// side reads the same at the same setback, a break line while both its sides do; an area
// the last rebuild left as it made it, which would be made the same again, stays in its
// place.
class AreaStage
{
public:
    AreaStage(kStCompList& components, int streetId, double setback, kSCStrp& first, kSCStrp& last,
              StreetRebuildCache& cache)
        : m_components(components), m_id(streetId), m_setback(setback), m_first(first), m_last(last),
          m_cache(cache), m_room(cache.AreaPassRoom())
    {
        bool fresh = false;
        m_record = cache.Areas(streetId, fresh);
        m_fresh = fresh;
        m_given = fresh && cache.Unchanged(streetId);
    }

    AreasMade Run(const std::vector<kCrbRet*>& curbReturns)
    {
        AreaRecord& record = *m_record;
        // Break points are kept for one setback.
        if (record.setback != m_setback || record.breakPoints.size() != record.sides.size())
            record.breakPoints.assign(record.sides.size(), AreaRecord::BreakPoint());
        // Most streets of a big layer are given the very curb returns of the last
        // rebuild, a few touched: only those are read.
        bool same = false;
        const bool patched = PatchSides(curbReturns, same);
        bool keep = patched ? same : ReadSides(curbReturns);
        keep = keep && m_given && record.setback == m_setback &&
               (!record.widthRead || record.width == m_components.GetTotalWidth());
        m_components.CollectIntersections(m_room.areas);
        m_room.madeAnew.clear();
        if (keep)
            keep = AreasAsRecorded(m_room.areas, record.areas);
        if (keep) {
            // A step re-cuts only what it can reach: a street whose areas are made of
            // nothing that changed is left as it is. The whole rebuild gives them new ids
            // as new areas would take.
            if (!m_cache.Recording()) {
                m_components.RenewIntersectionAreaIds(m_room.areas, record.breaksDistinct);
                for (size_t i = 0; i < m_room.areas.size(); ++i)
                    record.areas[i].id = m_room.areas[i]->GetId();
            }
        } else {
            if (patched)
                AtEdgesFromListed(curbReturns);
            m_cache.ComponentsChanging(m_id, false);
            MakeAreas();
        }
        return AreasMade{&m_room.areas, &m_room.madeAnew, keep, m_record, m_given};
    }

private:
    // When the street is given the curb returns the record lists, the same ones in the
    // same places, the sides of those whose stamps changed are read over the record's
    // (same: the record held them already). False, the record untouched, when the list
    // differs or a curb return that changed came to the street, left it or moved to its
    // other edge.
    bool PatchSides(const std::vector<kCrbRet*>& curbReturns, bool& same)
    {
        AreaRecord& record = *m_record;
        std::vector<AreaRecord::Listed>& listed = record.listed;
        if (!record.sidesListed || listed.size() != curbReturns.size() || record.firstEdge != m_first.GetId())
            return false;
        std::vector<size_t>& restamped = m_room.restamped;
        restamped.clear();
        // Walked for every street of the layer: the lists are read through plain pointers.
        const AreaRecord::Listed* held = listed.data();
        kCrbRet* const* given = curbReturns.data();
        for (size_t i = 0, n = listed.size(); i < n; ++i) {
            const kCrbRet& c = *given[i];
            if (held[i].id != c.GetId())
                return false;
            if (held[i].stamp != c.Stamp())
                restamped.push_back(i);
        }
        // Read before any is written: one that does not read as equal to itself is
        // read again every time, as a full read does.
        std::vector<AreaRecord::Side>& reread = m_room.reread;
        reread.clear();
        for (const size_t i : restamped) {
            const kCrbRet& c = *curbReturns[i];
            int edge = 0;
            const bool on = c.GetEdgeOnStreet(m_id, edge);
            if (on != (listed[i].at >= 0) || (on && (edge != record.firstEdge) != listed[i].atLast))
                return false;
            if (!on)
                continue;
            reread.push_back(c.RecordOf(c.Street1() == m_id ? 1 : 2));
            if (!(reread.back() == reread.back()))
                return false;
        }
        SideWriter sides(record);
        const AreaRecord::Side* next = reread.data();
        for (const size_t i : restamped) {
            const kCrbRet& c = *curbReturns[i];
            listed[i].stamp = c.Stamp();
            if (listed[i].at >= 0)
                sides.Rewrite(size_t(listed[i].at), c, *next++);
        }
        same = sides.Held();
        return true;
    }
    // The curb returns at the street's edges, as the record lists them.
    void AtEdgesFromListed(const std::vector<kCrbRet*>& curbReturns)
    {
        m_room.a.clear();
        m_room.b.clear();
        const std::vector<AreaRecord::Listed>& listed = m_record->listed;
        const AreaRecord::Listed* held = listed.data();
        kCrbRet* const* given = curbReturns.data();
        for (size_t i = 0, n = listed.size(); i < n; ++i) {
            if (held[i].at >= 0)
                (held[i].atLast ? m_room.b : m_room.a).push_back({given[i], size_t(held[i].at)});
        }
    }
    // Writes the sides of the curb returns at the street's edges over the record's and
    // lists the curb returns; true when the record held those sides already.
    bool ReadSides(const std::vector<kCrbRet*>& curbReturns)
    {
        AreaRecord& record = *m_record;
        SideWriter sides(record);
        record.listed.resize(curbReturns.size());
        for (size_t i = 0; i < curbReturns.size(); ++i)
            record.listed[i] = {curbReturns[i]->Stamp(), curbReturns[i]->GetId(), -1, false};
        std::int32_t at = 0;
        SidesAtEdges(curbReturns, m_id, m_first.GetId(), m_room.a, m_room.b,
                     [&](const kCrbRet& curbReturn, int side, size_t index, bool atLast) {
                         sides.Add(curbReturn, side);
                         record.listed[index].at = at++;
                         record.listed[index].atLast = atLast;
                     });
        const bool same = sides.Same();
        record.firstEdge = m_first.GetId();
        // A side read again every time (its stamp 0) lists nothing.
        record.sidesListed = std::find(record.sideStamps.begin(), record.sideStamps.end(), std::uint64_t(0)) ==
                             record.sideStamps.end();
        return same;
    }
    // A side's break point, worked out once for the setback.
    const AreaRecord::BreakPoint& PointOf(const AtEdge& entry)
    {
        AreaRecord::BreakPoint& point = m_record->breakPoints[entry.at];
        if (!point.known) {
            if (entry.curbReturn->Street1() == m_id)
                entry.curbReturn->BreakPointOnSide1(point.position, point.point, m_setback);
            else
                entry.curbReturn->BreakPointOnSide2(point.position, point.point, m_setback);
            point.known = true;
        }
        return point;
    }
    // Two sides that read as when they made a line make it again.
    bool Pair(const AtEdge& c, const AtEdge& d, kBreakLine& line)
    {
        AreaRecord::BreakPoint& made = m_record->breakPoints[c.at];
        const unsigned written = m_record->breakPoints[d.at].written;
        if (made.partner == std::int32_t(d.at) && made.partnerWritten == written) {
            line = made.line;
            return true;
        }
        const AreaRecord::BreakPoint& mine = PointOf(c);
        if (!c.curbReturn->MakeBreakLinePair(m_id, *d.curbReturn, mine.position, mine.point, PointOf(d).point, line))
            return false;
        made.partner = std::int32_t(d.at);
        made.partnerWritten = written;
        made.line = line;
        return true;
    }
    void MakeAreas();

    kStCompList& m_components;
    const int m_id;
    const double m_setback;
    kSCStrp& m_first;
    kSCStrp& m_last;
    StreetRebuildCache& m_cache;
    StreetRebuildCache::AreasRoom& m_room;
    AreaRecord* m_record = nullptr;
    bool m_fresh = false;
    bool m_given = false;
};

void AreaStage::MakeAreas()
{
    AreaRecord& record = *m_record;
    // The areas there are now are the old ones.
    std::vector<kSCInt*>& old = m_room.old;
    std::vector<kSCInt*>& areas = m_room.areas;
    old.swap(areas);
    areas.clear();
    bool widthRead = false;
    int width = 0;
    MakeBreaks(
        m_room.a, m_room.b, m_components, m_id, m_setback, m_first, m_last,
        [&](const AtEdge& c, const AtEdge& d, kBreakLine& line) { return Pair(c, d, line); },
        [&](int streetWidth, const AtEdge& c, const AtEdge& d, kBreakLine& line) {
            const AreaRecord::BreakPoint& mine = PointOf(c);
            return c.curbReturn->MakeBreakLineNear(m_id, streetWidth, *d.curbReturn, mine.position, mine.point,
                                                   PointOf(d).point, line);
        },
        m_room.breaks, widthRead, width);
    // A step mostly leaves the breaks in the order it found them.
    if (!InKeptOrder(m_room.breaks, record.breakOrder, m_room.order)) {
        SortByPosition(m_room.breaks, m_room.order);
        record.breakOrder.clear();
        for (const kBreakLine* line : m_room.order)
            record.breakOrder.push_back(std::uint32_t(line - m_room.breaks.data()));
    }
    std::vector<AreaPlan> plans;
    plans.reserve(m_room.order.size() + 1);
    PlanAreas(m_room.order, plans);
    std::vector<char>& asRecorded = m_room.asRecorded;
    asRecorded.assign(old.size(), 0);
    for (size_t i = 0; m_fresh && i < old.size() && i < record.areas.size(); ++i)
        asRecorded[i] = old[i]->Holds(record.areas[i]) ? 1 : 0;
    std::vector<std::unique_ptr<kSCInt>>& made = m_room.made;
    made.clear();
    made.resize(plans.size());
    const std::array<SPoint, 4> ends = EndsOf(m_first, m_last);
    for (size_t i = 0; i < plans.size(); ++i) {
        if (i >= old.size() || !asRecorded[i] || !MakesRecorded(plans[i], ends, record.areas[i]))
            made[i] = MakeArea(plans[i], m_first, m_last);
        areas.push_back(made[i] ? made[i].get() : old[i]);
        m_room.madeAnew.push_back(made[i] ? 1 : 0);
    }
    bool oldAsRecorded = m_fresh && old.size() == record.areas.size();
    for (size_t i = 0; oldAsRecorded && i < old.size(); ++i)
        oldAsRecorded = asRecorded[i] != 0;
    std::vector<std::unique_ptr<kShape>> gone;
    m_components.ReplaceIntersectionAreas(made, old, oldAsRecorded && record.breaksDistinct, &gone);
    m_cache.Discard(m_id, gone);
    record.setback = m_setback;
    record.widthRead = widthRead;
    record.width = width;
    RecordAreas(areas, m_room.madeAnew, record);
}

// Stage 4, stripe zones, taking back the last rebuild's work.
// In: the street's interior stripes and edges, the areas stage's outcome, the cache.
// Out: the interior stripes and axis extensions hidden inside the areas that ask for it.
// Reuse: with all areas kept, a stripe that holds the zones the last rebuild left it
// keeps them; otherwise a stripe's stretch in an area stays as worked out while the
// street is unchanged and the area was not made anew, and where a stripe meets the areas'
// lines is taken from the last rebuild while the street is unchanged.
class StripeZoneStage
{
public:
    StripeZoneStage(int streetId, const AreasMade& made, size_t innerCount, StreetRebuildCache& cache)
        : m_id(streetId), m_made(made), m_areas(*made.areas), m_slots(2 * innerCount + 2), m_cache(cache)
    {
        AreaRecord& record = *made.record;
        const size_t n = m_areas.size();
        if (!made.given || record.zoneAreas != n || record.zones.size() != m_slots * n) {
            record.zones.assign(m_slots * n, AreaRecord::Zone());
            record.zoneAreas = n;
        } else {
            const std::vector<char>& madeAnew = *made.madeAnew;
            for (size_t i = 0; i < madeAnew.size(); ++i) {
                for (size_t slot = 0; madeAnew[i] && slot < m_slots; ++slot)
                    record.zones[slot * n + i] = AreaRecord::Zone();
            }
        }
        record.stripes.resize(m_slots);
    }

    // The stripe (main stripe or axis extension) at that slot of the street's order.
    template <class Collector>
    void Hide(size_t index, kSCStrp& stripe, bool axis, bool any, std::vector<double>& zones)
    {
        AreaRecord::Slot& slot = StreetRebuildCache::SlotOf(*m_made.record, index, stripe.GetId(), axis);
        olStrp& target = axis ? stripe.AxisExtension() : stripe.Stripe();
        if (m_made.keep && m_cache.KeepZones(slot, m_id, target))
            return;
        zones.clear();
        if (any)
            ZonesInside<Collector>(stripe, m_areas, m_cache, m_id, slot,
                                   m_made.record->zones.data() + index * m_areas.size(), zones);
        m_cache.ApplyZones(slot, m_id, stripe, zones);
    }

private:
    const int m_id;
    const AreasMade& m_made;
    const std::vector<kSCInt*>& m_areas;
    const size_t m_slots;
    StreetRebuildCache& m_cache;
};

// The stripes of the street in the order of their slots: main stripe and axis extension
// of each interior one, then the axis extensions of the edges that have one.
// hide(index, stripe, axis, any) gives each its zones; any: there are areas to look in
// (an edge's axis extension is looked at even without areas).
template <class Hide>
void EachStripe(kSCStrp& first, kSCStrp& last, const std::vector<kSCStrp*>& inner, bool anyAreas, const Hide& hide)
{
    for (size_t j = 0; j < inner.size(); ++j) {
        kSCStrp& stripe = *inner[j];
        hide(2 * j, stripe, false, anyAreas);
        hide(2 * j + 1, stripe, true, anyAreas && stripe.HasAxisExtension());
    }
    for (size_t e = 0; e < 2; ++e) {
        kSCStrp& edge = e == 0 ? first : last;
        if (edge.HasAxisExtension())
            hide(2 * inner.size() + e, edge, true, true);
    }
}

} // namespace

void kStrt::RebuildIntersectionAreas(const std::vector<kStrt*>&, const std::vector<kCrbRet*>& curbReturns,
                                     const kScale& scale, kSettings& settings)
{
    kSCStrp* first = nullptr;
    kSCStrp* last = nullptr;
    std::vector<kSCStrp*> inner;
    if (!m_components.TakeEdgeStripes(first, last, inner) || !first || !last)
        return;
    MakeIntersectionAreas(curbReturns, BreakLineSetback(scale, settings), *first, *last);
    HideStripesInAreas(*first, *last, inner);
}

void kStrt::MakeIntersectionAreas(const std::vector<kCrbRet*>& curbReturns, double setback, kSCStrp& first,
                                  kSCStrp& last)
{
    const int id = GetId();
    std::vector<AtEdge> a;
    std::vector<AtEdge> b;
    SidesAtEdges(curbReturns, id, first.GetId(), a, b, [](const kCrbRet&, int, size_t, bool) {});
    BreakLines breaks;
    bool widthRead = false;
    int width = 0;
    MakeBreaks(
        a, b, m_components, id, setback, first, last,
        [&](const AtEdge& c, const AtEdge& d, kBreakLine& line) {
            return c.curbReturn->MakeBreakLinePair(id, *d.curbReturn, setback, line);
        },
        [&](int streetWidth, const AtEdge& c, const AtEdge& d, kBreakLine& line) {
            return c.curbReturn->MakeBreakLineNear(id, streetWidth, *d.curbReturn, setback, line);
        },
        breaks, widthRead, width);
    BreakOrder order;
    SortByPosition(breaks, order);
    std::vector<AreaPlan> plans;
    PlanAreas(order, plans);
    std::vector<std::unique_ptr<kSCInt>> made;
    for (const AreaPlan& plan : plans)
        made.push_back(MakeArea(plan, first, last));
    m_components.ReplaceIntersectionAreas(made);
}

void kStrt::HideStripesInAreas(kSCStrp& first, kSCStrp& last, const std::vector<kSCStrp*>& inner)
{
    const std::vector<kSCInt*> areas = m_components.IntersectionAreas();
    std::vector<double> zones;
    EachStripe(first, last, inner, !areas.empty(), [&](size_t, kSCStrp& stripe, bool axis, bool any) {
        zones.clear();
        if (any && axis)
            ZonesInside<kAxisExtensionIntersectColl>(stripe, areas, zones);
        else if (any)
            ZonesInside<kInnerStripeIntersectColl>(stripe, areas, zones);
        // Each stripe is cleared, then given the zones the hiding areas make on it.
        if (axis)
            stripe.ClearAxisZones();
        else
            stripe.ClearMainZones();
        if (!zones.empty())
            (axis ? stripe.AxisExtension() : stripe.Stripe()).SetZones(zones);
    });
}

void kStrt::RebuildIntersectionAreas(const std::vector<kCrbRet*>& curbReturns, double setback, kSCStrp& first,
                                     kSCStrp& last, const std::vector<kSCStrp*>& inner, StreetRebuildCache& cache)
{
    // A cache that cannot tell streets apart (two share an id) keeps nothing for them.
    if (!cache.Enabled()) {
        cache.ComponentsChanging(GetId(), true);
        MakeIntersectionAreas(curbReturns, setback, first, last);
        HideStripesInAreas(first, last, inner);
        return;
    }
    const AreasMade made = AreaStage(m_components, GetId(), setback, first, last, cache).Run(curbReturns);
    StripeZoneStage stage(GetId(), made, inner.size(), cache);
    std::vector<double>& zones = cache.AreaPassRoom().zones;
    EachStripe(first, last, inner, !made.areas->empty(), [&](size_t index, kSCStrp& stripe, bool axis, bool any) {
        if (axis)
            stage.Hide<kAxisExtensionIntersectColl>(index, stripe, true, any, zones);
        else
            stage.Hide<kInnerStripeIntersectColl>(index, stripe, false, any, zones);
    });
}
