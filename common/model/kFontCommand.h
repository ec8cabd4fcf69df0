#pragma once
// The "FONT" command as the keys and the text bars send it: the font in effect at a
// shape's path, changed in one property, with the alignments in effect.
#include "kCmdRecord.h"
#include "common/geometry/kIndexPath.h"
#include "platform/base/WinTypes.h"
#include <functional>

class kDrawing;

// The command ids of the font and alignment buttons and menu items that every text window
// shares (the text bars, the style sheet's Text page, the formatted text editor). An
// alignment's value is its id less the first id of its axis (left or top).
enum kTextCommandId : UINT {
    kCmdAlignLeft = 32794,
    kCmdAlignCentre = 32795,
    kCmdAlignRight = 32796,
    kCmdAlignTop = 32797,
    kCmdAlignMiddle = 32798,
    kCmdAlignBottom = 32799,
    kCmdBold = 32872,
    kCmdItalic = 32873,
    kCmdUnderline = 32874,
};

enum class kFontToggle { Bold, Italic, Underline };

// Bold goes to weight 400 from 700 and to 700 from any other; italic and underline flip.
void ToggleFont(kFontRec& font, kFontToggle toggle);

// The record for the font in effect at the path (the default record when no level sets
// one) after change, value 1 and 2 the horizontal and vertical alignment in effect (left
// and top when none is set).
kCmdRecord MakeFontCommand(kDrawing& drawing, const kIndexPath& path, kIntContext* context,
                           const std::function<void(kFontRec&)>& change);
