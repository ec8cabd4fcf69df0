#pragma once

// Makes the shapes, layers, drawings, commands and the document, and the classes of the layers below known by name, so that an archive can
// read them back. Part of the engine's installation; may be run again.
void RegisterModelClasses();
