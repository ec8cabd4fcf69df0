#pragma once
// The drawing scales the tests of this layer and the layers above share.
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"

inline const kScale kUsScale(kPaperInch, kWorldFoot, 20.0, 24); // 1 in = 20 ft, 24 units a foot
inline const kScale kPixelScale(kPaperPixel, kWorldPixel, 1.0, 1);
