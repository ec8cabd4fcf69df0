#pragma once

// Makes the stripes, their patterns and zones, the streets and their components, and the classes of
// the layers below known by name, so that an archive can read them back. Part of the
// engine's installation; may be run again.
void RegisterStreetClasses();
