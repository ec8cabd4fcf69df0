/*
 * Sets up a line's colour, pattern and width controls with the helpers of CPropertyBar. The public
 * constructor passes its own ids to the protected one, through which a derived bar can supply
 * another template and menu.
 */
#include "CLineBar.h"

#include "common/shapes/kLnWrap.h"

CLineBar::CLineBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                   kIntContext* context, QWidget* host)
    : CLineBar(kBarId, kMenuId, document, drawingName, path, context, host)
{
}

CLineBar::CLineBar(UINT barId, UINT menuId, CCorvaneDoc* document, const std::string& drawingName,
                   const kIndexPath& path, kIntContext* context, QWidget* host)
    : CPropertyBar(barId, document, drawingName, path, context, host), m_menuId(menuId)
{
}

bool CLineBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kLnWrap*>(&shape) != nullptr;
}

bool CLineBar::OnInitDialog()
{
    // The first helper to fail ends the set-up with false, before any values are loaded.
    if (!SetUpSideSwitch(kShapeSide))
        return false;
    if (!AttachLists({{kColorId, ListValue::LineColor}, {kStyleId, ListValue::LinePattern}}))
        return false;
    if (!AttachWidthArrow() || !AttachMore(m_menuId))
        return false;
    OnDrawingChanged();
    return true;
}

void CLineBar::OnDrawingChanged()
{
    ReloadLists();
    std::string width;
    ReloadWidthLabel("Width: ", width);
}

void CLineBar::OnWidthArrow()
{
    EditLineWidth();
}

void CLineBar::SwitchToOtherSide(kShape& shape)
{
    // The cast relies on Serves having accepted the shape.
    static_cast<kLnWrap&>(shape).SetBarId(kLnWrap::kTextBarId);
}
