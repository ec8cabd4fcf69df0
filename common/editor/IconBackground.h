#pragma once
// The brush every icon view paints its background with: a solid brush of the colour
// "Colors"/"IconBackground", or the pattern of bitmap 125 when the key is -1 or missing
// (without the bitmap a solid brush of 0xC0DCC0). The setting is read and written in the
// settings store the caller works with, on every call: the right-button choices of an icon
// view change it, and each environment's views follow their own.
#include "platform/base/WinTypes.h"

class CBrush;
class kSettings;

CBrush* IconBackgroundBrush(kSettings& settings);
// The colour written to the setting as its decimal number.
void SetIconBackgroundColor(kSettings& settings, COLORREF color);
// The pattern again: the setting removed; false (nothing changed) without bitmap 125.
bool SetIconBackgroundPattern(kSettings& settings);
