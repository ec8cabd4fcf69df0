#include "kExtentParts.h"
#include "common/application/kEnvironment.h"
#include "kDrawing.h"
#include "kExtentServices.h"
#include "kLayer.h"

kExtentParts::kExtentParts(kDrawing& drawing, Sdc& dc)
{
    const kExtentServices* services = kEnvironment::Module().Find<kExtentServices>();
    for (kLayer* layer : drawing.GetLayers()) {
        Layer part;
        part.layer = layer;
        part.whole = layer->IsFieldMeasurements();
        if (!part.whole) {
            for (const auto& member : layer->Members().GetMembers()) {
                if (services && services->KeepsExtentAtAnyScale(*member)) {
                    SRect bounds;
                    member->GetBoundsWithHandles(bounds, dc, false);
                    kShapeList::UniteBounds(part.kept, bounds);
                } else {
                    part.measured.push_back(member.get());
                }
            }
        }
        m_layers.push_back(std::move(part));
    }
}

SRect kExtentParts::Measure(Sdc& dc) const
{
    // As kDrawing::GetExtent unites them: the members into their layer's extent, the
    // layers into the drawing's; nulls join nothing.
    SRect extent;
    for (const Layer& part : m_layers) {
        if (part.whole) {
            part.layer->AddExtentTo(dc, false, extent);
            continue;
        }
        SRect layer = part.kept;
        for (kShape* member : part.measured) {
            SRect bounds;
            member->GetBoundsWithHandles(bounds, dc, false);
            kShapeList::UniteBounds(layer, bounds);
        }
        kShapeList::UniteBounds(extent, layer);
    }
    return extent;
}

std::size_t kExtentParts::MeasuredCount() const
{
    std::size_t count = 0;
    for (const Layer& part : m_layers)
        count += part.measured.size();
    return count;
}
