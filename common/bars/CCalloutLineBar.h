#pragma once
// The bar of a callout's shape side: the colour, line style and width of its leader and
// frame lines, "Text" for the callout's text bar and "More" for the callout's menu.
#include "CPropertyBar.h"

class CCalloutLineBar : public CPropertyBar
{
public:
    enum : UINT { kBarId = 7101, kColorId = 1026, kStyleId = 1015, kMenuId = 5130 };

    CCalloutLineBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                    kIntContext* context, QWidget* host);

    const std::string& GetWidthText() const { return m_strWidth; }

protected:
    bool OnInitDialog() override;
    void OnDrawingChanged() override;
    void SwitchToOtherSide(kShape& shape) override;

private:
    std::string m_strWidth;
};
