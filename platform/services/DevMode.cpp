/*
 * Copies a DEVMODE byte for byte into and out of a movable global block, whose address holds only
 * between GlobalLock and GlobalUnlock.
 */
#include "DevMode.h"
#include <cstring>

HGLOBAL CreateDevModeBlock(const DEVMODE& devMode)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODE));
    if (block && !WriteDevMode(block, devMode)) {
        // The caller gets no handle to this block, so it must be freed here.
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

bool ReadDevMode(HGLOBAL block, DEVMODE& devMode)
{
    // A larger block passes too; only its leading DEVMODE is read.
    if (!block || GlobalSize(block) < sizeof(DEVMODE))
        return false;
    const void* data = GlobalLock(block);
    if (!data)
        return false;
    std::memcpy(&devMode, data, sizeof devMode);
    GlobalUnlock(block);
    return true;
}

bool WriteDevMode(HGLOBAL block, const DEVMODE& devMode)
{
    if (!block || GlobalSize(block) < sizeof(DEVMODE))
        return false;
    void* data = GlobalLock(block);
    if (!data)
        return false;
    std::memcpy(data, &devMode, sizeof devMode);
    GlobalUnlock(block);
    return true;
}
