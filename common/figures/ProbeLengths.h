#pragma once
// Lengths that travel with a scaling or a transformation. The median and the crosswalk
// keep widths and extents as plain integers beside their centre line; each is carried
// through the same mapping as a probe segment (0, 0) -> (v, 0), so a scale or a shear
// changes them as it changes the drawing around them.
class Matrix;

// The rounded length of the probe of v after scaling about the origin.
int ScaledLength(int v, double factor);
// The rounded length of the probe of v after the transformation; throws what the
// point transformation throws.
int TransformedLength(int v, const Matrix& matrix);
// Whether the transformation mirrors: what lay left of a direction lies right of it
// afterwards (a negative determinant of its linear part).
bool ReversesOrientation(const Matrix& matrix);
