#pragma once
// The preset widths of the street bars' value menus: each command stands for a plain
// number taken in feet, or in metres for a metric user, which becomes a length in the
// drawing's logical units.
#include "platform/base/WinTypes.h"

class kScale;

// The number of a preset command; false for any other command.
bool PresetStreetWidth(UINT commandId, double& number);
// The number in metres (metric) or feet as logical units of the scale, rounded.
int StreetWidthToLogical(double number, bool metric, const kScale& scale);
// A divider kind's command in the divider menus; 0 for a kind without one.
UINT DividerKindCommand(int kind);
// The divider kind of a divider menu command; -1 for any other command.
int DividerKindOf(UINT commandId);
