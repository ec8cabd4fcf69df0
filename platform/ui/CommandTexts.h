#pragma once
// A command's texts in the string table, "status prompt\ntooltip", as toolbars and menus
// show them (at most 256 characters of the string are read).
#include "platform/base/WinTypes.h"
#include <string>

// The status prompt: the first newline-separated part; empty without a string.
std::string CommandPromptText(UINT id);
// The tooltip: the second newline-separated part, or the whole string when that part is
// empty; at most 80 characters.
std::string CommandTipText(UINT id);
