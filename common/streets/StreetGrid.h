#pragma once
// The streets of a layer during one rebuild, found by point through a grid over their
// bounds: whether a point lies inside another street is asked for every corner and every
// stretch of every border, and only the streets whose bounds reach the point can hold it.
#include "BoundsGrid.h"

#include <vector>

class SPoint;
class kSCStrp;
class kStrt;

class StreetGrid
{
public:
    // The streets' bounds and edge stripes are taken now: the rebuild moves no street
    // and changes no stripe. A street without two stripes holds no point.
    explicit StreetGrid(const std::vector<kStrt*>& streets);

    // A street other than those of the two ids holds the point (kStrt::PointInStreet).
    bool InAnotherStreet(const SPoint& point, int streetId1, int streetId2) const;

    // The streets with two stripes, in list order, with their edge and inner stripes.
    struct Entry {
        kStrt* street;
        int id;
        kSCStrp* first;
        kSCStrp* last;
        std::vector<kSCStrp*> inner;
        SRect bounds;
    };
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    static std::vector<Entry> EntriesOf(const std::vector<kStrt*>& streets);
    static std::vector<SRect> BoundsOf(const std::vector<Entry>& entries);

    std::vector<Entry> m_entries;
    BoundsGrid m_grid;
};
