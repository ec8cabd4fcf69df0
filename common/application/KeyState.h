#pragma once
// Whether a modifier key is held at this moment: the live keyboard state, which may
// differ from the state recorded in the message being handled.

bool IsAltKeyDown();
bool IsShiftKeyDown();
bool IsCtrlKeyDown();
