#include "kExtentParts.h"
#include "common/application/kEnvironment.h"
#include "kDrawing.h"
#include "kExtentServices.h"
#include "kLayer.h"
#include <algorithm>
#include <numeric>
#include <typeinfo>

namespace {

// Members remembered toward each edge at each measure: a step later the one furthest out
// may be another of the few next to it.
constexpr std::size_t kFurthestPerEdge = 8;

} // namespace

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

SRect kExtentParts::LayerExtent(const Layer& part, Sdc& dc, bool furthest, std::vector<SRect>* bounds)
{
    const std::vector<kShape*>& members = furthest ? part.furthest : part.measured;
    if (bounds)
        bounds->resize(members.size());
    SRect layer = part.kept;
    for (std::size_t i = 0; i < members.size(); ++i) {
        SRect own;
        members[i]->GetBoundsWithHandles(own, dc, false);
        kShapeList::UniteBounds(layer, own);
        if (bounds)
            (*bounds)[i] = own;
    }
    return layer;
}

void kExtentParts::RememberFurthest(Layer& part, const std::vector<SRect>& bounds)
{
    std::vector<std::size_t> order(bounds.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Nulls join no extent and reach nowhere.
    order.erase(std::remove_if(order.begin(), order.end(), [&](std::size_t i) { return bounds[i].IsNull(); }),
                order.end());
    const std::size_t count = std::min(kFurthestPerEdge, order.size());
    // How far out a rectangle reaches toward each edge: larger is further.
    const auto reaches = {+[](const SRect& r) { return -static_cast<long long>(r.left); },
                          +[](const SRect& r) { return static_cast<long long>(r.top); },
                          +[](const SRect& r) { return static_cast<long long>(r.right); },
                          +[](const SRect& r) { return -static_cast<long long>(r.bottom); }};
    for (const auto reach : reaches) {
        std::partial_sort(order.begin(), order.begin() + count, order.end(),
                          [&](std::size_t a, std::size_t b) { return reach(bounds[a]) > reach(bounds[b]); });
        for (std::size_t k = 0; k < count; ++k) {
            kShape* member = part.measured[order[k]];
            if (std::find(part.furthest.begin(), part.furthest.end(), member) == part.furthest.end())
                part.furthest.push_back(member);
        }
    }
}

SRect kExtentParts::Measure(Sdc& dc)
{
    // As kDrawing::GetExtent unites them: the members into their layer's extent, the
    // layers into the drawing's; nulls join nothing.
    SRect extent;
    std::vector<SRect> bounds;
    for (Layer& part : m_layers) {
        if (part.whole) {
            part.layer->AddExtentTo(dc, false, extent);
            continue;
        }
        kShapeList::UniteBounds(extent, LayerExtent(part, dc, false, &bounds));
        RememberFurthest(part, bounds);
    }
    return extent;
}

SRect kExtentParts::MeasureFurthest(Sdc& dc) const
{
    // The same unions with fewer members in them: never larger.
    SRect extent;
    for (const Layer& part : m_layers) {
        if (part.whole)
            part.layer->AddExtentTo(dc, false, extent);
        else
            kShapeList::UniteBounds(extent, LayerExtent(part, dc, true, nullptr));
    }
    return extent;
}

void kExtentParts::DiscardMeasuredCaches()
{
    for (Layer& part : m_layers) {
        if (part.whole || typeid(*part.layer) != typeid(kLayer)) {
            part.layer->DiscardCaches();
            continue;
        }
        for (kShape* member : part.measured)
            member->DiscardCaches();
    }
}

std::size_t kExtentParts::MeasuredCount() const
{
    std::size_t count = 0;
    for (const Layer& part : m_layers)
        count += part.measured.size();
    return count;
}

std::size_t kExtentParts::FurthestCount() const
{
    std::size_t count = 0;
    for (const Layer& part : m_layers)
        count += part.furthest.size();
    return count;
}
