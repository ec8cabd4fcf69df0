#pragma once
// Creation drags hold the mouse for the event's window while they run.
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"

inline void SetMouseCapture(const kMouseEvent& event, bool capture)
{
    if (!event.m_pContext || !event.m_pContext->GetWindow())
        return;
    if (capture)
        event.m_pContext->GetWindow()->SetCapture();
    else
        event.m_pContext->GetWindow()->ReleaseCapture();
}
