#pragma once
// The program's start-up services for one test: given to an environment of the test's own
// as main() gives them, the module's while it lives; on leaving the test program's own
// start state comes back (no options sheet, no bars, no Qt message boxes, no progress or
// print dialogs) rather than what this test installed. The message boxes are the window
// layer's own and are put back by hand.
#include "common/shell/ProgramServices.h"
#include "platform/services/MessageSink.h"
#include "tests/support/common/application/TestEnvironment.h"

class InstalledProgramServices : public TestEnvironment
{
public:
    InstalledProgramServices() : m_sink(CurrentSink()) { InstallProgramServices(*this); }
    ~InstalledProgramServices() override { SetMessageSink(m_sink); }

private:
    static IMessageSink* CurrentSink()
    {
        IMessageSink* installed = SetMessageSink(nullptr);
        SetMessageSink(installed);
        return installed;
    }

    IMessageSink* m_sink;
};
