#pragma once
// The ids from a drawing down to one of its shapes: a layer id first, then the id of a
// member inside the previous one. Empty names the drawing itself.
#include "platform/base/WinTypes.h"
#include <vector>

using kIndexPath = std::vector<DWORD>;
