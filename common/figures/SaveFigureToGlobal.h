#pragma once
// A figure's state kept by shape commands: the object written with the archive's
// polymorphic object write into a movable, shareable memory block.
#include "platform/base/GlobalMemory.h"

class CObject;

// The block belongs to the caller; null when no memory can be had.
HGLOBAL SaveFigureToGlobal(const CObject& object);
