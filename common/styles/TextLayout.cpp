#include "TextLayout.h"

#include "common/context/Sdc.h"
#include <algorithm>

bool TextLayout::Fits(int boxWidth, int wrapMode, const SIZE& measured) const
{
    return !lines.empty() && mode == wrapMode && sample.cx == measured.cx && sample.cy == measured.cy &&
           width == boxWidth;
}

SRect InsetTextBox(Sdc& dc, const SRect& box, int margin)
{
    SRect inset = box;
    if (margin > 0) {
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

    if (e >= 1 && !lines.empty()) {
        const bool brokenWord = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(' ') != std::string::npos && dc.GetTextExtent(line).cx > boxWidth;
        });
        if (brokenWord) {
            const double count = static_cast<double>(lines.size());
            const double oneMoreRow = (boxHeight / (count + 1)) / (e / count);
            factor = std::max(std::min(oneMoreRow, 0.9), factor);
        }
    }
    return factor;
}
