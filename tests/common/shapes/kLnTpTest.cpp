#include "LineShapeTestSupport.h"
#include "platform/profile/AppProfile.h"
#include "ShapeWorld.h"
#include "ToolDragWorld.h"

#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/figures/olArc.h"
#include "common/model/kDrawing.h"
#include "common/shapes/kLnTp.h"
#include "platform/base/CArchive.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

Bytes TapeLineRecord(std::int32_t id, const Bytes& figure)
{
    kStyleHead empty;
    const Bytes shape = Concat({Bytes{2}, Long(id), StoreBytes([&](CArchive& ar) { empty.Serialize(ar); })});
    return Concat({Bytes{2}, shape, figure, Bytes{1, 0}});
}

Bytes StoreTape(kShape& tape)
{
    return StoreBytes([&](CArchive& ar) { tape.Serialize(ar); });
}

// Read alone, or as a part of the drawing being read.
std::unique_ptr<kLnTp> ReadTape(const Bytes& bytes, kDrawing* reading = nullptr)
{
    auto tape = std::make_unique<kLnTp>();
    EXPECT_EQ(LoadBytes(bytes,
                        [&](CArchive& ar) {
                            ar.m_pDocument = reading;
                            tape->Serialize(ar);
                        }),
              0u);
    return tape;
}

kLnTp TapeOf(int length, kSettings& settings)
{
    return kLnTp(olArc(SPoint(0, 0), SPoint(length, 0), olArc::kStraight, SPoint(0, 0)), settings);
}

} // namespace

class kLnTpRecord : public ScaledSdcTest
{
};

TEST_F(kLnTpRecord, GoldenBytesOfEachVersion)
{
    // Old records take the label size of the drawing being read.
    kSettings nine{m_world.Profile()};
    TestEnvironment environment;
    environment.SetSettings(&nine);
    nine.WriteInt("MeasuringTape", "FontHeightPts", 9);
    kDrawing reading("Reading", kUsScale, environment);
    olArc arc(SPoint(10, 20), SPoint(300, 20), olArc::kStraight, SPoint(0, 0));
    const Bytes line = TapeLineRecord(3, Concat({NewClass("olArc"), Store(arc)}));
    struct Case {
        const char* what;
        Bytes record;
        int unit;
        bool print;
        BYTE points;
    };
    const Case cases[] = {
        {"version 2", Concat({Bytes{2}, line, Word(2), Bytes{0}, Bytes{7}}), 2, false, 7},
        {"version 1: the points of the settings", Concat({Bytes{1}, line, Word(3), Bytes{1}}), 3, true, 9},
    };
    for (const Case& c : cases) {
        std::unique_ptr<kLnTp> tape = ReadTape(c.record, &reading);
        EXPECT_EQ(tape->GetUnit(), c.unit) << c.what;
        EXPECT_EQ(tape->GetPrintFlag(), c.print) << c.what;
        EXPECT_EQ(tape->GetLabelPoints(), c.points) << c.what;
        EXPECT_EQ(tape->GetStartPoint(), SPoint(10, 20)) << c.what;
        const Bytes written = StoreTape(*tape);
        EXPECT_EQ(written, Concat({Bytes{2}, line, Word(static_cast<WORD>(c.unit)), Bytes{BYTE(c.print)}, Bytes{c.points}}))
            << c.what;
        EXPECT_EQ(StoreTape(*ReadTape(written)), written) << c.what;
        // A copy writes the same record.
        std::unique_ptr<kShape> copy(tape->Clone());
        EXPECT_EQ(StoreTape(*copy), written) << c.what;
    }
}

