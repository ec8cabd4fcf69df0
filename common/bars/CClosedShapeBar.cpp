/*
 * Runs the shape side of a closed shape's bar, whose corner controls appear for rectangles and
 * disappear for other figures. OnDrawingChanged switches between the two layouts and reloads the
 * lists, and OnIdleUpdate keeps the radius text current. Typing or stepping a radius ends in
 * SetCorner, which parses, limits and sends it. The text passes through m_strCorner, so
 * ExchangeCorner(true) must come before a parse and ExchangeCorner(false) after a new text.
 */
#include "CClosedShapeBar.h"

#include "CUpDownSpin.h"
#include "common/application/kScale.h"
#include "common/editor/CBitTextButton.h"
#include "common/figures/cfRect.h"
#include "common/figures/cfRndRect.h"
#include "common/model/kDrawing.h"
#include "common/shapes/kCfWrap.h"
#include "common/application/kEnvironment.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CDataExchange.h"
#include "common/application/UnitRatios.h"

#include <QApplication>
#include <QLineEdit>
#include <algorithm>
#include <memory>

CClosedShapeBar::CClosedShapeBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                                 kIntContext* context, QWidget* host)
    : CPropertyBar(kBarId, document, drawingName, path, context, host)
{
}

bool CClosedShapeBar::OnInitDialog()
{
    ExchangeCorner(false);
    SetUpSideSwitch(kShapeSide);
    AttachLists({{kFillColorId, ListValue::FillColor},
                 {kBorderColorId, ListValue::LineColor},
                 {kBorderStyleId, ListValue::LinePattern}});
    if (!AttachMore(kMenuId))
        return false;
    m_pSpin = CUpDownSpin::Replace(*this, kCornerSpinId,
                                   [this](int delta) { SetCorner(delta == -1 ? kScale::kStepDown : kScale::kStepUp); });
    // The corner controls show only for rectangles.
    for (UINT id : {kCornerLabelId, kCornerId, kCornerSpinId}) {
        if (QWidget* control = Item(id))
            control->hide();
    }
    OnFocusLost(qobject_cast<QLineEdit*>(Item(kCornerId)), [this] { SetCorner(kScale::kStepNone); });
    // Runs after the corner controls are hidden, so a rectangle gets them shown again here.
    OnDrawingChanged();
    return true;
}

bool CClosedShapeBar::CornerRadius(int& radius) const
{
    auto* shape = dynamic_cast<kCfWrap*>(GetTargetShape());
    // The figure decides, not the shape type: a kCfWrap holding something other than a cfRect has
    // no corner radius.
    auto* rect = shape ? dynamic_cast<const cfRect*>(shape->GetFigure()) : nullptr;
    if (!rect)
        return false;
    auto* rounded = dynamic_cast<const cfRndRect*>(rect);
    radius = rounded ? rounded->GetRadius() : 0;
    return true;
}

void CClosedShapeBar::ExchangeCorner(bool save)
{
    CDataExchange exchange(*this, save);
    exchange.Text(kCornerId, m_strCorner);
}

void CClosedShapeBar::MoveMoreAfter(QWidget* control)
{
    // A control at x 100 and 40 wide has right() 139, so the button goes to 145, five pixels clear
    // of it.
    if (CBitTextButton* more = MoreButton(); more && control)
        more->move(control->geometry().right() + 1 + 5, more->y());
}

void CClosedShapeBar::OnDrawingChanged()
{
    kDrawing* drawing = FindDrawing();
    int radius = 0;
    const bool rectangle = CornerRadius(radius);
    if (GetTargetShape() && m_pSpin) {
        // The spin's visibility tells which layout is up, so nothing is shown, hidden or moved
        // when it already fits. A new radius on a rectangle already shown is left to the idle
        // pass.
        if (rectangle && !m_pSpin->isVisible()) {
            for (UINT id : {kCornerLabelId, kCornerId, kCornerSpinId})
                Item(id)->show();
            MoveMoreAfter(m_pSpin);
            m_strCorner = drawing->GetScale().FormatLengthForUser(radius, Settings());
            ExchangeCorner(false);
        } else if (!rectangle && m_pSpin->isVisible()) {
            for (UINT id : {kCornerLabelId, kCornerId, kCornerSpinId})
                Item(id)->hide();
            MoveMoreAfter(Item(kBorderStyleId));
        }
    }
    ReloadLists();
}

void CClosedShapeBar::OnIdleUpdate()
{
    kDrawing* drawing = FindDrawing();
    int radius = 0;
    QWidget* field = Item(kCornerId);
    // A focused field is left alone, or the idle pass would overwrite a half-typed radius.
    if (!drawing || !field || !CornerRadius(radius) || QApplication::focusWidget() == field)
        return;
    m_strCorner = drawing->GetScale().FormatLengthForUser(radius, Settings());
    ExchangeCorner(false);
}

void CClosedShapeBar::SetCorner(int stepMode)
{
    ExchangeCorner(true);
    const bool metric = MetricUser();
    kDrawing* drawing = FindDrawing();
    if (!drawing)
        return;
    const kScale& scale = drawing->GetScale();
    std::string display;
    std::string number;
    double value = 0.0;
    int unit = 0;
    int radius = 0;
    if (!scale.ParseLength(stepMode, m_strCorner, metric ? kWorldCentimetre : kWorldInch, display, number, value, unit, radius,
                           true)) {
        Environment().MessageBox(kCornerMessageId, MB_OK);
        return;
    }
    auto* shape = dynamic_cast<kCfWrap*>(GetTargetShape());
    if (!shape || !shape->GetFigure())
        return;
    // ToRect hands over a new figure, which the unique_ptr deletes on every way out.
    const std::unique_ptr<closedFigure> made(shape->GetFigure()->ToRect());
    auto* frame = dynamic_cast<const cfRect*>(made.get());
    if (!frame)
        return;
    // In a frame of 200 by 120 the largest radius is 60, so a typed 75 becomes 60 and the field
    // shows the reduced value.
    const int largest = std::max(0, std::min(frame->GetWidth(), frame->GetHeight()) / 2);
    radius = std::min(radius, largest);
    m_strCorner = scale.FormatLengthForUser(radius, Settings());
    ExchangeCorner(false);
    // Leaving the field without a change makes no step.
    int current = 0;
    // A figure that is no rectangle yet has no current radius to compare, so the command is sent
    // for it.
    if (!CornerRadius(current) || current != radius)
        SendShapeCommand("RectCorner", radius);
}

void CClosedShapeBar::SwitchToOtherSide(kShape& shape)
{
    if (auto* closed = dynamic_cast<kCfWrap*>(&shape))
        closed->SetBarId(kCfWrap::kTextBarId);
}
