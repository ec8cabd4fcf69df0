/*
 * Counts calls in a static that outlives each call.
 */
#include "TwinState.h"

// Raised before it is read, so the first call returns 1.
int TwinBump() { return ++TwinState::count; }
