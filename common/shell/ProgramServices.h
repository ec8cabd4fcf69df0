#pragma once
// Everything the program gives the engine's environment before its start-up sequence
// runs, in one place: the engine, the window layer's message boxes, the editor's windows
// (the progress dialog), the windows of the bars and the shape dialogs, and the options
// sheet of Tools > Options. main() runs it, so do the control's and the drawing server's
// modules when they start, and so does the test that no seam stays at its default while a
// command reaches it. May be run again.
class kEnvironment;

void InstallProgramServices(kEnvironment& environment);
