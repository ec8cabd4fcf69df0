#pragma once
// The environment of one test: over the module's as the test found it (what the test
// program's start-up gave it, or a fixture's), and the module's while it lives, so that
// the drawings, contexts and documents the test makes meanwhile with the module's
// (ModuleEnvironment) are made with it; what was made before keeps the one it was made
// with. A fixture or a fake gives it what the test needs; when it goes the module's is
// what it was again, whatever the test gave.
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "platform/profile/CProfile.h"
#include "platform/services/MessageSink.h"

#include <QTemporaryDir>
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

    // From here on the environment reads and writes an empty store of its own over a
    // profile file of its own in a temporary folder: a user of its own, whatever the
    // module's store holds.
    kSettings& OwnSettings()
    {
        auto folder = std::make_unique<QTemporaryDir>();
        auto settings = std::make_unique<kSettings>(CProfile(folder->filePath("qvd2de.ini").toStdString()));
        SetSettings(settings.get());
        m_settings = std::move(settings);
        m_folder = std::move(folder);
        return *m_settings;
    }

private:
    MessageRecorder m_recorder;
    // The folder goes after the store over its file.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<kSettings> m_settings;
};
