#pragma once
// The bar of a line's text side: whether the line shows its length instead of its text,
// the text itself (sent at every change), its place along the line, its size, bold,
// italic, underline and colour; "Shape" for the line's shape bar and "More" for its menu.
#include "CTextBar.h"

class CLineTextBar : public CTextBar
{
public:
    enum : UINT { kBarId = 7102, kDimensionsId = 1037, kTextId = 225, kPositionId = 226, kMenuId = 5101, kToolBarBitmapId = 210 };

    CLineTextBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                 kIntContext* context, QWidget* host);

protected:
    bool OnInitDialog() override;
    bool Serves(const kShape& shape) const override;
    void OnDrawingChanged() override;
    void SwitchToOtherSide(kShape& shape) override;

private:
    void Exchange(bool save);
    void OnTextChange();
    void OnDimensions();

    std::string m_strText;
    int m_nDimensions = 0;
};
