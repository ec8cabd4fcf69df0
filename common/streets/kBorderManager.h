#pragma once
// One edge of one street while the streets layer rebuilds its intersections: the street,
// its edge stripe and the sorted distances along the stripe where other streets or curb
// returns cut it. It lives for one rebuild and is never written.
#include "platform/base/CObject.h"

#include <vector>

class SPoint;
class StreetGrid;
class StreetRebuildCache;
class kCrbRet;
class kSCStrp;
class kStrt;

class kBorderManager : public CObject
{
    DECLARE_DYNAMIC(kBorderManager)
public:
    kBorderManager(kStrt* street, kSCStrp* edge) : m_pStreet(street), m_pEdge(edge) {}
    ~kBorderManager() override = default;

    int GetStreetId() const;
    int GetEdgeId() const;
    bool Is(int streetId, int edgeId) const { return GetStreetId() == streetId && GetEdgeId() == edgeId; }
    // Keeps the list sorted; a value already there is not added again.
    void AddCrossing(double distance);
    // The edge stripe's hidden zones: of the stretches between the crossings (and the
    // stripe's ends), those inside another street or under a curb return, neighbours
    // joined.
    void BuildZones(const std::vector<kStrt*>& streets, const std::vector<kCrbRet*>& curbReturns);
    // The same zones, the streets asked through the rebuild's grid; curb returns that do
    // not touch this border may be left out of the list.
    // With a cache, the answers whether a stretch's sample points lie in another street
    // are taken from the last rebuild where they still hold, and kept for the next.
    void BuildZones(const StreetGrid& streets, const std::vector<kCrbRet*>& curbReturns,
                    StreetRebuildCache* cache = nullptr);

    kStrt* GetStreet() const { return m_pStreet; }
    kSCStrp* GetEdge() const { return m_pEdge; }
    const std::vector<double>& Crossings() const { return m_crossings; }
    // Room for the crossings kept from rebuild to rebuild: the border takes the room
    // (emptied) before its first crossing and gives it back, crossings and all, when done.
    void TakeRoom(std::vector<double>& room)
    {
        room.clear();
        m_crossings.swap(room);
    }
    void GiveRoom(std::vector<double>& room) { room.swap(m_crossings); }

private:
    // inOtherStreet (a, b, q1, q2): a sample point of the stretch from a to b lies in
    // another street.
    // cuts and zones: room for the lists it works with.
    template <class InOtherStreet, class UnderCurbReturn>
    void MakeZones(const InOtherStreet& inOtherStreet, const UnderCurbReturn& underCurbReturn,
                   std::vector<double>& cuts, std::vector<double>& zones, StreetRebuildCache* cache = nullptr);

    kStrt* m_pStreet;
    kSCStrp* m_pEdge;
    std::vector<double> m_crossings;
};
