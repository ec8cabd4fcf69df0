#pragma once
// What the triangulation folder adds to the engine when a module installs it.

class kEnvironment;

// Makes the triangulation shapes, and the classes of the layers below, known by name so
// that an archive can read them back. Part of the engine's installation; may be run again.
void RegisterMeasureClasses();
// Gives the environment the triangulation tools' shapes (baseline and triangulated point)
// over the tool shapes it holds, which make the rest. Part of the engine's installation,
// before the shapes' services, which ask it for what they do not hold; may be run again.
void InstallMeasureToolShapes(kEnvironment& environment);
