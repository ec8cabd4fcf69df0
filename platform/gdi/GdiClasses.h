#pragma once

// Makes the device-context and drawing-object classes known by name, so that an archive can
// read them back. Part of the engine's installation; may be run again.
void RegisterGdiClasses();
