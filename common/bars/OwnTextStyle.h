#pragma once
// The text style the text editors and the text page edit: the shape's own, or one given
// to it with the font and the alignments in effect at its path (centred where no level
// sets an alignment) and no text.
#include "common/geometry/kIndexPath.h"

class kDrawing;
class kShape;
class ksText;

// Null when the shape cannot take a text style.
ksText* OwnTextStyle(kDrawing& drawing, kShape& shape, const kIndexPath& path);
// The same from the font and alignments in effect at the path, replacing the shape's own.
ksText* FreshTextStyle(kDrawing& drawing, kShape& shape, const kIndexPath& path);
