#include "StripeZonesPart.h"

#include "StreetRebuildCache.h"
#include "kSCStrp.h"
#include "kZone.h"
#include "olStrp.h"

#include <cstring>

namespace {

// Bit for bit, so that a distance that is not a number matches itself.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

} // namespace

std::vector<double> StripeZonesPart::ZonesOf(const olStrp& stripe)
{
    std::vector<double> zones;
    zones.reserve(3 * stripe.Zones().size());
    for (const auto& zone : stripe.Zones()) {
        zones.push_back(zone->start);
        zones.push_back(zone->end);
        zones.push_back(zone->length);
    }
    return zones;
}

std::unique_ptr<kMemberPart> StripeZonesPart::Take(kShape& member) const
{
    auto* stripe = dynamic_cast<kSCStrp*>(&member);
    if (!stripe)
        return nullptr;
    auto part = std::make_unique<StripeZonesPart>();
    part->m_main = ZonesOf(stripe->Stripe());
    part->m_axis = ZonesOf(stripe->AxisExtension());
    return part;
}

void StripeZonesPart::Put(kShape& member) const
{
    auto* stripe = dynamic_cast<kSCStrp*>(&member);
    if (!stripe)
        return;
    // As a rebuild sets them: none clears them.
    StreetRebuildCache::SetZones(stripe->Stripe(), m_main);
    StreetRebuildCache::SetZones(stripe->AxisExtension(), m_axis);
}

bool StripeZonesPart::Same(const kMemberPart& other) const
{
    const auto* zones = dynamic_cast<const StripeZonesPart*>(&other);
    return zones && SameBits(zones->m_main, m_main) && SameBits(zones->m_axis, m_axis);
}
