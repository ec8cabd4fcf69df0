#pragma once
// Font families of the system.
#include <string>
#include <vector>

// Every outline (freely scalable) font family that can write Latin text, in the font
// system's order, each once and without a foundry tag. Empty without a running
// application.
std::vector<std::string> ScalableFontFamilies();
// The family name without the foundry the font system tags a family with when several
// foundries make it: "C059 [urw]" -> "C059".
std::string FamilyWithoutFoundry(const std::string& family);
// The family that text in the face is set in: the face itself where installed, else what
// the font system substitutes for it ("Arial" by its metric twin Liberation Sans).
std::string SubstitutedFamily(const std::string& face);

// The advance width in screen pixels of the text set in the face at a character
// height (the em, without internal leading) of the given pixels. A face the system
// lacks is substituted as the font system decides ("Arial" by its metric twin).
int ScreenTextWidth(const std::string& face, int charHeightPixels, const std::string& text);
