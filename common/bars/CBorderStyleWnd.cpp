/*
 * Shows the line colour, pattern and width of the page's target shape, with a corner radius if its
 * figure is a rectangle, and writes the user's choices back to the shape. OnInitDialog builds the
 * combos and spinners and connects them; the Refresh methods carry values from the drawing to the
 * fields, the handlers and Apply methods from the fields to the target. Spinner clicks arrive
 * through OnCmdMsg and loss of focus through callbacks, and both end in ApplyWidth or
 * ApplyCorners, with a step or without. The target is looked up anew for each action rather than
 * kept.
 */
#include "CBorderStyleWnd.h"
#include "CPropertyBar.h"

#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/editor/CColorCombo.h"
#include "common/editor/CLineStyleCombo.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/figures/cfRect.h"
#include "common/figures/cfRndRect.h"
#include "common/model/CBorderStylePage.h"
#include "common/model/kDrawing.h"
#include "common/shapes/kCfWrap.h"
#include "common/application/kEnvironment.h"
#include "platform/services/MessageSink.h"
#include "platform/services/StringTable.h"
#include "common/application/UnitRatios.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <memory>

// The unit for bare numbers is settled here once, so a later change of the user's metric setting
// does not reach a window that is already open.
CBorderStyleWnd::CBorderStyleWnd(CBorderStylePage& page, QWidget* parent)
    : CStylePageWnd(page, parent), m_dTextZoom(page.m_dTextZoom),
      m_nDefaultUnit(CPropertyBar::MetricUser(Settings()) ? kWorldCentimetre : kWorldInch)
{
    if (page.m_nCaptionId != 0)
        SetCaption(LoadString(page.m_nCaptionId));
}

bool CBorderStyleWnd::OnInitDialog()
{
    // Hidden for every target at first; the rectangle block further down shows them again.
    for (UINT id : {kCornerId, kCornerLabelId}) {
        if (QWidget* item = Item(id))
            item->hide();
    }
    m_pColors = new CColorCombo;
    if (m_pColors->Attach(kLineColorId, this, true, true, 2)) {
        RefreshLineColor();
        // Qt sends activated only for a choice made by the user, so the selection RefreshLineColor
        // makes in code does not write to the shape.
        connect(m_pColors, &QComboBox::activated, this, [this](int index) {
            kShape* target = FindTarget();
            if (!target || index < 0)
                return;
            target->GetStyle().SetLineColor(m_pColors->GetItemData(index));
            RepaintPreview();
        });
    } else {
        // The null pointer tells RefreshLineColor that there is no combo to fill.
        delete m_pColors;
        m_pColors = nullptr;
    }
    m_pStyles = new CLineStyleCombo;
    if (m_pStyles->Attach(kLineStyleId, this, 2)) {
        RefreshLinePattern();
        connect(m_pStyles, &QComboBox::activated, this, [this](int index) {
            kShape* target = FindTarget();
            if (!target || index < 0)
                return;
            target->GetStyle().SetLinePattern(static_cast<short>(m_pStyles->GetItemData(index)));
            RepaintPreview();
        });
    } else {
        delete m_pStyles;
        m_pStyles = nullptr;
    }
    RefreshWidth();
    SubclassPreview(m_dTextZoom);
    auto* width = qobject_cast<QLineEdit*>(Item(kWidthId));
    const int worldUnit = Drawing() ? Drawing()->GetScale().m_nWorldUnit : 0;
    // The width gets a spinner only when the drawing's world unit is the foot or the metre;
    // otherwise it can only be typed.
    if (width && (worldUnit == kWorldFoot || worldUnit == kWorldMetre)) {
        m_pWidthSpinner = new kSpinnerWnd;
        if (!m_pWidthSpinner->CreateBeside(width, this, kWidthSpinnerId, 0, kWidthUpId, kWidthDownId, 0)) {
            delete m_pWidthSpinner;
            m_pWidthSpinner = nullptr;
        }
    }
    OnFocusLost(width, [this] { ApplyWidth(kScale::kStepNone); });

    auto* corner = qobject_cast<QLineEdit*>(Item(kCornerId));
    if (corner && HasCorners()) {
        // HasCorners has just shown by dynamic_cast that the target is a kCfWrap with a figure,
        // which this static_cast and the GetFigure call below rely on.
        auto* shape = static_cast<kCfWrap*>(FindTarget());
        m_pCornerSpinner = new kSpinnerWnd;
        if (!m_pCornerSpinner->CreateBeside(corner, this, kCornerSpinnerId, 0, kCornerUpId, kCornerDownId, 0)) {
            delete m_pCornerSpinner;
            m_pCornerSpinner = nullptr;
        }
        corner->show();
        Item(kCornerLabelId)->show();
        const auto* rounded = dynamic_cast<const cfRndRect*>(shape->GetFigure());
        m_strCorner = rounded ? Drawing()->GetScale().FormatLengthForUser(rounded->GetRadius(), Settings()) : "0 in";
        ExchangeText(kCornerId, m_strCorner, false);
        OnFocusLost(corner, [this] { ApplyCorners(kScale::kStepNone); });
    }
    if (auto* restore = qobject_cast<QPushButton*>(Item(kRestoreDefaultsId)))
        connect(restore, &QPushButton::clicked, this, [this] { OnRestoreDefaults(); });
    EnableRestoreDefaults();
    return true;
}

bool CBorderStyleWnd::HasCorners() const
{
    // With no target, or no figure, the casts yield null and the answer is false.
    auto* shape = dynamic_cast<kCfWrap*>(FindTarget());
    // A square is a rectangle too.
    return shape && dynamic_cast<const cfRect*>(shape->GetFigure()) != nullptr;
}

