#pragma once
// The tool set of the "Field Measurements" layer's palette: the zero and marker points
// (dropped as tool commands the layer answers), a station line and a measuring tape.
#include <string>

class ShippedProfile;

// Writes "measure.qvds" into the system folder and lists it in "FMToolSets"; false when it
// could not be written.
bool WriteMeasurementToolSets(const std::string& systemFolder, ShippedProfile& profile);
