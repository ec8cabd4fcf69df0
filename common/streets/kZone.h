#pragma once
// An interval along a stripe's profile that is not painted (the stripe runs through an
// intersection or under a curb return). It keeps the profile's length from when it was
// made, so its fractions survive a scaling of the stripe.
#include "platform/base/CObject.h"

class CArchive;

class kZone : public CObject
{
    DECLARE_SERIAL(kZone)
public:
    // All zero (made by name when read).
    kZone() = default;
    kZone(double start_, double end_, double length_) : start(start_), end(end_), length(length_) {}
    ~kZone() override = default;

    // No version byte: start, end and length.
    void Serialize(CArchive& ar) override;

    // Distances along the profile.
    double start = 0.0;
    double end = 0.0;
    // The profile's length when the zone was made.
    double length = 0.0;
};
