#pragma once
// The last line layout of a text style, so that a redraw in a box of the same width, in
// the same wrap mode and under the same conditions draws the cached lines without wrapping
// the text again, and its bounds are known without laying it out; and the measuring steps
// the text style lays its text out with.
#include "common/geometry/SPointQuad.h"
#include "common/geometry/SRect.h"
#include "common/geometry/SSize.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/LOGFONT.h"
#include <string>
#include <vector>

class Sdc;

// What a layout depends on besides the text, the wrap mode and the box: the font selected
// on the device (its logical record and the height it was selected at, which carries the
// text zoom), the mapping's extents, the device's resolution and the alignment. Under equal
// conditions a kept layout is what a fresh one would be; under others it answers nothing.
struct TextConditions
{
    LOGFONT font{};
    int fontHeight = 0;
    SIZE windowExt{};
    SIZE viewportExt{};
    int dpiX = 0;
    int dpiY = 0;
    int hAlign = 0;
    int vAlign = 0;
    // Whether the context lets a kept layout stand for a fresh one (its keepingTextLayouts
    // shortcut); not a condition the layouts are compared by.
    bool keeping = true;

    // Those of the context with the text's style applied.
    static TextConditions Of(Sdc& dc);
    bool operator==(const TextConditions& other) const;
};

struct TextLayout
{
    int width = 0;   // of the box the layout was made for
    int mode = 0;    // the wrap mode
    SSize extent;    // of the wrapped block: widest line, lines x line height
    TextConditions conditions;
    SRect box;          // the box and angle the block was last drawn (or measured) in
    double angle = 0.0;
    SPointQuad corners; // of the block last drawn, grown by what the drawing may touch
    SPointQuad measured; // of the block as measured there: the text's bounds
    std::vector<std::string> lines;

    // Whether a redraw in a box of that width, in that mode, under those conditions can
    // draw these lines again (never where the conditions keep nothing: the plain path).
    bool Fits(int boxWidth, int wrapMode, const TextConditions& now) const;
    // Whether the measured corners are those of the block in that box at that angle in
    // that mode under those conditions.
    bool Covers(const SRect& inBox, double atAngle, int wrapMode, const TextConditions& now) const;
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
