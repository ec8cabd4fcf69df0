#include "kBorderManager.h"

#include "SortStretches.h"
#include "StreetGrid.h"
#include "StreetRebuildCache.h"
#include "kCrbRet.h"
#include "kSCStrp.h"
#include "kStrt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

IMPLEMENT_DYNAMIC(kBorderManager, CObject)

namespace {

// A stretch of the stripe lies in another street when either of its sample points does.
template <class InOtherStreet>
auto EitherSampleIn(const olStrp& stripe, const InOtherStreet& inOtherStreet)
{
    return [&stripe, &inOtherStreet](double, double, double q1, double q2) {
        return inOtherStreet(stripe.PointAtDistance(q1)) || inOtherStreet(stripe.PointAtDistance(q2));
    };
}

// The stretches between crossing and tangent position that curb returns cover on one
// border, asked whether a position lies in any of them, both ends included (as
// kCrbRet::ContainsPositionOn): the stretches sorted by their lower end, with the
// farthest upper end reached so far. The lists are lent by the caller, so that their
// room serves border after border.
class CoveredStretches
{
public:
    CoveredStretches(std::vector<std::pair<double, double>>& stretches, std::vector<double>& reach)
        : m_stretches(stretches), m_reach(reach)
    {
        m_stretches.clear();
    }
    void Reserve(size_t count)
    {
        m_stretches.reserve(count);
        m_reach.reserve(count);
    }
    void Add(double a, double b)
    {
        // A stretch with an end that is no number holds no position.
        if (std::isnan(a) || std::isnan(b))
            return;
        m_stretches.emplace_back(std::min(a, b), std::max(a, b));
    }
    void Sort()
    {
        // No end is NaN; the curb returns of a border mostly come along it already.
        SortStretches(m_stretches);
        double reach = -HUGE_VAL;
        m_reach.clear();
        for (const auto& stretch : m_stretches) {
            reach = std::max(reach, stretch.second);
            m_reach.push_back(reach);
        }
        m_asked = -HUGE_VAL;
        m_begun = 0;
    }
    const std::vector<std::pair<double, double>>& Stretches() const { return m_stretches; }
    // The stretches of a border are asked about in rising positions: the count of those
    // begun by the position goes on from the last one asked.
    bool Covers(double position)
    {
        size_t begun = m_begun;
        if (position >= m_asked) {
            while (begun < m_stretches.size() && m_stretches[begun].first <= position)
                ++begun;
        } else {
            begun = static_cast<size_t>(
                std::upper_bound(m_stretches.begin(), m_stretches.end(), position,
                                 [](double p, const std::pair<double, double>& s) { return p < s.first; }) -
                m_stretches.begin());
        }
        m_asked = position;
        m_begun = begun;
        return begun > 0 && m_reach[begun - 1] >= position;
    }

private:
    std::vector<std::pair<double, double>>& m_stretches;
    std::vector<double>& m_reach;
    // Every stretch before m_begun begins at or before m_asked.
    double m_asked = -HUGE_VAL;
    size_t m_begun = 0;
};

// The positions that cut the stripe into stretches: the crossings, with 0 in front and
// the length at the end unless the crossings reach there.
void CutsOf(const std::vector<double>& crossings, double length, std::vector<double>& cuts)
{
    cuts.clear();
    cuts.reserve(crossings.size() + 2);
    if (crossings.empty() || crossings.front() > 0.0)
        cuts.push_back(0.0);
    cuts.insert(cuts.end(), crossings.begin(), crossings.end());
    if (cuts.back() < length)
        cuts.push_back(length);
}

// The rectangle the stretches' sample points span (as Clean reads it, either way up).
SRect ReachOf(const std::vector<StreetRebuildCache::Stretch>& stretches)
{
    if (stretches.empty())
        return SRect();
    SRect reach(stretches.front().sample1, stretches.front().sample1);
    for (const StreetRebuildCache::Stretch& stretch : stretches) {
        for (const SPoint& sample : {stretch.sample1, stretch.sample2}) {
            reach.left = std::min(reach.left, sample.x);
            reach.right = std::max(reach.right, sample.x);
            reach.top = std::min(reach.top, sample.y);
            reach.bottom = std::max(reach.bottom, sample.y);
        }
    }
    return reach;
}

// The stretches are those between the cuts, and no street that changed, came or went
// reaches any of their sample points (which span reach).
bool SameStretches(const std::vector<StreetRebuildCache::Stretch>& stretches, const std::vector<double>& cuts,
                   const SRect& reach, const StreetRebuildCache& cache)
{
    if (stretches.size() + 1 != cuts.size())
        return false;
    if (stretches.empty())
        return true;
    for (size_t i = 0; i < stretches.size(); ++i) {
        const StreetRebuildCache::Stretch& stretch = stretches[i];
        if (stretch.from != cuts[i] || stretch.to != cuts[i + 1])
            return false;
    }
    return cache.Clean(reach);
}

// The curb returns are those listed, each as it was then.
bool SameCurbReturns(const std::vector<std::pair<std::uintptr_t, std::uint64_t>>& listed,
                     const std::vector<kCrbRet*>& curbReturns)
{
    if (listed.size() != curbReturns.size())
        return false;
    for (size_t i = 0; i < listed.size(); ++i) {
        if (listed[i].first != reinterpret_cast<std::uintptr_t>(curbReturns[i]) ||
            listed[i].second != curbReturns[i]->Stamp())
            return false;
    }
    return true;
}

void ListCurbReturns(const std::vector<kCrbRet*>& curbReturns,
                     std::vector<std::pair<std::uintptr_t, std::uint64_t>>& listed)
{
    listed.resize(curbReturns.size());
    for (size_t i = 0; i < listed.size(); ++i)
        listed[i] = {reinterpret_cast<std::uintptr_t>(curbReturns[i]), curbReturns[i]->Stamp()};
}

// The stretches that the curb returns' sides on the border (street and edge ids) cover.
void Cover(CoveredStretches& covered, const std::vector<kCrbRet*>& curbReturns, int streetId, int edgeId)
{
    covered.Reserve(curbReturns.size());
    for (const kCrbRet* c : curbReturns) {
        // The side on this border, side 1 first.
        if (c->Street1() == streetId && c->Edge1() == edgeId)
            covered.Add(c->CrossPos1(), c->TangentPos1());
        else if (c->Street2() == streetId && c->Edge2() == edgeId)
            covered.Add(c->CrossPos2(), c->TangentPos2());
    }
    covered.Sort();
}

} // namespace

