#pragma once
// Reading and writing an object's properties by name or dispatch identifier, as property
// pages do: failures are answered, never thrown.
#include "platform/com/IDispatch.h"
#include <string>

// The member's dispatch identifier; DISPID_UNKNOWN when the object has no such name.
DISPID DispatchIdOfName(IDispatch* object, const std::string& name);
// The property converted to the type; false (value empty) when it cannot be read so.
bool GetDispatchProperty(IDispatch* object, DISPID id, VARTYPE type, VARIANT& value);
// Writes the property; false when the object refused it.
bool PutDispatchProperty(IDispatch* object, DISPID id, const VARIANT& value);
