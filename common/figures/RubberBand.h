#pragma once
// The exclusive-or rubber band of a creation drag: while it lives, the event's drawing
// context draws with the white exclusive-or pen, so an outline drawn twice erases itself.
// Without a context nothing is drawn.
#include "common/context/kMouseEvent.h"
#include "common/styles/kStyleHead.h"
#include "common/styles/kStyleScope.h"

class Sdc;

class RubberBand
{
public:
    explicit RubberBand(const kMouseEvent& event);
    ~RubberBand();
    RubberBand(const RubberBand&) = delete;
    RubberBand& operator=(const RubberBand&) = delete;

    // The context drawing the band; null when the event has none.
    Sdc* Context() const { return m_pDC; }

private:
    Sdc* m_pDC;
    kStyleHead m_style;
    kStyleScope m_scope;
};
