#pragma once
// The engine's installation, in one place: the program's strings and cursors, the
// classes an archive reads back by name, the readers the layers below the document wait
// for (the icon library's template texts, Erase & Start Over's template drawing) and
// the services that copy drawings to the clipboard and the tool shapes of the layers
// above the model, which go to the environment given. The program's main runs it at start-up, the test main before the
// tests; nothing of it happens by itself when the program loads. May be run again.
//
// A class an archive reads back goes in its folder's registration function (the list in
// ShapeClasses.cpp, StreetClasses.cpp, ModelClasses.cpp, FigureClasses.cpp, ...), each of which runs the
// one of the layer below first; this function runs the topmost. A new layer adds its own
// registration over the current top and is called here in its place; a service the engine
// installs for the program is installed here.
class kEnvironment;

void InstallEngineServices(kEnvironment& environment);
