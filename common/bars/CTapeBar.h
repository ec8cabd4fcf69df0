#pragma once
// The measuring tape's bar: its colour, whether it is printed with the drawing, and
// "More" for the line's menu.
#include "CPropertyBar.h"

class CTapeBar : public CPropertyBar
{
public:
    enum : UINT { kBarId = 7077, kColorId = 1026, kPrintId = 209, kMenuId = 5101 };

    CTapeBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path, kIntContext* context,
             QWidget* host);

protected:
    bool OnInitDialog() override;
    bool Serves(const kShape& shape) const override;
    void OnDrawingChanged() override;

private:
    void Exchange(bool save);
    void OnPrintFlag();

    int m_nPrintFlag = 0;
};
