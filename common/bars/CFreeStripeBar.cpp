/*
 * Fits the common stripe bar to free stripes: it names the shapes the bar accepts, hands out the
 * stripe inside the target shape, and sets up the controls and menu.
 */
#include "CFreeStripeBar.h"

#include "common/editor/CBitTextButton.h"
#include "common/streets/kFrStrp.h"
#include "common/application/CommandIds.h"

CFreeStripeBar::CFreeStripeBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                               kIntContext* context, QWidget* host)
    : CStripeBar(kBarId, document, drawingName, path, context, host)
{
}

bool CFreeStripeBar::Serves(const kShape& shape) const
{
    return dynamic_cast<const kFrStrp*>(&shape) != nullptr;
}

olStrp* CFreeStripeBar::Stripe() const
{
    auto* stripe = dynamic_cast<kFrStrp*>(GetTargetShape());
    return stripe ? &stripe->Stripe() : nullptr;
}

bool CFreeStripeBar::OnInitDialog()
{
    // The menu is attached only after the stripe controls succeed, and either failure ends the
    // setup before the layout.
    if (!SetUpStripeControls(kToolBarBitmapId, {kCmdIdSplitPattern}, false) || !AttachMore(kMenuId))
        return false;
    OnDrawingChanged();
    LayOut(MoreButton());
    return true;
}
