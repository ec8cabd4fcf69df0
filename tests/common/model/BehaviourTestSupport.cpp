#include "BehaviourTestSupport.h"

IMPLEMENT_SERIAL(HubLayer, kLayer, 1)
