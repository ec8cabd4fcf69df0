/*
 * Adapts the shared stripe bar to a stripe inside a street, adding a command that toggles the
 * stripe's offset handles. The base class works through Stripe(), which here unwraps the street
 * stripe, and calls DropHandleCache before a split. The cached handles belong to the street, so
 * the constructor keeps the street's path beside the stripe's own.
 */
#include "CStreetStripeBar.h"

#include "common/model/kDrawing.h"
#include "common/streets/kSCStrp.h"
#include "platform/ui/CCmdUI.h"
#include "common/application/CommandIds.h"

CStreetStripeBar::CStreetStripeBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                                   kIntContext* context, QWidget* host)
    : CStripeBar(kBarId, document, drawingName, path, context, host)
{
    if (path.size() > 1)
        m_streetPath.assign(path.begin(), path.end() - 1);
}

bool CStreetStripeBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kSCStrp*>(&shape) != nullptr;
}

kSCStrp* CStreetStripeBar::StreetStripe() const
{
    // The static_cast checks nothing: it relies on the target being of the type that Serves
    // accepts.
    return static_cast<kSCStrp*>(GetTargetShape());
}

olStrp* CStreetStripeBar::Stripe() const
{
    kSCStrp* stripe = StreetStripe();
    return stripe ? &stripe->Stripe() : nullptr;
}

bool CStreetStripeBar::OnInitDialog()
{
    if (!SetUpStripeControls(kToolBarBitmapId, {kCmdIdEditOffsets, 0, kCmdIdSplitPattern}, true))
        return false;
    // The lists and pattern buttons take their state from the stripe first, then everything is
    // placed; null means that no control follows the second pattern button.
    OnDrawingChanged();
    LayOut(nullptr);
    return true;
}

void CStreetStripeBar::DropHandleCache()
{
    kDrawing* drawing = FindDrawing();
    // With an empty street path the search is skipped and no cache is dropped.
    if (kShape* street = drawing && !m_streetPath.empty()
                             ? drawing->FindByPath(m_streetPath, 0, static_cast<int>(m_streetPath.size()))
                             : nullptr)
        street->GetStyle().RemoveHandleCache();
}

bool CStreetStripeBar::OnCmdMsg(UINT id)
{
    if (id != kCmdIdEditOffsets)
        return CStripeBar::OnCmdMsg(id);
    kSCStrp* stripe = StreetStripe();
    // Without a stripe the command still counts as handled, so it does not go on to the base
    // class.
    if (!stripe)
        return true;
    stripe->SetEditOffsets(!stripe->EditOffsets());
    // The flag changes before the cache is dropped, so handles built from here on see the new
    // mode; the repaint comes last.
    DropHandleCache();
    InvalidateStripe();
    return true;
}

bool CStreetStripeBar::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    if (id != kCmdIdEditOffsets)
        return CStripeBar::OnUpdateCmdUI(id, ui);
    ui.Enable(true);
    if (kSCStrp* stripe = StreetStripe())
        ui.SetCheck(stripe->EditOffsets() ? 1 : 0);
    return true;
}
