#pragma once
// A free stripe's bar: its colour, the next pattern of each of its one or two lines, the
// switch between a single and a split stripe, and "More" for the stripe's menu.
#include "CStripeBar.h"

class CFreeStripeBar : public CStripeBar
{
public:
    enum : UINT {
        kBarId = 7065,
        kMenuId = 5109,
        kToolBarBitmapId = 127,
    };

    CFreeStripeBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                   kIntContext* context, QWidget* host);

protected:
    bool OnInitDialog() override;
    bool Serves(const kShape& shape) const override;
    olStrp* Stripe() const override;
};
