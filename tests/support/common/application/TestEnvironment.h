#pragma once
// The environment of one test: over the module's as the test found it (what the test
// program's start-up gave it, or a fixture's), and the module's while it lives, so that
// drawings and contexts made without one reach it too. A fixture or a fake gives it what
// the test needs; when it goes the module's is what it was again, whatever the test gave.
#include "common/application/kEnvironment.h"

class TestEnvironment : public kEnvironment
{
public:
    TestEnvironment() : kEnvironment(&kEnvironment::Module()) { EnterModule(); }
};