TEST_F(kLnTpRecord, UnitAndLabelSizeComeFromTheSettingsGiven)
{
    // Two owners whose users differ: a tape takes the unit and label size of the store it
    // is made with, an old record the label size of the environment of the drawing being
    // read, and one read outside any drawing the default size.
    TestEnvironment metricEnvironment;
    kSettings& metricUser = metricEnvironment.OwnSettings();
    TestEnvironment usEnvironment;
    kSettings& usUser = usEnvironment.OwnSettings();
    metricUser.WriteInt("WorldSettings", "UnitType", 1);
    metricUser.WriteInt("MeasuringTape", "FontHeightPts", 11);
    usUser.WriteInt("WorldSettings", "UnitType", 0);
    usUser.WriteInt("MeasuringTape", "FontHeightPts", 8);
    kDrawing metricDrawing("Metric", kUsScale, metricEnvironment);
    kDrawing usDrawing("US", kUsScale, usEnvironment);
    olArc arc(SPoint(10, 20), SPoint(300, 20), olArc::kStraight, SPoint(0, 0));
    const Bytes versionOne = Concat({Bytes{1}, TapeLineRecord(3, Concat({NewClass("olArc"), Store(arc)})), Word(3), Bytes{1}});
    const struct {
        const char* what;
        kDrawing* drawing;
        int unit;
        BYTE points;
        BYTE readPoints;
    } cases[] = {
        {"metric", &metricDrawing, kWorldMetre, 11, 11},
        {"US", &usDrawing, kWorldFoot, 8, 8},
        {"outside a drawing", nullptr, kWorldFoot, 8, kLnTp::kDefaultLabelPoints},
    };
    for (const auto& c : cases) {
        kSettings& store = c.drawing ? c.drawing->Environment().Settings() : usUser;
        const kLnTp tape = TapeOf(500, store);
        EXPECT_EQ(tape.GetUnit(), c.unit) << c.what;
        EXPECT_EQ(tape.GetLabelPoints(), c.points) << c.what;
        EXPECT_EQ(ReadTape(versionOne, c.drawing)->GetLabelPoints(), c.readPoints) << c.what;
    }
}

TEST_F(kLnTpRecord, ToolTapeIsYellowInTheUsersUnit)
{
    kSettings metricUser{m_world.Profile()};
    kSettings usUser{m_world.Profile()};
    metricUser.WriteInt("WorldSettings", "UnitType", 1);
    usUser.WriteInt("WorldSettings", "UnitType", 0);
    kLnTp tape = TapeOf(500, metricUser);
    COLORREF color = 0;
    ASSERT_TRUE(tape.GetStyle().GetLineColor(color));
    EXPECT_EQ(color, kLnTp::kTapeColor);
    EXPECT_EQ(tape.GetUnit(), kWorldMetre);
    EXPECT_EQ(tape.PropertyBarId(), 7077);
    EXPECT_EQ(tape.ClassCode(), 49);
    // A plain rescale keeps the unit; one for a drawing reads the user's unit again.
    tape.Scale(2.0);
    EXPECT_EQ(tape.GetUnit(), kWorldMetre);
    tape.ScaleWith(2.0, usUser);
    EXPECT_EQ(tape.GetUnit(), kWorldFoot);
}

// --- drawing -----------------------------------------------------------------------------

class kLnTpDrawing : public SdcTest
{
protected:
    void SetUp() override
    {
        SdcTest::SetUp();
        m_calls = std::make_unique<WorldCallSdc>(&m_dc, kUsScale, m_world.Store());
        m_calls->m_bEditorWindow = TRUE;
    }
    void TearDown() override { m_calls.reset(); }

    enum TickKind { kMinor, kMedium, kLong, kSub };
    struct Tick {
        double feet;
        TickKind kind;
    };
    // The ticks of a horizontal tape drawn left to right, by their length against the
    // band's width.
    std::vector<Tick> Ticks(const kLnTp& tape) const
    {
        const double band = tape.LineWidth();
        std::vector<Tick> ticks;
        for (const auto& s : m_calls->segments) {
            EXPECT_EQ(s.from.x, s.to.x) << "a tick stands across the tape";
            const double ratio = std::abs(s.to.y - s.from.y) / band;
            const TickKind kind = ratio < 0.8 ? kSub : ratio < 1.25 ? kMinor : ratio < 1.75 ? kMedium : kLong;
            ticks.push_back({s.from.x / 24.0, kind});
        }
        return ticks;
    }
    std::vector<double> FeetOf(const std::vector<Tick>& ticks, TickKind kind) const
    {
        std::vector<double> feet;
        for (const Tick& t : ticks)
            if (t.kind == kind)
                feet.push_back(t.feet);
        return feet;
    }
    std::vector<std::string> Labels() const
    {
        std::vector<std::string> texts;
        for (const auto& t : m_calls->texts)
            texts.push_back(t.text);
        return texts;
    }

