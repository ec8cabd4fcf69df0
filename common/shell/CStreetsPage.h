#pragma once
// The "Streets" page of the options sheet: the widths new streets start with (feet or
// metres) and how vehicles dropped on a street are turned.
#include "COptionsPage.h"

class CStreetsPage : public COptionsPage
{
public:
    enum : UINT {
        IDD = 105,
        IDC_LANE = 1004,
        IDC_SHOULDER = 1006,
        IDC_SETBACK = 1008,
        IDC_LANE_SPIN = 1017,
        IDC_SHOULDER_SPIN = 1002,
        IDC_SETBACK_SPIN = 1003,
        IDC_ROTATION = 1018,
    };
    static constexpr const char* kRotationTexts[] = {"Right Side", "Left Side", "None"};

    explicit CStreetsPage(QWidget* parent = nullptr);

    std::string m_strLane;
    std::string m_strShoulder;
    std::string m_strSetback;
    int m_nRotation = -1; // row of the alignment, -1 for none

protected:
    void DoDataExchange(CDataExchange& exchange) override;
};
