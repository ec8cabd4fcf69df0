/*
 * Draws the grip as a rectangle covering the handle's device square.
 */
#include "kSquareHandle.h"
#include "Sdc.h"

void kSquareHandle::Draw(Sdc& dc)
{
    dc.DeviceRectangle(RECT{m_nLeft, m_nTop, m_nRight, m_nBottom});
}
