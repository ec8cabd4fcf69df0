#include "CFreeStripeBar.h"

#include "common/context/kIntContext.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CBitTextButton.h"
#include "common/streets/kFrStrp.h"
#include "platform/ui/CCmdUI.h"

#include <QAction>
#include <algorithm>

namespace {

// The Split Pattern button and its picture.
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 21;
constexpr int kImageWidth = 65;
constexpr int kImageHeight = 15;

} // namespace

CFreeStripeBar::CFreeStripeBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                               kIntContext* context, QWidget* host)
    : CPropertyBar(kBarId, document, drawingName, path, context, host)
{
}

bool CFreeStripeBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kFrStrp*>(&shape) != nullptr;
}

bool CFreeStripeBar::OnInitDialog()
{
    m_pToolBar = new CBarToolBar(this);
    if (!m_pToolBar->LoadToolBar(kToolBarBitmapId, {kCmdSplitPattern}, kImageWidth, kImageHeight)) {
        delete m_pToolBar;
        m_pToolBar = nullptr;
        return false;
    }
    m_pToolBar->SetCheckButton(kCmdSplitPattern);
    if (QWidget* button = m_pToolBar->widgetForAction(m_pToolBar->Button(kCmdSplitPattern)))
        button->setFixedSize(kButtonWidth, kButtonHeight);
    m_pToolBar->show();
    if (!AttachVerbButtons({{kPattern1Id, "Pattern 1", "NextPattern", 0}, {kPattern2Id, "Pattern 2", "NextPattern", 1}}))
        return false;
    m_pPattern1 = dynamic_cast<CBitTextButton*>(Item(kPattern1Id));
    m_pPattern2 = dynamic_cast<CBitTextButton*>(Item(kPattern2Id));
    if (!AttachLists({{kColorId, ListValue::LineColor, true, false}}) || !AttachMore(kMenuId))
        return false;
    ReloadLists();
    UpdatePatternButtons();

    // Side by side after the colour list, g apart, g centring the tool bar's button.
    QWidget* colours = Item(kColorId);
    m_pToolBar->adjustSize();
    QSize size;
    int g = 0;
    QRect first, last;
    m_pToolBar->GetLayout(1, size, g, first, last);
    const int top = colours->y();
    m_pToolBar->setGeometry(colours->geometry().right() + 2, std::max(0, top - g), size.width(), size.height());
    const int buttonHeight = last.height() > 0 ? last.height() : size.height();
    m_pPattern1->setGeometry(m_pToolBar->geometry().right() + 1 + g, top, m_pPattern1->width(), buttonHeight);
    m_pPattern2->setGeometry(m_pPattern1->geometry().right() + 1 + g, top, m_pPattern1->width(), buttonHeight);
    CBitTextButton* more = MoreButton();
    more->setGeometry(m_pPattern2->geometry().right() + 1 + g, top, more->width(), m_pPattern2->height());
    resize(more->geometry().right() + 1 + g, height());
    return true;
}

int CFreeStripeBar::Lines() const
{
    auto* stripe = dynamic_cast<kFrStrp*>(GetTargetShape());
    return stripe ? stripe->Stripe().Patterns().GetSize() : 0;
}

void CFreeStripeBar::UpdatePatternButtons()
{
    if (!m_pPattern1 || !m_pPattern2 || !GetTargetShape())
        return;
    const int lines = Lines();
    m_pPattern1->setText(lines == 1 ? QStringLiteral("Pattern") : QStringLiteral("Pattern 1"));
    m_pPattern1->setVisible(lines == 1 || lines == 2);
    m_pPattern2->setVisible(lines == 2);
}

void CFreeStripeBar::OnDrawingChanged()
{
    ReloadLists();
    UpdatePatternButtons();
}

bool CFreeStripeBar::OnCmdMsg(UINT id)
{
    if (id != kCmdSplitPattern)
        return CPropertyBar::OnCmdMsg(id);
    SendShapeCommand("SetNPatterns", Lines() < 2 ? 2 : 1);
    UpdatePatternButtons();
    kShape* stripe = GetTargetShape();
    if (stripe && m_pContext) {
        SRect bounds;
        stripe->GetBounds(bounds);
        m_pContext->Invalidate(bounds);
    }
    return true;
}

bool CFreeStripeBar::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    if (id != kCmdSplitPattern)
        return CPropertyBar::OnUpdateCmdUI(id, ui);
    ui.Enable(true);
    ui.SetCheck(Lines() > 1 ? 1 : 0);
    return true;
}
