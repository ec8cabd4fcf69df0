#include "CLaneBar.h"

#include "common/streets/kSCLane.h"

namespace {

const CStreetRegionBar::Kind kLane{CLaneBar::kBarId,
                                   CLaneBar::kWidthLabelId,
                                   "Lane Width: ",
                                   CLaneBar::kWidthArrowId,
                                   CLaneBar::kMenuId,
                                   CLaneBar::kMetricMenuId,
                                   44,
                                   "Remove Lane",
                                   {32865, 32858, 32859, 32860, 32861, 32862, 32863, 40014, 40015, 40016, 40017, 40018,
                                    40019, 40020}};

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
