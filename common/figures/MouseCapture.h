#pragma once
// Creation drags hold the mouse for the event's window while they run.
class kMouseEvent;

void SetMouseCapture(const kMouseEvent& event, bool capture);
