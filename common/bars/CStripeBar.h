#pragma once
// What the bars of painted stripes share (a free stripe's and a street's): the colour,
// the next pattern of each of the stripe's one or two lines, the Split Pattern button
// that splits a one-line stripe or joins two lines, all side by side after the colour.
#include "CPropertyBar.h"

#include <vector>

class CBarToolBar;
class CBitTextButton;
class olStrp;

class CStripeBar : public CPropertyBar
{
public:
    enum : UINT { kColorId = 1104, kPattern1Id = 1101, kPattern2Id = 1095 };

    CStripeBar(UINT barId, CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
               kIntContext* context, QWidget* host);

    bool OnCmdMsg(UINT id) override;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override;

    CBarToolBar* ToolBar() const { return m_pToolBar; }

protected:
    // The tool bar of the bitmap's 65 x 15 pictures on 72 x 21 buttons (0 a separator),
    // each a check button; the pattern buttons; the colour list. False at the first that
    // cannot be made.
    bool SetUpStripeControls(UINT bitmapId, const std::vector<UINT>& buttons, bool allowTransparent);
    // The tool bar, the pattern buttons and the last control side by side after the
    // colour list; the bar ends after the last.
    void LayOut(QWidget* last);
    void OnDrawingChanged() override;
    // The stripe the bar serves; null without it.
    virtual olStrp* Stripe() const = 0;
    // Before the split and the offsets switch: the grips the stripe's owner keeps.
    virtual void DropHandleCache() {}
    // The stripe's bounds repainted.
    void InvalidateStripe();
    // The stripe's number of lines; 0 without the stripe.
    int Lines() const;

private:
    // The pattern buttons as many as the stripe has lines.
    void UpdatePatternButtons();

    CBarToolBar* m_pToolBar = nullptr;
    CBitTextButton* m_pPattern1 = nullptr;
    CBitTextButton* m_pPattern2 = nullptr;
};
