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
    const kExtentServices* services = drawing.Environment().Find<kExtentServices>();
    m_pServices = services;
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

void kExtentParts::MeasureFurthestOf(const Layer& part, Sdc& dc, SRect& extent, std::vector<SRect>* bounds)
{
    for (const std::size_t i : part.furthest) {
        SRect own;
        part.measured[i]->GetBoundsWithHandles(own, dc, false);
        kShapeList::UniteBounds(extent, own);
        if (bounds)
            (*bounds)[i] = own;
    }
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
            if (std::find(part.furthest.begin(), part.furthest.end(), order[k]) == part.furthest.end())
                part.furthest.push_back(order[k]);
        }
    }
}

SRect kExtentParts::Measure(Sdc& dc)
{
    // As kDrawing::GetExtent unites them, in another order: a union of rectangles, nulls
    // joining nothing, is the same in any. What is kept or measured whole, and the
    // members that reached furthest out before, come first: they give most of the extent.
    SRect extent;
    for (Layer& part : m_layers) {
        if (part.whole)
            part.layer->AddExtentTo(dc, false, extent);
        else
            kShapeList::UniteBounds(extent, part.kept);
    }
    std::vector<std::vector<SRect>> bounds(m_layers.size());
    for (std::size_t k = 0; k < m_layers.size(); ++k) {
        if (m_layers[k].whole)
            continue;
        bounds[k].resize(m_layers[k].measured.size());
        MeasureFurthestOf(m_layers[k], dc, extent, &bounds[k]);
    }
    // A member whose bound lies inside (edges included) adds nothing to the extent; its
    // bounds stay null, as it reaches no further out than what was measured.
    const auto inside = [&extent](const SRect& bound) {
        return !extent.IsNull() && extent.left <= bound.left && extent.right >= bound.right &&
               extent.top >= bound.top && extent.bottom <= bound.bottom;
    };
    for (std::size_t k = 0; k < m_layers.size(); ++k) {
        Layer& part = m_layers[k];
        if (part.whole)
            continue;
        std::vector<bool> done(part.measured.size(), false);
        for (const std::size_t i : part.furthest)
            done[i] = true;
        for (std::size_t i = 0; i < part.measured.size(); ++i) {
            if (done[i])
                continue;
            SRect bound;
            if (m_pServices && m_pServices->BoundExtent(*part.measured[i], dc, bound) && inside(bound))
                continue;
            SRect own;
            part.measured[i]->GetBoundsWithHandles(own, dc, false);
            kShapeList::UniteBounds(extent, own);
            bounds[k][i] = own;
        }
        RememberFurthest(part, bounds[k]);
    }
    return extent;
}

SRect kExtentParts::MeasureFurthest(Sdc& dc) const
{
    // The same unions with fewer members in them: never larger.
    SRect extent;
    for (const Layer& part : m_layers) {
        if (part.whole) {
            part.layer->AddExtentTo(dc, false, extent);
            continue;
        }
        SRect layer = part.kept;
        MeasureFurthestOf(part, dc, layer, nullptr);
        kShapeList::UniteBounds(extent, layer);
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
