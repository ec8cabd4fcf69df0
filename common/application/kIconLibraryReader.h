#pragma once
// What the settings store asks of the drawing model, which lives above it, when it copies
// the templates into the user's folder: the annotation texts of the icons on the
// "IconsLayer1" icon layer of an icon library file. The model gives it in the environment
// at start-up; without one no templates are named.
#include <string>
#include <vector>

class kIconLibraryReader
{
public:
    virtual ~kIconLibraryReader() = default;
    // False when the file cannot be loaded or lacks that layer.
    virtual bool ReadIconTexts(const std::string& libraryPath, std::vector<std::string>& texts) = 0;
};
