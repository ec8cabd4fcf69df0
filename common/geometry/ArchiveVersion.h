#pragma once
#include "platform/base/WinTypes.h"

class CArchive;

// The class version byte at the head of a class's own data: storing writes the
// current version and returns it; loading returns the stored one.
BYTE ArchiveVersion(CArchive& ar, BYTE currentVersion);
