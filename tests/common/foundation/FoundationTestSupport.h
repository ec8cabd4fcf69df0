#pragma once
// Small helpers shared by the foundation tests.
#include "common/foundation/kSettings.h"
#include "platform/profile/AppProfile.h"
#include "tests/platform/base/ArchiveTestSupport.h"
#include "TempDir.h"
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

// The little-endian bytes of a value as the archive writes it.
template <class T>
Bytes LeBytes(T value)
{
    Bytes b(sizeof value);
    std::memcpy(b.data(), &value, sizeof value);
    return b;
}

// The code an action fails with (its exception's field), -1 when it does not fail.
template <class E>
int FailureCode(const std::function<void()>& action, int E::*code)
{
    try {
        action();
    } catch (const E& e) {
        return e.*code;
    }
    return -1;
}

inline int ArchiveCauseOf(const std::function<void()>& action)
{
    return FailureCode(action, &CArchiveException::m_cause);
}

// A profile file in a temporary folder read through a fresh settings store, both put
// back afterwards.
class TempSettings
{
public:
    TempSettings() : m_oldProfile(GetProfileFilePath())
    {
        SetProfileFilePath(m_dir.File("qvd2de.ini"));
        m_store = std::make_unique<kSettings>();
        m_previous = SetTheSettings(m_store.get());
    }
    ~TempSettings()
    {
        SetTheSettings(m_previous);
        SetProfileFilePath(m_oldProfile);
    }
    TempSettings(const TempSettings&) = delete;
    TempSettings& operator=(const TempSettings&) = delete;

    // Writes the profile file and starts a fresh store over it.
    void Reload(const std::string& iniText)
    {
        std::ofstream(m_dir.File("qvd2de.ini")) << iniText;
        auto store = std::make_unique<kSettings>();
        SetTheSettings(store.get());
        m_store = std::move(store);
    }

private:
    TempDir m_dir;
    std::string m_oldProfile;
    std::unique_ptr<kSettings> m_store;
    kSettings* m_previous = nullptr;
};
