/*
 * Shows the width of a street region and turns menu choices, typed widths and a remove button into
 * commands for the street that holds it. A Kind record supplies the ids, texts and presets, so one
 * class serves several bars. The region is looked up again for each action instead of being kept,
 * and each width change passes through SetWidth. The label is refreshed from the model when idle,
 * so the commands do not touch it.
 */
#include "CStreetRegionBar.h"

#include "CLineWidthDlg.h"
#include "StreetWidthPresets.h"
#include "common/application/kScale.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CTransBmpButton.h"
#include "common/model/kDrawing.h"
#include "common/streets/kSCRgn.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"

#include <QLabel>
#include <algorithm>

CStreetRegionBar::CStreetRegionBar(const Kind& kind, CCorvaneDoc* document, const std::string& drawingName,
                                   const kIndexPath& path, kIntContext* context, QWidget* host)
    : CPropertyBar(kind.barId, document, drawingName, path, context, host), m_kind(kind)
{
    // A path {4, 9, 2} gives the street path {4, 9}; a path of one id or none leaves it empty.
    if (path.size() > 1)
        m_streetPath.assign(path.begin(), path.end() - 1);
}

kSCRgn* CStreetRegionBar::Region() const
{
    // Gives null both when the target is gone and when it is of another type, so callers test the
    // result.
    return dynamic_cast<kSCRgn*>(GetTargetShape());
}

bool CStreetRegionBar::OnInitDialog()
{
    m_pWidthArrow = AttachArrow(m_kind.widthArrowId, [this] { OnWidthArrow(); });
    if (!m_pWidthArrow)
        return false;
    auto* remove = new CBitTextButton;
    // On failure the button is deleted here and the bar's set-up fails; the click is connected
    // only after a successful attach.
    if (!remove->Attach(kRemoveId, this, "DELETE", m_kind.removeCaption, TRUE,
                        CBitTextButton::DT_CENTER | CBitTextButton::DT_VCENTER | CBitTextButton::DT_SINGLELINE)) {
        delete remove;
        return false;
    }
    connect(remove, &QAbstractButton::clicked, this, [this] { OnRemove(); });
    // The labels keep the template's texts until the first idle pass.
    return true;
}

void CStreetRegionBar::OnIdleUpdate()
{
    kDrawing* drawing = FindDrawing();
    kSCRgn* region = Region();
    if (!drawing || !region)
        return;
    // The text is compared first because this runs at every idle pass, and setting an unchanged
    // label would cause needless work.
    const std::string text = m_kind.widthPrefix + drawing->GetScale().FormatLengthForUser(region->GetWidth(), Settings());
    if (auto* label = qobject_cast<QLabel*>(Item(m_kind.widthLabelId)); label && label->text().toStdString() != text)
        label->setText(QString::fromStdString(text));
}

void CStreetRegionBar::OnWidthArrow()
{
    kSCRgn* region = Region();
    TrackWidthMenu(MetricUser() ? m_kind.metricMenuId : m_kind.menuId, m_pWidthArrow, region ? region->GetWidth() : 0);
}

void CStreetRegionBar::OnRemove()
{
    kSCRgn* region = Region();
    if (FindDrawing() && region)
        SendShapeCommandTo(m_streetPath, "RemoveRegion", region->GetId());
}

void CStreetRegionBar::SetWidth(int width)
{
    kSCRgn* region = Region();
    // Zero and negative widths stop here, so callers pass on the result of the dialog or of a
    // conversion without testing it.
    if (FindDrawing() && region && width > 0)
        SendShapeCommandTo(m_streetPath, "SetRegionWidth", region->GetId(), width);
}

void CStreetRegionBar::OnValueMenuCommand(UINT id)
{
    if (id == kCmdIdWidthOther) {
        kSCRgn* region = Region();
        // SetWidth looks the region up again after AskWidth returns, so a region that has gone in
        // the meantime gets no command.
        if (FindDrawing() && region)
            SetWidth(AskWidth(m_pWidthArrow, CLineWidthDlg::kStreetWidths, LoadString(m_kind.titleId),
                              region->GetWidth()));
        return;
    }
    double number = 0.0;
    kDrawing* drawing = FindDrawing();
    // The id must be among this kind's presets before it is turned into a number; another id is
    // ignored. The number is in the user's units, and the drawing's scale is needed to make it a
    // logical width.
    if (drawing && std::find(m_kind.presets.begin(), m_kind.presets.end(), id) != m_kind.presets.end() &&
        PresetStreetWidth(id, number))
        SetWidth(StreetWidthToLogical(number, MetricUser(), drawing->GetScale()));
}
