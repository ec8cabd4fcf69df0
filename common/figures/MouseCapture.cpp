/*
 * Takes the mouse for the window of the event's context or gives it back; an event without context
 * or window is ignored.
 */
#include "common/figures/MouseCapture.h"

#include "common/context/InteractionWindow.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"

void SetMouseCapture(const kMouseEvent& event, bool capture)
{
    if (!event.m_pContext || !event.m_pContext->GetWindow())
        return;
    if (capture)
        event.m_pContext->GetWindow()->SetCapture();
    else
        event.m_pContext->GetWindow()->ReleaseCapture();
}