    std::unique_ptr<WorldCallSdc> m_calls;
};

// The density follows the zoom: a tick a foot, every fifth or every tenth; medium ticks
// at the fives, long ones with labels at the tens; the tape ends before its length.
TEST_F(kLnTpDrawing, TicksAndLabelsFollowTheZoom)
{
    struct Case {
        const char* what;
        int length; // logical units, 24 a foot
        double pixelsPerFoot;
        std::vector<double> minor;
        std::vector<double> medium;
        std::vector<double> longTicks;
        std::vector<std::string> labels;
    };
    std::vector<double> everyFoot;
    for (int f = 0; f <= 20; ++f)
        if (f % 5 != 0)
            everyFoot.push_back(f);
    const Case cases[] = {
        {"20.5 ft at 10 px/ft", 492, 10.0, everyFoot, {5, 15}, {0, 10, 20}, {"0 ft", "10", "20"}},
        {"20 ft ends at 19", 480, 10.0, everyFoot, {5, 15}, {0, 10}, {"0 ft", "10"}},
        {"3 px/ft: every 5 ft", 492, 3.0, {}, {5, 15}, {0, 10, 20}, {"0 ft", "10", "20"}},
        {"1.5 px/ft: every 10 ft", 492, 1.5, {}, {}, {0, 10, 20}, {"0 ft", "10", "20"}},
    };
    for (const Case& c : cases) {
        kLnTp tape = TapeOf(c.length, m_world.Store());
        m_calls->ShowFootAs(c.pixelsPerFoot, kWindow);
        m_calls->Forget();
        tape.Draw(*m_calls);
        const std::vector<Tick> ticks = Ticks(tape);
        EXPECT_EQ(FeetOf(ticks, kMinor), c.minor) << c.what;
        EXPECT_EQ(FeetOf(ticks, kMedium), c.medium) << c.what;
        EXPECT_EQ(FeetOf(ticks, kLong), c.longTicks) << c.what;
        EXPECT_TRUE(FeetOf(ticks, kSub).empty()) << c.what << ": a feet tape has no sub-ticks";
        EXPECT_EQ(Labels(), c.labels) << c.what;
        // Labels sit above a tape drawn left to right, ticks reach up from its lower edge.
        for (const auto& t : m_calls->texts)
            EXPECT_GT(t.at.y, 0) << c.what;
    }
}

// Where labels crowd, a label that would overlap the last one kept is dropped, not moved.
TEST_F(kLnTpDrawing, OverlappingLabelsAreDropped)
{
    kLnTp tape = TapeOf(24 * 200, m_world.Store());
    m_calls->ShowFootAs(1.0, kWindow);
    tape.Draw(*m_calls);
    const std::vector<Tick> ticks = Ticks(tape);
    const std::vector<double> labelled = FeetOf(ticks, kLong);
    ASSERT_EQ(labelled.size(), 20u);
    ASSERT_GE(m_calls->texts.size(), 2u);
    EXPECT_LT(m_calls->texts.size(), labelled.size()) << "some labels crowd out";
    EXPECT_EQ(m_calls->texts.front().text, "0 ft");
    for (size_t i = 1; i < m_calls->texts.size(); ++i) {
        const auto& previous = m_calls->texts[i - 1];
        const auto& text = m_calls->texts[i];
        // Each label stands where its tick is, one pixel-gap on.
        const double feet = std::stod(text.text);
        EXPECT_NE(std::find(labelled.begin(), labelled.end(), feet), labelled.end()) << text.text;
        EXPECT_EQ(text.at.y, previous.at.y) << "dropped, never shifted aside";
        EXPECT_GT(text.at.x, previous.at.x);
    }
}

