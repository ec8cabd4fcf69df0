#pragma once
// The virtual-key code the engine knows a Qt key by: letters and digits as their
// upper-case characters, the keys of VirtualKeys.h, the function keys; 0 for a key the
// engine has no code for.
#include "platform/base/WinTypes.h"

UINT VirtualKeyOf(int qtKey);
