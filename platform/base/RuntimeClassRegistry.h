#pragma once
// Which classes an archive can create by name. Each layer's registration function adds
// its classes; the engine's installation runs them all.
#include "CRuntimeClass.h"

// Makes the class known by name; registering it again changes nothing. Two classes of
// one name would make reading back ambiguous: the program stops.
void RegisterRuntimeClass(const CRuntimeClass* cls);
