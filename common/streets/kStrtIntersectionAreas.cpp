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

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// How far from a curb return's apex its break line lies, when the setting cannot be read.
constexpr int kBreakLineSetbackFallback = 48;

using BreakLines = std::vector<std::unique_ptr<kBreakLine>>;

// Pairs across the street: each curb return of side A, from the last, with the last
// curb return of the other list that makes a break line with it; both leave their lists.
void PairAcross(std::vector<const kCrbRet*>& a, std::vector<const kCrbRet*>& b, BreakLines& breaks,
                const std::function<kBreakLine*(const kCrbRet&, const kCrbRet&)>& make)
{
    for (int i = static_cast<int>(a.size()) - 1; i >= 0; --i) {
        for (int j = static_cast<int>(b.size()) - 1; j >= 0; --j) {
            kBreakLine* line = make(*a[static_cast<size_t>(i)], *b[static_cast<size_t>(j)]);
            if (!line)
                continue;
            breaks.emplace_back(line);
            a.erase(a.begin() + i);
            b.erase(b.begin() + j);
            break;
        }
    }
}

// Ascending by position; breaks at equal positions keep their order.
void SortByPosition(BreakLines& breaks)
{
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (size_t i = 0; i + 1 < breaks.size(); ++i) {
            if (breaks[i]->position > breaks[i + 1]->position) {
                std::swap(breaks[i], breaks[i + 1]);
                swapped = true;
            }
        }
    }
}

bool Closes(const kBreakLine& line)
{
    return line.areaBefore == 1;
}

// One area for each stretch between an opening and a closing break, or between a break
// and an end of the street.
void MakeAreas(const BreakLines& breaks, const kSCStrp& first, const kSCStrp& last,
               std::vector<std::unique_ptr<kSCInt>>& areas)
{
    const size_t n = breaks.size();
    for (size_t i = 0; i < n; ++i) {
        const kBreakLine& line = *breaks[i];
        if (i == 0 && Closes(line) && line.pairing != kBreakLine::kSingle)
            areas.push_back(std::make_unique<kSCInt>(first.Stripe().GetStart(), last.Stripe().GetStart(), line,
                                                     kSCInt::kKindStart));
        if (i == n - 1) {
            if (!Closes(line) && line.pairing != kBreakLine::kSingle)
                areas.push_back(std::make_unique<kSCInt>(line, first.Stripe().GetEnd(), last.Stripe().GetEnd(),
                                                         kSCInt::kKindEnd));
            break;
        }
        if (Closes(line))
            continue;
        const kBreakLine* closing = nullptr;
        if (Closes(*breaks[i + 1])) {
            size_t k = i + 1;
            while (k + 1 < n && Closes(*breaks[k + 1]))
                ++k;
            closing = breaks[k].get();
        } else if (i + 2 < n && Closes(*breaks[i + 2])) {
            closing = breaks[i + 2].get();
        }
        if (closing)
            areas.push_back(std::make_unique<kSCInt>(line, *closing, kSCInt::kKindBetween));
    }
}

// The zones of one stripe of the collector (the main stripe or its axis extension)
// inside the hiding areas.
template <class Collector>
kZoneArray ZonesInside(kSCStrp& stripe, const std::vector<kSCInt*>& areas, StreetRebuildCache* cache, int streetId)
{
    Collector collector(stripe);
    if (cache) {
        const bool axis = std::is_same_v<Collector, kAxisExtensionIntersectColl>;
        const StreetRebuildCache::StripeKey key = StreetRebuildCache::KeyOf(streetId, stripe.GetId());
        std::vector<StreetRebuildCache::LineHit>& next = cache->LineHits(key, axis);
        next.clear();
        collector.UseLineHits(cache->LastLineHits(key, axis), &next);
    }
    for (const kSCInt* area : areas) {
        if (area->HidesInteriorStripes())
            collector.AddZoneFor(*area);
    }
    return collector.TakeZones();
}

using AreaRecord = StreetRebuildCache::AreaRecord;

// Writes entries over those a record holds, noting whether each was already there.
template <class T>
class Overwrite
{
public:
    explicit Overwrite(std::vector<T>& held) : m_held(held) {}
    void Add(const T& entry)
    {
        if (m_at < m_held.size()) {
            m_same = m_same && m_held[m_at] == entry;
            m_held[m_at] = entry;
        } else {
            m_held.push_back(entry);
            m_same = false;
        }
        ++m_at;
    }
    // Ends the record; true when it holds what it held before.
    bool Same()
    {
        if (m_at != m_held.size()) {
            m_held.resize(m_at);
            m_same = false;
        }
        return m_same;
    }

private:
    std::vector<T>& m_held;
    size_t m_at = 0;
    bool m_same = true;
};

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

