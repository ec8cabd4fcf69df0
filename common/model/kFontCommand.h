#pragma once
// The "FONT" command as the keys and the text bars send it: the font in effect at a
// shape's path, changed in one property, with the alignments in effect.
#include "kCmdRecord.h"
#include "common/geometry/kIndexPath.h"
#include "platform/base/WinTypes.h"
#include <functional>

class kDrawing;

enum class kFontToggle { Bold, Italic, Underline };

// Bold goes to weight 400 from 700 and to 700 from any other; italic and underline flip.
void ToggleFont(kFontRec& font, kFontToggle toggle);

// The record for the font in effect at the path (the default record when no level sets
// one) after change, value 1 and 2 the horizontal and vertical alignment in effect (left
// and top when none is set).
kCmdRecord MakeFontCommand(kDrawing& drawing, const kIndexPath& path, kIntContext* context,
                           const std::function<void(kFontRec&)>& change);
