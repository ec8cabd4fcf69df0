#pragma once
// What a test that needs no environment of its own makes its drawings, contexts and
// documents with: the module's as the test finds it (the test program's start-up gave
// it, or the TestEnvironment in force when the object is made).
#include "common/application/kEnvironment.h"

inline kEnvironment& ModuleEnvironment()
{
    return kEnvironment::Module();
}

// Its settings store: what a context made for a drawing of that environment reads.
inline kSettings& ModuleSettings()
{
    return kEnvironment::Module().Settings();
}