void RecordAreas(const std::vector<kSCInt*>& areas, AreaRecord& record)
{
    record.areas.resize(areas.size());
    record.breaksDistinct = true;
    for (size_t i = 0; i < areas.size(); ++i) {
        AreaOf(*areas[i], record.areas[i]);
        for (size_t j = 0; j < i && record.breaksDistinct; ++j)
            record.breaksDistinct = !areas[j]->SameBreaks(*areas[i]);
    }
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
    // The curb returns at the first edge, and at the last.
    std::vector<const kCrbRet*> a;
    std::vector<const kCrbRet*> b;
    a.reserve(curbReturns.size());
    b.reserve(curbReturns.size());
    bool given = false;
    AreaRecord* record = cache ? cache->Areas(id, given) : nullptr;
    std::vector<AreaRecord::Side> scratch;
    Overwrite<AreaRecord::Side> sides(record ? record->sides : scratch);
    for (const kCrbRet* curbReturn : curbReturns) {
        int edge = 0;
        if (!curbReturn->GetEdgeOnStreet(id, edge))
            continue;
        (edge == first->GetId() ? a : b).push_back(curbReturn);
        if (record)
            sides.Add(SideOf(*curbReturn, curbReturn->Street1() == id ? 1 : 2));
    }
    // An unchanged street whose curb returns read the same and which holds the areas the
    // last rebuild left it would get the same areas again: they stay, under new ids.
    bool keep = sides.Same() && given && record->setback == setback &&
                (!record->widthRead || record->width == m_components.GetTotalWidth());
    std::vector<kSCInt*> areas;
    if (keep) {
        areas = m_components.IntersectionAreas();
        keep = AreasAsRecorded(areas, record->areas);
    }
    if (keep) {
        m_components.RenewIntersectionAreaIds(areas, record->breaksDistinct);
        for (size_t i = 0; i < areas.size(); ++i)
            record->areas[i].id = areas[i]->GetId();
    } else {
        areas.clear();
        BreakLines breaks;
        PairAcross(a, b, breaks, [&](const kCrbRet& c, const kCrbRet& d) {
            return c.MakeBreakLinePair(id, d, setback);
        });
        // The street's width is read only for curb returns left over.
        const bool widthRead = !a.empty() || !b.empty();
        const int width = widthRead ? m_components.GetTotalWidth() : 0;
        if (widthRead) {
            PairAcross(a, b, breaks, [&](const kCrbRet& c, const kCrbRet& d) {
                return c.MakeBreakLineNear(id, width, d, setback);
            });
        }
        for (auto* list : {&a, &b}) {
            for (const kCrbRet* curbReturn : *list) {
                if (kBreakLine* line = curbReturn->MakeBreakLineSingle(id, *first, *last, setback))
                    breaks.emplace_back(line);
            }
            list->clear();
        }
        SortByPosition(breaks);

        std::vector<std::unique_ptr<kSCInt>> made;
        MakeAreas(breaks, *first, *last, made);
        breaks.clear();
        for (const auto& area : made)
            areas.push_back(area.get());
        m_components.ReplaceIntersectionAreas(made);
        if (record) {
            record->setback = setback;
            record->widthRead = widthRead;
            record->width = width;
            RecordAreas(areas, *record);
        }
    }

    // With the same areas a stripe that stands as the last rebuild left it keeps its zones.
    const auto kept = [&](StreetRebuildCache::StripeKey key, bool axis, const olStrp& stripe) {
        return keep && cache->KeepZones(key, axis, stripe);
    };
    for (kSCStrp* stripe : inner) {
        const StreetRebuildCache::StripeKey key = StreetRebuildCache::KeyOf(id, stripe->GetId());
        if (!kept(key, false, stripe->Stripe())) {
            kZoneArray zones;
            if (!areas.empty())
                zones = ZonesInside<kInnerStripeIntersectColl>(*stripe, areas, cache, id);
            StreetRebuildCache::ApplyZones(cache, key, false, stripe->Stripe(), zones);
        }
        if (!kept(key, true, stripe->AxisExtension())) {
            kZoneArray zones;
            if (!areas.empty() && stripe->HasAxisExtension())
                zones = ZonesInside<kAxisExtensionIntersectColl>(*stripe, areas, cache, id);
            StreetRebuildCache::ApplyZones(cache, key, true, stripe->AxisExtension(), zones);
        }
    }
    for (kSCStrp* edge : {first, last}) {
        if (!edge->HasAxisExtension())
            continue;
        const StreetRebuildCache::StripeKey key = StreetRebuildCache::KeyOf(id, edge->GetId());
        if (kept(key, true, edge->AxisExtension()))
            continue;
        kZoneArray zones = ZonesInside<kAxisExtensionIntersectColl>(*edge, areas, cache, id);
        StreetRebuildCache::ApplyZones(cache, key, true, edge->AxisExtension(), zones);
    }
}
