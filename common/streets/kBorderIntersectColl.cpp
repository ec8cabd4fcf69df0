#include "kBorderIntersectColl.h"

#include "kBorderManager.h"
#include "kCrbRet.h"
#include "kSCStrp.h"
#include "kStrt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>

IMPLEMENT_DYNAMIC(kBorderIntersectColl, kIntersectColl)

kBorderIntersectColl::kBorderIntersectColl(const std::vector<kStrt*>& streets, std::vector<kCrbRet*>& oldCurbReturns,
                                           std::vector<kCrbRet*>& newCurbReturns, int defaultSetback)
    : m_ownGrid(std::make_unique<StreetGrid>(streets)), m_grid(*m_ownGrid), m_oldCurbReturns(oldCurbReturns),
      m_newCurbReturns(newCurbReturns), m_nDefaultSetback(defaultSetback)
{
    base1 = 0.0;
    base2 = 0.0;
}

kBorderIntersectColl::kBorderIntersectColl(const StreetGrid& streets, std::vector<kCrbRet*>& oldCurbReturns,
                                           std::vector<kCrbRet*>& newCurbReturns, int defaultSetback)
    : m_grid(streets), m_oldCurbReturns(oldCurbReturns), m_newCurbReturns(newCurbReturns),
      m_nDefaultSetback(defaultSetback)
{
    base1 = 0.0;
    base2 = 0.0;
}

void kBorderIntersectColl::IndexOld()
{
    m_bIndexed = true;
    const size_t count = m_oldCurbReturns.size();
    // The last rebuild's order by borders serves when the list holds the same curb
    // returns in the same places, each joining the same borders.
    StreetRebuildCache::OldFiling* filing = m_pCache && m_pCache->Enabled() ? &m_pCache->Filing() : nullptr;
    bool same = filing && filing->curbReturns.size() == count;
    std::vector<BorderPair> keys;
    keys.reserve(count);
    for (size_t slot = 0; slot < count; ++slot) {
        const kCrbRet* c = m_oldCurbReturns[slot];
        keys.push_back(PairOf(c->Street1(), c->Edge1(), c->Street2(), c->Edge2()));
        same = same && filing->curbReturns[slot] == reinterpret_cast<std::uintptr_t>(c) &&
               filing->keys[slot] == keys.back();
    }
    std::vector<size_t> ownOrder;
    std::vector<size_t>& order = filing ? filing->order : ownOrder;
    if (!same) {
        order.resize(count);
        for (size_t slot = 0; slot < count; ++slot)
            order[slot] = slot;
        // Equal keys keep the old list's order.
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return keys[a] != keys[b] ? keys[a] < keys[b] : a < b;
        });
        if (filing) {
            filing->curbReturns.resize(count);
            for (size_t slot = 0; slot < count; ++slot)
                filing->curbReturns[slot] = reinterpret_cast<std::uintptr_t>(m_oldCurbReturns[slot]);
            filing->keys = keys;
        }
    }
    m_oldByPair.clear();
    m_oldByPair.reserve(count);
    for (const size_t slot : order)
        m_oldByPair.push_back({keys[slot], m_oldCurbReturns[slot], slot, false});
}

kBorderIntersectColl::~kBorderIntersectColl() = default;

