#pragma once
// A dimension line: a line shape that draws itself as a thin blue line with an arrowhead
// at each end and its length written beside the middle, at a fixed size in screen pixels
// whatever the zoom. It is combined with the drawing by exclusive-or, so drawing it twice
// leaves the picture as it was. Its style and label play no part in the picture.
#include "kLnWrap.h"

class kLnDimLine : public kLnWrap
{
    DECLARE_SERIAL(kLnDimLine)
public:
    static constexpr BYTE kVersion = 1;
    // Sizes in screen pixels.
    static constexpr int kArrowLength = 6;
    static constexpr int kArrowHalfWidth = 2;
    static constexpr int kTextMargin = 4;
    static constexpr int kAreaMargin = 5;
    // Ends no further apart than this draw nothing.
    static constexpr double kShortestPixels = 12.0;
    static constexpr COLORREF kLineColor = 0xFF0000;
    // The dialogs' fixed font: 8 points on a 96-dpi screen.
    static constexpr int kFontPixels = 11;
    // A picture larger than this many pixels either way is cut to the device's clip.
    static constexpr int kMaxPicturePixels = 16384;

    kLnDimLine() = default;
    explicit kLnDimLine(outlineFigure* figure) : kLnWrap(figure) {}
    kLnDimLine(const kLnDimLine& other);

    // Version byte, then the line shape's record.
    void Serialize(CArchive& ar) override;
    void Draw(Sdc& dc) override;
    kShape* Clone() const override;

    // Pixels of the editing display are screen pixels; elsewhere they grow by the
    // device's resolution over the screen's.
    static double PixelFactor(Sdc& dc);
};
