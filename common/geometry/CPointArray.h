#pragma once
#include "common/geometry/TypedArray.h"
#include "platform/base/WinTypes.h"

// Pairs of 32-bit integers, stored as a 16-bit count and 8 bytes per element.
class CPointArray : public TypedArray<POINT>
{
    DECLARE_SERIAL(CPointArray)
public:
    void Serialize(CArchive& ar) override;
};
