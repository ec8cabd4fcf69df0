#pragma once
// The application's environment: where the program lives, which system it runs on,
// the unit type the user works in, and the bitmaps of the resources once loaded.
#include "platform/base/CObject.h"
#include "platform/base/WinTypes.h"
#include <map>
#include <memory>
#include <string>

class ResourceBitmap;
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
    // The resource bitmap, loaded on first request and kept; null when it cannot be
    // loaded (asked again next time).
    ResourceBitmap* GetBitmap(WORD id);

    // The system-version flags as the system's major and minor version set them.
    void SetVersionFlags(DWORD major, DWORD minor);

    std::string m_strProgramFolder;
    BOOL m_bWinXP = FALSE;
    BOOL m_bWin2000 = FALSE;
    BOOL m_bInitialized = FALSE;
    int m_nUnitType = 0; // 0 US units, 1 metric
    BOOL m_bMetric = FALSE;

private:
    std::map<WORD, std::unique_ptr<ResourceBitmap>> m_bitmaps;
};

// The running application's record (TheApp().m_env).
kAppEnv& TheAppEnv();
