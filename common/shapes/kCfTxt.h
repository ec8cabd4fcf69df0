#pragma once
// A text box: a borderless, unfilled rectangle holding a text, whose frame can follow
// the text. One drawn with the mouse exists only once a text was typed into it.
#include "kCfWrap.h"

class ksText;

class kCfTxt : public kCfWrap
{
    DECLARE_SERIAL(kCfTxt)
public:
    static constexpr BYTE kVersion = 2;
    static constexpr UINT kMenuId = 5108;
    static constexpr int kClassCode = 52;
    static constexpr UINT kHintId = 78;
    static constexpr UINT kCursorId = 152;

    kCfTxt();
    kCfTxt(const SPoint& centre, int width, int height);
    explicit kCfTxt(const SRect& rect);
    // A copy of the text style over the rectangle, turned by the angle about its centre.
    kCfTxt(const ksText& text, const SRect& rect, double angle);
    kCfTxt(const kCfTxt& other) = default;

    // Version 2: the fit-to-text byte, then the closed-figure shape's record; versions 0
    // and 1 have no byte and do not fit.
    void Serialize(CArchive& ar) override;
    void OnCommand(kCommandEvent& event, kCmdGroup& group) override;
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override;
    // A click instead of a drag makes a box 1.5 by 0.5 inches of paper.
    int CreateStep(kMouseEvent& event) override;
    // With fit-to-text the frame first takes the text's size, aligned as the text is.
    void Draw(Sdc& dc) override;
    // The box stays only when a text that is not all blanks was typed into it.
    bool FinishCreate(kIntContext& context, kCmdGroup& group) override;
    bool GetHintText(std::string& text) override;
    kShape* Clone() const override;
    int ClassCode() const override { return kClassCode; }
    HCURSOR CreateCursor() override;
    bool CanRotate() const override { return true; }

    bool FitsText() const { return m_nFitToText != 0; }

private:
    void FitFrameToText(Sdc& dc);

    BYTE m_nFitToText = 0;
};
