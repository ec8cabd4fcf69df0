/*
 * Records start-up facts about the program and system, and caches resource bitmaps. Init fills the
 * folder, version flags and unit type and sets the initialized flag last; bitmaps load on demand.
 */
#include "kAppEnv.h"
#include "kSettings.h"
#include "platform/gdi/CBitmap.h"
#include "platform/services/ProgramInfo.h"

kAppEnv::kAppEnv() = default;

kAppEnv::~kAppEnv() = default;

void kAppEnv::Init(kSettings& settings)
{
    // The module's path up to its last separator; a path without one stays whole.
    std::string module = ProgramModulePath();
    size_t cut = module.find_last_of("/\\");
    m_strProgramFolder = cut == std::string::npos ? module : module.substr(0, cut);

    SystemVersion version = GetSystemVersion();
    SetVersionFlags(version.major, version.minor);
    RefreshUnitType(settings);
    m_bInitialized = TRUE;
}

void kAppEnv::SetVersionFlags(DWORD major, DWORD minor)
{
    // Version 5.0 sets this flag alone, while 5.1 and 6.0 set both, so each flag means that system
    // or later.
    m_bWin2000 = major >= 5;
    m_bWinXP = major > 5 || (major == 5 && minor != 0);
}

int kAppEnv::RefreshUnitType(kSettings& settings)
{
    m_nUnitType = settings.GetInt("WorldSettings", "UnitType", 0);
    m_bMetric = m_nUnitType == 1;
    return m_nUnitType;
}

CBitmap* kAppEnv::GetBitmap(WORD resourceId)
{
    auto found = m_bitmaps.find(resourceId);
    if (found != m_bitmaps.end())
        return found->second.get();
    auto bitmap = std::make_unique<CBitmap>();
    if (!bitmap->LoadBitmap(resourceId))
        return nullptr;
    // The map owns the bitmap, so callers must not delete the pointer; it stays valid as other
    // entries are added.
    return m_bitmaps.emplace(resourceId, std::move(bitmap)).first->second.get();
}
