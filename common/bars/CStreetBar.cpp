/*
 * Shows a street's name, lane count and lane width, and turns what the user does into commands.
 * The handlers do not change the street themselves: they send a command through SendShapeCommand,
 * and OnDrawingChanged fills the fields from the street again. The two arrows open menus, whose
 * choices OnValueMenuCommand sorts into dividers, a typed width and preset widths.
 */
#include "CStreetBar.h"

#include "CLineWidthDlg.h"
#include "StreetWidthPresets.h"
#include "common/application/kScale.h"
#include "common/editor/CTransBmpButton.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/streets/kStCompList.h"
#include "common/streets/kStrt.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"

#include <QLabel>
#include <algorithm>

namespace {

// Does nothing for a null item or one that is not a QLabel, and leaves a label alone when it
// already shows the text.
void SetLabel(QWidget* item, const std::string& text)
{
    if (auto* label = qobject_cast<QLabel*>(item); label && label->text().toStdString() != text)
        label->setText(QString::fromStdString(text));
}

} // namespace

CStreetBar::CStreetBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                       kIntContext* context, QWidget* host)
    : CPropertyBar(kBarId, document, drawingName, path, context, host)
{
}

bool CStreetBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kStrt*>(&shape) != nullptr;
}

kStrt* CStreetBar::Street() const
{
    // The cast is unchecked and relies on the target being a kStrt, the type Serves accepts. A
    // null target stays null, so callers test the result.
    return static_cast<kStrt*>(GetTargetShape());
}

bool CStreetBar::OnInitDialog()
{
    CreateSpinner(kLanesId, kLaneSpinnerId, kCmdAddLane, kCmdRemoveLane);
    m_pLaneWidthArrow = AttachArrow(kLaneWidthArrowId, [this] { OnLaneWidthArrow(); });
    m_pDividerArrow = AttachArrow(kDividerArrowId, [this] { OnDividerArrow(); });
    if (!m_pLaneWidthArrow || !m_pDividerArrow || !AttachMore(kMenuId, kMoreButtonId))
        return false;
    m_names.SetUp(*this, kNameListId, kNameId, m_pContext, [this](const std::string& text) { OnNameChanged(text); });
    // Comes last, because it fills the controls set up above.
    OnDrawingChanged();
    return true;
}

void CStreetBar::OnDrawingChanged()
{
    kDrawing* drawing = FindDrawing();
    kStrt* street = Street();
    if (!drawing || !street)
        return;
    m_names.Show(ToOneLine(street->GetStreetName()));
    SetLabel(Item(kLanesId), std::to_string(street->Components().CountLanes()));
    SetLabel(Item(kLaneWidthId), "Lane Width: " + drawing->GetScale().FormatLengthForUser(street->LaneWidth(), Settings()));
}

void CStreetBar::OnNameChanged(const std::string& text)
{
    kStrt* street = Street();
    // Compared in one-line form, the form the field shows, so an unchanged name sends no command.
    if (!FindDrawing() || !street || text == ToOneLine(street->GetStreetName()))
        return;
    kCmdRecord record(m_pContext, "SetName");
    record.m_strArg2 = FromOneLine(text);
    SendShapeCommand(record);
}

void CStreetBar::OnLaneWidthArrow()
{
    kStrt* street = Street();
    TrackWidthMenu(MetricUser() ? kMetricLaneWidthMenuId : kLaneWidthMenuId, m_pLaneWidthArrow,
                   street ? street->LaneWidth() : 0);
}

void CStreetBar::OnDividerArrow()
{
    kStrt* street = Street();
    // A command below kCmdIdNoDivider, such as 0, is raised to that id. Without a street, plain 0
    // is passed.
    TrackValueMenu(kDividerMenuId, m_pDividerArrow,
                   street ? std::max(DividerKindCommand(street->GetDividerKind()), UINT(kCmdIdNoDivider)) : 0);
}

bool CStreetBar::OnCmdMsg(UINT id)
{
    switch (id) {
    case kCmdAddLane:
        SendShapeCommand("AddLane");
        return true;
    case kCmdRemoveLane:
        SendShapeCommand("RemoveLane");
        return true;
    default:
        return CPropertyBar::OnCmdMsg(id);
    }
}

void CStreetBar::OnValueMenuCommand(UINT id)
{
    // Kind 0 is a valid divider, so only a negative result means the id belongs to something else.
    if (const int kind = DividerKindOf(id); kind >= 0) {
        SendShapeCommand("SetDivider", kind);
        return;
    }
    if (id == kCmdIdWidthOther) {
        kStrt* street = Street();
        if (!street)
            return;
        const int width = AskWidth(m_pLaneWidthArrow, CLineWidthDlg::kStreetWidths, LoadString(kLaneWidthTitleId),
                                   street->LaneWidth());
        // A width of 0 or less sends no command.
        if (width > 0)
            SendShapeCommand("SetLaneWidth", width);
        return;
    }
    // The street bar's presets: the lane widths of its two menus.
    double number = 0.0;
    // The range tests need the ids of each menu to stay consecutive. PresetStreetWidth fills in
    // the number, so it has to succeed before the width is converted to logical units.
    const bool preset =
        (id >= kCmdIdWidth8Ft && id <= kCmdIdWidth20Ft) || (id >= kCmdIdWidth1M0 && id <= kCmdIdWidth5M0);
    kDrawing* drawing = FindDrawing();
    if (preset && drawing && PresetStreetWidth(id, number))
        SendShapeCommand("SetLaneWidth", StreetWidthToLogical(number, MetricUser(), drawing->GetScale()));
}
