#pragma once
// The "Print" page of the options sheet: the four page margins (inches or centimetres,
// 0 to 10) and whether border lines are printed at the margins.
#include "COptionsPage.h"

class CPrintPage : public COptionsPage
{
public:
    enum : UINT {
        IDD = 103,
        IDC_LEFT = 1002,
        IDC_TOP = 1003,
        IDC_RIGHT = 1005,
        IDC_BOTTOM = 1007,
        IDC_LEFT_SPIN = 1000,
        IDC_TOP_SPIN = 1001,
        IDC_RIGHT_SPIN = 1006,
        IDC_BOTTOM_SPIN = 1008,
        IDC_BORDER = 1004,
    };

    explicit CPrintPage(QWidget* parent = nullptr);

    std::string m_strLeft;
    std::string m_strTop;
    std::string m_strRight;
    std::string m_strBottom;
    int m_bBorder = 0;

protected:
    void DoDataExchange(CDataExchange& exchange) override;
};
