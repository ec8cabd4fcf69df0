#pragma once
// Texts the bars and menus take from the string table: a command's short name for a
// bitmap menu and the tooltip of a control or command.
#include "platform/base/WinTypes.h"
#include <string>

// The text of a bitmap menu's item: the command's string without a leading "Draw a ",
// "Draw an" (with its blank) or "Draw " (compared without regard to case); empty for 0.
std::string BitmapMenuText(UINT commandId);
// The tooltip of the id: the second newline-separated part of its string (at most 256
// characters), or the whole string when that part is empty; at most 80 characters.
// Always TRUE, as the tooltip handlers answer.
BOOL OnToolTipNeedText(UINT id, std::string& text);
