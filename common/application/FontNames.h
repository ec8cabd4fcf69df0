#pragma once
// The program-wide list of outline font faces offered in the font boxes.
#include <string>
#include <vector>

// Filled on first use, in the font system's order; an empty result is asked again.
const std::vector<std::string>& GetTrueTypeFontNames();
