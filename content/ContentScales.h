#pragma once
// The scales the shipped drawings are made at: those of a new drawing in each unit system,
// with the fine resolution a drawing with a measurement layer takes.
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"

inline kScale UsContentScale()
{
    return kScale(kPaperInch, kWorldFoot, 20.0, 120);
}

inline kScale MetricContentScale()
{
    return kScale(kPaperCentimetre, kWorldMetre, 2.5, 400);
}
