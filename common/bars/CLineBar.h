#pragma once
// The bar of a line's shape side: its colour, line style and width (the arrow opens the
// line width dialog), "Text" for the line's text bar and "More" for the line's menu.
#include "CPropertyBar.h"

class CLineBar : public CPropertyBar
{
public:
    enum : UINT { kBarId = 7067, kColorId = 1026, kStyleId = 1015, kMenuId = 5101 };

    CLineBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path, kIntContext* context,
             QWidget* host);

    // The line width dialog over the arrow; "LINEWIDTH" on OK with a width above 0.
    void OnWidthArrow();

protected:
    // A bar of the same controls under another template and "More" menu.
    CLineBar(UINT barId, UINT menuId, CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
             kIntContext* context, QWidget* host);

    bool OnInitDialog() override;
    bool Serves(const kShape& shape) const override;
    void OnDrawingChanged() override;
    void SwitchToOtherSide(kShape& shape) override;

private:
    UINT m_menuId;
};
