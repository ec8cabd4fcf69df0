#pragma once
// The application's environment: where the program lives, which system it runs on, the
// unit type the user worked in at start-up and the bitmaps the program's resources gave.
#include "platform/base/CObject.h"
#include "platform/base/WinTypes.h"
#include <map>
#include <memory>
#include <string>

class CBitmap;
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
    // The bitmap of the program's resources with that id, loaded on the first request and
    // kept for the record's life; null when it does not load, and a later request tries
    // again.
    CBitmap* GetBitmap(WORD resourceId);

    std::string m_strProgramFolder;
    BOOL m_bWinXP = FALSE;
    BOOL m_bWin2000 = FALSE;
    BOOL m_bInitialized = FALSE;
    // As the store held it when last read: whoever needs the user's unit reads it afresh
    // through RefreshUnitType.
    int m_nUnitType = 0; // 0 US units, 1 metric
    BOOL m_bMetric = FALSE;
    std::map<WORD, std::unique_ptr<CBitmap>> m_bitmaps;
};
