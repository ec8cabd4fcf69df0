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

// A stretch of the stripe is hidden when a curb return covers either of its sample
// points, or either lies in another street. The questions have no side effects: the
// cheap ones go first.
template <class UnderCurbReturn, class InOtherStreet>
auto HiddenBy(const olStrp& stripe, const UnderCurbReturn& underCurbReturn, const InOtherStreet& inOtherStreet)
{
    return [&stripe, &underCurbReturn, &inOtherStreet](size_t, double, double, double q1, double q2) {
        return underCurbReturn(q1) || underCurbReturn(q2) || inOtherStreet(stripe.PointAtDistance(q1)) ||
               inOtherStreet(stripe.PointAtDistance(q2));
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
    // The stretch from a to b as the list keeps it; one with an end that is no number
    // holds no position, and is kept as none (NaN).
    static std::pair<double, double> Kept(double a, double b)
    {
        if (std::isnan(a) || std::isnan(b))
            return {NAN, NAN};
        return {std::min(a, b), std::max(a, b)};
    }
    static bool None(const std::pair<double, double>& stretch) { return std::isnan(stretch.first); }
    void Add(double a, double b)
    {
        const std::pair<double, double> stretch = Kept(a, b);
        if (!None(stretch))
            m_stretches.push_back(stretch);
    }
    void Clear()
    {
        m_stretches.clear();
        m_indexed = false;
    }
    // The list takes these stretches, sorted; Remove and Insert keep it so.
    void Assign(const std::vector<std::pair<double, double>>& sorted)
    {
        m_stretches = sorted;
        m_indexed = false;
    }
    bool Remove(const std::pair<double, double>& stretch)
    {
        const auto at = std::lower_bound(m_stretches.begin(), m_stretches.end(), stretch);
        if (at == m_stretches.end() || *at != stretch)
            return false;
        m_stretches.erase(at);
        m_indexed = false;
        return true;
    }
    void Insert(const std::pair<double, double>& stretch)
    {
        m_stretches.insert(std::upper_bound(m_stretches.begin(), m_stretches.end(), stretch), stretch);
        m_indexed = false;
    }
    void Sort()
    {
        // No end is NaN; the curb returns of a border mostly come along it already.
        SortStretches(m_stretches);
        Index();
    }
    // After the stretches were put in order; a patched list is indexed when first asked.
    void Index()
    {
        m_indexed = true;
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
        if (!m_indexed)
            Index();
        size_t begun = m_begun;
        // Asked first far along the border (as a step asks around the crossings that
        // moved), the count is searched for.
        if (position >= m_asked && m_asked != -HUGE_VAL) {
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
    bool m_indexed = false;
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

// Adds the zone from a to b (start, end and length) to those before it, joined with the
// last one where that ends at a.
void AddZone(std::vector<double>& zones, double a, double b, double length)
{
    if (!zones.empty() && zones[zones.size() - 2] == a)
        zones[zones.size() - 2] = b;
    else
        zones.insert(zones.end(), {a, b, length});
}

// Adds the zones that begin before the position to the list (empty), each cut short
// there, as AddZone in turn would. Zones made by AddZone come in order and none begins
// where the one before ends: then all but the last stand as they are, and are copied
// at once.
[[gnu::noinline]] void ZonesBefore(const std::vector<double>& was, double position, std::vector<double>& zones)
{
    size_t z = 0;
    bool asTheyAre = true;
    while (z + 2 < was.size() && was[z] < position) {
        if (z + 5 < was.size() && was[z + 3] < position)
            asTheyAre = asTheyAre && !(position < was[z + 1]) && was[z + 1] != was[z + 3];
        z += 3;
    }
    if (!asTheyAre) {
        for (size_t k = 0; k < z; k += 3)
            AddZone(zones, was[k], std::min(was[k + 1], position), was[k + 2]);
        return;
    }
    zones.insert(zones.end(), was.begin(), was.begin() + std::ptrdiff_t(z));
    if (z > 0)
        zones[zones.size() - 2] = std::min(was[z - 2], position);
}

// Adds the zones that end after the position, each cut short there, as AddZone in turn
// would: of zones as above, only the first can be cut short or join the last one before.
[[gnu::noinline]] void ZonesAfter(const std::vector<double>& was, double position, std::vector<double>& zones)
{
    size_t first = 0;
    while (first + 2 < was.size() && !(was[first + 1] > position))
        first += 3;
    bool asTheyAre = true;
    for (size_t z = first + 3; asTheyAre && z + 2 < was.size(); z += 3)
        asTheyAre = was[z + 1] > position && !(was[z] < position) && was[z] != was[z - 2];
    if (!asTheyAre) {
        for (size_t z = 0; z + 2 < was.size(); z += 3) {
            if (was[z + 1] > position)
                AddZone(zones, std::max(was[z], position), was[z + 1], was[z + 2]);
        }
        return;
    }
    if (first + 2 >= was.size())
        return;
    AddZone(zones, std::max(was[first], position), was[first + 1], was[first + 2]);
    zones.insert(zones.end(), was.begin() + std::ptrdiff_t(first + 3), was.end());
}

// Adds the zones of the stretches from cut first to cut last that are hidden: hidden (i,
// a, b, q1, q2), asked once a stretch in order, says whether stretch i, from a to b with
// its sample points at q1 and q2, lies in another street or under a curb return.
template <class Hidden>
void AddHidden(const Hidden& hidden, const std::vector<double>& cuts, size_t first, size_t last, double length,
               std::vector<double>& zones)
{
    for (size_t i = first; i < last; ++i) {
        const double a = cuts[i];
        const double b = cuts[i + 1];
        const double q1 = a + (b - a) * (1.0 / 3.0);
        const double q2 = a + (b - a) * (2.0 / 3.0);
        if (hidden(i, a, b, q1, q2))
            AddZone(zones, a, b, length);
    }
}

// The rectangle the stretches' sample points span (as Clean reads it, either way up),
// widened from within when that is given; of the stretches covered by curb returns, none
// are asked whether they lie in another street.
SRect ReachOf(const std::vector<StreetRebuildCache::Stretch>& stretches, const SRect* within = nullptr)
{
    bool any = within != nullptr;
    SRect reach = within ? *within : SRect();
    for (const StreetRebuildCache::Stretch& stretch : stretches) {
        if (!stretch.sampled)
            continue;
        for (const SPoint& sample : {stretch.sample1, stretch.sample2}) {
            if (!any) {
                reach = SRect(sample, sample);
                any = true;
            }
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
bool SameCurbReturns(const std::vector<StreetRebuildCache::CurbReturnKey>& listed,
                     const std::vector<kCrbRet*>& curbReturns)
{
    if (listed.size() != curbReturns.size())
        return false;
    for (size_t i = 0; i < listed.size(); ++i) {
        if (!(listed[i] == StreetRebuildCache::CurbReturnKey::Of(*curbReturns[i])))
            return false;
    }
    return true;
}

void ListCurbReturns(const std::vector<kCrbRet*>& curbReturns, std::vector<StreetRebuildCache::CurbReturnKey>& listed)
{
    listed.resize(curbReturns.size());
    for (size_t i = 0; i < listed.size(); ++i)
        listed[i] = StreetRebuildCache::CurbReturnKey::Of(*curbReturns[i]);
}

// Where two lists of covered stretches (each sorted) differ: from the lowest end to the
// highest end of the stretches that are in one and not the other. A position outside is
// covered by both or by neither. Nothing differs: from is above to.
void ChangedSpan(const std::vector<std::pair<double, double>>& was,
                 const std::vector<std::pair<double, double>>& now, double& from, double& to)
{
    const size_t most = std::min(was.size(), now.size());
    size_t head = 0;
    while (head < most && was[head] == now[head])
        ++head;
    size_t tail = 0;
    while (tail < most - head && was[was.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    from = HUGE_VAL;
    to = -HUGE_VAL;
    for (const auto* list : {&was, &now}) {
        for (size_t i = head; i + tail < list->size(); ++i) {
            from = std::min(from, (*list)[i].first);
            to = std::max(to, (*list)[i].second);
        }
    }
}

// The stretch the curb return's side on the border (street and edge ids) covers, as the
// list keeps it (none where no side lies on the border).
std::pair<double, double> StretchOf(const kCrbRet& c, int streetId, int edgeId)
{
    // The side on this border, side 1 first.
    if (c.Street1() == streetId && c.Edge1() == edgeId)
        return CoveredStretches::Kept(c.CrossPos1(), c.TangentPos1());
    if (c.Street2() == streetId && c.Edge2() == edgeId)
        return CoveredStretches::Kept(c.CrossPos2(), c.TangentPos2());
    return {NAN, NAN};
}

// The stretches that the curb returns' sides on the border cover; each (when given)
// takes the one of each curb return in turn.
void Cover(CoveredStretches& covered, const std::vector<kCrbRet*>& curbReturns, int streetId, int edgeId,
           std::vector<std::pair<double, double>>* each = nullptr)
{
    covered.Reserve(curbReturns.size());
    if (each)
        each->resize(curbReturns.size());
    for (size_t i = 0; i < curbReturns.size(); ++i) {
        const std::pair<double, double> stretch = StretchOf(*curbReturns[i], streetId, edgeId);
        if (each)
            (*each)[i] = stretch;
        if (!CoveredStretches::None(stretch))
            covered.Add(stretch.first, stretch.second);
    }
    covered.Sort();
}

// The last rebuild's covered stretches (the record's), with those of the curb returns
// whose stamps changed put right: a step changes a few of the curb returns on a border.
// from and to span the stretches that changed (from above to: none). False when the list
// does not hold the curb returns the record lists, in the same order; the record is then
// to be written afresh.
bool PatchCover(CoveredStretches& covered, StreetRebuildCache::BorderRecord& record,
                const std::vector<kCrbRet*>& curbReturns, int streetId, int edgeId, double& from, double& to)
{
    std::vector<StreetRebuildCache::CurbReturnKey>& listed = record.curbReturns;
    if (listed.size() != curbReturns.size() || record.coverOf.size() != listed.size())
        return false;
    covered.Assign(record.covered);
    from = HUGE_VAL;
    to = -HUGE_VAL;
    const auto widen = [&](const std::pair<double, double>& stretch) {
        from = std::min(from, stretch.first);
        to = std::max(to, stretch.second);
    };
    for (size_t i = 0; i < listed.size(); ++i) {
        const kCrbRet& c = *curbReturns[i];
        if (listed[i].id != c.GetId())
            return false;
        if (listed[i].stamp == c.Stamp())
            continue;
        listed[i].stamp = c.Stamp();
        const std::pair<double, double> now = StretchOf(c, streetId, edgeId);
        std::pair<double, double>& was = record.coverOf[i];
        if (CoveredStretches::None(was) && CoveredStretches::None(now))
            continue;
        if (was == now)
            continue;
        if (!CoveredStretches::None(was)) {
            if (!covered.Remove(was))
                return false;
            widen(was);
        }
        if (!CoveredStretches::None(now)) {
            covered.Insert(now);
            widen(now);
        }
        was = now;
    }
    return true;
}

// The first step of kBorderManager::BuildZonesReusing: the same curb returns as they
// were and the same crossings give the same cuts and the same stretches covered; with no
// street come near, every stretch is hidden as before, and a stripe that holds the zones
// it was given keeps them, with the last stretches.
bool KeepsLastZones(const StreetRebuildCache::BorderRecord* record, bool given,
                    const std::vector<StreetRebuildCache::Stretch>* last, const std::vector<double>& crossings,
                    const std::vector<kCrbRet*>& curbReturns, StreetRebuildCache& cache,
                    StreetRebuildCache::StripeKey key, const olStrp& stripe)
{
    if (!record || !given || !last || !record->reachKnown || !StreetRebuildCache::SameBits(record->crossings, crossings) ||
        !SameCurbReturns(record->curbReturns, curbReturns) || !cache.Clean(record->reach) ||
        !cache.KeepZones(key, stripe))
        return false;
    cache.KeepStretches(key);
    return true;
}


// What the steps of kBorderManager::BuildZonesReusing after the first share: the
// border's stripe and key, the last rebuild's stretches (null: none to take back) and
// record (given: the last rebuild wrote it), the room they work in, and what they found.
struct ZonesReuse {
    ZonesReuse(StreetRebuildCache& c, olStrp& s, StreetRebuildCache::StripeKey k,
               const std::vector<StreetRebuildCache::Stretch>* l, StreetRebuildCache::BorderRecord* r, bool g)
        : cache(c), stripe(s), key(k), last(l), record(r), given(g), room(c.BorderZonesRoom()),
          covered(room.covered, room.reach)
    {
    }
    StreetRebuildCache& cache;
    olStrp& stripe;
    const StreetRebuildCache::StripeKey key;
    const std::vector<StreetRebuildCache::Stretch>* const last;
    StreetRebuildCache::BorderRecord* const record;
    const bool given;
    StreetRebuildCache::ZonesRoom& room;
    CoveredStretches covered;
    // A position outside the span where the covered stretches changed is covered as it
    // was in the last rebuild; same: none changed.
    double changedFrom = -HUGE_VAL;
    double changedTo = HUGE_VAL;
    bool same = false;
    // How many of the last rebuild's stretches stand, from the start and from the end.
    size_t head = 0;
    size_t tail = 0;
};

// The covered stretches: the record's, patched around the curb returns that changed, or
// made afresh (where they changed then found by comparing). The record takes the curb
// returns and the crossings.
void CoverAgain(ZonesReuse& r, const std::vector<kCrbRet*>& curbReturns, int streetId, int edgeId,
                const std::vector<double>& crossings)
{
    StreetRebuildCache::BorderRecord* const record = r.record;
    if (record && r.given && PatchCover(r.covered, *record, curbReturns, streetId, edgeId, r.changedFrom, r.changedTo)) {
        r.same = r.changedFrom > r.changedTo;
    } else {
        r.covered.Clear();
        Cover(r.covered, curbReturns, streetId, edgeId, record ? &record->coverOf : nullptr);
        if (record && r.given)
            ChangedSpan(record->covered, r.covered.Stretches(), r.changedFrom, r.changedTo);
        r.same = record && record->covered == r.covered.Stretches();
        if (record)
            ListCurbReturns(curbReturns, record->curbReturns);
    }
    if (record)
        record->crossings = crossings;
}

// The same covered stretches and the same cuts (in the room), with no street come near
// their sample points: every stretch is hidden as before, and a stripe that holds the
// zones it was given keeps them, with the last stretches.
bool KeepsSameStretches(ZonesReuse& r)
{
    if (!r.same || !r.given || !r.last || !r.record->reachKnown ||
        !SameStretches(*r.last, r.room.cuts, r.record->reach, r.cache) || !r.cache.KeepZones(r.key, r.stripe))
        return false;
    r.cache.KeepStretches(r.key);
    return true;
}

// A step changes the cuts and covers of a border around the streets that changed: the
// last rebuild's stretches from each end up to there (head, tail) stand with what hid
// them, while no street that changed reaches their sample points.
void FindStandingEnds(ZonesReuse& r)
{
    if (!r.given || !r.last || !r.record || !r.record->reachKnown)
        return;
    const std::vector<double>& cuts = r.room.cuts;
    const size_t count = cuts.size() - 1;
    const std::vector<StreetRebuildCache::Stretch>& was = *r.last;
    const auto stands = [&](const StreetRebuildCache::Stretch& stretch) {
        return stretch.covered == 1 ||
               (stretch.covered == 0 && r.cache.Clean(stretch.sample1) && r.cache.Clean(stretch.sample2));
    };
    const size_t most = std::min(count, was.size());
    size_t head = 0;
    while (head < most && was[head].from == cuts[head] && was[head].to == cuts[head + 1] &&
           was[head].to < r.changedFrom && stands(was[head]))
        ++head;
    size_t tail = 0;
    while (tail < most - head) {
        const StreetRebuildCache::Stretch& stretch = was[was.size() - 1 - tail];
        if (stretch.from != cuts[count - 1 - tail] || stretch.to != cuts[count - tail] ||
            !(stretch.from > r.changedTo) || !stands(stretch))
            break;
        ++tail;
    }
    r.head = head;
    r.tail = tail;
}

// Whether a stretch no curb return covers lies in another street, its last answers for
// its sample points taken back where no street that changed, came or went reaches them.
template <class InOtherStreet>
bool InOtherStreetAgain(StreetRebuildCache::Stretch& stretch, const olStrp& stripe, double q1, double q2,
                        const StreetRebuildCache& cache, const InOtherStreet& inOtherStreet)
{
    if (!stretch.sampled) {
        stretch.sample1 = stripe.PointAtDistance(q1);
        stretch.sample2 = stripe.PointAtDistance(q2);
        stretch.sampled = true;
        stretch.inStreet1 = -1;
        stretch.inStreet2 = -1;
    } else {
        // Another street may have come to, or gone from, a sample point.
        if (!cache.Clean(stretch.sample1))
            stretch.inStreet1 = -1;
        if (!cache.Clean(stretch.sample2))
            stretch.inStreet2 = -1;
    }
    if (stretch.inStreet1 < 0)
        stretch.inStreet1 = inOtherStreet(stretch.sample1) ? 1 : 0;
    if (stretch.inStreet1 == 0 && stretch.inStreet2 < 0)
        stretch.inStreet2 = inOtherStreet(stretch.sample2) ? 1 : 0;
    return stretch.inStreet1 == 1 || stretch.inStreet2 == 1;
}

// The zones (in the room): those the standing stretches at the ends gave, and between
// them those of the stretches asked again, each matched to the last rebuild's by its ends
// and kept in the room's list of its own (those at the ends are left where they stand in
// the last list).
void HideBetween(ZonesReuse& r, const StreetGrid& streets, int streetId)
{
    const std::vector<double>& cuts = r.room.cuts;
    const size_t count = cuts.size() - 1;
    const double length = r.stripe.GetLength();
    const std::vector<StreetRebuildCache::Stretch>* const last = r.last;
    std::vector<double>& zones = r.room.zones;
    zones.clear();
    if (r.head > 0)
        ZonesBefore(r.record->zones, cuts[r.head], zones);
    std::vector<StreetRebuildCache::Stretch>& middle = r.room.stretches;
    middle.clear();
    const auto inOtherStreet = [&](const SPoint& point) { return streets.InAnotherStreet(point, streetId, streetId); };
    size_t cursor = r.head;
    AddHidden(
        [&](size_t, double a, double b, double q1, double q2) {
            StreetRebuildCache::Stretch& stretch = middle.emplace_back();
            // The stretches come in the order of the last rebuild's.
            while (last && cursor < last->size() && (*last)[cursor].from < a)
                ++cursor;
            if (last && cursor < last->size() && (*last)[cursor].from == a && (*last)[cursor].to == b) {
                stretch = (*last)[cursor];
            } else {
                stretch.from = a;
                stretch.to = b;
            }
            stretch.covered = r.covered.Covers(q1) || r.covered.Covers(q2) ? 1 : 0;
            return stretch.covered == 1 || InOtherStreetAgain(stretch, r.stripe, q1, q2, r.cache, inOtherStreet);
        },
        cuts, r.head, count - r.tail, length, zones);
    if (r.tail > 0)
        ZonesAfter(r.record->zones, cuts[count - r.tail], zones);
}

// This rebuild's stretches (the last list with those between put in, or those between
// alone) and their reach; the stripe gets the zones, and the record keeps them and the
// covered stretches.
void KeepAnswers(ZonesReuse& r)
{
    StreetRebuildCache::BorderRecord* const record = r.record;
    std::vector<StreetRebuildCache::Stretch>& middle = r.room.stretches;
    if (r.head + r.tail > 0) {
        // The last list is this rebuild's from here on (last no longer reads it).
        const size_t lastCount = r.last->size();
        r.cache.KeepStretches(r.key);
        std::vector<StreetRebuildCache::Stretch>& stretches = r.cache.Stretches(r.key);
        const auto from = stretches.begin() + std::ptrdiff_t(r.head);
        const auto to = stretches.begin() + std::ptrdiff_t(lastCount - r.tail);
        if (size_t(to - from) == middle.size()) {
            std::copy(middle.begin(), middle.end(), from);
        } else {
            stretches.insert(stretches.erase(from, to), middle.begin(), middle.end());
        }
        // The sample points of the stretches at the ends lie within the last reach.
        record->reach = ReachOf(middle, &record->reach);
    } else {
        std::vector<StreetRebuildCache::Stretch>& stretches = r.cache.Stretches(r.key);
        stretches.swap(middle);
        if (record)
            record->reach = ReachOf(stretches);
    }
    std::vector<double>& zones = r.room.zones;
    r.cache.ApplyZones(r.key, r.stripe, zones);
    if (record) {
        record->reachKnown = true;
        // The room's lists are not read again: the record takes them.
        record->zones.swap(zones);
        if (!r.same)
            record->covered.swap(r.room.covered);
    }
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
    const auto underCurbReturn = [&](double position) {
        return std::any_of(curbReturns.begin(), curbReturns.end(),
                           [&](const kCrbRet* c) { return c->ContainsPositionOn(*this, position); });
    };
    std::vector<double> cuts;
    std::vector<double> zones;
    MakeZones(HiddenBy(stripe, underCurbReturn, inOtherStreet), cuts, zones);
    StreetRebuildCache::SetZones(stripe, zones);
}

void kBorderManager::BuildZones(const StreetGrid& streets, const std::vector<kCrbRet*>& curbReturns,
                                StreetRebuildCache* cache)
{
    if (cache) {
        BuildZonesReusing(streets, curbReturns, *cache);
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
    const auto underCurbReturn = [&](double position) { return covered.Covers(position); };
    std::vector<double> cuts;
    std::vector<double> zones;
    MakeZones(HiddenBy(stripe, underCurbReturn, inOtherStreet), cuts, zones);
    StreetRebuildCache::SetZones(stripe, zones);
}

void kBorderManager::BuildZonesReusing(const StreetGrid& streets, const std::vector<kCrbRet*>& curbReturns,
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
    if (KeepsLastZones(record, given, last, m_crossings, curbReturns, cache, key, stripe))
        return;
    ZonesReuse reuse(cache, stripe, key, last, record, given);
    CoverAgain(reuse, curbReturns, streetId, edgeId, m_crossings);
    CutsOf(m_crossings, stripe.GetLength(), reuse.room.cuts);
    if (KeepsSameStretches(reuse))
        return;
    FindStandingEnds(reuse);
    HideBetween(reuse, streets, streetId);
    KeepAnswers(reuse);
}

template <class Hidden>
void kBorderManager::MakeZones(const Hidden& hidden, std::vector<double>& cuts, std::vector<double>& zones) const
{
    const double length = m_pEdge->Stripe().GetLength();
    CutsOf(m_crossings, length, cuts);
    zones.clear();
    AddHidden(hidden, cuts, 0, cuts.size() - 1, length, zones);
}
