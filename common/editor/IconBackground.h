#pragma once
// The brush every icon view paints its background with: a solid brush of the colour
// "Colors"/"IconBackground", or the pattern of bitmap 125 when the key is -1 or missing.
// Made on first use; the right-button choices of an icon view replace it.
#include "platform/base/WinTypes.h"

class CBrush;

CBrush* IconBackgroundBrush();
// Makes the brush anew from the setting (the program's start-up): without bitmap 125 a
// solid brush of 0xC0DCC0 whatever the setting says.
void CreateIconBackgroundBrush();
// A solid brush of the colour, written to the setting as its decimal number.
void SetIconBackgroundColor(COLORREF color);
// The pattern brush, the setting removed; false (nothing changed) without bitmap 125.
bool SetIconBackgroundPattern();
