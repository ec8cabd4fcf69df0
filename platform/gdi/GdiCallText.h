#pragma once
// How the arguments of a drawing call are written in the line a recording back end
// takes for it.
#include "GdiDefs.h"
#include "LOGFONT.h"
#include <string>

class GdiObjectData;

namespace GdiCallText {

// The face name of a font in UTF-8.
std::string Face(const LOGFONT& font);
// An object as its kind and the values that made it ("stock" and the name for stock
// ones); missing stands for no object.
std::string Describe(const GdiObjectData* object, const char* missing = "invalid");
// "x,y" pairs separated by spaces; empty for no points.
std::string Points(const POINT* points, int count);
// "left,top,right,bottom", or "null".
std::string Rect(const RECT* rect);

} // namespace GdiCallText
