#include "kBorderManager.h"

#include "kCrbRet.h"
#include "kSCStrp.h"
#include "kStrt.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(kBorderManager, CObject)

int kBorderManager::GetStreetId() const
{
    return m_pStreet ? m_pStreet->GetId() : 0;
}

int kBorderManager::GetEdgeId() const
{
    return m_pEdge ? m_pEdge->GetId() : 0;
}

void kBorderManager::AddCrossing(double distance)
{
    const auto at = std::lower_bound(m_crossings.begin(), m_crossings.end(), distance);
    if (at != m_crossings.end() && *at == distance)
        return;
    m_crossings.insert(at, distance);
}

void kBorderManager::BuildZones(const std::vector<kStrt*>& streets, const std::vector<kCrbRet*>& curbReturns)
{
    if (!m_pEdge)
        return;
    olStrp& stripe = m_pEdge->Stripe();
    m_pEdge->ClearMainZones();
    const double length = stripe.GetLength();
    std::vector<double> cuts = m_crossings;
    if (cuts.empty() || cuts.front() > 0.0)
        cuts.insert(cuts.begin(), 0.0);
    if (cuts.back() < length)
        cuts.push_back(length);
    const int streetId = GetStreetId();
    const auto inOtherStreet = [&](const SPoint& point) {
        return std::any_of(streets.begin(), streets.end(), [&](const kStrt* street) {
            return street->GetId() != streetId && street->PointInStreet(point);
        });
    };
    const auto underCurbReturn = [&](double position) {
        return std::any_of(curbReturns.begin(), curbReturns.end(),
                           [&](const kCrbRet* c) { return c->ContainsPositionOn(*this, position); });
    };
    kZoneArray zones;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double a = cuts[i];
        const double b = cuts[i + 1];
        const double q1 = a + (b - a) * (1.0 / 3.0);
        const double q2 = a + (b - a) * (2.0 / 3.0);
        const bool hidden = inOtherStreet(stripe.PointAtDistance(q1)) || inOtherStreet(stripe.PointAtDistance(q2)) ||
                            underCurbReturn(q1) || underCurbReturn(q2);
        if (!hidden)
            continue;
        if (!zones.empty() && zones.back()->end == a)
            zones.back()->end = b;
        else
            zones.push_back(std::make_unique<kZone>(a, b, length));
    }
    if (!zones.empty())
        m_pEdge->SetMainZones(zones);
}