void kBorderIntersectColl::IntersectBorders(kBorderManager& b1, kBorderManager& b2)
{
    m_pBorder1 = &b1;
    m_pBorder2 = &b2;
    m_pEndCap = nullptr;
    m_nEndCapStreet = 0;
    if (!m_pCache) {
        b1.GetEdge()->Stripe().GetProfile().Intersect(b2.GetEdge()->Stripe().GetProfile(), *this, false);
        base1 = 0.0;
        base2 = 0.0;
        return;
    }
    const auto key1 = StreetRebuildCache::KeyOf(b1.GetStreetId(), b1.GetEdgeId());
    const auto key2 = StreetRebuildCache::KeyOf(b2.GetStreetId(), b2.GetEdgeId());
    if (m_pCache->OpenCorners(key1, key2)) {
        // The two borders are where they were: the same crossings, in the same order.
        size_t begin = 0;
        size_t end = 0;
        m_pCache->CornersOpened(begin, end);
        for (size_t i = begin; i < end; ++i) {
            StreetRebuildCache::Corner& corner = m_pCache->CornerAt(i);
            if (corner.inAnother >= 0 && !m_pCache->Clean(corner.point))
                corner.inAnother = -1;
            m_pCorner = &corner;
            OnCornerHit(corner.point, corner.pos1, corner.pos2);
        }
        m_pCorner = nullptr;
        return;
    }
    m_bRecording = true;
    b1.GetEdge()->Stripe().GetProfile().Intersect(b2.GetEdge()->Stripe().GetProfile(), *this, false);
    m_bRecording = false;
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

kBorderIntersectColl::BorderPair kBorderIntersectColl::PairOf(int street1, int edge1, int street2, int edge2)
{
    const auto pack = [](int street, int edge) {
        return (std::uint64_t(std::uint32_t(street)) << 32) | std::uint32_t(edge);
    };
    // Signed order, as the ids compare.
    if (std::tie(street2, edge2) < std::tie(street1, edge1))
        return {pack(street2, edge2), pack(street1, edge1)};
    return {pack(street1, edge1), pack(street2, edge2)};
}

bool kBorderIntersectColl::InsideAnotherStreet(const SPoint& point, int streetId1, int streetId2) const
{
    return m_grid.InAnotherStreet(point, streetId1, streetId2);
}

kCrbRet* kBorderIntersectColl::NearestOld(const BorderPair& key, const SPoint& point, size_t* at)
{
    if (!m_bIndexed)
        IndexOld();
    // Where the curb returns of these borders began last time, when that is still where
    // they begin.
    auto it = m_oldByPair.end();
    if (at && *at < m_oldByPair.size() && m_oldByPair[*at].key == key && (*at == 0 || m_oldByPair[*at - 1].key < key))
        it = m_oldByPair.begin() + std::ptrdiff_t(*at);
    else
        it = std::lower_bound(m_oldByPair.begin(), m_oldByPair.end(), key,
                              [](const OldEntry& a, const BorderPair& k) { return a.key < k; });
    if (at)
        *at = size_t(it - m_oldByPair.begin());
    OldEntry* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (; it != m_oldByPair.end() && it->key == key; ++it) {
        if (it->taken)
            continue;
        const double distance = it->curbReturn->Apex().DistanceSquared(point);
        if (distance < best) {
            best = distance;
            nearest = &*it;
        }
    }
    if (!nearest)
        return nullptr;
    nearest->taken = true;
    m_oldCurbReturns[nearest->slot] = nullptr;
    return nearest->curbReturn;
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
    if (!m_pBorder2)
        return;
    if (m_bRecording) {
        StreetRebuildCache::Corner corner;
        corner.point = point;
        corner.pos1 = pos1;
        corner.pos2 = pos2;
        m_pCorner = &m_pCache->AddCorner(corner);
    }
    OnCornerHit(point, pos1, pos2);
    m_pCorner = nullptr;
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
    // The corner as the cache keeps it: what hangs on the two streets alone is asked once.
    StreetRebuildCache::Corner* kept = m_pCorner;
    const int street1 = b1.GetStreetId();
    const int street2 = b2.GetStreetId();
    if (kept) {
        if (kept->inAnother < 0)
            kept->inAnother = InsideAnotherStreet(point, street1, street2) ? 1 : 0;
        if (kept->inAnother)
            return;
    } else if (InsideAnotherStreet(point, street1, street2)) {
        return;
    }
    const int edge1 = b1.GetEdgeId();
    const int edge2 = b2.GetEdgeId();
    // The curb return that stood at this corner before: same borders, nearest apex.
    kCrbRet* match = NearestOld(PairOf(street1, edge1, street2, edge2), point, kept ? &kept->oldAt : nullptr);
    double s1 = m_nDefaultSetback;
    double s2 = m_nDefaultSetback;
    // A matched curb return joins the borders in either order: its setbacks follow them.
    const bool swapped = match && !(match->Street1() == street1 && match->Edge1() == edge1);
    if (match) {
        s1 = swapped ? match->Setback2() : match->Setback1();
        s2 = swapped ? match->Setback1() : match->Setback2();
    }
    if (kept && !kept->hasCentres) {
        kept->centre1 = b1.GetStreet()->Centreline().NearestPoint(point);
        kept->centre2 = b2.GetStreet()->Centreline().NearestPoint(point);
        kept->hasCentres = true;
    }
    const SPoint c1 = kept ? kept->centre1 : b1.GetStreet()->Centreline().NearestPoint(point);
    const SPoint c2 = kept ? kept->centre2 : b2.GetStreet()->Centreline().NearestPoint(point);
    const auto away = [&](const kBorderManager& border, double position, double setback, const SPoint& other,
                          double* size, double* sign) {
        if (!size)
            return AwayFrom(border, position, setback, other);
        if (*size != std::fabs(setback)) {
            *sign = AwayFrom(border, position, setback, other);
            *size = std::fabs(setback);
        }
        return *sign;
    };
    s1 = away(b1, pos1, s1, c2, kept ? &kept->size1 : nullptr, kept ? &kept->signed1 : nullptr);
    s2 = away(b2, pos2, s2, c1, kept ? &kept->size2 : nullptr, kept ? &kept->signed2 : nullptr);
    const double t1 = pos1 + s1;
    const double t2 = pos2 + s2;
    // The edge's point at the tangent position; a kept corner keeps the last one.
    const auto tangentAt = [&](const kBorderManager& border, double t, double* at, SPoint* tangent) {
        if (!at)
            return border.GetEdge()->Stripe().PointAtDistance(t);
        if (!(*at == t)) {
            *tangent = border.GetEdge()->Stripe().PointAtDistance(t);
            *at = t;
        }
        return *tangent;
    };
    const SPoint tangent1 = tangentAt(b1, t1, kept ? &kept->tangentPos1 : nullptr, kept ? &kept->tangent1 : nullptr);
    const SPoint tangent2 = tangentAt(b2, t2, kept ? &kept->tangentPos2 : nullptr, kept ? &kept->tangent2 : nullptr);
    if (!match)
        match = new kCrbRet();
    match->Update(point, street1, edge1, pos1, t1, tangent1, street2, edge2, pos2, t2, tangent2);
    m_newCurbReturns.push_back(match);
}
