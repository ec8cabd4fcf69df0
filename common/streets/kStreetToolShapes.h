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

// Installs the library's tool shapes (once; they live as long as the program).
void InstallStreetToolShapes();