void CBorderStyleWnd::RefreshLineColor()
{
    kDrawing* drawing = Drawing();
    if (!m_pColors || !drawing)
        return;
    int inherited = 0;
    m_pColors->FillList();
    // The colour is asked of the drawing by the page's path, not read from the target's own style;
    // the inherited result is not used here.
    m_pColors->SelectColor(drawing->GetPathLineColor(Page().m_path, inherited));
}

void CBorderStyleWnd::RefreshLinePattern()
{
    kDrawing* drawing = Drawing();
    if (!m_pStyles || !drawing)
        return;
    int inherited = 0;
    m_pStyles->FillList();
    m_pStyles->SelectStyle(static_cast<WORD>(drawing->GetPathLinePattern(Page().m_path, inherited)));
}

void CBorderStyleWnd::RefreshWidth()
{
    kDrawing* drawing = Drawing();
    if (!drawing)
        return;
    int inherited = 0;
    const WORD width = drawing->GetPathLineWidth(Page().m_path, inherited);
    m_strWidth = drawing->GetScale().FormatLengthForUser(width, Settings());
    ExchangeText(kWidthId, m_strWidth, false);
}

// An accepted text comes back in the drawing's own format, because RefreshWidth rewrites the field
// even when the width has not changed. A text that does not parse stays in the field as typed, and
// the target is not touched.
bool CBorderStyleWnd::ApplyWidth(int stepMode)
{
    kDrawing* drawing = Drawing();
    if (!drawing)
        return false;
    ExchangeText(kWidthId, m_strWidth, true);
    std::string display;
    std::string number;
    double value = 0.0;
    int unit = 0;
    int width = 0;
    if (!drawing->GetScale().ParseLength(stepMode, m_strWidth, m_nDefaultUnit, display, number, value, unit, width,
                                         true)) {
        Environment().MessageBox(kWidthMessageId, MB_OK);
        return false;
    }
    // The comparison is with the style's raw width; when the two are equal, neither the target nor
    // its children are written.
    if (kShape* target = FindTarget(); target && target->GetStyle().GetRawLineWidth() != width) {
        target->GetStyle().SetLineWidth(static_cast<WORD>(width));
        target->PushStyleToChildren();
    }
    RefreshWidth();
    RepaintPreview();
    return true;
}

// The radius belongs to the figure and not to the style, so a new figure is built with the same
// centre, size and angle. True means that the text was read, even when there was no rectangle to
// change.
bool CBorderStyleWnd::ApplyCorners(int stepMode)
{
    kDrawing* drawing = Drawing();
    if (!drawing)
        return false;
    ExchangeText(kCornerId, m_strCorner, true);
    const kScale scale = drawing->GetScale();
    std::string display;
    std::string number;
    double value = 0.0;
    int unit = 0;
    int radius = 0;
    if (!scale.ParseLength(stepMode, m_strCorner, m_nDefaultUnit, display, number, value, unit, radius, true)) {
        Environment().MessageBox(kWidthMessageId, MB_OK);
        return false;
    }
    auto* shape = dynamic_cast<kCfWrap*>(FindTarget());
    if (!shape || !shape->GetFigure())
        return true;
    // The rectangle from ToRect is owned by made and freed on return; frame only points to it.
    const std::unique_ptr<closedFigure> made(shape->GetFigure()->ToRect());
    const auto* frame = dynamic_cast<const cfRect*>(made.get());
    if (!frame)
        return true;
    // A frame of 300 by 200 gives a limit of 100, so a radius of 150 is cut to 100 and the short
    // sides become half circles. The max keeps the limit from falling below zero.
    const int limit = std::max(0, std::min(frame->GetWidth(), frame->GetHeight()) / 2);
    radius = std::min(radius, limit);
    m_strCorner = scale.FormatLengthForUser(radius, Settings());
    ExchangeText(kCornerId, m_strCorner, false);
    // A radius of 0 makes a plain cfRect, which OnInitDialog shows as "0 in" the next time.
    if (radius == 0)
        shape->SetFigure(new cfRect(frame->GetCentre(), frame->GetWidth(), frame->GetHeight(), frame->GetAngle()));
    else
        shape->SetFigure(
            new cfRndRect(frame->GetCentre(), frame->GetWidth(), frame->GetHeight(), radius, frame->GetAngle()));
    RepaintPreview();
    return true;
}

// Only the width is taken here; the corner text is applied by its own loss of focus or spinner.
bool CBorderStyleWnd::OnKillActive()
{
    // A width that does not read is told again, and the page is left all the same.
    ApplyWidth(kScale::kStepNone);
    return true;
}

bool CBorderStyleWnd::OnCmdMsg(UINT id)
{
    // A step counts as handled even when the text did not parse, since the message has been shown
    // by then.
    switch (id) {
    case kWidthUpId:
    case kWidthDownId:
        ApplyWidth(id == kWidthUpId ? kScale::kStepUp : kScale::kStepDown);
        return true;
    case kCornerUpId:
    case kCornerDownId:
        ApplyCorners(id == kCornerUpId ? kScale::kStepUp : kScale::kStepDown);
        return true;
    default:
        return CStylePageWnd::OnCmdMsg(id);
    }
}

// Without a target or a container no style changes, but the fields are still read again from the
// drawing, which drops a width typed and not yet applied. The corner radius is left alone.
void CBorderStyleWnd::OnRestoreDefaults()
{
    kShape* target = FindTarget();
    kShape* container = FindContainer();
    if (target && container)
        target->GetStyle().InheritLineStyle(container->GetStyle());
    RefreshLineColor();
    RefreshLinePattern();
    RefreshWidth();
    RepaintPreview();
}
