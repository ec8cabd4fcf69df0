#pragma once
// The drawing templates New Drawing offers: a blank drawing and two intersections (a
// four-way crossing and a T) in each unit system, each group in a folder of its own with
// the icon cache "icons.qvi" that New Drawing keeps in step with the folder's files; and
// the folder where Save As Drawing Template keeps the user's own templates.
#include <string>

class ShippedProfile;
class kEnvironment;

// Writes the template folders below "Template" in the system folder and lists them in
// "BaseDrawings" (with the default template) and "PrivTemplates"; false when a file
// could not be written. The icon caches are laid out by the settings given.
bool WriteDrawingTemplates(kEnvironment& environment, const std::string& systemFolder, ShippedProfile& profile);
