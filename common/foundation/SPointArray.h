#pragma once
#include "SPoint.h"
#include "kTypedArray.h"

// Points stored as a 16-bit count and the compact point form of each.
class SPointArray : public kTypedArray<SPoint>
{
    DECLARE_SERIAL(SPointArray)
public:
    // A copy of the element; the index must lie inside the array.
    SPoint GetAt(int index) const { return (*this)[index]; }
    void Serialize(CArchive& ar) override;
};
