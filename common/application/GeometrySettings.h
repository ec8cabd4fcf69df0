#pragma once
// The settings and screen figures the geometry works with, read here so that the
// geometry values themselves read nothing.

class kSettings;

// Snaps an angle near 0, a quarter, half or three-quarter turn onto it, within the
// "Snap"/"RotationDegrees" tolerance of the store, read on every call.
double SnapAngle(double angle, kSettings& settings);

// Vertical pixels per inch of the screen, read once (120 without a screen).
int GetScreenLogPixelsY();
// The curve flattening gap in screen pixels ("Visual"/"ArcPixelGap") of the store given:
// each environment flattens with its own.
int GetArcPixelGap(kSettings& settings);
// Forgets the screen's resolution so that a test can read it afresh.
void ResetDisplayCachesForTesting();
