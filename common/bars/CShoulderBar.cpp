/*
 * Fits CStreetRegionBar to a street shoulder: kShoulder supplies the ids, label, menus and width
 * commands, and Serves limits the bar to kSCShldr shapes.
 */
#include "CShoulderBar.h"

#include "common/streets/kSCShldr.h"
#include "common/application/CommandIds.h"

namespace {

// A metric user gets the metric menu; its numbers are metres as the lane bar's are.
const CStreetRegionBar::Kind kShoulder{CShoulderBar::kBarId,
                                       CShoulderBar::kWidthLabelId,
                                       "Shoulder Width: ",
                                       CShoulderBar::kWidthArrowId,
                                       CShoulderBar::kMenuId,
                                       CShoulderBar::kMetricMenuId,
                                       45,
                                       "Remove Shoulder",
                                       {kCmdIdWidth1Ft, kCmdIdWidth2Ft, kCmdIdWidth3Ft, kCmdIdWidth4Ft, kCmdIdWidth6Ft,
                                        kCmdIdWidth8Ft, kCmdIdWidth10Ft, kCmdIdWidth1M0, kCmdIdWidth2M5, kCmdIdWidth3M0,
                                        kCmdIdWidth3M5, kCmdIdWidth4M0, kCmdIdWidth4M5, kCmdIdWidth5M0}};

} // namespace

// kShoulder is a constant at namespace scope, so it outlives the bar even if the base keeps a
// reference to it.
CShoulderBar::CShoulderBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                           kIntContext* context, QWidget* host)
    : CStreetRegionBar(kShoulder, document, drawingName, path, context, host)
{
}

bool CShoulderBar::Serves(const kShape& shape) const
{
    // The pointer form of the cast gives null for another kind of shape instead of throwing;
    // classes derived from kSCShldr pass too.
    return dynamic_cast<const kSCShldr*>(&shape) != nullptr;
}
