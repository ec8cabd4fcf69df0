#pragma once
// What the figure tests share: a scaled drawing context over a recording device (US
// scale, zoom 1: 5 logical units a pixel), a recorded message sink for zero-divisor
// reports, tolerances relative to a drawing's size, and the archive forms of records.
#include "common/foundation/GeometryHelpers.h"
#include "common/foundation/Sdc.h"
#include "common/foundation/UnitRatios.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/RecordingBackEnd.h"
#include "platform/services/MessageSink.h"
#include "tests/common/foundation/FoundationTestSupport.h"

#include "ScreenAt96Dpi.h"
#include "ServicesWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

inline const kScale kFigureScale(kPaperInch, kWorldFoot, 20.0, 24);

class FigureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GdiDeviceInfo info = RecordingBackEnd::DefaultInfo();
        info.horzRes = 960;
        info.vertRes = 960;
        ASSERT_TRUE(m_dc.CreateRecordingDC(info));
        m_sdc = std::make_unique<Sdc>(&m_dc, kFigureScale);
        m_sdc->SetZoom(1.0, RECT{0, 0, 960, 960}, SPoint(0, 0));
        Recorder().Clear();
    }
    void TearDown() override { m_sdc.reset(); }

    Sdc& sdc() { return *m_sdc; }
    RecordingBackEnd& Recorder() { return *m_dc.GetRecorder(); }
    const std::vector<std::string>& Lines() { return Recorder().Lines(); }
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
        return static_cast<int>(std::count_if(m_messages.messages.begin(), m_messages.messages.end(), [](const auto& m) {
            return m.text.rfind("Divisor is 0 at Common/OLFIGURE ", 0) == 0;
        }));
    }

    ScreenAt96Dpi m_screen;
    ServicesWorld m_world;
    RecordingMessageSink m_messages;
    CDC m_dc;
    std::unique_ptr<Sdc> m_sdc;
};

// Rounding to integer coordinates costs at most this much per point; a relative part
// covers the doubles of large drawings.
inline double Slack(double size, double units = 1.0)
{
    return units + 1e-9 * std::fabs(size);
}

inline bool IsFinitePoint(const SPoint& p)
{
    return p.x != INT_MIN && p.x != INT_MAX && p.y != INT_MIN && p.y != INT_MAX;
}

// --- records ---------------------------------------------------------------------------

inline Bytes Word(WORD w)
{
    return LeBytes(w);
}

inline Bytes Long(std::int32_t v)
{
    return LeBytes(v);
}

// A reference to a new object of a class met for the first time (schema 1).
inline Bytes NewClass(const std::string& name)
{
    return Concat({Word(0xFFFF), Word(1), Word(static_cast<WORD>(name.size())), Text(name)});
}

// The compact point forms.
inline Bytes Point16(std::int16_t x, std::int16_t y)
{
    return Concat({Bytes{1}, LeBytes(x), LeBytes(y)});
}

inline Bytes Point32(std::int32_t x, std::int32_t y)
{
    return Concat({Bytes{0}, LeBytes(x), LeBytes(y)});
}

// The object as the archive's polymorphic object write stores it.
inline Bytes StoreObject(const CObject& object)
{
    return StoreBytes([&](CArchive& ar) { ar.WriteObject(&object); });
}

// Reads one object reference that must be of the kind; the bytes must be used up.
template <class T>
std::unique_ptr<T> LoadObject(const Bytes& bytes, const CRuntimeClass* kind)
{
    std::unique_ptr<T> object;
    const size_t left = LoadBytes(bytes, [&](CArchive& ar) { object.reset(static_cast<T*>(ar.ReadOwnedObject(kind))); });
    EXPECT_EQ(left, 0u);
    return object;
}
