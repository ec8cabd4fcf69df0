#include "kBorderManager.h"

#include "kSCStrp.h"
#include "kStrt.h"

#include <algorithm>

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
