#pragma once
// The application's environment: where the program lives, which system it runs on and
// the unit type the user works in.
#include "platform/base/CObject.h"
#include "platform/base/WinTypes.h"
#include <string>

class kSettings;

class kAppEnv : public CObject
{
public:
    kAppEnv();
    ~kAppEnv() override;
    kAppEnv(const kAppEnv&) = delete;
    kAppEnv& operator=(const kAppEnv&) = delete;

    // Fills the record from the owner's settings; run once at start-up after the profile
    // file is placed.
    void Init(kSettings& settings);
    // Re-reads "WorldSettings"/"UnitType"; returns it.
    int RefreshUnitType(kSettings& settings);
    // The system-version flags as the system's major and minor version set them.
    void SetVersionFlags(DWORD major, DWORD minor);

    std::string m_strProgramFolder;
    BOOL m_bWinXP = FALSE;
    BOOL m_bWin2000 = FALSE;
    BOOL m_bInitialized = FALSE;
    int m_nUnitType = 0; // 0 US units, 1 metric
    BOOL m_bMetric = FALSE;
};
