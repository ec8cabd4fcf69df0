#pragma once
// The settings and screen figures the geometry works with, read here so that the
// geometry values themselves read nothing.

// Snaps an angle near 0, a quarter, half or three-quarter turn onto it, within the
// "Snap"/"RotationDegrees" tolerance.
double SnapAngle(double angle);

// Vertical pixels per inch of the screen, read once (120 without a screen).
int GetScreenLogPixelsY();
// The curve flattening gap in screen pixels ("Visual"/"ArcPixelGap"), read once.
int GetArcPixelGap();
// Forgets both values above so that a test can read them afresh.
void ResetDisplayCachesForTesting();
