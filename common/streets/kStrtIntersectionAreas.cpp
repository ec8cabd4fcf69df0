// The street's pass of the intersection rebuild: the curb returns at its edges become
// break lines across it, and the stretches between opening and closing breaks become
// its intersection areas.
#include "kStrt.h"

#include "kBreakLine.h"
#include "kCrbRet.h"
#include "kInnerStripeIntersectColl.h"
#include "kSCInt.h"
#include "kSCStrp.h"
#include "StreetRebuildCache.h"

#include "common/application/kScale.h"

#include <algorithm>
#include <array>
#include <cmath>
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
    // Paired ones are marked and leave at the end, the others keeping their order.
    kBreakLine line;
    bool paired = false;
    for (size_t i = a.size(); i-- > 0;) {
        for (size_t j = b.size(); j-- > 0;) {
            if (!b[j].curbReturn || !make(a[i], b[j], line))
                continue;
            breaks.push_back(line);
            a[i].curbReturn = nullptr;
            b[j].curbReturn = nullptr;
            paired = true;
            break;
        }
    }
    if (paired) {
        const auto gone = [](const AtEdge& entry) { return !entry.curbReturn; };
        std::erase_if(a, gone);
        std::erase_if(b, gone);
    }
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
        // Positions are ordered: equal ones by their place in the list.
        const auto before = [](const kBreakLine* p, const kBreakLine* q) {
            return p->position < q->position || (p->position == q->position && p < q);
        };
        // Pairs are made from the street's end back: the breaks come mostly in reverse.
        const auto after = [](const kBreakLine* p, const kBreakLine* q) { return p->position > q->position; };
        if (std::is_sorted(order.begin(), order.end(), after) &&
            std::adjacent_find(order.begin(), order.end(), [](const kBreakLine* p, const kBreakLine* q) {
                return p->position == q->position;
            }) == order.end())
            std::reverse(order.begin(), order.end());
        else
            std::sort(order.begin(), order.end(), before);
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
// a stripe that gets them). known: the stripe's stretch in each area as last worked out,
// taken where it was and written where it was not.
template <class Collector>
void ZonesInside(kSCStrp& stripe, const std::vector<kSCInt*>& areas, StreetRebuildCache* cache, int streetId,
                 AreaRecord::Slot* slot, AreaRecord::Zone* known, std::vector<double>& zones)
{
    zones.clear();
    Collector collector(stripe);
    if (cache && slot) {
        const std::vector<StreetRebuildCache::LineHit>* last = nullptr;
        std::vector<StreetRebuildCache::LineHit>* next = nullptr;
        cache->OpenLineHits(*slot, streetId, last, next);
        collector.UseLineHits(last, next);
    }
    const double length = collector.StripeLength();
    // Room for a zone in every area, cut to those found at the end.
    zones.resize(3 * areas.size());
    double* next = zones.data();
    const auto add = [&](double start, double end) {
        next[0] = start;
        next[1] = end;
        next[2] = length;
        next += 3;
    };
    for (size_t i = 0; i < areas.size(); ++i) {
        if (!areas[i]->HidesInteriorStripes())
            continue;
        if (!known) {
            double start = 0.0;
            double end = 0.0;
            if (collector.ZoneFor(*areas[i], start, end))
                add(start, end);
            continue;
        }
        AreaRecord::Zone& zone = known[i];
        if (zone.state < 0)
            zone.state = collector.ZoneFor(*areas[i], zone.start, zone.end) ? 1 : 0;
        if (zone.state == 1)
            add(zone.start, zone.end);
    }
    zones.resize(size_t(next - zones.data()));
}

AreaRecord::Side SideOf(const kCrbRet& curbReturn, int side)
{
    const bool first = side == 1;
    AreaRecord::Side entry;
    entry.curbReturn = curbReturn.GetId();
    entry.side = side;
    entry.edge = first ? curbReturn.Edge1() : curbReturn.Edge2();
    entry.otherStreet = first ? curbReturn.Street2() : curbReturn.Street1();
    entry.otherEdge = first ? curbReturn.Edge2() : curbReturn.Edge1();
    entry.apex = curbReturn.Apex();
    entry.tangent = first ? curbReturn.Tangent1() : curbReturn.Tangent2();
    entry.crossPos = first ? curbReturn.CrossPos1() : curbReturn.CrossPos2();
    entry.tangentPos = first ? curbReturn.TangentPos1() : curbReturn.TangentPos2();
    return entry;
}

