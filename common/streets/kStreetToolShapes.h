#pragma once
// The shapes of the layer's creation tools that this library holds: the free stripe of
// "Draw a Stripe".
#include "common/model/kToolShapeServices.h"

class kStreetToolShapes : public kToolShapeServices
{
public:
    // A free stripe over the arc.
    kShape* MakeFreeStripe(std::unique_ptr<olArc> arc) override;
};

// Installs the library's tool shapes (they live as long as the program); part of the
// engine's installation.
void InstallStreetToolShapes();
