#pragma once
// The bar of a placed symbol's shape side: interior colour, outline colour and style, two
// flip buttons whose arrows show the way the symbol faces, the next symbol of its ring
// (for units only), "Text" for its text side and "More" for its menu.
#include "CPropertyBar.h"

class CArrowButtonEx;
class CBitTextButton;
class kRSymb;

class CSymbolBar : public CPropertyBar
{
public:
    enum : UINT {
        kBarId = 7091,
        kFillColorId = 1106,
        kLineColorId = 1026,
        kLineStyleId = 1015,
        kMenuId = 5106,
    };

    CSymbolBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path, kIntContext* context,
               QWidget* host);

    CArrowButtonEx* FlipButton(bool across) const { return across ? m_pFlipAcross : m_pFlipAlong; }
    CBitTextButton* RingButton() const { return m_pRing; }

protected:
    bool OnInitDialog() override;
    bool Serves(const kShape& shape) const override;
    void OnDrawingChanged() override;
    void SwitchToOtherSide(kShape& shape) override;

private:
    kRSymb* Symbol() const;
    // The arrows along and across the symbol's direction; the ring button enabled while
    // the symbol names a ring.
    void ShowDirection();

    CArrowButtonEx* m_pFlipAlong = nullptr;
    CArrowButtonEx* m_pFlipAcross = nullptr;
    CBitTextButton* m_pRing = nullptr;
};
