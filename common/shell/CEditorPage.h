#pragma once
// The "Editor" page of the options sheet: the main window maximised at start-up, inactive
// layers in gray, the curbline apex marker, and the measurement system. The field
// measurement import switch is kept (loaded and saved) but not shown.
#include "COptionsPage.h"

class CEditorPage : public COptionsPage
{
public:
    enum : UINT {
        IDD = 7093,
        IDC_START_MAXIMIZED = 1011,
        IDC_GRAY_INACTIVE = 1010,
        IDC_SHOW_APEX = 1009,
        IDC_US = 1014,
        IDC_METRIC = 1015,
        IDC_ENABLE_IMPORT = 1006,
    };

    explicit CEditorPage(QWidget* parent = nullptr);

    int m_bStartMaximized = 0;
    int m_bGrayInactive = 0;
    int m_bShowApex = 0;
    int m_nUnitType = 0; // 0 U.S., 1 metric
    int m_bEnableImport = 0;

protected:
    void DoDataExchange(CDataExchange& exchange) override;
};
