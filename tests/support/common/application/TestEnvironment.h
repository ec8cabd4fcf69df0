#pragma once
// The environment of one test: over the module's as the test found it (what the test
// program's start-up gave it, or a fixture's), and the module's while it lives, so that
// the drawings, contexts and documents the test makes meanwhile with the module's
// (ModuleEnvironment) are made with it; what was made before keeps the one it was made
// with. A fixture or a fake gives it what the test needs; when it goes the module's is
// what it was again, whatever the test gave.
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "platform/profile/AppProfile.h"
#include "platform/services/MessageSink.h"

#include <memory>

class TestEnvironment : public kEnvironment
{
public:
    TestEnvironment() : kEnvironment(&kEnvironment::Module()) { EnterModule(); }

    // From here on the message boxes shown through this environment are recorded and
    // answered from the recorder's replies, not shown.
    MessageRecorder& RecordMessages()
    {
        SetMessages(&m_recorder);
        return m_recorder;
    }

    // From here on the environment reads and writes an empty store of its own over the
    // module's profile: a user of its own, whatever the module's store holds.
    kSettings& OwnSettings()
    {
        m_settings = std::make_unique<kSettings>(ModuleProfile());
        SetSettings(m_settings.get());
        return *m_settings;
    }

private:
    MessageRecorder m_recorder;
    std::unique_ptr<kSettings> m_settings;
};
