#pragma once
// The last line layout of a text style, so that a redraw in a box of the same width, in
// the same wrap mode and with the same font draws the cached lines without wrapping the
// text again; and the measuring steps the text style lays its text out with.
#include "common/geometry/SPointQuad.h"
#include "common/geometry/SRect.h"
#include "common/geometry/SSize.h"
#include "platform/base/WinTypes.h"
#include <string>
#include <vector>

class Sdc;

struct TextLayout
{
    // Measured in the selected font to tell whether the font changed since the layout
    // was made (the trailing blank belongs to it).
    static constexpr const char* kSample = "AEIOUW12345aeiouwl ";

    int width = 0;   // of the box the layout was made for
    int mode = 0;    // the wrap mode
    SSize extent;    // of the wrapped block: widest line, lines x line height
    SIZE sample{};   // kSample measured in the font then selected
    SPointQuad corners; // of the block last drawn
    std::vector<std::string> lines;

    // Whether a redraw in a box of that width, in that mode, with the sample measuring
    // so, can draw these lines again.
    bool Fits(int boxWidth, int wrapMode, const SIZE& measured) const;
};

// The box less the text margin: with a positive margin the height a of "A" in the selected
// font takes a x 20 / 100 off the left and the right and a x 10 / 100 off the top and the
// bottom (y up).
SRect InsetTextBox(Sdc& dc, const SRect& box, int margin);

// How much the font of wrapped lines of extent (w, e) must shrink to fit a box of
// width W and height H that they overflow. A line that holds a blank and is still wider
// than the box means a word had to stand alone: shrinking to the width alone would make
// the text tiny, so the factor is kept at least at the one that fits one more row, at
// most 0.9.
double TextFitFactor(Sdc& dc, const std::vector<std::string>& lines, int w, int e, int boxWidth, int boxHeight);
