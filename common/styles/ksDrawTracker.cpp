/*
 * Gives the link run-time class information, without support for creating it from an archive.
 */
#include "ksDrawTracker.h"

IMPLEMENT_DYNAMIC(ksDrawTracker, kBaseStyle)
