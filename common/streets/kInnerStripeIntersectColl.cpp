/*
 * Finds the stretches of a stripe that lie inside a street's intersection areas and hands them to
 * the stripe's component as zones. ZoneFor gets the crossings from HitOn, AddZone gathers the
 * stretches, and Flush passes them on once all areas are done. HitOn reuses the last rebuild's
 * answers where it can, so UseLineHits has to come before the first area.
 */
#include "kInnerStripeIntersectColl.h"

#include "kSCInt.h"
#include "kSCStrp.h"

IMPLEMENT_DYNAMIC(kInnerStripeIntersectColl, kIntersectColl)
IMPLEMENT_DYNAMIC(kAxisExtensionIntersectColl, kInnerStripeIntersectColl)

kInnerStripeIntersectColl::kInnerStripeIntersectColl(kSCStrp& stripeComponent)
    : kInnerStripeIntersectColl(stripeComponent, stripeComponent.Stripe())
{
}

kInnerStripeIntersectColl::kInnerStripeIntersectColl(kSCStrp& stripeComponent, olStrp& stripe)
    : m_component(stripeComponent), m_stripe(stripe), m_stripeLength(stripe.GetLength())
{
    base1 = 0.0;
    base2 = 0.0;
}

kInnerStripeIntersectColl::~kInnerStripeIntersectColl() = default;

void kInnerStripeIntersectColl::OnHit(const SPoint&, double pos1, double)
{
    // Each hit overwrites the one before, so the last crossing reported is the one that counts.
    m_lastHit = pos1;
}

double kInnerStripeIntersectColl::HitOn(const olLn& line)
{
    const SPoint start = line.GetStart();
    const SPoint end = line.GetEnd();
    const auto same = [&](const StreetRebuildCache::LineHit& hit) { return hit.start == start && hit.end == end; };
    if (m_pLastHits) {
        // The lines come mostly in the order they came last time.
        const auto& last = *m_pLastHits;
        const size_t n = last.size();
        // Starts after the previous match and wraps round: with four entries and the cursor at 3
        // it tries 3, 0, 1, 2. Entries are matched by the line's ends alone, so the list must come
        // from the same, unchanged stripe.
        for (size_t k = 0, at = m_nLastCursor; k < n; ++k, ++at) {
            if (at >= n)
                at = 0;
            if (!same(last[at]))
                continue;
            m_nLastCursor = at + 1;
            if (m_pNextHits)
                m_pNextHits->push_back(last[at]);
            return last[at].at;
        }
    }
    // Cleared first, so a line that is not met gives 0, which ZoneFor takes as no crossing.
    m_lastHit = 0.0;
    m_stripe.IntersectWithLine(line, *this, false);
    base1 = 0.0;
    base2 = 0.0;
    if (m_pNextHits)
        m_pNextHits->push_back({start, end, m_lastHit});
    return m_lastHit;
}

void kInnerStripeIntersectColl::AddZoneFor(const kSCInt& area)
{
    double start = 0.0;
    double end = 0.0;
    if (ZoneFor(area, start, end))
        AddZone(start, end);
}

// On a stripe 1000 long, a start area crossed at 120 gives 0 to 120, and an end area crossed at
// 900 gives 900 to 1000.
bool kInnerStripeIntersectColl::ZoneFor(const kSCInt& area, double& start, double& end)
{
    start = 0.0;
    end = m_stripeLength;
    switch (area.Kind()) {
    case kSCInt::kKindStart: {
        const double hit = HitOn(area.SecondEdge());
        if (hit == 0.0)
            return false;
        end = hit;
        break;
    }
    case kSCInt::kKindEnd: {
        const double hit = HitOn(area.FirstEdge());
        if (hit == 0.0)
            return false;
        start = hit;
        break;
    }
    case kSCInt::kKindBetween: {
        start = HitOn(area.FirstEdge());
        const double hit = HitOn(area.SecondEdge());
        if (hit == 0.0 || start == 0.0)
            return false;
        end = hit;
        break;
    }
    default:
        return false;
    }
    return start < end;
}

void kInnerStripeIntersectColl::AddZone(double start, double end)
{
    m_zones.push_back(std::make_unique<kZone>(start, end, m_stripeLength));
}

void kInnerStripeIntersectColl::Flush()
{
    if (m_zones.empty())
        return;
    // The stripe's address tells which set of zones these are.
    if (&m_stripe == &m_component.Stripe())
        m_component.SetMainZones(m_zones);
    else
        m_component.SetAxisZones(m_zones);
}

kAxisExtensionIntersectColl::kAxisExtensionIntersectColl(kSCStrp& stripeComponent)
    : kInnerStripeIntersectColl(stripeComponent, stripeComponent.AxisExtension())
{
}

kAxisExtensionIntersectColl::~kAxisExtensionIntersectColl() = default;
