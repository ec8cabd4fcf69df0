#pragma once
#include "common/geometry/TypedArray.h"

// Doubles stored as a 16-bit count and 8 bytes per element.
class CDoubleArray : public TypedArray<double>
{
    DECLARE_SERIAL(CDoubleArray)
public:
    void Serialize(CArchive& ar) override;
};
