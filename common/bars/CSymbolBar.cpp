/*
 * Runs the bar of a symbol: colour and line lists, two flip arrows, and a ring button that only
 * symbols of class "unit" get. OnInitDialog makes the controls in order and gives up at the first
 * that fails. The three buttons send the symbol's own menu commands, so the bar changes nothing
 * itself. When the drawing changes, the lists are reloaded and ShowDirection turns the arrows to
 * the symbol's present angle.
 */
#include "CSymbolBar.h"

#include "common/editor/BarTexts.h"
#include "common/editor/CArrowButtonEx.h"
#include "common/editor/CBitTextButton.h"
#include "common/shapes/kRSymb.h"
#include "platform/ui/CDialogTemplate.h"
#include "common/application/CommandIds.h"

#include <QAbstractButton>
#include <algorithm>
#include <cctype>

namespace {

// A quarter turn, as the arrows across the symbol are turned from its direction.
constexpr double kQuarterTurn = 1.570796325;

std::string Lower(std::string text)
{
    // std::tolower is undefined for negative values, which a plain char above 127 can have, hence
    // the cast to unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

CSymbolBar::CSymbolBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                       kIntContext* context, QWidget* host)
    : CPropertyBar(kBarId, document, drawingName, path, context, host)
{
}

bool CSymbolBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kRSymb*>(&shape) != nullptr;
}

kRSymb* CSymbolBar::Symbol() const
{
    // The static_cast is unchecked and relies on the target being of the type that Serves accepts.
    return static_cast<kRSymb*>(GetTargetShape());
}

bool CSymbolBar::OnInitDialog()
{
    SetUpSideSwitch(kShapeSide);
    if (!AttachLists({{kLineColorId, ListValue::LineColor},
                      {kLineStyleId, ListValue::LinePattern},
                      {kFillColorId, ListValue::FillColor}}))
        return false;
    ReloadLists();
    if (!AttachMore(kMenuId))
        return false;
    for (UINT id : {kCmdIdFlipFrontToBack, kCmdIdFlipTopToBottom}) {
        auto* arrow = new CArrowButtonEx;
        // The member is set only once the arrow has replaced the template's item; an arrow that
        // could not be placed is deleted.
        if (!CDialogTemplate::ReplaceItem(*this, id, arrow)) {
            delete arrow;
            return false;
        }
        (id == kCmdIdFlipFrontToBack ? m_pFlipAlong : m_pFlipAcross) = arrow;
    }
    m_pRing = new CBitTextButton;
    if (!m_pRing->Attach(kCmdIdNextInRing, this, "RINGNEXT", "", TRUE,
                         CBitTextButton::DT_CENTER | CBitTextButton::DT_VCENTER | CBitTextButton::DT_SINGLELINE)) {
        delete m_pRing;
        m_pRing = nullptr;
        return false;
    }
    // The three buttons are commands of the symbol, each one step, with their tips.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(m_pFlipAlong),
                                    static_cast<QAbstractButton*>(m_pFlipAcross),
                                    static_cast<QAbstractButton*>(m_pRing)}) {
        // The id is worked out from the button's pointer and captured by value, so each button
        // keeps sending its own command after the loop.
        const UINT id = button == m_pFlipAlong    ? kCmdIdFlipFrontToBack
                        : button == m_pFlipAcross ? kCmdIdFlipTopToBottom
                                                  : kCmdIdNextInRing;
        std::string tip;
        OnToolTipNeedText(id, tip);
        button->setToolTip(QString::fromStdString(tip));
        connect(button, &QAbstractButton::clicked, this, [this, id] { SendShapeMenuCommand(id); });
    }
    // Only units change to the next of their ring; other symbols have no such button.
    kRSymb* symbol = Symbol();
    // Letter case does not matter: "Unit" and "UNIT" both count. Without a symbol the ring button
    // is hidden as well.
    if (symbol && Lower(symbol->GetAttribute("Class")) == "unit") {
        m_pRing->show();
    } else {
        m_pRing->hide();
        m_pRing->setEnabled(false);
        // The More button closes the gap left by the hidden one: with the ring button at x 200 it
        // moves to 205 and keeps its row.
        MoreButton()->move(m_pRing->x() + 5, MoreButton()->y());
    }
    // Comes after the choice above because ShowDirection leaves a hidden ring button alone.
    ShowDirection();
    return true;
}

// Uses the three buttons without testing them, so they must have been made by OnInitDialog before
// this is called.
void CSymbolBar::ShowDirection()
{
    kRSymb* symbol = Symbol();
    if (!symbol)
        return;
    const double angle = symbol->GetFrame().GetAngle();
    m_pFlipAlong->SetAngle(angle);
    // Angles are in radians: a symbol at 0.5 has its across arrow at about 2.07.
    m_pFlipAcross->SetAngle(angle + kQuarterTurn);
    // isHidden() tells whether the button itself was hidden. isVisible() would also be false while
    // the bar is not yet on screen, as it may be during set-up.
    if (!m_pRing->isHidden())
        m_pRing->setEnabled(!symbol->GetAttribute("Ring").empty());
}

void CSymbolBar::OnDrawingChanged()
{
    ReloadLists();
    ShowDirection();
}

void CSymbolBar::SwitchToOtherSide(kShape& shape)
{
    // The other side is chosen by giving the symbol the id of its label bar; the cast requires the
    // shape to be a symbol.
    static_cast<kRSymb&>(shape).SetBarId(kRSymb::kLabelBarId);
}
