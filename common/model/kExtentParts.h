#pragma once
// A drawing's extent on contexts of one scale after another, as a print's scale search
// measures it: the members whose extent is the same at every scale (kExtentServices) are
// measured once and kept as one rectangle a layer, and only the others (texts, labels,
// anything not known to keep its extent) are measured on each context. The drawing must
// not change while the parts are kept. What the members that reached furthest out toward
// an edge give alone is a part of the extent, found without measuring the others.
#include "common/geometry/SRect.h"
#include <cstddef>
#include <vector>

class Sdc;
class kExtentServices;
class kDrawing;
class kLayer;
class kShape;

class kExtentParts
{
public:
    // Splits the drawing's members, measuring the kept ones on the context.
    kExtentParts(kDrawing& drawing, Sdc& dc);

    // The drawing's extent on the context without handles: what kDrawing::GetExtent
    // gives there. Remembers the members that reached furthest out toward each edge.
    // Those are measured first; a member the services bound inside what was measured by
    // then is not measured, as it adds nothing.
    SRect Measure(Sdc& dc);
    // A part of that extent, never more: the kept members and the members remembered by
    // Measure on any context so far (none before the first), measured on this one.
    SRect MeasureFurthest(Sdc& dc) const;
    // How many members are measured on each context, and how many of them by
    // MeasureFurthest.
    std::size_t MeasuredCount() const;
    std::size_t FurthestCount() const;
    // Drops the caches of what is measured on each context (whole layers of another kind
    // than the plain one, whose own caches may follow the scale).
    void DiscardMeasuredCaches();

private:
    struct Layer
    {
        kLayer* layer = nullptr;
        // Measured whole on each context, as its own extent rule says (field
        // measurements).
        bool whole = false;
        SRect kept;
        std::vector<kShape*> measured;
        // Of those, the ones that reached furthest out toward an edge when measured (their
        // places in measured).
        std::vector<std::size_t> furthest;
    };
    // The furthest members remembered: their bounds on the context, united into extent.
    static void MeasureFurthestOf(const Layer& part, Sdc& dc, SRect& extent, std::vector<SRect>* bounds);
    // Remembers the members reaching furthest out by their bounds (nulls reach nowhere).
    static void RememberFurthest(Layer& part, const std::vector<SRect>& bounds);
    std::vector<Layer> m_layers;
    const kExtentServices* m_pServices = nullptr;
};
