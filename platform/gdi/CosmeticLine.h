#pragma once
// One-pixel lines drawn pixel by pixel as the original platform draws them: each segment
// leaves out its last pixel (so a closed outline touches every pixel once and XOR drawing
// stays reversible), and a style's on and off runs continue across the segments of a
// sub-path.
#include <QRgb>
#include <functional>

class QPainterPath;
class QRect;
struct GdiPaint;

class CosmeticLine
{
public:
    using Plot = std::function<void(int x, int y, QRgb colour)>;

    // Plots the outline (pixel-centre convention) with the paint's pen colour, dashes
    // and, in opaque mode, the background colour in the gaps. Only pixels inside the
    // bounds are visited, so far-away coordinates cost nothing.
    static void Draw(const QPainterPath& outline, const GdiPaint& paint, const QRect& bounds,
                     const Plot& plot);
};
