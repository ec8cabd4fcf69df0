#pragma once
// The modal "Point Position" dialog: the exact coordinates of one point, in logical
// units with y up. The caller fills m_nX and m_nY, runs it and takes them back on IDOK.
#include "platform/base/WinTypes.h"

class SPoint;
class kEnvironment;

class CPointPositionDlg
{
public:
    enum { IDD = 129 };
    enum : UINT { IDC_POINT_X = 1089, IDC_POINT_Y = 1090 };
    static constexpr const char* kCaption = "Point Position";

    // Runs through the dialog services of the environment given (not owned).
    explicit CPointPositionDlg(const kEnvironment& environment) : m_environment(environment) {}

    int DoModal();

    int m_nX = 0;
    int m_nY = 0;

private:
    const kEnvironment& m_environment;
};

// Lets the user type new coordinates of the point in the dialog; true when they were
// accepted (the point is left as it was otherwise). Kept beside the dialog so the
// geometry values open no window.
bool EditInDialog(const kEnvironment& environment, SPoint& point);
