#pragma once
// A drawing's extent on contexts of one scale after another, as a print's scale search
// measures it: the members whose extent is the same at every scale (kExtentServices) are
// measured once and kept as one rectangle a layer, and only the others (texts, labels,
// anything not known to keep its extent) are measured on each context. The drawing must
// not change while the parts are kept.
#include "common/geometry/SRect.h"
#include <cstddef>
#include <vector>

class Sdc;
class kDrawing;
class kLayer;
class kShape;

class kExtentParts
{
public:
    // Splits the drawing's members, measuring the kept ones on the context.
    kExtentParts(kDrawing& drawing, Sdc& dc);

    // The drawing's extent on the context without handles: what kDrawing::GetExtent
    // gives there.
    SRect Measure(Sdc& dc) const;
    // How many members are measured on each context.
    std::size_t MeasuredCount() const;

private:
    struct Layer
    {
        kLayer* layer = nullptr;
        // Measured whole on each context, as its own extent rule says (field
        // measurements).
        bool whole = false;
        SRect kept;
        std::vector<kShape*> measured;
    };
    std::vector<Layer> m_layers;
};
