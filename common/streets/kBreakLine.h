#pragma once
// A line across a street where an intersection area begins or ends, made from the curb
// returns at the street's edges for one rebuild of its areas and then dropped. The ids
// it carries name the same area again after the next rebuild.
#include "common/geometry/SPoint.h"
#include "platform/base/CObject.h"

#include <cstdint>

class kBreakLine : public CObject
{
public:
    // What made the break: two curb returns across the street on one border of a
    // crossing street, two whose tangents lie closer than the street's width, or one
    // curb return with the other end projected across.
    enum : std::int32_t { kPairedOnBorder = 1, kPairedNear = 2, kSingle = 3 };

    kBreakLine() = default;
    kBreakLine(double position_, const SPoint& a, const SPoint& b, std::int32_t returnA, std::int32_t returnB,
               std::int32_t before, std::int32_t pairing_)
        : position(position_), pointA(a), pointB(b), curbReturnA(returnA), curbReturnB(returnB),
          areaBefore(before), pairing(pairing_)
    {
    }
    ~kBreakLine() override = default;

    // Where the break lies along the street's first edge stripe.
    double position = 0.0;
    // Its ends on the first and on the last edge stripe.
    SPoint pointA;
    SPoint pointB;
    // The curb returns at either end; 0 for a projected end.
    std::int32_t curbReturnA = 0;
    std::int32_t curbReturnB = 0;
    // 1: the area lies before the break (toward the street's start); 0: after it.
    std::int32_t areaBefore = 0;
    std::int32_t pairing = 0;
};
