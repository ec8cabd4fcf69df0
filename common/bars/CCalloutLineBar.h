#pragma once
// The bar of a callout's shape side: the colour, line style and width of its leader and
// frame lines, "Text" for the callout's text bar and "More" for the callout's menu. Its
// controls are a line's, on its own template and menu.
#include "CLineBar.h"

class CCalloutLineBar : public CLineBar
{
public:
    enum : UINT { kBarId = 7101, kMenuId = 5130 };

    CCalloutLineBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                    kIntContext* context, QWidget* host);

protected:
    bool Serves(const kShape& shape) const override;
    void SwitchToOtherSide(kShape& shape) override;
};
