#pragma once
// The brush every icon view paints its background with: a solid brush of the colour
// "Colors"/"IconBackground", or the pattern of bitmap 125 when the key is -1 or missing.
// Made on first use; the right-button choices of an icon view replace it. The setting is
// read and written in the settings store the caller works with.
#include "platform/base/WinTypes.h"

class CBrush;
class kSettings;

CBrush* IconBackgroundBrush(kSettings& settings);
// Makes the brush anew from the setting (the program's start-up): without bitmap 125 a
// solid brush of 0xC0DCC0 whatever the setting says.
void CreateIconBackgroundBrush(kSettings& settings);
// A solid brush of the colour, written to the setting as its decimal number.
void SetIconBackgroundColor(kSettings& settings, COLORREF color);
// The pattern brush, the setting removed; false (nothing changed) without bitmap 125.
bool SetIconBackgroundPattern(kSettings& settings);
