#pragma once
// Accelerator tables as data: keys that run commands. The program registers its tables at
// start-up (tests too); the window layer turns a table into shortcuts of a window. Keys
// are written as "Ctrl+Shift+Z", "F5", "Del": modifiers Ctrl, Shift and Alt, then one key.
#include "platform/base/WinTypes.h"
#include <string>
#include <vector>

struct AcceleratorEntry
{
    std::string keys;
    UINT command = 0;
};

struct AcceleratorResource
{
    UINT id = 0;
    std::vector<AcceleratorEntry> entries;
};

// Adds or replaces the table of the id.
void SetAcceleratorResource(const AcceleratorResource& table);
// The table of the id; null when none is registered.
const AcceleratorResource* FindAcceleratorResource(UINT id);
