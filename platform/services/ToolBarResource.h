#pragma once
// Toolbar resources as data: the buttons of a toolbar in order (command ids, 0 for a
// separator) and the size of one picture in the toolbar's bitmap of the same id, a strip
// of one picture per button.
#include "platform/base/WinTypes.h"
#include <vector>

struct ToolBarResource
{
    UINT id = 0;
    int cx = 16; // one picture of the strip, pixels
    int cy = 15;
    std::vector<UINT> buttons;
};

// Adds or replaces the toolbar of the id.
void SetToolBarResource(const ToolBarResource& toolBar);
// The toolbar of the id; null when none is registered.
const ToolBarResource* FindToolBarResource(UINT id);
