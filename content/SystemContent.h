#pragma once
// Everything the program ships in its system folder, written through the engine's own
// classes: the street, lane and stripe tool sets, the measurement tools, the drawing
// templates with their icon caches, the label file, the palette captions, and the
// profile naming them all, under the name of each deliverable ("qvd2de.ini" for the
// program, "qvd2xs.ini" and "qvd2xi.ini" for the controls).
#include <string>

class kEnvironment;

// Writes the content into the folder (created when missing) and the profile whose
// "Symbolics"/"SysFldr" is the folder the profile lies in ("."): no shipped file names
// the folder it was written in. While it writes, the
// application's profile is that new file with settings of its own; the profile and
// settings in use before are back afterwards. False, with what failed in the error text,
// when something could not be written. Two runs into the same folder write the same bytes.
// The drawings are made in an environment over the one given.
bool WriteSystemContent(kEnvironment& environment, const std::string& systemFolder, std::string& error);
