#include "CShoulderBar.h"

#include "common/streets/kSCShldr.h"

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
                                       {32866, 32867, 32868, 32865, 32869, 32858, 32859, 40014, 40015, 40016, 40017,
                                        40018, 40019, 40020}};

} // namespace

CShoulderBar::CShoulderBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                           kIntContext* context, QWidget* host)
    : CStreetRegionBar(kShoulder, document, drawingName, path, context, host)
{
}

bool CShoulderBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kSCShldr*>(&shape) != nullptr;
}
