#pragma once
// Painting of primitives and text with a QPainter, shared by the raster and the vector
// back ends. Anti-aliasing is off for shapes, as on the original platform.
class QPainter;
struct GdiFigure;
struct GdiPaint;
struct GdiTextRun;

class GdiQtPainter
{
public:
    // Sets the paint's clip (or none) on the painter.
    static void Clip(QPainter& painter, const GdiPaint& paint);
    // Fills the figure's interior with the brush.
    static void Fill(QPainter& painter, const GdiFigure& figure, const GdiPaint& paint);
    // Strokes the figure's outline with the pen; one-pixel pens as Qt's cosmetic lines
    // (the vector back end) with their dashes, the gaps in the background colour when
    // opaque.
    static void Stroke(QPainter& painter, const GdiFigure& figure, const GdiPaint& paint);
    // Background cell or rectangle, then the text.
    static void Text(QPainter& painter, const GdiTextRun& run);
};
