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
    // The ids are taken now: a rebuild changes none.
    kBorderManager(kStrt* street, kSCStrp* edge);
    ~kBorderManager() override = default;

    int GetStreetId() const { return m_nStreetId; }
    int GetEdgeId() const { return m_nEdgeId; }
    bool Is(int streetId, int edgeId) const { return GetStreetId() == streetId && GetEdgeId() == edgeId; }
    // Whether the street's geometry is as the last rebuild left it, as the rebuild's cache
    // answered once for the border (false when it was not asked).
    bool StreetUnchanged() const { return m_bStreetUnchanged; }
    void SetStreetUnchanged(bool unchanged) { m_bStreetUnchanged = unchanged; }
    // Keeps the list sorted; a value already there is not added again.
    void AddCrossing(double distance)
    {
        // Crossings mostly come along the border.
        if (m_crossings.empty() || distance > m_crossings.back())
            m_crossings.push_back(distance);
        else
            InsertCrossing(distance);
    }
    // The edge stripe's hidden zones: of the stretches between the crossings (and the
    // stripe's ends), those inside another street or under a curb return, neighbours
    // joined.
    void BuildZones(const std::vector<kStrt*>& streets, const std::vector<kCrbRet*>& curbReturns);
    // The same zones, the streets asked through the rebuild's grid; curb returns that do
    // not touch this border may be left out of the list. With a cache, BuildZonesReusing.
    void BuildZones(const StreetGrid& streets, const std::vector<kCrbRet*>& curbReturns,
                    StreetRebuildCache* cache = nullptr);
    // The same zones taking back the last rebuild's work, in steps each of which gives
    // what BuildZones would:
    // - KeepsLastZones: a border with the same crossings, the same curb returns each as it
    //   was, no street that changed reaching its sample points, and a stripe that holds
    //   the zones it was given keeps them;
    // - CoverAgain patches the covered stretches around the curb returns that changed;
    //   KeepsSameStretches: the same covered stretches and the same cuts keep the zones
    //   as above;
    // - FindStandingEnds: the last rebuild's stretches at either end, up to where the
    //   cover changed, stand with the zones they gave while no street that changed
    //   reaches their sample points;
    // - HideBetween: the stretches between take back, by their ends, the last answers
    //   whether their sample points lie in another street where no street that changed
    //   reaches them (InOtherStreetAgain).
    // KeepAnswers keeps the answers for the next rebuild.
    void BuildZonesReusing(const StreetGrid& streets, const std::vector<kCrbRet*>& curbReturns,
                           StreetRebuildCache& cache);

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
    // AddCrossing for a distance not beyond the last crossing.
    void InsertCrossing(double distance);
    // The edge stripe's zones (start, end and length each) of the stretches between the
    // crossings that are hidden, neighbours joined; the stripe is not changed. hidden (i,
    // a, b, q1, q2): stretch i, from a to b with the sample points at q1 and q2, lies in
    // another street or under a curb return; asked once a stretch, in order. cuts: room
    // for the list it works with. Only with an edge stripe.
    template <class Hidden>
    void MakeZones(const Hidden& hidden, std::vector<double>& cuts, std::vector<double>& zones) const;

    kStrt* m_pStreet;
    kSCStrp* m_pEdge;
    int m_nStreetId;
    int m_nEdgeId;
    bool m_bStreetUnchanged = false;
    std::vector<double> m_crossings;
};
