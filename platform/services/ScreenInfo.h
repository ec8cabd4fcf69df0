#pragma once
// The primary screen's logical resolution, read through the window system.

// Logical dots per inch of the primary screen; 0 when there is no application or screen.
int ScreenLogPixelsX();
int ScreenLogPixelsY();
// Fixes both values for tests (96 as a rule); 0 reads the screen again.
void SetScreenLogPixelsForTesting(int dpi);
