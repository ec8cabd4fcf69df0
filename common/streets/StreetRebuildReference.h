#pragma once
// The streets layer's rebuild in its plainest form, without the grids that find what can
// meet and without anything kept from an earlier rebuild: every border against every
// later border of another street and against every other street's end caps, in list
// order; every curb return merged with every later one it overlaps. The layer's own
// rebuild (kStrtLayer::RecalcIntersections) must leave exactly what this leaves, stage by
// stage; it is the reference the faster rebuild is checked against.
#include <memory>
#include <vector>

class kBorderManager;
class kCrbRet;
class kScale;
class kSettings;
class kStrt;
class kStrtLayer;

class StreetRebuildReference
{
public:
    // What the first stage leaves for the later ones.
    struct Corners {
        // The layer's streets with two edge stripes, in list order.
        std::vector<kStrt*> streets;
        // Their borders, two a street in turn, with the curb returns' tangents as crossings.
        std::vector<std::unique_ptr<kBorderManager>> borders;
        // The curb returns the corners keep or made, all in the layer now.
        std::vector<kCrbRet*> curbReturns;
        Corners();
        ~Corners();
        Corners(Corners&&) noexcept;
        Corners& operator=(Corners&&) noexcept;
    };

    // The whole rebuild: the four stages below in turn (the last two street by street).
    static void Rebuild(kStrtLayer& layer, const kScale& scale, kSettings& settings);

    // Corners and curb returns: where the borders cross each other and the end caps, the
    // curb return of each corner (an old one kept where it stood, the others made and
    // filed first in the layer), merged where they overlap; old ones that stand at no
    // corner leave the layer and are deleted.
    static Corners CornersAndCurbReturns(kStrtLayer& layer, const kScale& scale, kSettings& settings);
    // Border zones: each border's edge stripe hidden inside other streets and under curb
    // returns.
    static void BorderZones(const Corners& corners);
    // Intersection areas: each street's curb returns become break lines across it and
    // the stretches between them its areas (kStrt::MakeIntersectionAreas).
    static void IntersectionAreas(const Corners& corners, const kScale& scale, kSettings& settings);
    // Stripe zones: each street's interior stripes and axis extensions hidden inside the
    // areas that ask for it (kStrt::HideStripesInAreas).
    static void StripeZones(const Corners& corners);
};