// Writes the sides of the street's curb returns over those a record holds, noting
// whether each was already there; a side that was not loses its break point.
class SideWriter
{
public:
    explicit SideWriter(AreaRecord& record) : m_record(record), m_held(record.sides), m_points(record.breakPoints) {}
    void Add(const kCrbRet& curbReturn, int side)
    {
        if (m_at < m_held.size()) {
            const AreaRecord::Side now = SideOf(curbReturn, side);
            if (!(m_held[m_at] == now)) {
                m_held[m_at] = now;
                Written(m_points[m_at]);
            }
        } else {
            m_held.push_back(SideOf(curbReturn, side));
            Written(m_points.emplace_back());
        }
        ++m_at;
    }
    // Ends the record; true when it holds what it held before.
    bool Same()
    {
        if (m_at != m_held.size()) {
            m_held.resize(m_at);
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
    std::vector<AreaRecord::BreakPoint>& m_points;
    size_t m_at = 0;
    bool m_same = true;
};

// An area whose style has a chain of its own is never the same as one recorded.
bool AreaOf(const kSCInt& area, AreaRecord::Area& entry)
{
    const kStyleHead& style = area.GetStyle();
    entry.id = area.GetId();
    entry.kind = area.Kind();
    entry.hide = area.HidesInteriorStripes() ? 1 : 0;
    entry.curbReturns[0] = area.FirstCurbReturnIds()[0];
    entry.curbReturns[1] = area.FirstCurbReturnIds()[1];
    entry.curbReturns[2] = area.SecondCurbReturnIds()[0];
    entry.curbReturns[3] = area.SecondCurbReturnIds()[1];
    entry.lines[0] = area.FirstEdge().start;
    entry.lines[1] = area.FirstEdge().end;
    entry.lines[2] = area.SecondEdge().start;
    entry.lines[3] = area.SecondEdge().end;
    entry.styleFlags = style.GetFlags();
    entry.styleHollow = style.GetHollow();
    entry.lineWidth = style.GetRawLineWidth();
    return style.GetNext() == nullptr;
}

// The area the plan makes has the kind, breaks and lines recorded.
bool MakesRecorded(const AreaPlan& plan, const kSCStrp& first, const kSCStrp& last, const AreaRecord::Area& recorded)
{
    const auto sameBreak = [&](const kBreakLine* line, const SPoint& p, const SPoint& q, int at) {
        const std::int32_t* ids = recorded.curbReturns + 2 * at;
        const SPoint* lines = recorded.lines + 2 * at;
        if (!line)
            return ids[0] == 0 && ids[1] == 0 && lines[0] == p && lines[1] == q;
        return ids[0] == line->curbReturnA && ids[1] == line->curbReturnB && lines[0] == line->pointA &&
               lines[1] == line->pointB;
    };
    return recorded.kind == plan.kind &&
           sameBreak(plan.first, first.Stripe().GetStart(), last.Stripe().GetStart(), 0) &&
           sameBreak(plan.second, first.Stripe().GetEnd(), last.Stripe().GetEnd(), 1);
}

// The areas are those recorded.
bool AreasAsRecorded(const std::vector<kSCInt*>& areas, const std::vector<AreaRecord::Area>& recorded)
{
    if (areas.size() != recorded.size())
        return false;
    AreaRecord::Area entry;
    for (size_t i = 0; i < areas.size(); ++i) {
        if (!AreaOf(*areas[i], entry) || !(entry == recorded[i]))
            return false;
    }
    return true;
}

// madeAnew: by index, whether the area was made anew; any other is the one recorded at its
// place, which may have changed only its id and its hide setting.
void RecordAreas(const std::vector<kSCInt*>& areas, const std::vector<char>& madeAnew, AreaRecord& record)
{
    record.areas.resize(areas.size());
    // The breaks are the four curb return ids (kSCInt::SameBreaks).
    std::vector<std::array<std::int32_t, 4>> breaks(areas.size());
    for (size_t i = 0; i < areas.size(); ++i) {
        AreaRecord::Area& entry = record.areas[i];
        if (i < madeAnew.size() && !madeAnew[i]) {
            entry.id = areas[i]->GetId();
            entry.hide = areas[i]->HidesInteriorStripes() ? 1 : 0;
        } else {
            AreaOf(*areas[i], entry);
        }
        std::copy(std::begin(entry.curbReturns), std::end(entry.curbReturns), breaks[i].begin());
    }
    std::sort(breaks.begin(), breaks.end());
    record.breaksDistinct = std::adjacent_find(breaks.begin(), breaks.end()) == breaks.end();
}

} // namespace

double kStrt::BreakLineSetback(const kScale& scale)
{
    return scale.ReadLengthSetting("StreetDefaults", "BreakLineSetback", "4 ft", kBreakLineSetbackFallback);
}

void kStrt::RebuildIntersectionAreas(const std::vector<kStrt*>&, const std::vector<kCrbRet*>& curbReturns,
                                     const kScale& scale)
{
    kSCStrp* first = nullptr;
    kSCStrp* last = nullptr;
    std::vector<kSCStrp*> inner;
    if (!m_components.TakeEdgeStripes(first, last, inner) || !first || !last)
        return;
    RebuildIntersectionAreas(curbReturns, BreakLineSetback(scale), *first, *last, inner);
}

void kStrt::RebuildIntersectionAreas(const std::vector<kCrbRet*>& curbReturns, double setback, kSCStrp& firstEdge,
                                     kSCStrp& lastEdge, const std::vector<kSCStrp*>& inner, StreetRebuildCache* cache)
{
    kSCStrp* first = &firstEdge;
    kSCStrp* last = &lastEdge;
    const int id = GetId();
    StreetRebuildCache::AreasRoom ownRoom;
    StreetRebuildCache::AreasRoom& room = cache ? cache->AreaPassRoom() : ownRoom;
    // The curb returns at the first edge, and at the last.
    std::vector<AtEdge>& a = room.a;
    std::vector<AtEdge>& b = room.b;
    a.clear();
    b.clear();
    bool fresh = false;
    AreaRecord* record = cache ? cache->Areas(id, fresh) : nullptr;
    const bool given = fresh && cache->Unchanged(id);
    AreaRecord scratch;
    AreaRecord& held = record ? *record : scratch;
    // Break points are kept for one setback.
    if (held.setback != setback || held.breakPoints.size() != held.sides.size())
        held.breakPoints.assign(held.sides.size(), AreaRecord::BreakPoint());
    SideWriter sides(held);
    a.reserve(curbReturns.size());
    b.reserve(curbReturns.size());
    const int firstId = first->GetId();
    for (const kCrbRet* curbReturn : curbReturns) {
        int edge = 0;
        if (!curbReturn->GetEdgeOnStreet(id, edge))
            continue;
        (edge == firstId ? a : b).push_back({curbReturn, a.size() + b.size()});
        sides.Add(*curbReturn, curbReturn->Street1() == id ? 1 : 2);
    }
    // An unchanged street whose curb returns read the same and which holds the areas the
    // last rebuild left it would get the same areas again: they stay, under new ids.
    bool keep = sides.Same() && given && record->setback == setback &&
                (!record->widthRead || record->width == m_components.GetTotalWidth());
    std::vector<kSCInt*>& areas = room.areas;
    m_components.IntersectionAreas(areas);
    // The areas made anew in this rebuild (by index).
    std::vector<char>& madeAnew = room.madeAnew;
    madeAnew.clear();
    if (keep)
        keep = AreasAsRecorded(areas, record->areas);
    if (keep) {
        m_components.RenewIntersectionAreaIds(areas, record->breaksDistinct);
        for (size_t i = 0; i < areas.size(); ++i)
            record->areas[i].id = areas[i]->GetId();
    } else {
        // The areas there are now are the old ones.
        std::vector<kSCInt*>& old = room.old;
        old.swap(areas);
        areas.clear();
        BreakLines& breaks = room.breaks;
        breaks.clear();
        // A side's break point, worked out once for the setback.
        const auto pointOf = [&](const AtEdge& entry) -> const AreaRecord::BreakPoint& {
            AreaRecord::BreakPoint& point = held.breakPoints[entry.at];
            if (!point.known) {
                if (entry.curbReturn->Street1() == id)
                    entry.curbReturn->BreakPointOnSide1(point.position, point.point, setback);
                else
                    entry.curbReturn->BreakPointOnSide2(point.position, point.point, setback);
                point.known = true;
            }
            return point;
        };
        PairAcross(a, b, breaks, [&](const AtEdge& c, const AtEdge& d, kBreakLine& line) {
            // Two sides that read as when they made a line make it again.
            AreaRecord::BreakPoint& made = held.breakPoints[c.at];
            const unsigned written = held.breakPoints[d.at].written;
            if (made.partner == std::int32_t(d.at) && made.partnerWritten == written) {
                line = made.line;
                return true;
            }
            const AreaRecord::BreakPoint& mine = pointOf(c);
            if (!c.curbReturn->MakeBreakLinePair(id, *d.curbReturn, mine.position, mine.point, pointOf(d).point,
                                                 line))
                return false;
            made.partner = std::int32_t(d.at);
            made.partnerWritten = written;
            made.line = line;
            return true;
        });
        // The street's width is read only for curb returns left over.
        const bool widthRead = !a.empty() || !b.empty();
        const int width = widthRead ? m_components.GetTotalWidth() : 0;
        if (widthRead) {
            PairAcross(a, b, breaks, [&](const AtEdge& c, const AtEdge& d, kBreakLine& line) {
                const AreaRecord::BreakPoint& mine = pointOf(c);
                return c.curbReturn->MakeBreakLineNear(id, width, *d.curbReturn, mine.position, mine.point,
                                                       pointOf(d).point, line);
            });
        }
        kBreakLine line;
        for (auto* list : {&a, &b}) {
            for (const AtEdge& entry : *list) {
                if (entry.curbReturn->MakeBreakLineSingle(id, *first, *last, setback, line))
                    breaks.push_back(line);
            }
            list->clear();
        }
        BreakOrder& order = room.order;
        SortByPosition(breaks, order);

        // An area the last rebuild left as it made it, and which would be made the same
        // again, stays in its place; the others are made anew.
        std::vector<AreaPlan> plans;
        plans.reserve(order.size() + 1);
        PlanAreas(order, plans);
        const bool recorded = record && fresh;
        bool oldAsRecorded = recorded && old.size() == record->areas.size();
        std::vector<char>& asRecorded = room.asRecorded;
        asRecorded.assign(old.size(), 0);
        AreaRecord::Area entry;
        for (size_t i = 0; recorded && i < old.size() && i < record->areas.size(); ++i)
            asRecorded[i] = AreaOf(*old[i], entry) && entry == record->areas[i] ? 1 : 0;
        std::vector<std::unique_ptr<kSCInt>>& made = room.made;
        made.clear();
        made.resize(plans.size());
        for (size_t i = 0; i < plans.size(); ++i) {
            if (i >= old.size() || !asRecorded[i] || !MakesRecorded(plans[i], *first, *last, record->areas[i]))
                made[i] = MakeArea(plans[i], *first, *last);
            areas.push_back(made[i] ? made[i].get() : old[i]);
            madeAnew.push_back(made[i] ? 1 : 0);
        }
        for (size_t i = 0; oldAsRecorded && i < old.size(); ++i)
            oldAsRecorded = asRecorded[i] != 0;
        m_components.ReplaceIntersectionAreas(made, old, oldAsRecorded && record->breaksDistinct);
        if (record) {
            record->setback = setback;
            record->widthRead = widthRead;
            record->width = width;
            RecordAreas(areas, madeAnew, *record);
        }
    }

    // A stripe's stretch in an area stays where the street and the area are as before.
    const size_t slots = 2 * inner.size() + 2;
    if (record) {
        if (!given || record->zoneAreas != areas.size() || record->zones.size() != slots * areas.size()) {
            record->zones.assign(slots * areas.size(), AreaRecord::Zone());
            record->zoneAreas = areas.size();
        } else {
            for (size_t i = 0; i < madeAnew.size(); ++i) {
                for (size_t slot = 0; madeAnew[i] && slot < slots; ++slot)
                    record->zones[slot * areas.size() + i] = AreaRecord::Zone();
            }
        }
    }
    const auto known = [&](size_t slot) { return record ? record->zones.data() + slot * areas.size() : nullptr; };
    if (record)
        record->stripes.resize(slots);
    // What the rebuilds keep of the stripe at that place.
    const auto slotOf = [&](size_t index, const kSCStrp& stripe, bool axis) -> AreaRecord::Slot* {
        return record ? &StreetRebuildCache::SlotOf(*record, index, stripe.GetId(), axis) : nullptr;
    };
    // With the same areas a stripe that stands as the last rebuild left it keeps its zones.
    const auto kept = [&](AreaRecord::Slot* slot, const olStrp& stripe) {
        return keep && slot && cache->KeepZones(*slot, id, stripe);
    };
    std::vector<double>& zones = room.zones;
    for (size_t j = 0; j < inner.size(); ++j) {
        kSCStrp* stripe = inner[j];
        AreaRecord::Slot* main = slotOf(2 * j, *stripe, false);
        if (!kept(main, stripe->Stripe())) {
            zones.clear();
            if (!areas.empty())
                ZonesInside<kInnerStripeIntersectColl>(*stripe, areas, cache, id, main, known(2 * j), zones);
            StreetRebuildCache::ApplyZones(cache, main, id, stripe->Stripe(), zones);
        }
        AreaRecord::Slot* axis = slotOf(2 * j + 1, *stripe, true);
        if (!kept(axis, stripe->AxisExtension())) {
            zones.clear();
            if (!areas.empty() && stripe->HasAxisExtension())
                ZonesInside<kAxisExtensionIntersectColl>(*stripe, areas, cache, id, axis, known(2 * j + 1), zones);
            StreetRebuildCache::ApplyZones(cache, axis, id, stripe->AxisExtension(), zones);
        }
    }
    for (size_t e = 0; e < 2; ++e) {
        kSCStrp* edge = e == 0 ? first : last;
        if (!edge->HasAxisExtension())
            continue;
        AreaRecord::Slot* axis = slotOf(2 * inner.size() + e, *edge, true);
        if (kept(axis, edge->AxisExtension()))
            continue;
        ZonesInside<kAxisExtensionIntersectColl>(*edge, areas, cache, id, axis, known(2 * inner.size() + e), zones);
        StreetRebuildCache::ApplyZones(cache, axis, id, edge->AxisExtension(), zones);
    }
}
