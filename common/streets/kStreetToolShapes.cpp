#include "kStreetToolShapes.h"

#include "kCrbRet.h"
#include "kFrStrp.h"
#include "kStrt.h"

#include "common/application/kEnvironment.h"
#include "common/figures/olArc.h"
#include "common/model/kCmdDrag.h"
#include "common/model/kStreetServices.h"
#include "common/model/kSymbolServices.h"

namespace {

void LayOutStreet(kShape& shape)
{
    if (auto* street = dynamic_cast<kStrt*>(&shape))
        street->Recalc();
}

void SetStreetLaneWidth(kShape& shape, int width)
{
    if (auto* street = dynamic_cast<kStrt*>(&shape))
        street->SetLaneWidth(width);
}

// What a layer asks of a street when a palette shape is dropped on it.
class StreetDropServices : public kStreetServices
{
public:
    bool GetAutoVehicleRotation(kShape& shape, const SPoint& point, kSettings& settings, double& angle) override
    {
        auto* street = dynamic_cast<kStrt*>(&shape);
        return street && street->Components().GetAutoVehicleRotation(point, settings, angle);
    }
    bool NearestCentreLinePoint(kShape& shape, const SPoint& point, SPoint& nearest) override
    {
        auto* street = dynamic_cast<kStrt*>(&shape);
        if (!street)
            return false;
        nearest = street->Centreline().NearestPoint(point);
        return true;
    }
    int GetTotalWidth(kShape& shape) override
    {
        auto* street = dynamic_cast<kStrt*>(&shape);
        return street ? street->Components().GetTotalWidth() : 0;
    }
    bool GetCornerPoint(kShape& shape, SPoint& corner) override
    {
        auto* curbReturn = dynamic_cast<kCrbRet*>(&shape);
        if (!curbReturn)
            return false;
        corner = curbReturn->Apex();
        return true;
    }
};

} // namespace

kShape* kStreetToolShapes::MakeStreet(const SPoint& start, const SPoint& end, const kScale& scale, kSettings& settings,
                                      int lanes, int laneWidth, int shoulders, int shoulderWidth)
{
    return new kStrt(start, end, scale, settings, lanes, laneWidth, shoulders, shoulderWidth);
}

kShape* kStreetToolShapes::MakeFreeStripe(std::unique_ptr<olArc> arc)
{
    return arc ? new kFrStrp(arc.release()) : nullptr;
}

void InstallStreetToolShapes(kEnvironment& environment)
{
    static kStreetToolShapes shapes;
    environment.Provide<kToolShapeServices>(&shapes);
    kCmdDrag::SetStreetLayout(LayOutStreet);
    kSymbolServices::SetStreetLaneWidth(SetStreetLaneWidth);
    static StreetDropServices drops;
    environment.Provide<kStreetServices>(&drops);
}
