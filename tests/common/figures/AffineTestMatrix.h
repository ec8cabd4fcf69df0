#pragma once
// A 3 x 3 transform in the row-vector convention: (x, y, 1) times it gives
// (a x + c y + tx, b x + d y + ty).
#include "common/geometry/Matrix.h"

inline Matrix Affine(double a, double b, double c, double d, double tx, double ty)
{
    Matrix m(3, 3);
    m.At(0, 0) = a;
    m.At(0, 1) = b;
    m.At(1, 0) = c;
    m.At(1, 1) = d;
    m.At(2, 0) = tx;
    m.At(2, 1) = ty;
    m.At(2, 2) = 1;
    return m;
}
