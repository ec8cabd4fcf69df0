#pragma once
// Collects, for one interior stripe of a street, the stretches inside the street's
// intersection areas as hidden zones of its main stripe, during one rebuild of the
// street's areas. Never written.
#include "StreetRebuildCache.h"
#include "olStrp.h"

#include "common/figures/kIntersectColl.h"

#include <memory>
#include <vector>

class kSCInt;
class kSCStrp;
class olStrp;

class kInnerStripeIntersectColl : public kIntersectColl
{
    DECLARE_DYNAMIC(kInnerStripeIntersectColl)
public:
    explicit kInnerStripeIntersectColl(kSCStrp& stripeComponent);
    ~kInnerStripeIntersectColl() override;

    // The last hit's distance along the stripe.
    void OnHit(const SPoint& point, double pos1, double pos2) override;
    // A zone for the stretch of the stripe inside the area, when the stripe reaches the
    // area's lines.
    void AddZoneFor(const kSCInt& area);
    // The stretch of the stripe inside the area; false when the area makes no zone.
    bool ZoneFor(const kSCInt& area, double& start, double& end);
    // A zone for the stretch, as AddZoneFor gives it.
    void AddZone(double start, double end);
    // The length each zone is given.
    double StripeLength() const { return m_stripeLength; }
    // The collected zones, when there are any, go to the stripe.
    void Flush();
    // Where the stripe met lines in the last rebuild (null: nowhere known), and the list
    // that keeps this rebuild's answers.
    void UseLineHits(const std::vector<StreetRebuildCache::LineHit>* last, std::vector<StreetRebuildCache::LineHit>* next)
    {
        m_pLastHits = last;
        m_pNextHits = next;
        if (last && next)
            next->reserve(last->size());
    }

    const kZoneArray& Zones() const { return m_zones; }

protected:
    // The stripe this collector works on: the main stripe here.
    kInnerStripeIntersectColl(kSCStrp& stripeComponent, olStrp& stripe);

private:
    // The distance along the stripe where it crosses the line; 0 when it does not.
    double HitOn(const olLn& line);

    kSCStrp& m_component;
    olStrp& m_stripe;
    double m_lastHit = 0.0;
    const std::vector<StreetRebuildCache::LineHit>* m_pLastHits = nullptr;
    std::vector<StreetRebuildCache::LineHit>* m_pNextHits = nullptr;
    size_t m_nLastCursor = 0;
    double m_stripeLength = 0.0;
    kZoneArray m_zones;
};

// The same on the stripe's axis extension.
class kAxisExtensionIntersectColl : public kInnerStripeIntersectColl
{
    DECLARE_DYNAMIC(kAxisExtensionIntersectColl)
public:
    explicit kAxisExtensionIntersectColl(kSCStrp& stripeComponent);
    ~kAxisExtensionIntersectColl() override;
};
