#pragma once
// Option texts: "key=value" entries separated by ";" (a line break also ends a value),
// as handed over by hosts and stored in icons ("File=&TemplUser\a.qvd;Cmd=32816").
#include <string>

// The value of the first entry whose key ends in the given key, or the default. Only
// the key part of an entry counts, so a value that holds "key=" cannot stand in for the
// key itself; a key with something in front ("+File" in a "+"-prefixed list, "XFile")
// still answers for "File".
std::string GetOptionValue(const std::string& text, const std::string& key,
                           const std::string& defaultValue);

// The text without its trailing run of the character; empty when it holds nothing else.
std::string TrimTrailingChar(const std::string& text, char ch);
