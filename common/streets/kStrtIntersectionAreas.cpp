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
    std::vector<const kCrbRet*> a;
    std::vector<const kCrbRet*> b;
    for (const kCrbRet* curbReturn : curbReturns) {
        int edge = 0;
        if (!curbReturn->GetEdgeOnStreet(id, edge))
            continue;
        (edge == first->GetId() ? a : b).push_back(curbReturn);
    }

    BreakLines breaks;
    PairAcross(a, b, breaks, [&](const kCrbRet& c, const kCrbRet& d) {
        return c.MakeBreakLinePair(id, d, setback);
    });
    if (!a.empty() || !b.empty()) {
        const double width = m_components.GetTotalWidth();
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

    std::vector<kSCInt*> areas;
    for (const auto& area : made)
        areas.push_back(area.get());
    m_components.ReplaceIntersectionAreas(made);

    for (kSCStrp* stripe : inner) {
        const StreetRebuildCache::StripeKey key = StreetRebuildCache::KeyOf(id, stripe->GetId());
        kZoneArray zones;
        if (!areas.empty())
            zones = ZonesInside<kInnerStripeIntersectColl>(*stripe, areas, cache, id);
        StreetRebuildCache::ApplyZones(cache, key, false, stripe->Stripe(), zones);
        zones.clear();
        if (!areas.empty() && stripe->HasAxisExtension())
            zones = ZonesInside<kAxisExtensionIntersectColl>(*stripe, areas, cache, id);
        StreetRebuildCache::ApplyZones(cache, key, true, stripe->AxisExtension(), zones);
    }
    for (kSCStrp* edge : {first, last}) {
        if (!edge->HasAxisExtension())
            continue;
        kZoneArray zones = ZonesInside<kAxisExtensionIntersectColl>(*edge, areas, cache, id);
        StreetRebuildCache::ApplyZones(cache, StreetRebuildCache::KeyOf(id, edge->GetId()), true, edge->AxisExtension(),
                                       zones);
    }
}
