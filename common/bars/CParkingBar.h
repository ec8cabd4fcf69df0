#pragma once
// The bar of a row of parking stalls: "Style" for the next stall style, the stall lines'
// colour and width, and the stall width and length as lengths in the user's units,
// typed (bare numbers in feet, or metres for a metric user) or stepped to the next whole
// unit by small up-down arrows; "More" for the row's menu.
#include "CPropertyBar.h"

class CUpDownSpin;

class CParkingBar : public CPropertyBar
{
public:
    enum : UINT {
        kBarId = 7096,
        kStyleId = 1021,
        kColorId = 1026,
        kStallWidthId = 1025,
        kStallWidthSpinId = 1023,
        kStallLengthId = 1027,
        kStallLengthSpinId = 1024,
        kMenuId = 5132,
        kMessageId = 85,
    };

    CParkingBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                kIntContext* context, QWidget* host);

    // The stall width (or length) as typed (0), a whole unit up (1) or down (2), sent
    // when it changes the row; a text that does not read is reported, nothing is sent.
    void ApplyStall(bool width, int stepMode);
    CUpDownSpin* Spin(bool width) const { return width ? m_pWidthSpin : m_pLengthSpin; }

protected:
    bool OnInitDialog() override;
    bool Serves(const kShape& shape) const override;
    void OnDrawingChanged() override;
    // The stall texts follow the row unless one of them is being typed in.
    void OnIdleUpdate() override;

private:
    void Exchange(bool save);
    void FormatStalls();

    std::string m_strStallWidth;
    std::string m_strStallLength;
    std::string m_strLineWidth;
    CUpDownSpin* m_pWidthSpin = nullptr;
    CUpDownSpin* m_pLengthSpin = nullptr;
};
