#pragma once
// A free stripe's bar: its colour, the next pattern of each of its one or two lines, the
// switch between a single and a split stripe, and "More" for the stripe's menu.
#include "CPropertyBar.h"

class CBarToolBar;
class CBitTextButton;

class CFreeStripeBar : public CPropertyBar
{
public:
    enum : UINT {
        kBarId = 7065,
        kColorId = 1104,
        kPattern1Id = 1101,
        kPattern2Id = 1095,
        kMenuId = 5109,
        kCmdSplitPattern = 32848,
        kToolBarBitmapId = 127,
    };

    CFreeStripeBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                   kIntContext* context, QWidget* host);

    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

    CBarToolBar* ToolBar() const { return m_pToolBar; }

protected:
    bool OnInitDialog() override;
    bool Serves(const kShape& shape) const override;
    void OnDrawingChanged() override;

private:
    // The stripe's number of lines; 0 without the stripe.
    int Lines() const;
    // The pattern buttons as many as the stripe has lines.
    void UpdatePatternButtons();

    CBarToolBar* m_pToolBar = nullptr;
    CBitTextButton* m_pPattern1 = nullptr;
    CBitTextButton* m_pPattern2 = nullptr;
};
