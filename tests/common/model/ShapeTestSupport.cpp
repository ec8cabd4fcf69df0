#include "ShapeTestSupport.h"

IMPLEMENT_SERIAL(ShapeTestBox, kShape, 1)
