#pragma once
// A painted stripe of a street's cross-section: its colour, the next pattern of each of
// its lines, the split or join of its lines, and the switch that shows the stripe's
// offset drag handles (a display mode of the stripe: no step, nothing marked modified).
#include "CStripeBar.h"

class kSCStrp;

class CStreetStripeBar : public CStripeBar
{
public:
    enum : UINT { kBarId = 7060, kToolBarBitmapId = 126 };

    CStreetStripeBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                     kIntContext* context, QWidget* host);

    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

protected:
    bool OnInitDialog() override;
    bool Serves(const kShape& shape) const override;
    olStrp* Stripe() const override;
    // The street's grips are built again, with or without the offset handles.
    void DropHandleCache() override;

private:
    kSCStrp* StreetStripe() const;

    kIndexPath m_streetPath;
};
