#pragma once
// Reduces RGB pixels to a palette without dithering. A picture of no more colours than
// the palette holds keeps them exactly; otherwise the colours, counted on a grid of 32
// levels a channel, are cut into boxes at the median of their longest side, the box
// whose pixels spread widest cut first, and each box gives the mean of its pixels.
#include "RasterPicture.h"
#include <vector>

class MedianCutQuantizer
{
public:
    // The palette (colours entries, 2 to 256, unused ones black) and an index a pixel in
    // out. False for an invalid picture or palette size.
    static bool Quantize(const RasterPicture& rgb, UINT colours, RGBQUAD* palette, BYTE* out);
};
