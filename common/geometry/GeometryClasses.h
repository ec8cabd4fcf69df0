#pragma once

// Makes the geometry values stored by name known by name, so that an archive can
// read them back. Part of the engine's installation; may be run again.
void RegisterGeometryClasses();
