#pragma once
// The menu commands a layer answers for its selection and a shape answers for itself.
#include "platform/base/WinTypes.h"

enum : DWORD {
    kCmdIdBringToFront = 32772,
    kCmdIdSendToBack = 32773,
    kCmdIdRotateFirst = 35784,
    kCmdIdRotateLast = 35790,
    kCmdIdCopy = 57634,
    kCmdIdCut = 57635,
    kCmdIdPaste = 57637,
};
