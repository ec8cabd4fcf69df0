#include "CCalloutLineBar.h"

#include "common/shapes/kCallout.h"

CCalloutLineBar::CCalloutLineBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                                 kIntContext* context, QWidget* host)
    : CPropertyBar(kBarId, document, drawingName, path, context, host)
{
}

bool CCalloutLineBar::OnInitDialog()
{
    if (!SetUpSideSwitch(kShapeSide))
        return false;
    if (!AttachLists({{kColorId, ListValue::LineColor}, {kStyleId, ListValue::LinePattern}}))
        return false;
    if (!AttachWidthArrow() || !AttachMore(kMenuId))
        return false;
    OnDrawingChanged();
    return true;
}

void CCalloutLineBar::OnDrawingChanged()
{
    ReloadLists();
    ReloadWidthLabel("Width: ", m_strWidth);
}

void CCalloutLineBar::SwitchToOtherSide(kShape& shape)
{
    if (auto* callout = dynamic_cast<kCallout*>(&shape))
        callout->SetBarId(kCallout::kTextBarId);
}
