#pragma once
// The tool set of the "Field Measurements" layer's palette: the zero and marker points
// (dropped as tool commands the layer answers), a station line and a measuring tape.
#include <string>

class ShippedProfile;
class kEnvironment;

// Writes "measure.qvds" into the system folder and lists it in "FMToolSets"; false when it
// could not be written. The tape takes the unit and label size of the settings given.
bool WriteMeasurementToolSets(kEnvironment& environment, const std::string& systemFolder, ShippedProfile& profile);
