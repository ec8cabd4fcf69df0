/*
 * Translates menu commands into street widths and divider kinds, using a fixed table for the
 * widths and switches for the dividers. A width takes two steps: PresetStreetWidth gives a bare
 * number, then StreetWidthToLogical applies the unit and the scale.
 */
#include "StreetWidthPresets.h"

#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/application/CommandIds.h"

namespace {

struct Preset
{
    UINT id;
    double number;
};

// The numbers carry no unit: kCmdIdWidth3Ft and kCmdIdWidth3M0 both give 3.0, and only the metric
// flag passed later tells them apart.
constexpr Preset kPresets[] = {
    {kCmdIdWidth1Ft, 1.0},   {kCmdIdWidth1M0, 1.0},   {kCmdIdWidth2Ft, 2.0},   {kCmdIdWidth2M5, 2.5},
    {kCmdIdWidth3Ft, 3.0},   {kCmdIdWidth3M0, 3.0},   {kCmdIdWidth3M5, 3.5},   {kCmdIdWidth4Ft, 4.0},
    {kCmdIdWidth4M0, 4.0},   {kCmdIdWidth4M5, 4.5},   {kCmdIdWidth5M0, 5.0},   {kCmdIdWidth6Ft, 6.0},
    {kCmdIdWidth8Ft, 8.0},   {kCmdIdWidth10Ft, 10.0}, {kCmdIdWidth12Ft, 12.0}, {kCmdIdWidth14Ft, 14.0},
    {kCmdIdWidth16Ft, 16.0}, {kCmdIdWidth20Ft, 20.0},
};
static_assert(UniqueCommandIds(kPresets, &Preset::id), "two widths on one command");

} // namespace

bool PresetStreetWidth(UINT commandId, double& number)
{
    for (const Preset& preset : kPresets) {
        if (preset.id == commandId) {
            number = preset.number;
            return true;
        }
    }
    // The caller's number is left untouched when no preset matches.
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
        return kCmdIdRaisedDivider;
    case 2:
        return kCmdIdTurnLaneDivider;
    case 3:
        return kCmdIdPaintedDivider;
    // Kind 0 also lands here, so it yields 0 and not kCmdIdNoDivider, although DividerKindOf maps
    // that command to 0.
    default:
        return 0;
    }
}

int DividerKindOf(UINT commandId)
{
    switch (commandId) {
    case kCmdIdNoDivider:
        return 0;
    case kCmdIdRaisedDivider:
        return 1;
    case kCmdIdTurnLaneDivider:
        return 2;
    case kCmdIdPaintedDivider:
        return 3;
    default:
        return -1;
    }
}
