#pragma once
// The bar of a closed shape's shape side: interior colour, border colour and style, and
// for rectangles the corner radius with its up-down control; "Text" for the shape's text
// bar and "More" for its menu.
#include "CPropertyBar.h"

class CUpDownSpin;

class CClosedShapeBar : public CPropertyBar
{
public:
    enum : UINT {
        kBarId = 7068,
        kFillColorId = 1106,
        kBorderColorId = 1026,
        kBorderStyleId = 1015,
        kCornerLabelId = 1006,
        kCornerId = 1005,
        kCornerSpinId = 1007,
        kMenuId = 5105,
        kCornerMessageId = 86,
    };

    CClosedShapeBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                    kIntContext* context, QWidget* host);

    // The typed radius (0), one step up (3) or down (4), held to half the shorter side
    // and sent; a text that does not read is reported and nothing is sent.
    void SetCorner(int stepMode);
    CUpDownSpin* CornerSpin() const { return m_pSpin; }

protected:
    bool OnInitDialog() override;
    void OnDrawingChanged() override;
    void OnIdleUpdate() override;
    void SwitchToOtherSide(kShape& shape) override;

private:
    void ExchangeCorner(bool save);
    // The radius of the shape's rectangle (0 for a plain one); false when its figure is
    // no rectangle.
    bool CornerRadius(int& radius) const;
    void MoveMoreAfter(QWidget* control);

    std::string m_strCorner;
    CUpDownSpin* m_pSpin = nullptr;
};
