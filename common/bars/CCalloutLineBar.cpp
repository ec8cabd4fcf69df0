#include "CCalloutLineBar.h"

#include "common/shapes/kCallout.h"

CCalloutLineBar::CCalloutLineBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                                 kIntContext* context, QWidget* host)
    : CLineBar(kBarId, kMenuId, document, drawingName, path, context, host)
{
}

// The host shows this bar for whatever carries its id, not only for lines.
bool CCalloutLineBar::Serves(const kShape& shape) const
{
    return CPropertyBar::Serves(shape);
}

void CCalloutLineBar::SwitchToOtherSide(kShape& shape)
{
    if (auto* callout = dynamic_cast<kCallout*>(&shape))
        callout->SetBarId(kCallout::kTextBarId);
}
