#pragma once
// The street tool sets of the streets layer's palette: the streets themselves ("Streets",
// whose set also holds the Dimension Line tool's symbol), the lane, shoulder, divider and
// profile tools dropped onto a street ("Lanes"), and the stripe patterns ("Stripes").
#include <string>

class ShippedProfile;
class kEnvironment;

// Writes "streets.qvds", "lanes.qvds" and "stripes.qvds" into the system folder and
// lists them in "StreetToolSets"; the streets' lengths are read from the store. False when
// a file could not be written.
bool WriteStreetToolSets(kEnvironment& environment, const std::string& systemFolder, ShippedProfile& profile);
