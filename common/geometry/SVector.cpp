/*
 * Scales vectors to unit length and derives the cosine between two directions from normalised
 * copies.
 */
#include "SVector.h"
#include "SPoint.h"
#include <algorithm>
#include <cmath>
#include <ostream>

SVector::SVector(const SPoint& p) : x(p.x), y(p.y) {}

SVector& SVector::Normalize()
{
    const double length = Length();
    // A zero vector has no direction and stays unchanged, which avoids dividing by zero.
    if (length != 0.0) {
        x /= length;
        y /= length;
    }
    return *this;
}

double SVector::CosAngle(const SVector& other) const
{
    SVector a = *this;
    SVector b = other;
    a.Normalize();
    b.Normalize();
    // Rounding can push the dot product of parallel vectors just past 1.
    return std::clamp(a.Dot(b), -1.0, 1.0);
}

void PrintTo(const SVector& vector, std::ostream* out)
{
    const std::streamsize precision = out->precision(15);
    *out << "SVector(" << vector.x << ", " << vector.y << ")";
    out->precision(precision);
}
