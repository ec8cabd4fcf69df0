#pragma once
// Figure tests that drive creation steps and grip drags with mouse events: a recording
// window and its interaction context over the fixture's drawing context.
#include "FigureTestSupport.h"

#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "tests/support/common/context/RecordingIntWindow.h"
#include "tests/support/common/application/ModuleEnvironment.h"

class MouseFigureTest : public FigureTest
{
protected:
    void SetUp() override
    {
        FigureTest::SetUp();
        m_context.SetSdc(&sdc());
    }
    // An event at the point, its own anchor, with the left button held or not.
    kMouseEvent Event(int code, const SPoint& point, bool leftHeld = false)
    {
        return kMouseEvent(&m_context, code, leftHeld ? kMouseEvent::kLeftButtonFlag : 0u, point, point);
    }

    RecordingIntWindow m_window;
    kIntContext m_context{ModuleEnvironment(), &m_window, nullptr};
};
