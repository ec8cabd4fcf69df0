#pragma once
// The program's string table: texts by numeric id.
#include "platform/base/WinTypes.h"
#include <string>

// The text of the id; empty when the table has none.
std::string LoadString(UINT id);
// Adds or replaces one entry (the resources fill the table at start-up; tests too).
void SetString(UINT id, const std::string& text);
// "%1" (and "%2") in the text replaced by the arguments.
std::string AfxFormatString1(UINT id, const std::string& arg1);
std::string AfxFormatString2(UINT id, const std::string& arg1, const std::string& arg2);
std::string FormatMessageText(const std::string& text, const std::string& arg1,
                              const std::string& arg2 = {});
