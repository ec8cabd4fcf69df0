#pragma once
// An application record as the module's while it lives: the one the environment of the
// module answers, so that the module's own code (TheApp) and drawings and contexts made
// over it reach it. The module's environment is put back when it goes, whatever the test
// changed in between.
#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"

class ScopedModuleApp : public kEnvironment
{
public:
    explicit ScopedModuleApp(CQvDrawApp& app) : kEnvironment(&kEnvironment::Module())
    {
        SetApp(&app);
        EnterModule();
    }
    ~ScopedModuleApp() override
    {
        LeaveModule();
    }
};
