/*
 * Measures a mapped length on a horizontal segment that the caller's lambda changes in place.
 */
#include "ProbeLengths.h"

#include "olLn.h"

#include "common/foundation/GeometryHelpers.h"
#include "common/foundation/Matrix.h"

namespace {

template <class Change>
int ProbeLength(int v, Change change)
{
    olLn probe(SPoint(0, 0), SPoint(v, 0));
    change(probe);
    return RoundToInt(probe.GetLength());
}

} // namespace

int ScaledLength(int v, double factor)
{
    return ProbeLength(v, [factor](olLn& probe) { probe.Scale(factor); });
}

int TransformedLength(int v, const Matrix& matrix)
{
    return ProbeLength(v, [&matrix](olLn& probe) { probe.Transform(matrix); });
}

bool ReversesOrientation(const Matrix& matrix)
{
    // A mirror with -1 and 1 on the diagonal gives -1, so true; a flattening with determinant 0
    // gives false.
    return matrix.At(0, 0) * matrix.At(1, 1) - matrix.At(0, 1) * matrix.At(1, 0) < 0.0;
}
