#pragma once
// The cross-section of a shipped street: how many lanes, how wide, shoulders (or parking
// lanes at the curb), whether traffic runs both ways and which divider it has. Widths are
// in the world unit of the scale the street is made for.
#include <string>

class SPoint;
class kScale;
class kSettings;
class kStrt;

struct StreetCrossSection
{
    int lanes = 2;
    double laneWidth = 10.0;
    // 0: none; otherwise a band of this width at each curb.
    double shoulderWidth = 0.0;
    // Two-way traffic without a divider is split by a double solid line in the middle.
    bool twoWay = true;
    // A divider kind of the street components (raised, two-way left turn, painted); 0 none.
    int divider = 0;
};

// A street of the cross-section on the straight centreline, laid out; the caller's. Its
// stripes' lengths and its divider's width are read from the store.
kStrt* MakeStreet(const StreetCrossSection& section, const SPoint& start, const SPoint& end, const kScale& scale,
                  kSettings& settings);
