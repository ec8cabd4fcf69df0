#include "kBorderIntersectColl.h"

#include "kBorderManager.h"
#include "kCrbRet.h"
#include "kSCStrp.h"
#include "kStrt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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
    // A step takes most of them back.
    m_takenBack.reserve(oldCurbReturns.size());
}

void kBorderIntersectColl::IndexOld()
{
    m_bIndexed = true;
    const size_t count = m_oldCurbReturns.size();
    const auto keyOf = [](const kCrbRet& c) { return PairOf(c.Street1(), c.Edge1(), c.Street2(), c.Edge2()); };
    // The last rebuild's filing serves when the list holds the same curb returns in the
    // same places, each joining the same borders.
    StreetRebuildCache::OldFiling* filing = m_pCache && m_pCache->Enabled() ? &m_pCache->Filing() : nullptr;
    std::vector<BorderPair> ownKeys;
    std::vector<BorderPair>& keys = filing ? filing->keys : ownKeys;
    bool same = filing && filing->curbReturns.size() == count && keys.size() == count &&
                filing->byPair.size() == count && filing->stamps.size() == count;
    // The same addresses (compared as bytes, a big list at a time), then the keys of
    // those whose stamps moved.
    static_assert(sizeof(std::uintptr_t) == sizeof(kCrbRet*));
    same = same && (count == 0 || std::memcmp(filing->curbReturns.data(), m_oldCurbReturns.data(),
                                              count * sizeof(kCrbRet*)) == 0);
    if (same) {
        kCrbRet* const* old = m_oldCurbReturns.data();
        std::uint64_t* stamps = filing->stamps.data();
        for (size_t slot = 0; slot < count; ++slot) {
            const kCrbRet* c = old[slot];
            if (stamps[slot] == c->Stamp())
                continue;
            if (!(keys[slot] == keyOf(*c))) {
                same = false;
                break;
            }
            stamps[slot] = c->Stamp();
        }
    }
    std::vector<StreetRebuildCache::OldFiling::Entry>& byPair = filing ? filing->byPair : m_ownByPair;
    m_pByPair = &byPair;
    if (same)
        return;
    keys.resize(count);
    byPair.resize(count);
    for (size_t slot = 0; slot < count; ++slot) {
        keys[slot] = keyOf(*m_oldCurbReturns[slot]);
        byPair[slot] = {keys[slot], slot};
    }
    // Equal keys keep the old list's order.
    std::sort(byPair.begin(), byPair.end(), [](const auto& a, const auto& b) {
        return a.key != b.key ? a.key < b.key : a.slot < b.slot;
    });
    if (filing) {
        filing->curbReturns.resize(count);
        filing->stamps.resize(count);
        for (size_t slot = 0; slot < count; ++slot) {
            filing->curbReturns[slot] = reinterpret_cast<std::uintptr_t>(m_oldCurbReturns[slot]);
            filing->stamps[slot] = m_oldCurbReturns[slot]->Stamp();
        }
    }
}

kBorderIntersectColl::~kBorderIntersectColl() = default;

