#pragma once
// Present while a shape is created with the mouse: a value and two points the creating
// shape keeps between its creation steps. Never written to a file.
#include "kBaseStyle.h"

class ksDrawTracker : public kBaseStyle
{
    DECLARE_DYNAMIC(ksDrawTracker)
public:
    ksDrawTracker() = default;

    ksDrawTracker* FindDrawTracker() override { return this; }
    const ksDrawTracker* FindDrawTracker() const override { return this; }

    int m_nValue = 0;
    SPoint m_point1;
    SPoint m_point2;
};
