#pragma once
// The shapes of the layer's creation tools that this library holds: the street of the
// Street tool and the free stripe of "Draw a Stripe"; and the street's side of the
// model's hooks (a dragged component lays its street out, the lane width of a street,
// what a drop on a street asks of it).
#include "common/model/kToolShapeServices.h"

class kEnvironment;

class kStreetToolShapes : public kToolShapeServices
{
public:
    // A street with the default cross-section.
    kShape* MakeStreet(const SPoint& start, const SPoint& end, const kScale& scale, kSettings& settings, int lanes,
                       int laneWidth, int shoulders, int shoulderWidth) override;
    // A free stripe over the arc.
    kShape* MakeFreeStripe(std::unique_ptr<olArc> arc) override;
};

// Gives the environment the library's tool shapes and the street services (the answers to
// drops, the layout after a drag), its own; part of the engine's installation.
void InstallStreetToolShapes(kEnvironment& environment);
