/*
 * Asks the ModifierKeys service afresh on each call and keeps no state.
 */
#include "KeyState.h"
#include "platform/services/ModifierKeys.h"

bool IsAltKeyDown()
{
    return ModifierKeys().IsAltDown();
}

bool IsShiftKeyDown()
{
    return ModifierKeys().IsShiftDown();
}

bool IsCtrlKeyDown()
{
    return ModifierKeys().IsCtrlDown();
}
