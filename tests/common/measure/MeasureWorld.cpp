#include "MeasureTestSupport.h"
#include "TestClasses.h"

// The model's test shapes and routing layer, built here for this folder's tests.
IMPLEMENT_SERIAL(HubLayer, kLayer, 1)
REGISTER_TEST_CLASS(HubLayer);
IMPLEMENT_SERIAL(CmdTestQuad, kShape, 1)
REGISTER_TEST_CLASS(CmdTestQuad);
