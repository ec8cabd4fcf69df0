#pragma once
// An application record as the module's while it lives: the one the module's own code
// finds (SetTheApp) and the one the environment of the module answers, so that drawings
// and contexts made over it reach it too. Both are put back when it goes, whatever the
// test changed in between.
#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"

class ScopedModuleApp : public kEnvironment
{
public:
    explicit ScopedModuleApp(CQvDrawApp& app) : kEnvironment(&kEnvironment::Module()), m_pPrevious(SetTheApp(&app))
    {
        SetApp(&app);
        EnterModule();
    }
    ~ScopedModuleApp() override
    {
        LeaveModule();
        SetTheApp(m_pPrevious);
    }

private:
    CQvDrawApp* m_pPrevious;
};
