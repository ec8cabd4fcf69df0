#pragma once
// What the palettes show besides their sets: the label file "label.qvds", whose
// "StreetLabel" and "UnitLabel" drawings the palette clones into one label per street
// and unit name (dropped, a label names the street or the vehicle unit it falls on), and
// the captions above each layer's set list ("Streets" + "Header" and so on).
#include <string>

class ShippedProfile;
class kEnvironment;

// Writes "label.qvds" into the system folder and lists it as the "Labels" layer's set in
// "DVLabels"; false when it could not be written. Text sizes read with the settings given.
bool WriteLabelFile(kEnvironment& environment, const std::string& systemFolder, ShippedProfile& profile);

// Writes "headers.qvd" with a caption drawing for each layer the program starts with and
// names it in "Decorations"; false when it could not be written.
bool WritePaletteHeaders(kEnvironment& environment, const std::string& systemFolder, ShippedProfile& profile);
