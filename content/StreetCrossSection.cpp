/*
 * Builds a street from its cross-section, converting widths to logical units, then adds the
 * divider or the middle line and lays the street out.
 */
#include "StreetCrossSection.h"
#include "common/application/kScale.h"
#include "common/streets/kSCLane.h"
#include "common/streets/kSCStrp.h"
#include "common/streets/kStrpPtrn.h"
#include "common/streets/kStrt.h"
#include <vector>

kStrt* MakeStreet(const StreetCrossSection& section, const SPoint& start, const SPoint& end, const kScale& scale,
                  kSettings& settings)
{
    const bool shoulders = section.shoulderWidth > 0.0;
    auto* street = new kStrt(start, end, scale, settings, section.lanes, scale.WorldToLogical(section.laneWidth),
                             shoulders ? 1 : 0, shoulders ? scale.WorldToLogical(section.shoulderWidth) : 0);
    kStCompList& components = street->Components();
    if (section.divider != 0) {
        components.AddDivider(section.divider, scale, settings);
    } else if (section.twoWay && section.lanes >= 2 && section.lanes % 2 == 0) {
        // Only an even lane count has a stripe in the middle. With four lanes, lanes[1] is the
        // last of the first half, and the stripe after it is changed.
        std::vector<kSCLane*> lanes;
        components.CollectLanes(lanes);
        kSCStrp* before = nullptr;
        kSCStrp* after = nullptr;
        components.StripesAround(lanes[lanes.size() / 2 - 1], before, after);
        if (after)
            after->Stripe().SetSinglePattern(kStrpPtrn(0.0, kStrpPtrn::kDoubleSolid, scale, settings));
    }
    // The layout comes last so that it includes the divider or pattern just set.
    street->Recalc();
    return street;
}
