#pragma once
// What the drawing context asks of a chain of arcs it draws. The chain figure answers it.
#include "SdcArc.h"

class SdcArcChain
{
public:
    virtual ~SdcArcChain() = default;

    virtual int PieceCount() const = 0;
    // index in [0, PieceCount()).
    virtual const SdcArc& Piece(int index) const = 0;
    virtual double ChainLength() const = 0;
    // Appends the points of every piece in order, joints once; returns the array's count.
    virtual int FlattenChain(SPointArray& points, double step) const = 0;
};