void kBorderIntersectColl::IntersectBorders(kBorderManager& b1, kBorderManager& b2)
{
    m_pBorder1 = &b1;
    m_pBorder2 = &b2;
    m_pEndCap = nullptr;
    m_nEndCapStreet = 0;
    m_pair = PairOf(b1.GetStreetId(), b1.GetEdgeId(), b2.GetStreetId(), b2.GetEdgeId());
    if (!m_pCache) {
        b1.GetEdge()->Stripe().GetProfile().Intersect(b2.GetEdge()->Stripe().GetProfile(), *this, false);
        base1 = 0.0;
        base2 = 0.0;
        return;
    }
    const auto key1 = StreetRebuildCache::KeyOf(b1.GetStreetId(), b1.GetEdgeId());
    const auto key2 = StreetRebuildCache::KeyOf(b2.GetStreetId(), b2.GetEdgeId());
    if (m_pCache->OpenCorners(key1, key2, b1.StreetUnchanged() && b2.StreetUnchanged())) {
        // The two borders are where they were: the same crossings, in the same order.
        size_t begin = 0;
        size_t end = 0;
        m_pCache->CornersOpened(begin, end);
        for (size_t i = begin; i < end; ++i) {
            StreetRebuildCache::Corner& corner = m_pCache->CornerAt(i);
            if (corner.inAnother >= 0 && !m_pCache->Clean(corner.point))
                corner.inAnother = -1;
        }
        if (TakeBackUntouched(begin, end))
            return;
        for (size_t i = begin; i < end; ++i)
            OnCornerHit(m_pCache->CornerAt(i));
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

bool kBorderIntersectColl::InsideAnotherStreet(const SPoint& point, int streetId1, int streetId2) const
{
    return m_grid.InAnotherStreet(point, streetId1, streetId2);
}

size_t kBorderIntersectColl::TakeBackPairs(const PairSide& border, const int* partners, size_t count,
                                           const PairSide* sides, std::vector<std::pair<int, int>>& filed)
{
    size_t pairs = 0;
    const StreetRebuildCache::PairRange* next = m_pCache->NextPairs(pairs);
    count = std::min(count, pairs);
    const StreetRebuildCache::StripeKey key = border.key;
    const int street = border.street;
    const bool clean = border.clean;
    const auto eligible = [&](const PairSide& other, const StreetRebuildCache::PairRange& pair) {
        return other.street != street && other.unchanged && (clean || other.clean) && pair.key.a == key &&
               pair.key.b == other.key;
    };
    if (count == 0 || !eligible(sides[partners[0]], next[0]))
        return 0;
    // A border of a big grid meets most of its partners in a run of such pairs: each
    // takes at most one curb return, written into room made for all of them and cut back
    // to what was taken.
    const size_t made = m_newCurbReturns.size();
    const size_t taken = m_takenBack.size();
    const size_t filedBefore = filed.size();
    m_newCurbReturns.resize(made + count);
    m_takenBack.resize(taken + count);
    filed.resize(filedBefore + count);
    kCrbRet** madeTo = m_newCurbReturns.data() + made;
    size_t* takenTo = m_takenBack.data() + taken;
    std::pair<int, int>* filedTo = filed.data() + filedBefore;
    kCrbRet* const* old = m_oldCurbReturns.data();
    const size_t olds = m_oldCurbReturns.size();
    const int group = border.group;
    size_t n = 0;
    for (; n < count; ++n) {
        const PairSide& other = sides[partners[n]];
        const StreetRebuildCache::PairRange& pair = next[n];
        if (!eligible(other, pair))
            break;
        if (pair.end == pair.begin)
            continue;
        if (pair.end != pair.begin + 1)
            break;
        // As UntouchedCorner, with no other corner in the range.
        const StreetRebuildCache::Corner& corner = m_pCache->CornerAt(pair.begin);
        if (corner.inAnother > 0)
            continue;
        if (corner.inAnother < 0 || corner.slot >= olds || !corner.settled)
            break;
        kCrbRet* c = old[corner.slot];
        if (!c || !(StreetRebuildCache::CurbReturnKey::Of(*c) == corner.curbReturn))
            break;
        *madeTo++ = c;
        *takenTo++ = corner.slot;
        *filedTo++ = {group, other.group};
    }
    m_newCurbReturns.resize(static_cast<size_t>(madeTo - m_newCurbReturns.data()));
    m_takenBack.resize(static_cast<size_t>(takenTo - m_takenBack.data()));
    filed.resize(static_cast<size_t>(filedTo - filed.data()));
    m_pCache->OpenNext(n);
    return n;
}

bool kBorderIntersectColl::TakeBackRange(size_t begin, size_t end)
{
    // No corner is reached by a street that changed: each reads clean, as
    // IntersectBorders would find. Each corner is checked and taken in one pass; what was
    // taken is given back when one is touched.
    const size_t made = m_newCurbReturns.size();
    const size_t taken = m_takenBack.size();
    for (size_t i = begin; i < end; ++i) {
        const StreetRebuildCache::Corner& corner = m_pCache->CornerAt(i);
        if (corner.inAnother > 0)
            continue;
        if (!UntouchedCorner(corner, begin, i)) {
            m_newCurbReturns.resize(made);
            m_takenBack.resize(taken);
            return false;
        }
        m_newCurbReturns.push_back(m_oldCurbReturns[corner.slot]);
        m_takenBack.push_back(corner.slot);
    }
    m_pCache->OpenNext();
    return true;
}

bool kBorderIntersectColl::TakeBackUntouched(size_t begin, size_t end)
{
    if (!m_pCache->OldAsLeft() || !Untouched(begin, end))
        return false;
    TakeBack(begin, end);
    return true;
}

bool kBorderIntersectColl::Untouched(size_t begin, size_t end) const
{
    for (size_t i = begin; i < end; ++i) {
        if (!UntouchedCorner(m_pCache->CornerAt(i), begin, i))
            return false;
    }
    return true;
}

void kBorderIntersectColl::TakeBack(size_t begin, size_t end)
{
    // Their places are emptied once all borders are cut: the old list's filing reads
    // every old curb return, and no other corner searches among those of these borders.
    for (size_t i = begin; i < end; ++i) {
        const StreetRebuildCache::Corner& corner = m_pCache->CornerAt(i);
        if (corner.inAnother != 0)
            continue;
        m_newCurbReturns.push_back(m_oldCurbReturns[corner.slot]);
        m_takenBack.push_back(corner.slot);
    }
}

void kBorderIntersectColl::EmptyTakenPlaces()
{
    for (const size_t slot : m_takenBack)
        m_oldCurbReturns[slot] = nullptr;
    m_takenBack.clear();
}

kCrbRet* kBorderIntersectColl::NearestOld(const BorderPair& key, const SPoint& point, size_t* at, size_t* slot)
{
    if (!m_bIndexed)
        IndexOld();
    const std::vector<StreetRebuildCache::OldFiling::Entry>& byPair = *m_pByPair;
    // Where the curb returns of these borders began last time, when that is still where
    // they begin.
    size_t n = at ? *at : byPair.size();
    if (!(n < byPair.size() && byPair[n].key == key && (n == 0 || byPair[n - 1].key < key)))
        n = size_t(std::lower_bound(byPair.begin(), byPair.end(), key,
                                    [](const auto& a, const BorderPair& k) { return a.key < k; }) -
                   byPair.begin());
    if (at)
        *at = n;
    size_t nearest = 0;
    kCrbRet* found = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (; n < byPair.size() && byPair[n].key == key; ++n) {
        kCrbRet* c = m_oldCurbReturns[byPair[n].slot];
        // Taken by a nearer corner.
        if (!c)
            continue;
        const double distance = c->Apex().DistanceSquared(point);
        if (distance < best) {
            best = distance;
            nearest = byPair[n].slot;
            found = c;
        }
    }
    if (found)
        m_oldCurbReturns[nearest] = nullptr;
    if (slot)
        *slot = found ? nearest : std::numeric_limits<size_t>::max();
    return found;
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
    // Without a cache the corner is worked out as one met for the first time.
    StreetRebuildCache::Corner corner;
    corner.point = point;
    corner.pos1 = pos1;
    corner.pos2 = pos2;
    OnCornerHit(m_bRecording ? m_pCache->AddCorner(corner) : corner);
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

void kBorderIntersectColl::OnCornerHit(StreetRebuildCache::Corner& corner)
{
    kBorderManager& b1 = *m_pBorder1;
    kBorderManager& b2 = *m_pBorder2;
    const int street1 = b1.GetStreetId();
    const int street2 = b2.GetStreetId();
    // What hangs on the two streets alone is worked out when the corner does not hold it.
    if (corner.inAnother < 0)
        corner.inAnother = InsideAnotherStreet(corner.point, street1, street2) ? 1 : 0;
    if (corner.inAnother)
        return;
    const int edge1 = b1.GetEdgeId();
    const int edge2 = b2.GetEdgeId();
    // The curb return that stood at this corner before: same borders, nearest apex.
    kCrbRet* match = NearestOld(m_pair, corner.point, &corner.oldAt, &corner.slot);
    double s1 = m_nDefaultSetback;
    double s2 = m_nDefaultSetback;
    // A matched curb return joins the borders in either order: its setbacks follow them.
    if (match) {
        const bool swapped = !(match->Street1() == street1 && match->Edge1() == edge1);
        s1 = swapped ? match->Setback2() : match->Setback1();
        s2 = swapped ? match->Setback1() : match->Setback2();
    }
    if (!corner.hasCentres) {
        corner.centre1 = b1.GetStreet()->Centreline().NearestPoint(corner.point);
        corner.centre2 = b2.GetStreet()->Centreline().NearestPoint(corner.point);
        corner.hasCentres = true;
    }
    // The signs of the setbacks, worked out again when their sizes changed.
    if (corner.size1 != std::fabs(s1)) {
        corner.signed1 = AwayFrom(b1, corner.pos1, s1, corner.centre2);
        corner.size1 = std::fabs(s1);
    }
    if (corner.size2 != std::fabs(s2)) {
        corner.signed2 = AwayFrom(b2, corner.pos2, s2, corner.centre1);
        corner.size2 = std::fabs(s2);
    }
    const double t1 = corner.pos1 + corner.signed1;
    const double t2 = corner.pos2 + corner.signed2;
    // The edges' points at the tangent positions, worked out again when those moved.
    if (!(corner.tangentPos1 == t1)) {
        corner.tangent1 = b1.GetEdge()->Stripe().PointAtDistance(t1);
        corner.tangentPos1 = t1;
    }
    if (!(corner.tangentPos2 == t2)) {
        corner.tangent2 = b2.GetEdge()->Stripe().PointAtDistance(t2);
        corner.tangentPos2 = t2;
    }
    // An old curb return that moves is staged in the step's change set as it stood.
    const bool recorded = match && m_pCache && m_pCache->Recording();
    if (!match)
        match = new kCrbRet();
    kCrbRet::Placement was;
    if (match->Update(corner.point, street1, edge1, corner.pos1, t1, corner.tangent1, street2, edge2, corner.pos2,
                      t2, corner.tangent2, recorded ? &was : nullptr) &&
        recorded)
        m_pCache->CornerMoved(*match, was);
    corner.curbReturn = StreetRebuildCache::CurbReturnKey::Of(*match);
    // Its setbacks, read again as above, give the same sizes.
    const bool swapped = !(match->Street1() == street1 && match->Edge1() == edge1);
    corner.settled = corner.size1 == std::fabs(swapped ? match->Setback2() : match->Setback1()) &&
                     corner.size2 == std::fabs(swapped ? match->Setback1() : match->Setback2());
    m_newCurbReturns.push_back(match);
}