TEST_F(kLnTpDrawing, AMetricTapeGetsTenSubTicksWhenAMetreIsWide)
{
    m_world.Store().WriteInt("WorldSettings", "UnitType", 1);
    const int metre = kUsScale.WorldToLogical(WorldUnitRatio(kWorldMetre, kWorldFoot));
    kLnTp tape = TapeOf(metre * 5 + metre / 2, m_world.Store());
    m_calls->ShowFootAs(14.0, kWindow); // about 46 px a metre
    tape.Draw(*m_calls);
    const std::vector<Tick> ticks = Ticks(tape);
    const std::vector<double> subs = FeetOf(ticks, kSub);
    EXPECT_EQ(subs.size(), 55u) << "ten a whole metre, five in the last half";
    EXPECT_EQ(Labels(), (std::vector<std::string>{"0 m", "5"}));

    m_calls->Forget();
    m_calls->ShowFootAs(6.0, kWindow); // under 30 px a metre
    tape.Draw(*m_calls);
    EXPECT_TRUE(FeetOf(Ticks(tape), kSub).empty());
}

// Faults mended: the loop always moves on, and never draws ticks closer than a pixel.
TEST_F(kLnTpDrawing, TickLoopAlwaysAdvances)
{
    // A foot rounds to no logical unit: the band only.
    const kScale coarse(kPaperInch, kWorldMetre, 1.0, 1);
    WorldCallSdc dc(&m_dc, coarse, m_world.Store());
    dc.m_bEditorWindow = TRUE;
    dc.SetZoom(1.0, kWindow, SPoint(0, 0));
    kLnTp tape = TapeOf(1000, m_world.Store());
    tape.Draw(dc);
    EXPECT_TRUE(dc.segments.empty());
    EXPECT_TRUE(dc.texts.empty());

    // Far out, the ticks thin out until they lie a pixel apart at least.
    kLnTp longTape = TapeOf(2000000, m_world.Store());
    m_calls->ShowFootAs(0.001, kWindow);
    longTape.Draw(*m_calls);
    const std::vector<Tick> ticks = Ticks(longTape);
    ASSERT_GE(ticks.size(), 2u);
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_GE((ticks[i].feet - ticks[i - 1].feet) * 24.0, m_calls->m_dLogUnitsPerPixel);
}

// However long a record makes a tape, it draws no more ticks than the device's size
// allows: a tape far beyond the device thins out, one that fits on it keeps every tick.
TEST_F(kLnTpDrawing, TicksNeverOutnumberWhatTheDeviceAllows)
{
    const double allowed = kLnTp::MaxTicksOn(*m_calls);
    EXPECT_EQ(allowed, kLnTp::kTicksPerDevicePixel * (960 + 960));
    struct Case {
        const char* what;
        bool metric;
        int length;
        double pixelsPerFoot;
    };
    const int metre = kUsScale.WorldToLogical(WorldUnitRatio(kWorldMetre, kWorldFoot));
    const Case cases[] = {
        {"100,000 ft at 10 px/ft", false, 24 * 100000, 10.0},
        {"the longest a record can state", false, 2000000000, 10.0},
        {"20,000 m at 40 px/m, sub-ticks too", true, metre * 20000, 12.0},
    };
    for (const Case& c : cases) {
        m_world.Store().WriteInt("WorldSettings", "UnitType", c.metric ? 1 : 0);
        kLnTp tape = TapeOf(c.length, m_world.Store());
        m_calls->ShowFootAs(c.pixelsPerFoot, kWindow);
        m_calls->Forget();
        tape.Draw(*m_calls);
        const std::vector<Tick> ticks = Ticks(tape);
        const size_t main = ticks.size() - FeetOf(ticks, kSub).size();
        EXPECT_GE(main, 2u) << c.what;
        EXPECT_LE(static_cast<double>(main), allowed) << c.what;
        EXPECT_LE(static_cast<double>(ticks.size()), 10 * allowed) << c.what;
        EXPECT_LE(m_calls->texts.size(), main) << c.what;
    }
    m_world.Store().WriteInt("WorldSettings", "UnitType", 0);

    // Across the whole device at four pixels a foot, every foot keeps its tick.
    kLnTp across = TapeOf(24 * 225, m_world.Store());
    m_calls->ShowFootAs(4.0, kWindow);
    m_calls->Forget();
    across.Draw(*m_calls);
    EXPECT_EQ(Ticks(across).size(), 225u);
}

