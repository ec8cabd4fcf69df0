/*
 * Answers the model's requests about streets by casting the general shape it is handed to the
 * concrete class and passing the question on. A shape of another class gets a neutral answer, such
 * as false or a width of 0. The two service classes keep no state of their own;
 * InstallStreetToolShapes puts both into the environment, which then owns them and knows them by
 * their base interfaces.
 */
#include "kStreetToolShapes.h"

#include "kCrbRet.h"
#include "kFrStrp.h"
#include "kStrt.h"

#include "common/application/kEnvironment.h"
#include "common/figures/olArc.h"
#include "common/model/kStreetServices.h"

namespace {

// What a layer asks of a street when a palette shape is dropped on it, a member of it was
// dragged or a street symbol takes the travel-lane width.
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
        // On false the output point stays as the caller had it.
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
        // The cast here is to the curb return, not to the street: its apex is the corner, and a
        // shape of another class leaves the corner untouched.
        auto* curbReturn = dynamic_cast<kCrbRet*>(&shape);
        if (!curbReturn)
            return false;
        corner = curbReturn->Apex();
        return true;
    }
    void LayOut(kShape& shape) override
    {
        if (auto* street = dynamic_cast<kStrt*>(&shape))
            street->Recalc();
    }
    void SetLaneWidth(kShape& shape, int width) override
    {
        if (auto* street = dynamic_cast<kStrt*>(&shape))
            street->SetLaneWidth(width);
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
    // The new stripe is given the arc that release() lets go of; without an arc no stripe is made
    // and the result is null.
    return arc ? new kFrStrp(arc.release()) : nullptr;
}

void InstallStreetToolShapes(kEnvironment& environment)
{
    environment.Provide<kToolShapeServices>(std::make_unique<kStreetToolShapes>());
    environment.Provide<kStreetServices>(std::make_unique<StreetDropServices>());
}
