#pragma once
// Font families of the system.
#include <string>
#include <vector>

// Every outline (freely scalable) font family that can write Latin text, in the font
// system's order. Empty without a running application.
std::vector<std::string> ScalableFontFamilies();

// The advance width in screen pixels of the text set in the face at a character
// height (the em, without internal leading) of the given pixels. A face the system
// lacks is substituted as the font system decides ("Arial" by its metric twin).
int ScreenTextWidth(const std::string& face, int charHeightPixels, const std::string& text);
