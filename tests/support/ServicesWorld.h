#pragma once
// A profile of the test's own, read through a fresh settings store.
#include "SettingsWorld.h"
#include "common/application/kSettings.h"
#include <memory>

class ServicesWorld : public SettingsWorld
{
public:
    ServicesWorld() : m_store(std::make_unique<kSettings>()), m_previous(SetTheSettings(m_store.get())) {}
    ~ServicesWorld() { SetTheSettings(m_previous); }

    kSettings& Store() { return *m_store; }
    void WriteProfile(const std::string& text) { WriteFile(SharedPath(), text); }
    // Writes the profile and starts a new store, so nothing cached before is kept.
    void ReloadProfile(const std::string& text)
    {
        WriteProfile(text);
        Restart();
    }
    // A new store over the profile as it is now, as a program started again reads it.
    void Restart()
    {
        auto fresh = std::make_unique<kSettings>();
        SetTheSettings(fresh.get());
        m_store = std::move(fresh);
    }

private:
    std::unique_ptr<kSettings> m_store;
    kSettings* m_previous;
};
