#pragma once
// The settings and screen figures the geometry works with, read here so that the
// geometry values themselves read nothing.

class kSettings;

// Snaps an angle near 0, a quarter, half or three-quarter turn onto it, within the
// "Snap"/"RotationDegrees" tolerance of the store, read on every call.
double SnapAngle(double angle, kSettings& settings);

// Vertical pixels per inch of the screen, read once (120 without a screen).
int GetScreenLogPixelsY();
// The curve flattening gap in screen pixels ("Visual"/"ArcPixelGap"), read once for the
// process from the store of the first caller.
int GetArcPixelGap(kSettings& settings);
// Forgets both values above so that a test can read them afresh.
void ResetDisplayCachesForTesting();
