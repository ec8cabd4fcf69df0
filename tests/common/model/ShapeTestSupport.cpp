/*
 * Defines the runtime class record of ShapeTestBox and registers it.
 */
#include "ShapeTestSupport.h"
#include "TestClasses.h"

IMPLEMENT_SERIAL(ShapeTestBox, kShape, 1)
REGISTER_TEST_CLASS(ShapeTestBox);
