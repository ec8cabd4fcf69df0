/*
 * Connects the controls of a station line's bar to the commands and menus of CPropertyBar.
 * OnInitDialog attaches the controls first, because OnDrawingChanged then fills them.
 */
#include "CStationLineBar.h"
#include "common/editor/CColorCombo.h"
#include "common/application/CommandIds.h"

#include <QAbstractButton>

CStationLineBar::CStationLineBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                                 kIntContext* context, QWidget* host)
    : CPropertyBar(kTemplateId, document, drawingName, path, context, host)
{
}

CColorCombo* CStationLineBar::ColorCombo() const
{
    // Null when List gives no control or one that is not a CColorCombo.
    return dynamic_cast<CColorCombo*>(List(kColorId));
}

void CStationLineBar::OnColorChange()
{
    OnListChange({kColorId, ListValue::LineColor});
}

void CStationLineBar::OnMore()
{
    ShowMoreMenu();
}

void CStationLineBar::OnEditMeasurements()
{
    SendShapeMenuCommand(kCmdIdEditMeasurements);
}

bool CStationLineBar::OnInitDialog()
{
    if (!AttachLists({{kColorId, ListValue::LineColor}}) || !AttachMore(kMenuId))
        return false;
    // A missing button is no failure here, unlike a missing colour list or menu.
    if (auto* edit = qobject_cast<QAbstractButton*>(Item(kEditMeasurementsId)))
        connect(edit, &QAbstractButton::clicked, this, [this] { OnEditMeasurements(); });
    OnDrawingChanged();
    return true;
}
