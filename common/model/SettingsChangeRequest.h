#pragma once
// What the editor window hands the drawing when its options sheet closes with OK: the
// window's context, the settings cache as it was before the sheet opened (taken over by
// the drawing), and the window's client rectangle (left, top, right, bottom).
#include "common/application/kSettings.h"
#include "platform/base/WinTypes.h"
#include <memory>

class kIntContext;

struct SettingsChangeRequest
{
    kIntContext* m_pContext = nullptr;
    std::unique_ptr<kSettingsMap> m_pSnapshot;
    RECT m_clientRect{0, 0, 0, 0};
};
