#pragma once
// Objects a caller passes to another module as a number (a device context for
// PrintDirect): one table for the whole process maps each number to the object and its
// kind. A number the table does not hold, or one of another kind, finds nothing; it is
// never taken for an address.
#include "ComApi.h"
#include <cstdint>

// A new number for object (never 0), remembered with its kind and its owner.
CORVANE_COM_API std::uint32_t AddHandle(void* object, const char* kind, const void* owner);
// The object of the number when it is of that kind; null otherwise.
CORVANE_COM_API void* FindHandle(std::uint32_t handle, const char* kind);
CORVANE_COM_API void RemoveHandle(std::uint32_t handle);
// Removes every number an owner added (a module going away).
CORVANE_COM_API void RemoveHandlesOf(const void* owner);