kBorderManager::kBorderManager(kStrt* street, kSCStrp* edge)
    : m_pStreet(street), m_pEdge(edge), m_nStreetId(street ? street->GetId() : 0), m_nEdgeId(edge ? edge->GetId() : 0)
{
}

void kBorderManager::InsertCrossing(double distance)
{
    // The last crossing is not below the distance; one out of order mostly belongs just
    // before it.
    auto at = m_crossings.end() - 1;
    if (at != m_crossings.begin() && !(at[-1] < distance))
        at = std::lower_bound(m_crossings.begin(), at, distance);
    if (at != m_crossings.end() && *at == distance)
        return;
    m_crossings.insert(at, distance);
}

void kBorderManager::BuildZones(const std::vector<kStrt*>& streets, const std::vector<kCrbRet*>& curbReturns)
{
    if (!m_pEdge)
        return;
    const int streetId = GetStreetId();
    olStrp& stripe = m_pEdge->Stripe();
    const auto inOtherStreet = [&](const SPoint& point) {
        return std::any_of(streets.begin(), streets.end(), [&](const kStrt* street) {
            return street->GetId() != streetId && street->PointInStreet(point);
        });
    };
    std::vector<double> cuts;
    std::vector<double> zones;
    MakeZones(
        EitherSampleIn(stripe, inOtherStreet),
        [&](double position) {
            return std::any_of(curbReturns.begin(), curbReturns.end(),
                               [&](const kCrbRet* c) { return c->ContainsPositionOn(*this, position); });
        },
        cuts, zones);
    StreetRebuildCache::SetZones(stripe, zones);
}

void kBorderManager::BuildZones(const StreetGrid& streets, const std::vector<kCrbRet*>& curbReturns,
                                StreetRebuildCache* cache)
{
    if (cache) {
        BuildZones(streets, curbReturns, *cache);
        return;
    }
    const int streetId = GetStreetId();
    std::vector<std::pair<double, double>> stretches;
    std::vector<double> reach;
    CoveredStretches covered(stretches, reach);
    Cover(covered, curbReturns, streetId, GetEdgeId());
    if (!m_pEdge)
        return;
    olStrp& stripe = m_pEdge->Stripe();
    const auto inOtherStreet = [&](const SPoint& point) { return streets.InAnotherStreet(point, streetId, streetId); };
    std::vector<double> cuts;
    std::vector<double> zones;
    MakeZones(EitherSampleIn(stripe, inOtherStreet), [&](double position) { return covered.Covers(position); },
              cuts, zones);
    StreetRebuildCache::SetZones(stripe, zones);
}

