#pragma once
// A profile of the test's own, read through a fresh settings store.
#include "SettingsTestSupport.h"
#include "common/foundation/kSettings.h"

class ServicesWorld : public SettingsWorld
{
public:
    ServicesWorld() : m_previous(SetTheSettings(&store)) {}
    ~ServicesWorld() { SetTheSettings(m_previous); }

    void WriteProfile(const std::string& text) { WriteFile(SharedPath(), text); }

    kSettings store;

private:
    kSettings* m_previous;
};
