#pragma once
// What the two wrappers that repeat a prototype along a line share: their record after
// the shape part, the rule for a scaled spacing, the margin of their hit tests and the
// bound on the number of copies one layout makes.
#include "kLnConn.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/SRect.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

class kEnvironment;
class kShape;
class kStyleHead;

// A layout places at most this many copies: a damaged spacing against a long line must
// not exhaust memory.
constexpr long long kMaxRepeatedCopies = 10000;

// The placement's record, the prototype as a polymorphic object, then spacing as int32.
// A wrapper without a prototype has no record: writing one is refused, and a null
// reference (or an object of another kind) read back is a damaged record.
template <class Prototype>
void SerializeRepeatedPart(CArchive& ar, kLnConn& placement, std::unique_ptr<Prototype>& prototype,
                           const CRuntimeClass* kind, int& spacing)
{
    placement.Serialize(ar);
    if (ar.IsStoring()) {
        if (!prototype)
            ar.Throw(CArchiveException::genericException);
        ar.WriteObject(prototype.get());
        ar << static_cast<LONG>(spacing);
        return;
    }
    std::unique_ptr<CObject> read(ar.ReadOwnedObject(kind));
    if (!read)
        ar.Throw(CArchiveException::badIndex);
    LONG stored = 0;
    ar >> stored;
    prototype.reset(static_cast<Prototype*>(read.release()));
    spacing = stored;
}

// Only a positive spacing scales; one copy and one at each end stay what they are.
inline int ScaledSpacing(int spacing, double factor)
{
    return spacing > 0 ? RoundToInt(spacing * factor) : spacing;
}

// The larger of the tolerance and half the line width (integer halving) plus one.
inline double RepeatHitMargin(double tolerance, unsigned lineWidth)
{
    return std::max(tolerance, static_cast<double>(lineWidth / 2 + 1));
}

// The bounds grown by the margin's ceiling hold the point, edges included.
inline bool WithinGrownBounds(SRect bounds, const SPoint& point, double margin)
{
    const int grow = SaturateToInt(static_cast<long long>(std::min(std::ceil(margin), 2147483647.0)));
    bounds.Inflate(grow, grow);
    return bounds.Contains(point);
}

// The highest top edge among the rectangles that overlap the open span from x1 to x2;
// false (top untouched) when none does.
template <class Range, class BoundsOf>
bool TopInRange(const Range& items, int x1, int x2, int& top, BoundsOf boundsOf)
{
    bool found = false;
    int highest = 0;
    for (const auto& item : items) {
        const SRect bounds = boundsOf(*item);
        if (bounds.right > x1 && bounds.left < x2) {
            highest = found ? std::max(highest, bounds.top) : bounds.top;
            found = true;
        }
    }
    if (found)
        top = highest;
    return found;
}

// The copies one layout may place of a prototype holding that many shapes: as many as
// the spacing asks for within the bound on copies, and never so many that they would
// hold more than a shape may (but one at least).
long long MostCopiesOf(long long prototypeWeight, int spacing);
// A count of held shapes with more added; it stops at a bound far past any a reader
// accepts, so that sums over crafted nestings cannot overflow.
long long AddHeldShapes(long long count, long long more);

// The placed symbol that stands for a wrapper broken up: it takes the parts (the vector
// is emptied; what it does not take is deleted) and a copy of the wrapper's style
// chain, made by the environment's symbol services. Null without parts or without a
// symbol.
kShape* MakeUngroupedSymbol(const kEnvironment& environment, std::vector<kShape*>& parts, const kStyleHead& style);