TEST_F(kLnTpDrawing, AZeroTextZoomIsReportedOnce)
{
    kLnTp tape = TapeOf(492, m_world.Store());
    m_calls->ShowFootAs(10.0, kWindow);
    m_calls->SetTextZoom(0.0, TRUE);
    tape.Draw(*m_calls);
    tape.Draw(*m_calls);
    EXPECT_EQ(ZeroDivisorReports(), 1);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"0 ft", "10", "20", "0 ft", "10", "20"}));
}

// The band's width is the tape's line width, set anew by each drawing and saved.
TEST_F(kLnTpDrawing, EachDrawingSavesTheBandWidth)
{
    kLnTp tape = TapeOf(492, m_world.Store());
    const int paper = kUsScale.TwipsToLogical(140);
    for (const double zoom : {1.0, 2.0, 0.5}) {
        m_calls->SetZoom(zoom, kWindow, SPoint(0, 0));
        tape.Draw(*m_calls);
        const int band = static_cast<int>(std::ceil(paper / zoom));
        EXPECT_EQ(tape.LineWidth(), static_cast<unsigned>(band)) << zoom;
        EXPECT_EQ(ReadTape(StoreTape(tape))->LineWidth(), static_cast<unsigned>(band)) << zoom;
    }
}

TEST_F(kLnTpDrawing, OutputShowsTheTapeOnlyWithThePrintFlag)
{
    kLnTp tape = TapeOf(492, m_world.Store());
    m_calls->ShowFootAs(10.0, kWindow);
    m_calls->m_bEditorWindow = FALSE;
    tape.Draw(*m_calls);
    EXPECT_TRUE(m_calls->segments.empty());
    EXPECT_TRUE(m_calls->texts.empty());

    m_calls->m_bEditorWindow = TRUE;
    tape.Draw(*m_calls);
    EXPECT_FALSE(m_calls->segments.empty()) << "the editor shows it";

    // Bounds hold every tick and label drawn.
    SRect bounds;
    tape.GetBoundsWithHandles(bounds, *m_calls, false);
    for (const auto& s : m_calls->segments) {
        EXPECT_TRUE(bounds.Contains(s.from));
        EXPECT_TRUE(bounds.Contains(s.to));
    }
}

// --- through the drawing -----------------------------------------------------------------

class kLnTpInput : public ShapeWorld
{
};

TEST_F(kLnTpInput, PrintFlagIsOneStep)
{
    SetString(67, "Change Print Status");
    Add(new kLnTp(TapeOf(960, m_world.Store())));
    // A first measure fits the band to this window: later bounds leave the record alone.
    SRect bounds;
    Shape<kLnTp>().GetBoundsWithHandles(bounds, *m_sdc, true);
    ExpectOneStep("print flag", [&] { Verb("PRINTFLAG", 1); }, true, "Change Print Status");
    EXPECT_TRUE(Shape<kLnTp>().GetPrintFlag());
    ExpectOneStep("print flag off", [&] { Verb("PRINTFLAG", 0); }, true, "Change Print Status");
    EXPECT_FALSE(Shape<kLnTp>().GetPrintFlag());
}

class kLnTpTool : public ToolDragWorld
{
};

TEST_F(kLnTpTool, CreatesATapeByADragAsOneStep)
{
    CreateByDrag(32843, SPoint(-600, -200), SPoint(900, 300));
    kLnTp* tape = Member<kLnTp>();
    ASSERT_NE(tape, nullptr);
    EXPECT_EQ(tape->GetStartPoint(), SPoint(-600, -200));
    EXPECT_EQ(tape->GetEndPoint(), SPoint(900, 300));
    // Its end grip dragged is one step too.
    Layer()->Members().SelectById(tape->GetId());
    tape->Draw(*m_sheet);
    ExpectOneStep("end grip", [&] {
        Press(SPoint(900, 300));
        Drag(SPoint(1000, 300));
        Drag(SPoint(1200, 350));
        Release(SPoint(1200, 350));
    });
    EXPECT_EQ(Member<kLnTp>()->GetStartPoint(), SPoint(-600, -200));
    EXPECT_EQ(Member<kLnTp>()->GetEndPoint(), SPoint(1200, 350));
}
