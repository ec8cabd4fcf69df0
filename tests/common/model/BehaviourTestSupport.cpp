/*
 * Makes HubLayer serialisable by class name and registers it for tests.
 */
#include "BehaviourTestSupport.h"
#include "TestClasses.h"

IMPLEMENT_SERIAL(HubLayer, kLayer, 1)
REGISTER_TEST_CLASS(HubLayer);
