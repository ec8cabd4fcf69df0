#include "kBorderIntersectColl.h"

#include "kBorderManager.h"
#include "kCrbRet.h"
#include "kSCStrp.h"
#include "kStrt.h"

#include <cmath>
#include <limits>

IMPLEMENT_DYNAMIC(kBorderIntersectColl, kIntersectColl)

kBorderIntersectColl::kBorderIntersectColl(const std::vector<kStrt*>& streets, std::vector<kCrbRet*>& oldCurbReturns,
                                           std::vector<kCrbRet*>& newCurbReturns, int defaultSetback)
    : m_streets(streets), m_oldCurbReturns(oldCurbReturns), m_newCurbReturns(newCurbReturns),
      m_nDefaultSetback(defaultSetback)
{
    base1 = 0.0;
    base2 = 0.0;
}

kBorderIntersectColl::~kBorderIntersectColl() = default;

void kBorderIntersectColl::IntersectBorders(kBorderManager& b1, kBorderManager& b2)
{
    m_pBorder1 = &b1;
    m_pBorder2 = &b2;
    m_pEndCap = nullptr;
    m_nEndCapStreet = 0;
    b1.GetEdge()->Stripe().GetProfile().Intersect(b2.GetEdge()->Stripe().GetProfile(), *this, false);
    base1 = 0.0;
    base2 = 0.0;
}

void kBorderIntersectColl::IntersectBorderWithCap(kBorderManager& border, const olLn& cap, int capStreetId)
{
    m_pBorder1 = &border;
    m_pBorder2 = nullptr;
    m_pEndCap = &cap;
    m_nEndCapStreet = capStreetId;
    border.GetEdge()->Stripe().GetProfile().IntersectWithLine(cap, *this, false);
    base1 = 0.0;
    base2 = 0.0;
}

bool kBorderIntersectColl::InsideAnotherStreet(const SPoint& point, int streetId1, int streetId2) const
{
    for (const kStrt* street : m_streets) {
        const int id = street->GetId();
        if (id != streetId1 && id != streetId2 && street->PointInStreet(point))
            return true;
    }
    return false;
}

void kBorderIntersectColl::OnHit(const SPoint& point, double pos1, double pos2)
{
    if (!m_pBorder1)
        return;
    if (m_pEndCap) {
        if (!InsideAnotherStreet(point, m_pBorder1->GetStreetId(), m_nEndCapStreet))
            m_pBorder1->AddCrossing(pos1);
        return;
    }
    if (m_pBorder2)
        OnCornerHit(point, pos1, pos2);
}

double kBorderIntersectColl::AwayFrom(const kBorderManager& border, double position, double setback,
                                      const SPoint& other)
{
    const double s = std::fabs(setback);
    const outlineFigure& edge = border.GetEdge()->Stripe();
    const SPoint ahead = edge.PointAtDistance(position + s);
    const SPoint behind = edge.PointAtDistance(position - s);
    return behind.DistanceSquared(other) > ahead.DistanceSquared(other) ? -s : s;
}

void kBorderIntersectColl::OnCornerHit(const SPoint& point, double pos1, double pos2)
{
    kBorderManager& b1 = *m_pBorder1;
    kBorderManager& b2 = *m_pBorder2;
    if (InsideAnotherStreet(point, b1.GetStreetId(), b2.GetStreetId()))
        return;
    // The curb return that stood at this corner before: same borders, nearest apex.
    auto match = m_oldCurbReturns.end();
    double nearest = std::numeric_limits<double>::infinity();
    for (auto it = m_oldCurbReturns.begin(); it != m_oldCurbReturns.end(); ++it) {
        if (!(*it)->Matches(b1, b2))
            continue;
        const double distance = (*it)->Apex().DistanceSquared(point);
        if (distance < nearest) {
            nearest = distance;
            match = it;
        }
    }
    double s1 = m_nDefaultSetback;
    double s2 = m_nDefaultSetback;
    // A matched curb return joins the borders in either order: its setbacks follow them.
    const bool swapped = match != m_oldCurbReturns.end() && !((*match)->Street1() == b1.GetStreetId() &&
                                                               (*match)->Edge1() == b1.GetEdgeId());
    if (match != m_oldCurbReturns.end()) {
        s1 = swapped ? (*match)->Setback2() : (*match)->Setback1();
        s2 = swapped ? (*match)->Setback1() : (*match)->Setback2();
    }
    const SPoint c1 = b1.GetStreet()->Centreline().NearestPoint(point);
    const SPoint c2 = b2.GetStreet()->Centreline().NearestPoint(point);
    s1 = AwayFrom(b1, pos1, s1, c2);
    s2 = AwayFrom(b2, pos2, s2, c1);
    const double t1 = pos1 + s1;
    const double t2 = pos2 + s2;
    if (match == m_oldCurbReturns.end()) {
        m_newCurbReturns.push_back(new kCrbRet(point, b1.GetStreetId(), *b1.GetEdge(), pos1, t1, b2.GetStreetId(),
                                               *b2.GetEdge(), pos2, t2));
        return;
    }
    kCrbRet* kept = *match;
    kept->Update(point, b1.GetStreetId(), *b1.GetEdge(), pos1, t1, b2.GetStreetId(), *b2.GetEdge(), pos2, t2);
    m_oldCurbReturns.erase(match);
    m_newCurbReturns.push_back(kept);
}
