#pragma once
// A test's own class that an archive reads back by name is registered when the test
// program starts; the engine's classes are registered by the test main.
#include "platform/base/RuntimeClassRegistry.h"

#define REGISTER_TEST_CLASS(cls) \
    [[maybe_unused]] const bool g_registered##cls = (RegisterRuntimeClass(RUNTIME_CLASS(cls)), true)
