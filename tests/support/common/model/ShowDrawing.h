#pragma once
// A user's first look at a drawing, for the tests and fuzz targets that read drawings: the
// drawing is fitted to a small editor window as Zoom to Fit fits it and painted there once,
// fitted to a page as a print fits it, and made into the small pictures an export writes
// (a bitmap and an enhanced metafile). Whatever the drawing holds, this must end without
// a zero divisor (the fuzz targets make that report fatal).
class kDrawing;

void ShowDrawing(kDrawing& drawing);
