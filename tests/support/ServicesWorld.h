#pragma once
// A profile of the test's own, read through a fresh settings store that an environment of
// the test's own holds (the module's while the world lives).
#include "SettingsWorld.h"
#include "common/application/kSettings.h"
#include "tests/support/common/application/TestEnvironment.h"
#include <memory>

class ServicesWorld : public SettingsWorld
{
public:
    ServicesWorld() : m_store(std::make_unique<kSettings>(Profile())) { m_environment.SetSettings(m_store.get()); }

    kSettings& Store() { return *m_store; }
    TestEnvironment& Environment() { return m_environment; }
    void WriteProfile(const std::string& text) { WriteFile(SharedPath(), text); }
    // Writes the profile and starts a new store, so nothing cached before is kept.
    void ReloadProfile(const std::string& text)
    {
        WriteProfile(text);
        Restart();
    }
    // A new store over the profile as it is now, as a program started again reads it. The
    // same store started again, so that what was given it (a drawing context) reads anew.
    void Restart() { m_store->Restart(StoreProfile()); }
    // From here on the store is the one a program's start-up makes: the user's profile laid
    // over the shared one from the start, before the installation is found.
    void AsTheProgramsStore()
    {
        m_programs = true;
        Restart();
    }

private:
    CProfile StoreProfile() const
    {
        CProfile profile = Profile();
        if (m_programs)
            profile.LayUserProfileOver();
        return profile;
    }

    bool m_programs = false;
    std::unique_ptr<kSettings> m_store;
    TestEnvironment m_environment;
};
