/*
 * Runs the rebuild by brute force. CornersAndCurbReturns gathers the borders and curb returns into
 * one Corners value, and the later stages read their streets, borders and curb returns from it, so
 * it has to run first. Corners owns its borders but only points at streets and curb returns, which
 * the layer holds. Rebuild finishes street by street through RebuildIntersectionAreas, while
 * IntersectionAreas and StripeZones run those two stages separately over all streets.
 */
#include "StreetRebuildReference.h"

#include "kBorderIntersectColl.h"
#include "kBorderManager.h"
#include "kCrbRet.h"
#include "kSCStrp.h"
#include "kStrt.h"
#include "kStrtLayer.h"

// Defaulted here and not in the header, where kBorderManager is only declared: destroying the
// unique_ptrs in borders needs the complete type.
StreetRebuildReference::Corners::Corners() = default;
StreetRebuildReference::Corners::~Corners() = default;
StreetRebuildReference::Corners::Corners(Corners&&) noexcept = default;
StreetRebuildReference::Corners& StreetRebuildReference::Corners::operator=(Corners&&) noexcept = default;

void StreetRebuildReference::Rebuild(kStrtLayer& layer, const kScale& scale, kSettings& settings)
{
    const Corners corners = CornersAndCurbReturns(layer, scale, settings);
    BorderZones(corners);
    // The last two stages street by street, as the street's pass runs them: a street's
    // stripe zones read only its own areas.
    for (kStrt* street : corners.streets)
        street->RebuildIntersectionAreas(corners.streets, corners.curbReturns, scale, settings);
}

StreetRebuildReference::Corners StreetRebuildReference::CornersAndCurbReturns(kStrtLayer& layer, const kScale& scale,
                                                                                      kSettings& settings)
{
    Corners corners;
    const std::vector<kStrt*> streets = layer.Streets();
    corners.streets = streets;
    for (kStrt* street : streets) {
        kSCStrp* first = nullptr;
        kSCStrp* last = nullptr;
        // Such a street gives no borders, yet it stays in corners.streets, so its end caps still
        // cut the borders of others.
        if (!street->Components().GetEdgeStripes(first, last) || !first || !last)
            continue;
        corners.borders.push_back(std::make_unique<kBorderManager>(street, first));
        corners.borders.push_back(std::make_unique<kBorderManager>(street, last));
    }
    std::vector<kBorderManager*> borders;
    for (const auto& border : corners.borders)
        borders.push_back(border.get());
    // The collector works on both lists by reference: it appends each corner's curb return to made
    // and nulls the slot in old of one it reuses.
    std::vector<kCrbRet*> old = layer.CurbReturns();
    std::vector<kCrbRet*>& made = corners.curbReturns;
    kBorderIntersectColl collector(streets, old, made, kStrtLayer::CurbReturnSetback(scale, settings));
    for (size_t i = 0; i < borders.size(); ++i) {
        // With streets A and B of two borders each, this tries A1-B1, A1-B2, A2-B1 and A2-B2;
        // A1-A2 and B1-B2 share a street and are passed over.
        for (size_t j = i + 1; j < borders.size(); ++j) {
            if (borders[i]->GetStreetId() != borders[j]->GetStreetId())
                collector.IntersectBorders(*borders[i], *borders[j]);
        }
    }
    // A hit on a cap only adds a crossing to the border; it makes no curb return.
    for (const kStrt* street : streets) {
        for (kBorderManager* border : borders) {
            if (border->GetStreetId() == street->GetId())
                continue;
            collector.IntersectBorderWithCap(*border, street->StartCap(), street->GetId());
            collector.IntersectBorderWithCap(*border, street->EndCap(), street->GetId());
        }
    }
    // Merging comes before AddTangentsTo, so the borders receive the tangents as the merges left
    // them.
    for (size_t i = 0; i < made.size(); ++i) {
        for (size_t j = i + 1; j < made.size(); ++j) {
            if (made[i]->Overlaps(*made[j]))
                made[i]->MergeWith(*made[j]);
        }
    }
    // Id 0 marks a curb return just made; a reused one has its id and is in the layer already, so
    // it must not be added again.
    for (kCrbRet* curbReturn : made) {
        curbReturn->AddTangentsTo(borders);
        // New ones draw beneath the streets.
        if (curbReturn->GetId() == 0)
            layer.AddShapeFirst(curbReturn, false);
    }
    // Those still in the old list stand at no corner any more.
    for (kCrbRet* gone : old) {
        // Null slots belong to reused curb returns, which have to survive.
        int position = 0;
        if (gone)
            delete layer.RemoveShape(gone->GetId(), position);
    }
    return corners;
}

void StreetRebuildReference::BorderZones(const Corners& corners)
{
    for (const auto& border : corners.borders)
        border->BuildZones(corners.streets, corners.curbReturns);
}

void StreetRebuildReference::IntersectionAreas(const Corners& corners, const kScale& scale, kSettings& settings)
{
    const double setback = kStrt::BreakLineSetback(scale, settings);
    for (kStrt* street : corners.streets) {
        kSCStrp* first = nullptr;
        kSCStrp* last = nullptr;
        std::vector<kSCStrp*> inner;
        if (street->Components().TakeEdgeStripes(first, last, inner) && first && last)
            street->MakeIntersectionAreas(corners.curbReturns, setback, *first, *last);
    }
}

// Needs the areas in place first, because the stripes are hidden inside them.
void StreetRebuildReference::StripeZones(const Corners& corners)
{
    for (kStrt* street : corners.streets) {
        kSCStrp* first = nullptr;
        kSCStrp* last = nullptr;
        std::vector<kSCStrp*> inner;
        if (street->Components().TakeEdgeStripes(first, last, inner) && first && last)
            street->HideStripesInAreas(*first, *last, inner);
    }
}
