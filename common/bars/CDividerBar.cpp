/*
 * Adds the divider's kind to the street region bar, which is set up by the kDivider table for
 * width and removal. OnInitDialog attaches the kind arrow; a click opens the kind menu, and
 * OnValueMenuCommand turns the pick into a "SetDivider" command for the street. OnIdleUpdate keeps
 * the kind label in step with the divider.
 */
#include "CDividerBar.h"

#include "StreetWidthPresets.h"
#include "common/editor/CTransBmpButton.h"
#include "common/streets/kSCDiv.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"

#include <QLabel>

namespace {

// A metric user gets the metric menu; its numbers are metres as the lane bar's are.
const CStreetRegionBar::Kind kDivider{CDividerBar::kBarId,
                                      CDividerBar::kWidthLabelId,
                                      "Divider Width: ",
                                      CDividerBar::kWidthArrowId,
                                      CDividerBar::kMenuId,
                                      CDividerBar::kMetricMenuId,
                                      46,
                                      "Remove Divider",
                                      {kCmdIdWidth4Ft, kCmdIdWidth6Ft, kCmdIdWidth8Ft, kCmdIdWidth10Ft, kCmdIdWidth12Ft,
                                       kCmdIdWidth14Ft, kCmdIdWidth16Ft, kCmdIdWidth20Ft, kCmdIdWidth1M0,
                                       kCmdIdWidth2M5, kCmdIdWidth3M0, kCmdIdWidth3M5, kCmdIdWidth4M0, kCmdIdWidth4M5,
                                       kCmdIdWidth5M0}};

// The kinds' names in the string table: 22 raised or depressed, 23 two-way left-turn
// lane, 24 painted.
std::string KindText(int kind)
{
    // Kind 2 loads string 23. A kind outside 1 to 3 gives an empty text, which clears the label.
    return kind >= 1 && kind <= 3 ? LoadString(static_cast<UINT>(21 + kind)) : std::string();
}

} // namespace

CDividerBar::CDividerBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                         kIntContext* context, QWidget* host)
    : CStreetRegionBar(kDivider, document, drawingName, path, context, host)
{
}

bool CDividerBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kSCDiv*>(&shape) != nullptr;
}

bool CDividerBar::OnInitDialog()
{
    m_pKindArrow = AttachArrow(kKindArrowId, [this] { OnKindArrow(); });
    // The kind arrow is attached before the base set-up; if it is missing the base is not run and
    // the bar fails to open.
    return m_pKindArrow && CStreetRegionBar::OnInitDialog();
}

void CDividerBar::OnIdleUpdate()
{
    if (FindDrawing()) {
        // Region may yield no divider; the label then keeps its last text while the base still
        // gets its idle pass.
        if (auto* divider = dynamic_cast<kSCDiv*>(Region())) {
            const std::string text = KindText(divider->DividerType());
            if (auto* label = qobject_cast<QLabel*>(Item(kKindLabelId)); label && label->text().toStdString() != text)
                label->setText(QString::fromStdString(text));
        }
    }
    CStreetRegionBar::OnIdleUpdate();
}

void CDividerBar::OnKindArrow()
{
    auto* divider = dynamic_cast<kSCDiv*>(Region());
    // The current kind's command goes along with the menu, or 0 when there is no divider to take
    // it from.
    TrackValueMenu(kKindMenuId, m_pKindArrow, divider ? DividerKindCommand(divider->DividerType()) : 0);
}

void CDividerBar::OnValueMenuCommand(UINT id)
{
    if (id == kCmdIdRaisedDivider || id == kCmdIdPaintedDivider || id == kCmdIdTurnLaneDivider) {
        // The kind is the street's: sent whether or not the divider is still there.
        SendShapeCommandTo(m_streetPath, "SetDivider", DividerKindOf(id));
        return;
    }
    // Ids other than the three kinds, such as the widths, are left to the base.
    CStreetRegionBar::OnValueMenuCommand(id);
}
