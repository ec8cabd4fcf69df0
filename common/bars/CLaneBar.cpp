/*
 * Gives CStreetRegionBar the ids, texts and width commands of a lane and accepts only kSCLane
 * shapes. All other behaviour comes from the base class.
 */
#include "CLaneBar.h"

#include "common/streets/kSCLane.h"
#include "common/application/CommandIds.h"

namespace {

// The values are matched to the members of Kind by position, so their order matters. The width
// list holds the commands for feet first and the metric ones after them.
const CStreetRegionBar::Kind kLane{CLaneBar::kBarId,
                                   CLaneBar::kWidthLabelId,
                                   "Lane Width: ",
                                   CLaneBar::kWidthArrowId,
                                   CLaneBar::kMenuId,
                                   CLaneBar::kMetricMenuId,
                                   44,
                                   "Remove Lane",
                                   {kCmdIdWidth4Ft, kCmdIdWidth8Ft, kCmdIdWidth10Ft, kCmdIdWidth12Ft, kCmdIdWidth14Ft,
                                    kCmdIdWidth16Ft, kCmdIdWidth20Ft, kCmdIdWidth1M0, kCmdIdWidth2M5, kCmdIdWidth3M0,
                                    kCmdIdWidth3M5, kCmdIdWidth4M0, kCmdIdWidth4M5, kCmdIdWidth5M0}};

} // namespace

CLaneBar::CLaneBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path, kIntContext* context,
                   QWidget* host)
    : CStreetRegionBar(kLane, document, drawingName, path, context, host)
{
}

bool CLaneBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kSCLane*>(&shape) != nullptr;
}
