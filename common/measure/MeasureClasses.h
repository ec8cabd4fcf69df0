#pragma once

// Makes the triangulation shapes, and the classes of the layers below, known by name so
// that an archive can read them back. Part of the engine's installation; may be run again.
void RegisterMeasureClasses();
