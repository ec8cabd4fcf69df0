#pragma once
// Recording component categories through the system's component categories manager, as a
// control marked safe for web pages registers itself.
#include "platform/com/GUID.h"
#include "platform/com/IDispatch.h"

#include <string>

// Describes the category (locale 0x409, the description cut to 127 characters) through a
// manager made for the call; the manager's creation failure or the registration's status.
HRESULT RegisterComponentCategory(const CATID& catid, const std::string& description);
// Records that the class implements the category, through a manager made for the call.
HRESULT RegisterClassImplCategory(REFCLSID clsid, const CATID& catid);
