#pragma once
// Option texts: "key=value" entries separated by ";" (a line break also ends a value),
// as handed over by hosts and stored in icons ("File=&TemplUser\a.qvd;Cmd=32816").
#include <string>

// The value of the first entry whose key is the given key, or the default. Only the
// whole key part of an entry counts: a value that holds "key=" cannot stand in for the
// key itself, nor can a longer key that ends the same way ("XFile", "LaneWidth" for
// "Width"). A merged list's leading "+" is no part of its first key.
std::string GetOptionValue(const std::string& text, const std::string& key,
                           const std::string& defaultValue);

// The text without its trailing run of the character; empty when it holds nothing else.
std::string TrimTrailingChar(const std::string& text, char ch);
