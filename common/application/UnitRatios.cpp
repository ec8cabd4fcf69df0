/*
 * Derives conversion factors by dividing two sizes in metres. World and paper codes overlap with
 * different meanings, 2 being a foot in one and an inch in the other, so they must not be mixed.
 */
#include "UnitRatios.h"

#include "platform/services/ScreenInfo.h"

namespace {

double MetersPerScreenPixel()
{
    const int pixelsPerInch = ScreenLogPixelsY();
    // At 96 pixels per inch a pixel is 0.0254 / 96, about 0.000265 metres; the test also prevents
    // a division by zero.
    return pixelsPerInch > 0 ? kMetresPerInch / pixelsPerInch : 1.0;
}

} // namespace

double MetersPerWorldUnit(int worldUnit)
{
    switch (worldUnit) {
    case kWorldPixel:
        return MetersPerScreenPixel();
    case kWorldFoot:
        return kMetresPerFoot;
    case kWorldMetre:
        return 1.0;
    case kWorldInch:
        return kMetresPerInch;
    case kWorldCentimetre:
        return kMetresPerCentimetre;
    default:
        return 1.0;
    }
}

double MetersPerPaperUnit(int paperUnit)
{
    switch (paperUnit) {
    case kPaperPixel:
        return MetersPerScreenPixel();
    case kPaperInch:
        return kMetresPerInch;
    case kPaperCentimetre:
        return kMetresPerCentimetre;
    default:
        return 1.0;
    }
}

double WorldUnitRatio(int a, int b)
{
    // Equal units skip the division, so the factor is exactly 1.
    return a == b ? 1.0 : MetersPerWorldUnit(a) / MetersPerWorldUnit(b);
}

double PaperUnitRatio(int a, int b)
{
    return a == b ? 1.0 : MetersPerPaperUnit(a) / MetersPerPaperUnit(b);
}
