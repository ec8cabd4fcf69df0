#pragma once
// An entry of a DXF file's layer table.
#include "kDxfGroup.h"
#include <string>

class kDxfLayer
{
public:
    kDxfLayer(long long colourNumber, std::string lineType)
        : colour(kDxfGroup::AciColour(colourNumber)), lineType(std::move(lineType))
    {
    }

    COLORREF colour;
    // Kept as read; nothing draws with it.
    std::string lineType;
};
