/*
 * Draws the grip as an ellipse bounded by the handle's device square.
 */
#include "kRoundHandle.h"
#include "Sdc.h"

void kRoundHandle::Draw(Sdc& dc)
{
    dc.DeviceEllipse(m_nLeft, m_nTop, m_nRight, m_nBottom);
}
