/*
 * Decides when wrapped text lines can be used again and measures how text fits its box. A snapshot
 * of the device context's state is compared with the one kept in a layout, and any difference
 * makes the layout unusable. The measuring functions read the font selected on the context, so the
 * text's style must be applied before they are called.
 */
#include "TextLayout.h"

#include "common/context/Sdc.h"
#include <algorithm>
#include <cstring>

namespace {

bool SameSize(const SIZE& a, const SIZE& b)
{
    return a.cx == b.cx && a.cy == b.cy;
}

} // namespace

TextConditions TextConditions::Of(Sdc& dc)
{
    TextConditions c;
    c.font = dc.GetFont();
    c.fontHeight = dc.m_nFontHeight;
    c.windowExt = dc.GetWindowExt();
    c.viewportExt = dc.GetViewportExt();
    c.dpiX = dc.GetDeviceCaps(LOGPIXELSX);
    c.dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    c.hAlign = dc.m_nHAlign;
    c.vAlign = dc.m_nVAlign;
    c.keeping = dc.GetShortcuts().keepingTextLayouts;
    return c;
}

bool TextConditions::operator==(const TextConditions& other) const
{
    // Compares the font record byte for byte, so even a difference behind the end of the face name
    // counts; that costs only a fresh layout.
    return std::memcmp(&font, &other.font, sizeof font) == 0 && fontHeight == other.fontHeight &&
           SameSize(windowExt, other.windowExt) &&
           SameSize(viewportExt, other.viewportExt) && dpiX == other.dpiX && dpiY == other.dpiY &&
           hAlign == other.hAlign && vAlign == other.vAlign;
}

bool TextLayout::Fits(int boxWidth, int wrapMode, const TextConditions& now) const
{
    return now.keeping && !lines.empty() && mode == wrapMode && width == boxWidth && conditions == now;
}

bool TextLayout::Covers(const SRect& inBox, double atAngle, int wrapMode, const TextConditions& now) const
{
    // The corners depend on position and angle, so the whole box must match here, not just its
    // width as in Fits.
    return now.keeping && !lines.empty() && mode == wrapMode && box == inBox && angle == atAngle && conditions == now;
}

SRect InsetTextBox(Sdc& dc, const SRect& box, int margin)
{
    SRect inset = box;
    if (margin > 0) {
        // Integer division drops fractions: a height of 17 takes 3 off each side and 1 off top and
        // bottom.
        const long long a = dc.GetTextExtent("A").cy;
        inset.Inflate(-static_cast<int>(a * 20 / 100), -static_cast<int>(a * 10 / 100));
    }
    return inset;
}

double TextFitFactor(Sdc& dc, const std::vector<std::string>& lines, int w, int e, int boxWidth, int boxHeight)
{
    const bool tooWide = w > boxWidth;
    const bool tooHigh = e > boxHeight;
    double factor = 1.0;
    if (tooWide && tooHigh)
        factor = std::min(static_cast<double>(boxWidth) / w, static_cast<double>(boxHeight) / e);
    else if (tooWide)
        factor = static_cast<double>(boxWidth) / w;
    else if (tooHigh)
        factor = static_cast<double>(boxHeight) / e;

    // Keeps the divisions by e and by the line count away from zero.
    if (e >= 1 && !lines.empty()) {
        const bool brokenWord = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(' ') != std::string::npos && dc.GetTextExtent(line).cx > boxWidth;
        });
        if (brokenWord) {
            const double count = static_cast<double>(lines.size());
            // Row height with one more line over the present row height: 3 lines of extent 60 in a
            // box 60 high give 15 / 20 = 0.75, which replaces a width factor of 0.5.
            const double oneMoreRow = (boxHeight / (count + 1)) / (e / count);
            factor = std::max(std::min(oneMoreRow, 0.9), factor);
        }
    }
    return factor;
}
