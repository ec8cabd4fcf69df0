#pragma once
// The bar of a triangulated point's shape side: the legs' colour, line style and width,
// the Leg Length dialog for both legs at once, Flip to the other side of the base line,
// and whether the point is printed; "Text" for its labels' bar.
#include "CPropertyBar.h"

class CTrigLegsBar : public CPropertyBar
{
public:
    enum : UINT {
        kBarId = 7100,
        kColorId = 1026,
        kStyleId = 1015,
        kLegArrowId = 1110,
        kFlipId = 1012,
        kPrintableId = 209,
    };

    CTrigLegsBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                 kIntContext* context, QWidget* host);

    // The Leg Length dialog with the point's legs; "LEGLENGTH" on OK with both legs.
    void EditLegLengths();

protected:
    bool OnInitDialog() override;
    void OnDrawingChanged() override;
    void SwitchToOtherSide(kShape& shape) override;

private:
    void Exchange(bool save);
    void OnPrintable();

    int m_nPrintable = 0;
};