void kBorderManager::BuildZones(const StreetGrid& streets, const std::vector<kCrbRet*>& curbReturns,
                                StreetRebuildCache& cache)
{
    const int streetId = GetStreetId();
    const int edgeId = GetEdgeId();
    if (!m_pEdge)
        return;
    olStrp& stripe = m_pEdge->Stripe();
    const StreetRebuildCache::StripeKey key = StreetRebuildCache::KeyOf(streetId, edgeId);
    const std::vector<StreetRebuildCache::Stretch>* last = cache.LastStretches(key);
    bool given = false;
    StreetRebuildCache::BorderRecord* record = cache.Border(key, given);
    // The same curb returns as they were and the same crossings give the same cuts and
    // the same stretches covered: with no street come near, every stretch is hidden as
    // before, and a stripe that holds the zones it was given keeps them.
    if (record && given && last && record->reachKnown && record->crossings == m_crossings &&
        SameCurbReturns(record->curbReturns, curbReturns) && cache.Clean(record->reach) &&
        cache.KeepZones(key, stripe)) {
        cache.KeepStretches(key);
        return;
    }
    StreetRebuildCache::ZonesRoom& room = cache.BorderZonesRoom();
    CoveredStretches covered(room.covered, room.reach);
    Cover(covered, curbReturns, streetId, edgeId);
    const auto inOtherStreet = [&](const SPoint& point) { return streets.InAnotherStreet(point, streetId, streetId); };
    bool same = record && record->covered == covered.Stretches();
    if (record) {
        if (!same)
            record->covered = covered.Stretches();
        ListCurbReturns(curbReturns, record->curbReturns);
        record->crossings = m_crossings;
    }
    if (same && given && last && record->reachKnown) {
        CutsOf(m_crossings, stripe.GetLength(), room.cuts);
        if (SameStretches(*last, room.cuts, record->reach, cache) && cache.KeepZones(key, stripe)) {
            cache.KeepStretches(key);
            return;
        }
    }
    std::vector<StreetRebuildCache::Stretch>& stretches = cache.Stretches(key);
    stretches.clear();
    stretches.reserve(m_crossings.size() + 1);
    size_t cursor = 0;
    MakeZones(
        [&](double a, double b, double q1, double q2) {
            // The stretches come in the order of the last rebuild's.
            while (last && cursor < last->size() && (*last)[cursor].from < a)
                ++cursor;
            StreetRebuildCache::Stretch& stretch = stretches.emplace_back();
            if (last && cursor < last->size() && (*last)[cursor].from == a && (*last)[cursor].to == b) {
                stretch = (*last)[cursor];
                // Another street may have come to, or gone from, a sample point.
                if (!cache.Clean(stretch.sample1))
                    stretch.inStreet1 = -1;
                if (!cache.Clean(stretch.sample2))
                    stretch.inStreet2 = -1;
            } else {
                stretch.from = a;
                stretch.to = b;
                stretch.sample1 = stripe.PointAtDistance(q1);
                stretch.sample2 = stripe.PointAtDistance(q2);
            }
            if (stretch.inStreet1 < 0)
                stretch.inStreet1 = inOtherStreet(stretch.sample1) ? 1 : 0;
            if (stretch.inStreet1 == 0 && stretch.inStreet2 < 0)
                stretch.inStreet2 = inOtherStreet(stretch.sample2) ? 1 : 0;
            return stretch.inStreet1 == 1 || stretch.inStreet2 == 1;
        },
        [&](double position) { return covered.Covers(position); }, room.cuts, room.zones);
    if (record) {
        record->reach = ReachOf(stretches);
        record->reachKnown = true;
    }
    cache.ApplyZones(key, stripe, room.zones);
}

template <class InOtherStreet, class UnderCurbReturn>
void kBorderManager::MakeZones(const InOtherStreet& inOtherStreet, const UnderCurbReturn& underCurbReturn,
                               std::vector<double>& cuts, std::vector<double>& zones) const
{
    const double length = m_pEdge->Stripe().GetLength();
    CutsOf(m_crossings, length, cuts);
    // Start, end and length of each zone.
    zones.clear();
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double a = cuts[i];
        const double b = cuts[i + 1];
        const double q1 = a + (b - a) * (1.0 / 3.0);
        const double q2 = a + (b - a) * (2.0 / 3.0);
        // The questions have no side effects: the cheap ones go first.
        const bool hidden = underCurbReturn(q1) || underCurbReturn(q2) || inOtherStreet(a, b, q1, q2);
        if (!hidden)
            continue;
        if (!zones.empty() && zones[zones.size() - 2] == a)
            zones[zones.size() - 2] = b;
        else
            zones.insert(zones.end(), {a, b, length});
    }
}
