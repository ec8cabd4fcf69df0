#pragma once
// A recording device context with its own settings world, for the scaled drawing
// context's tests.
#include "common/application/UnitRatios.h"
#include "common/context/Sdc.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/RecordingBackEnd.h"
#include "platform/services/MessageSink.h"
#include "tests/common/application/ScaleTestSupport.h"

#include "ScreenAt96Dpi.h"
#include "ServicesWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

class SdcTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dc.CreateRecordingDC(Device())); }

    // A 96-dpi screen of 960 x 960 pixels unless a test describes another.
    virtual GdiDeviceInfo Device() const
    {
        GdiDeviceInfo info = RecordingBackEnd::DefaultInfo();
        info.horzRes = 960;
        info.vertRes = 960;
        return info;
    }

    RecordingBackEnd& Recorder() { return *m_dc.GetRecorder(); }
    const std::vector<std::string>& Lines() { return Recorder().Lines(); }
    // The recorded lines that start with the prefix.
    std::vector<std::string> LinesStartingWith(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& line : Lines())
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
    int ZeroDivisorReports() const
    {
        return static_cast<int>(std::count_if(m_messages.messages.begin(), m_messages.messages.end(),
                                              [](const auto& m) { return m.text.rfind("Divisor is 0 at ", 0) == 0; }));
    }

    static constexpr RECT kWindow{0, 0, 960, 960};

    ScreenAt96Dpi m_screen;
    ServicesWorld m_world;
    // The process's message boxes: a zero divisor is reported there, other messages too.
    RecordingMessageSink m_messages;
    CDC m_dc;
};

// A scaled context at zoom 1 of the US scale around the origin (5 logical units a pixel),
// reading the world's settings,
// with the recording cleared of its set-up.
class ScaledSdcTest : public SdcTest
{
protected:
    void SetUp() override
    {
        SdcTest::SetUp();
        m_sdc = std::make_unique<Sdc>(&m_dc, kUsScale, m_world.Store());
        m_sdc->SetZoom(1.0, kWindow, SPoint(0, 0));
        Recorder().Clear();
    }
    void TearDown() override { m_sdc.reset(); }

    Sdc& sdc() { return *m_sdc; }

    std::unique_ptr<Sdc> m_sdc;
};

// |a - b| within a fraction of the larger magnitude.
inline ::testing::AssertionResult NearRelative(double a, double b, double fraction)
{
    const double scale = std::max(std::fabs(a), std::fabs(b));
    if (std::fabs(a - b) <= fraction * scale)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a << " and " << b << " differ by more than " << fraction * 100
                                         << "% of " << scale;
}
