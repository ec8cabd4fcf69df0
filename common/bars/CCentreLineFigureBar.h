#pragma once
// What the bars of a median and of a crosswalk share: the border colour and pattern and
// the interior colour, two length fields with up-down arrows beside them, "More" for the
// closed shape's menu. Both serve the closed shape at the path and read its figure.
#include "CPropertyBar.h"

class CUpDownSpin;
class closedFigure;

class CCentreLineFigureBar : public CPropertyBar
{
public:
    enum : UINT { kBorderColorId = 1026, kBorderStyleId = 1015, kFillColorId = 1106, kMenuId = 5105 };

    CUpDownSpin* Spin(bool first) const { return first ? m_pFirstSpin : m_pSecondSpin; }

protected:
    CCentreLineFigureBar(UINT barId, UINT firstId, UINT firstSpinId, UINT secondId, UINT secondSpinId,
                         CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                         kIntContext* context, QWidget* host);

    // The lists, the arrows (each click a step of its field up or down), the texts.
    bool SetUpControls();
    // The colours follow at once; the length texts at the next idle pass.
    void OnDrawingChanged() override;
    // The shape's figure; null without the shape.
    const closedFigure* Figure() const;
    // The two lengths as the user reads them, from the shape; false without it.
    virtual bool FormatLengths(const kScale& scale, std::string& first, std::string& second) const = 0;
    // A field's arrow: one step up or down.
    virtual void Step(bool first, bool up) = 0;
    void Exchange(bool save);
    bool FieldHasFocus(bool first) const;

    UINT m_nFirstId;
    UINT m_nSecondId;
    std::string m_strFirst;
    std::string m_strSecond;

private:
    UINT m_nFirstSpinId;
    UINT m_nSecondSpinId;
    CUpDownSpin* m_pFirstSpin = nullptr;
    CUpDownSpin* m_pSecondSpin = nullptr;
};
