#pragma once
// Path macros: "&" and a name, ended by ":", ";", "\", a line break or the end of the
// text, stand for the value of that name in the profile section "Symbolics"
// ("&SysFldr\Templates") of the profile given, read from its file as it is now (the
// macros may change while a settings store's cache holds old values).
#include <string>

class CProfile;

// The macro of the system folder. Its value may be relative: it is then taken from the
// folder of the profile's shared file ("." is that folder itself).
inline constexpr const char* kSystemFolderMacro = "SysFldr";

// The text with its first macro replaced by its value; a name without a value vanishes
// with its "&". A line break that ends a name is dropped with it.
std::string ExpandFirstPathMacro(const std::string& text, const CProfile& profile);

// The text with every macro replaced, values that hold macros themselves included. A
// macro that leads back to itself would never end: after kMaxPathMacroExpansions
// replacements the rest is left as it stands.
std::string ExpandPathMacros(const std::string& text, const CProfile& profile);

inline constexpr int kMaxPathMacroExpansions = 256;
