/*
 * Builds and runs the controls common to stripe bars: a tool bar of check buttons, two pattern
 * buttons and a colour list. A derived class calls SetUpStripeControls first, then
 * OnDrawingChanged to fill in the state and LayOut to place the controls. What is shown depends on
 * the line count, read afresh from the derived class's Stripe() each time. The split command
 * changes that count through a shape command and then brings the buttons and the drawing up to
 * date.
 */
#include "CStripeBar.h"

#include "common/context/kIntContext.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CBitTextButton.h"
#include "common/model/kShape.h"
#include "common/streets/olStrp.h"
#include "platform/ui/CCmdUI.h"
#include "common/application/CommandIds.h"

#include <QAction>
#include <algorithm>

namespace {

// The tool bar's buttons and their pictures.
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 21;
constexpr int kImageWidth = 65;
constexpr int kImageHeight = 15;

} // namespace

CStripeBar::CStripeBar(UINT barId, CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                       kIntContext* context, QWidget* host)
    : CPropertyBar(barId, document, drawingName, path, context, host)
{
}

bool CStripeBar::SetUpStripeControls(UINT bitmapId, const std::vector<UINT>& buttons, bool allowTransparent)
{
    m_pToolBar = new CBarToolBar(this);
    if (!m_pToolBar->LoadToolBar(bitmapId, buttons, kImageWidth, kImageHeight)) {
        delete m_pToolBar;
        // Null again after the failure, so LayOut sees that there is no tool bar and returns.
        m_pToolBar = nullptr;
        return false;
    }
    for (UINT id : buttons) {
        if (id == 0)
            continue;
        m_pToolBar->SetCheckButton(id);
        if (QWidget* button = m_pToolBar->widgetForAction(m_pToolBar->Button(id)))
            button->setFixedSize(kButtonWidth, kButtonHeight);
    }
    m_pToolBar->show();
    if (!AttachVerbButtons({{kPattern1Id, "Pattern 1", "NextPattern", 0}, {kPattern2Id, "Pattern 2", "NextPattern", 1}}))
        return false;
    // Looked up only after AttachVerbButtons has made them. If either is of another type its
    // pointer is null, and LayOut and UpdatePatternButtons then do nothing.
    m_pPattern1 = dynamic_cast<CBitTextButton*>(Item(kPattern1Id));
    m_pPattern2 = dynamic_cast<CBitTextButton*>(Item(kPattern2Id));
    return AttachLists({{kColorId, ListValue::LineColor, true, allowTransparent}});
}

void CStripeBar::LayOut(QWidget* last)
{
    // Side by side after the colour list, g apart, g centring the tool bar's buttons.
    QWidget* colours = Item(kColorId);
    if (!colours || !m_pToolBar || !m_pPattern1 || !m_pPattern2)
        return;
    m_pToolBar->adjustSize();
    QSize size;
    int g = 0;
    QRect first, lastButton;
    m_pToolBar->GetLayout(static_cast<int>(m_pToolBar->actions().size()), size, g, first, lastButton);
    const int top = colours->y();
    // QRect::right() is x + width - 1, so + 2 leaves one free pixel: a list at x 10 of width 50
    // has right() 59 and the tool bar starts at 61. The bar is raised by g to line its buttons up
    // with the list, but not above 0: top 3 and g 5 give 0, not -2.
    m_pToolBar->setGeometry(colours->geometry().right() + 2, std::max(0, top - g), size.width(), size.height());
    // A layout that reports no height for the last button falls back to the height of the whole
    // tool bar.
    const int buttonHeight = lastButton.height() > 0 ? lastButton.height() : size.height();
    m_pPattern1->setGeometry(m_pToolBar->geometry().right() + 1 + g, top, m_pPattern1->width(), buttonHeight);
    // The second button takes the first one's width, so the two match whatever the template says.
    m_pPattern2->setGeometry(m_pPattern1->geometry().right() + 1 + g, top, m_pPattern1->width(), buttonHeight);
    QWidget* end = m_pPattern2;
    if (last) {
        last->setGeometry(m_pPattern2->geometry().right() + 1 + g, top, last->width(), m_pPattern2->height());
        end = last;
    }
    // Leaves g pixels after the last control: with right() 299 and g 4 the bar becomes 304 wide.
    // The height is kept.
    resize(end->geometry().right() + 1 + g, height());
}

int CStripeBar::Lines() const
{
    const olStrp* stripe = Stripe();
    return stripe ? stripe->Patterns().GetSize() : 0;
}

void CStripeBar::UpdatePatternButtons()
{
    if (!m_pPattern1 || !m_pPattern2 || !Stripe())
        return;
    const int lines = Lines();
    m_pPattern1->setText(lines == 1 ? QStringLiteral("Pattern") : QStringLiteral("Pattern 1"));
    // One line shows a single button without a number, two lines show both, and any other count
    // hides both.
    m_pPattern1->setVisible(lines == 1 || lines == 2);
    m_pPattern2->setVisible(lines == 2);
}

void CStripeBar::OnDrawingChanged()
{
    ReloadLists();
    UpdatePatternButtons();
}

void CStripeBar::InvalidateStripe()
{
    kShape* stripe = GetTargetShape();
    if (stripe && m_pContext) {
        SRect bounds;
        stripe->GetBounds(bounds);
        m_pContext->Invalidate(bounds);
    }
}

bool CStripeBar::OnCmdMsg(UINT id)
{
    if (id != kCmdIdSplitPattern)
        return CPropertyBar::OnCmdMsg(id);
    if (!Stripe())
        return true;
    // The owner's cached handles go before the stripe changes, since they were built for the old
    // number of lines.
    DropHandleCache();
    // None or one line becomes two, and two or more become one. The count is read before the
    // command is sent; UpdatePatternButtons reads the new one afterwards.
    SendShapeCommand("SetNPatterns", Lines() < 2 ? 2 : 1);
    UpdatePatternButtons();
    InvalidateStripe();
    return true;
}

bool CStripeBar::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    if (id != kCmdIdSplitPattern)
        return CPropertyBar::OnUpdateCmdUI(id, ui);
    ui.Enable(true);
    // The button looks pressed while the stripe is split; without a stripe its check state is left
    // as it was.
    if (Stripe())
        ui.SetCheck(Lines() > 1 ? 1 : 0);
    return true;
}
