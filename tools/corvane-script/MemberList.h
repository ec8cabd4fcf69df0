#pragma once
// corvane-script --members PROGID: the members of a registered class as its type
// information describes them, one line each: name, dispatch identifier, kind, and the
// result and argument types (with the arguments' names); then the events it fires, as the
// type information of its event interface describes them, each of the kind "event".
#include <cstdio>
#include <string>

// Prints the lines to out; false (a message on standard error) when the class cannot be
// made or has no type information.
bool PrintMembers(const std::string& progId, std::FILE* out);
