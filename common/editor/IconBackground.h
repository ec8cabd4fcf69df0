#pragma once
// The brush every icon view paints its background with: a solid brush of the colour
// "Colors"/"IconBackground", or the pattern of bitmap 125 when the key is -1 or missing;
// when bitmap 125 does not load, a solid brush of 0xC0DCC0 whatever the setting says. The
// setting is read and written in the settings store the caller works with, on every call:
// the right-button choices of an icon view change it, and each environment's views follow
// their own.
#include "platform/base/WinTypes.h"

class CBrush;
class kSettings;

CBrush* IconBackgroundBrush(kSettings& settings);
// The setting's colour, -1 when the key is missing or was removed (the pattern).
int IconBackgroundSetting(kSettings& settings);
// The colour written to the setting as its decimal number; the solid brush of the colour
// chosen (with or without bitmap 125).
CBrush* SetIconBackgroundColor(kSettings& settings, COLORREF color);
// The pattern again: the setting removed and the pattern brush; null (nothing changed)
// without bitmap 125.
CBrush* SetIconBackgroundPattern(kSettings& settings);
