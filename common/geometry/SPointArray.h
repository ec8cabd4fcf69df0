#pragma once
#include "SPoint.h"
#include "common/geometry/TypedArray.h"

// Points stored as a 16-bit count and the compact point form of each.
class SPointArray : public TypedArray<SPoint>
{
    DECLARE_SERIAL(SPointArray)
public:
    // A copy of the element; the index must lie inside the array.
    SPoint GetAt(int index) const { return (*this)[index]; }
    // Appends a copy of the point; returns its index.
    int AddPoint(const SPoint& point) { return Add(point); }
    // Copies of the first and the last point; (0, 0) for an empty array.
    SPoint GetFirst() const { return IsEmpty() ? SPoint() : (*this)[0]; }
    SPoint GetLast() const { return IsEmpty() ? SPoint() : (*this)[GetSize() - 1]; }
    void Serialize(CArchive& ar) override;
};
