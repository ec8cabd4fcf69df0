#pragma once
// Handles of device contexts and drawing objects. A drawing object's handle is a 32-bit
// number looked up in the object table, so a stale handle is refused instead of followed
// and a bitmap handle fits the 32-bit hatch field of a logical brush.
#include "platform/base/WinTypes.h"

struct HGDIOBJ
{
    DWORD value = 0;

    explicit operator bool() const { return value != 0; }
    friend bool operator==(HGDIOBJ, HGDIOBJ) = default;
};
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HFONT = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HRGN = HGDIOBJ;

class DeviceContext;
using HDC = DeviceContext*;
