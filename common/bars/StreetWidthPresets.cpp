#include "StreetWidthPresets.h"

#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"

namespace {

struct Preset
{
    UINT id;
    double number;
};

constexpr Preset kPresets[] = {
    {32866, 1.0}, {40014, 1.0}, {32867, 2.0}, {40015, 2.5}, {32868, 3.0}, {40016, 3.0}, {40017, 3.5},
    {32865, 4.0}, {40018, 4.0}, {40019, 4.5}, {40020, 5.0}, {32869, 6.0}, {32858, 8.0}, {32859, 10.0},
    {32860, 12.0}, {32861, 14.0}, {32862, 16.0}, {32863, 20.0},
};

} // namespace

bool PresetStreetWidth(UINT commandId, double& number)
{
    for (const Preset& preset : kPresets) {
        if (preset.id == commandId) {
            number = preset.number;
            return true;
        }
    }
    return false;
}

int StreetWidthToLogical(double number, bool metric, const kScale& scale)
{
    return scale.WorldToLogical(number * WorldUnitRatio(metric ? kWorldMetre : kWorldFoot, scale.m_nWorldUnit));
}

UINT DividerKindCommand(int kind)
{
    switch (kind) {
    case 1:
        return kCmdRaisedDivider;
    case 2:
        return kCmdTurnLaneDivider;
    case 3:
        return kCmdPaintedDivider;
    default:
        return 0;
    }
}

int DividerKindOf(UINT commandId)
{
    switch (commandId) {
    case kCmdNoDivider:
        return 0;
    case kCmdRaisedDivider:
        return 1;
    case kCmdTurnLaneDivider:
        return 2;
    case kCmdPaintedDivider:
        return 3;
    default:
        return -1;
    }
}
