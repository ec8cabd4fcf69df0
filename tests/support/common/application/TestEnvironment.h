#pragma once
// The environment of one test: over the module's as the test found it (what the test
// program's start-up gave it, or a fixture's), and the module's while it lives, so that
// drawings and contexts made without one reach it too. A fixture or a fake gives it what
// the test needs; when it goes the module's is what it was again, whatever the test gave.
#include "common/application/kEnvironment.h"
#include "platform/services/MessageSink.h"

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

private:
    MessageRecorder m_recorder;
};
