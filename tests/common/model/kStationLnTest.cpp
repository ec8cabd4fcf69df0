// The station line: its record (both count forms), the texts of lengths and stations,
// its line figure, side words and status text, transforms (mirrors included), copies,
// grips and drags, commands, and what it draws on the editing display and on output.
#include "BehaviourTestSupport.h"
#include "LayerTestSupport.h"
#include "tests/support/common/application/TestEnvironment.h"

#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/Matrix.h"
#include "common/application/UnitRatios.h"
#include "common/context/kSquareHandle.h"
#include "common/context/kTriangleHandle.h"
#include "common/model/kCmdEditStyle.h"
#include "common/model/kStationLn.h"
#include "platform/base/CException.h"

#include "NotAFile.h"
#include "TempDir.h"

#include "MenuOutline.h"
#include "common/application/CommandIds.h"
#include <gtest/gtest.h>

#include <cmath>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

Bytes Double(double v)
{
    std::uint64_t bits = 0;
    // The bits are copied and not cast, which keeps the value exact. They are then written as two
    // 32-bit halves with the low half first, the byte order of a double in the archive.
    std::memcpy(&bits, &v, 8);
    return Bytes().i32(static_cast<std::int32_t>(bits & 0xFFFFFFFF)).i32(static_cast<std::int32_t>(bits >> 32));
}

Bytes Text(const std::string& s)
{
    // The length goes into a single byte ahead of the characters. That suits the short texts used
    // here; an archive string of 255 bytes or more has a longer prefix.
    return Bytes().u8(static_cast<unsigned>(s.size())).text(s);
}

// Eastward through (1000, 2000): forward 5500, back 500, letters E, W, N, S.
kStationLn* EastLine()
{
    // The line is returned as a bare pointer and belongs to the caller: the tests put it into a
    // smart pointer or hand it to the layer through Member.
    auto* line = new kStationLn;
    line->m_zeroPoint = SPoint(1000, 2000);
    line->m_nForwardLength = 5500;
    line->m_nBackLength = 500;
    line->m_cForwardLetter = 'E';
    line->m_cBackLetter = 'W';
    line->m_cLeftLetter = 'N';
    line->m_cRightLetter = 'S';
    line->m_nIncrement = 100;
    return line;
}

// The geometry block of EastLine at angle 0 up to its point count.
Bytes EastGeometryHead()
{
    // After the version byte come the zero point with 16 bits a coordinate, the angle and the
    // reference angle as doubles, the forward and back lengths with 32 bits each, and the
    // increment with 16. The point count has to follow directly.
    return Bytes().u8(1).u16(1000).u16(2000).add(Double(0.0)).add(Double(0.0)).i32(5500).i32(500).u16(100);
}

// A foot scale of 100 logical units a foot and a metre scale of 10000 units a metre.
const kScale kFeet(kPaperInch, kWorldFoot, 10.0, 100);
const kScale kMetres(kPaperCentimetre, kWorldMetre, 1.0, 10000);

// Tests use the line in two ways. Drawing, text and record tests keep it on its own and pass it
// the display context; grip and command tests put it into the layer with Member, then either call
// the line with a group from GroupOnLine or send events through the whole drawing.
class kStationLnTest : public HubWorld
{
protected:
    void SetUp() override
    {
        HubWorld::SetUp();
        // Room for the lines: a step must not bring the drawing back into range.
        m_app.m_nCoordinateMax = 1000000;
        // Whatever was recorded during set-up is dropped, so a test sees just the calls it caused
        // itself.
        Recorder().Clear();
    }
    Sdc& sdc() { return *m_sdc; }
    // The line put into the layer, selected; the layer owns it.
    kStationLn& Member(kStationLn* line)
    {
        // The layer hands out the id and owns the line from here on. The reference returned to the
        // test is good only as long as the layer keeps the object.
        const int id = Layer()->AddShape(line, false);
        // Everything else is deselected first, so that commands and drags reach this line alone.
        Layer()->Members().DeselectAll(Context());
        Layer()->Members().SelectById(id);
        m_lineId = id;
        return *line;
    }
    // The path leads from the layer to the line. It is of use only after Member has run, since the
    // line's id is 0 before that.
    kIndexPath LinePath() const { return {static_cast<DWORD>(m_layerId), static_cast<DWORD>(m_lineId)}; }
    std::unique_ptr<kCmdGroup> GroupOnLine()
    {
        auto group = std::make_unique<kCmdGroup>(*m_drawing);
        // Calls made directly on the line skip the drawing and the layer, which would have pushed
        // these ids on the way down. Pushing them here gives a command made by the line the right
        // path back to it.
        for (DWORD id : LinePath())
            group->PushPath(id);
        return group;
    }
    kMouseEvent Event(int code, const SPoint& point, const SPoint& anchor)
    {
        return kMouseEvent(m_context.get(), code, kMouseEvent::kLeftButtonFlag, point, anchor);
    }
    // A whole grip drag from the anchor through the points; the group it filled.
    std::unique_ptr<kCmdGroup> GripDrag(kStationLn& line, const SPoint& anchor, const std::vector<SPoint>& points)
    {
        auto group = GroupOnLine();
        kMouseEvent down = Event(kMouseEvent::kMove, anchor, anchor);
        // The anchor has to lie on a grip. If it misses, this check fails at the start of the drag
        // and not later in some odd length.
        EXPECT_TRUE(line.BeginHandleDrag(down, Context()));
        for (const SPoint& p : points) {
            kMouseEvent move = Event(kMouseEvent::kMove, p, anchor);
            line.DragStep(move, *group);
        }
        kMouseEvent up = Event(kMouseEvent::kLeftUp, points.back(), anchor);
        // The group stays without a finished step until the drag ends; the line adds its command
        // here, and Do below has to run exactly one.
        line.EndDrag(up, *group);
        // Run as the drawing's input runs a step.
        EXPECT_EQ(group->Do(Context()), 1);
        return group;
    }
    // Unlike GripDrag, this sends the event through the drawing, so hit test, selection and
    // history take part.
    void Mouse(int code, const SPoint& point, const SPoint& anchor)
    {
        kMouseEvent event(m_context.get(), code, 0, point, anchor);
        Drawing().OnMouseEvent(event);
    }
    // The recorded lines of that kind since the last look.
    std::vector<std::string> Calls(std::initializer_list<const char*> prefixes)
    {
        std::vector<std::string> calls;
        for (const std::string& line : Lines()) {
            for (const char* prefix : prefixes) {
                // Searching backwards from position 0 can match at the start of the line and
                // nowhere else, which makes this a test for the prefix. The same recording can be
                // looked through again with other prefixes, as the output test does;
                // Recorder().Clear() starts a new one.
                if (line.rfind(prefix, 0) == 0)
                    calls.push_back(line);
            }
        }
        return calls;
    }
    std::vector<std::string> Primitives()
    {
        // Pen and font selections are left out, so that the order of the drawn figures can be
        // compared without them.
        return Calls({"Ellipse(", "Polygon(", "MoveTo(", "LineTo(", "TextOut("});
    }

    int m_lineId = 0;
};

// --- records -------------------------------------------------------------------------

TEST_F(kStationLnTest, GoldenBytesRoundTripAndTruncations)
{
    std::unique_ptr<kStationLn> line(EastLine());
    line->SetId(6);
    line->m_dAngle = 0.5;
    line->m_dReferenceAngle = 0.25;
    line->SetPrintMarkers(true);
    line->AddPoint(new kStationPt(120, -40, "1", "Skid mark"));
    line->AddPoint(new kStationPt(300, 15, "", "Glass"));
    // The first point brings its class name along. After it come a version byte, the station, the
    // distance, the id and the description.
    const Bytes point1 = Bytes().newClass("kStationPt").u8(1).i32(120).i32(-40).add(Text("1")).add(Text("Skid mark"));
    // The class is met again: its index (1) with the top bit.
    const Bytes point2 = Bytes().u16(0x8001).u8(1).i32(300).i32(15).add(Text("")).add(Text("Glass"));
    // The letters stand in the order forward, back, left, right. One flag byte for printing
    // follows, and then the geometry block, which starts with a version byte of its own.
    const Bytes expected = Bytes()
                               .u8(1)
                               .add(ShapeRecord(6))
                               .text("EWNS")
                               .u8(kStationLn::kPrintMarkersFlag)
                               .u8(1)
                               .u16(1000)
                               .u16(2000)
                               .add(Double(0.5))
                               .add(Double(0.25))
                               .i32(5500)
                               .i32(500)
                               .u16(100)
                               .u16(2)
                               .add(point1)
                               .add(point2);
    const std::vector<BYTE> bytes = Store(*line);
    EXPECT_EQ(bytes, expected.data);

    kStationLn read;
    // The target already holds a point, so loading has to replace the table: two points are
    // expected below, not three.
    read.AddPoint(new kStationPt(1, 1, "old", ""));
    Load(read, bytes);
    ASSERT_EQ(read.Points().size(), 2u);
    EXPECT_EQ(read.Points()[1]->m_strDescription, "Glass");
    EXPECT_TRUE(read.IsPrintMarkers());
    EXPECT_FALSE(read.IsPrintLine());
    EXPECT_EQ(Store(read), bytes);

    // Each proper beginning of the record has to fail with an archive exception, also when the cut
    // falls inside a point, its class name or the count.
    for (size_t n = 0; n < bytes.size(); ++n) {
        kStationLn cut;
        EXPECT_THROW(Load(cut, std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n))),
                     CArchiveException)
            << n;
    }
}

TEST_F(kStationLnTest, DamagedPointTablesFailCleanly)
{
    struct Case {
        const char* name;
        Bytes count;
    };
    // In the first case the 0 stands where a point is expected and reads as a null object, which
    // the table must refuse. 0xFFFE is the largest count the short form can hold, and 0xFFFF
    // announces a 32-bit count.
    const Case cases[] = {
        {"a missing point", Bytes().u16(1).u16(0)},
        {"more points than bytes", Bytes().u16(0xFFFE).u16(0)},
        {"a long count beyond the data", Bytes().u16(0xFFFF).i32(0x7FFFFFFF).u16(0)},
    };
    for (const Case& c : cases) {
        kStationLn line;
        const Bytes geometry = EastGeometryHead().add(c.count);
        CMemFile file(geometry.data.data(), static_cast<UINT>(geometry.data.size()));
        CArchive ar(&file, CArchive::load);
        // The loader has to notice the end of the data by itself. If it reserved memory for
        // 0x7FFFFFFF points up front, a failed allocation would be another exception than the one
        // asked for here.
        EXPECT_THROW(line.SerializeGeometry(ar), CArchiveException) << c.name;
    }
    // A short table in the long form reads too.
    kStationLn line;
    // One point would fit the short form, but a reader has to accept the long form for any count.
    const Bytes geometry = EastGeometryHead().u16(0xFFFF).i32(1).add(
        Bytes().newClass("kStationPt").u8(1).i32(7).i32(8).add(Text("a")).add(Text("")));
    CMemFile file(geometry.data.data(), static_cast<UINT>(geometry.data.size()));
    CArchive ar(&file, CArchive::load);
    line.SerializeGeometry(ar);
    ASSERT_EQ(line.Points().size(), 1u);
    EXPECT_EQ(line.Points()[0]->m_nDistance, 8);
}

TEST_F(kStationLnTest, ATableOfSeventyThousandPointsTakesTheLongCountAndRoundTrips)
{
    // The count does not fit 16 bits, so the writer has to put 0xFFFF and then the count in 32
    // bits.
    constexpr int kCount = 70000;
    std::unique_ptr<kStationLn> line(EastLine());
    for (int i = 0; i < kCount; ++i)
        line->AddPoint(new kStationPt(i, -i, std::to_string(i), i % 2 ? "" : "x"));
    const std::vector<BYTE> bytes = Store(*line);
    const Bytes head = Bytes().u8(1).add(ShapeRecord(0)).text("EWNS").u8(0).add(EastGeometryHead());
    const Bytes count = Bytes().u16(0xFFFF).i32(kCount);
    // The sizes are compared first because the two checks below read that many bytes from the
    // record without looking for its end.
    ASSERT_GT(bytes.size(), head.data.size() + count.data.size());
    EXPECT_TRUE(std::equal(head.data.begin(), head.data.end(), bytes.begin()));
    EXPECT_TRUE(std::equal(count.data.begin(), count.data.end(), bytes.begin() + static_cast<long>(head.data.size())));

    kStationLn read;
    Load(read, bytes);
    ASSERT_EQ(read.Points().size(), static_cast<size_t>(kCount));
    EXPECT_EQ(read.Points().back()->m_nStation, kCount - 1);
    EXPECT_EQ(read.Points().back()->m_strId, std::to_string(kCount - 1));
    EXPECT_EQ(Store(read), bytes);
}

// --- texts ---------------------------------------------------------------------------

TEST_F(kStationLnTest, LengthTextsInFeetAndMetresWithAndWithoutUnitMarks)
{
    struct Case {
        int length;
        bool metric;
        const char* marked;
        const char* plain;
    };
    // At 100 units a foot, 1250 is 12.5 feet or 12' 6"; 1254 leaves 0.54 feet, which is 6.48
    // inches and is written as 6.5. At 10000 units a metre, 37000 gives 3.70, while 40004 rounds
    // to a whole number and loses its decimals.
    const Case cases[] = {
        {1200, false, "12'", "12"},
        {1250, false, "12' 6\"", "12  6"},
        {1254, false, "12' 6.5\"", "12  6.5"},
        {-1225, false, "-12' 3\"", "-12  3"},
        {0, false, "0'", "0"},
        {37000, true, "3.70 m", "3.70"},
        {40004, true, "4 m", "4"},
        {-37000, true, "-3.70 m", "-3.70"},
    };
    for (const Case& c : cases) {
        const kScale& scale = c.metric ? kMetres : kFeet;
        EXPECT_EQ(kStationLn::LengthText(c.length, scale, c.metric, true), c.marked) << c.length;
        // Without unit marks two blanks remain between feet and inches, so the two numbers stay
        // apart.
        EXPECT_EQ(kStationLn::LengthText(c.length, scale, c.metric, false), c.plain) << c.length;
    }
    // Lengths follow the user's system, not the scale's.
    EXPECT_DOUBLE_EQ(ToUserUnits(1200, kFeet, false), 12.0);
    // 1000 units are 10 feet on the foot scale, which is 3.048 metres. The next line goes the
    // other way: 30480 units are 3.048 metres, so 10 feet.
    EXPECT_NEAR(ToUserUnits(1000, kFeet, true), 3.048, 1e-9);
    EXPECT_NEAR(ToUserUnits(30480, kMetres, false), 10.0, 1e-9);
    EXPECT_EQ(kStationLn::LengthText(30480, kMetres, false, true), "10'");
}

TEST_F(kStationLnTest, StationTextsCountWholeIncrementsBeforeTheRest)
{
    std::unique_ptr<kStationLn> line(EastLine());
    struct Case {
        int station;
        const char* marked;
        const char* plain;
    };
    // With an increment of 100 feet, 312.5 feet is three whole increments and 12' 6" more. For
    // -12.25 feet the whole part is 0, which cannot carry a sign, so the minus is written in front
    // of it.
    const Case byHundreds[] = {
        {31250, "3+12' 6\"", "3+12  6"},
        {-1225, "-0+12' 3\"", "-0+12  3"},
        {0, "0+0'", "0+0"},
    };
    for (const Case& c : byHundreds) {
        EXPECT_EQ(line->StationText(c.station, kFeet, false, true), c.marked) << c.station;
        EXPECT_EQ(line->StationText(c.station, kFeet, false, false), c.plain) << c.station;
    }
    line->m_nIncrement = 10;
    // The distance is 0.1225 metres, less than one increment of 10 metres, so the whole part stays
    // 0 and the rest is given with two decimals.
    EXPECT_EQ(line->StationText(-1225, kMetres, true, true), "-0+0.12 m");
    // Increments of 0 and 1 give plain distances.
    for (WORD increment : {0, 1}) {
        line->m_nIncrement = increment;
        // An increment of 0 cannot be divided by, and one of 1 would leave little but whole
        // numbers before the plus sign. Both turn the split off.
        EXPECT_EQ(line->StationText(31250, kFeet, false, true), "312' 6\"");
        EXPECT_EQ(line->StationText(-1225, kFeet, false, true), "-12' 3\"");
        EXPECT_EQ(line->StationText(0, kFeet, false, true), "0'");
    }
}

// --- geometry ------------------------------------------------------------------------

TEST_F(kStationLnTest, TheLineRunsFromTheForwardEndAndSnapsOntoTheAxes)
{
    std::unique_ptr<kStationLn> line(EastLine());
    olLn figure = line->GetLineFigure();
    EXPECT_EQ(figure.start, SPoint(6500, 2000));
    EXPECT_EQ(figure.end, SPoint(500, 2000));
    // Its positive side is the line's right: south of an eastward line.
    EXPECT_LT(figure.OffsetPerpendicular(line->m_zeroPoint, 10.0).y, 2000);

    line->m_dAngle = DegToRad(90.3);
    figure = line->GetLineFigure();
    // Without snapping, 0.3 degrees over 5500 units would move the forward end 29 units sideways.
    // The ends have to share the very same x.
    EXPECT_EQ(figure.start.x, 1000);
    EXPECT_EQ(figure.end.x, 1000);
    EXPECT_NEAR(figure.start.y, 2000 + 5500, 1);
    line->m_dAngle = DegToRad(179.6);
    EXPECT_EQ(line->GetLineFigure().start.y, 2000);
    // At 30 degrees nothing snaps. The ends are rounded to whole units, so the lengths are
    // compared with a small allowance.
    line->m_dAngle = DegToRad(30.0);
    figure = line->GetLineFigure();
    EXPECT_NEAR(figure.start.Distance(figure.end), 6000.0, 1.5);
    EXPECT_NEAR(figure.start.Distance(line->m_zeroPoint), 5500.0, 1.0);

    SRect bounds;
    line->m_dAngle = 0.0;
    line->AddPoint(new kStationPt(100, 700, "", ""));
    line->GetBounds(bounds);
    // The point lies at (1100, 2700), and the line runs from 500 to 6500 at height 2000. The
    // bounds go one unit beyond these on each side.
    EXPECT_EQ(bounds, SRect(499, 2701, 6501, 1999));
}

TEST_F(kStationLnTest, SideWordsAndNearestPoints)
{
    std::unique_ptr<kStationLn> line(EastLine());
    EXPECT_EQ(line->GetSideWords(), (std::vector<std::string>{"Left (N)", "Right (S)"}));
    const std::vector<std::string> words = line->GetSideWords();
    EXPECT_EQ(words[kStationPt(0, 5, "", "").SideIndex()], "Left (N)");
    // A point on the line itself counts as right: the left side takes distances above zero and no
    // others.
    EXPECT_EQ(words[kStationPt(0, 0, "", "").SideIndex()], "Right (S)");
    EXPECT_EQ(words[kStationPt(0, -5, "", "").SideIndex()], "Right (S)");
    line->m_cLeftLetter = '\xC9'; // stored in the single-byte code page
    EXPECT_EQ(line->GetSideWords()[0], "Left (\u00C9)");

    SPoint nearest;
    std::string text;
    // With no points the answer is 0, and the two results are not to be used.
    EXPECT_EQ(line->FindNearestPoint(SPoint(0, 0), nearest, text), 0);
    line->AddPoint(new kStationPt(100, 0, "a", ""));
    line->AddPoint(new kStationPt(300, 0, "b", ""));
    line->AddPoint(new kStationPt(200, 100, "c", ""));
    // Equally near to all three: the first in the table wins.
    ASSERT_EQ(line->FindNearestPoint(SPoint(1200, 2000), nearest, text), 1);
    EXPECT_EQ(text, "a");
    EXPECT_EQ(nearest, SPoint(1100, 2000));
    ASSERT_EQ(line->FindNearestPoint(SPoint(1200, 2090), nearest, text), 1);
    EXPECT_EQ(text, "c");
    // Turned a quarter, a point to the left of the line lies to its west.
    line->m_dAngle = kPiOver2;
    // On the turned line, station 200 lies at (1000, 2200), and 100 to the left of it is (900,
    // 2200).
    line->FindNearestPoint(SPoint(900, 2200), nearest, text);
    EXPECT_EQ(text, "c");
    EXPECT_EQ(nearest, SPoint(900, 2200));
}

TEST_F(kStationLnTest, TheStatusTextShowsTheSmallerTurnFromTheReferenceAngle)
{
    std::unique_ptr<kStationLn> line(EastLine());
    struct Case {
        double degrees;
        const char* text;
    };
    // A turn of 350 degrees is shown as 10, the shorter way round, and 180 is the most that can
    // appear. No turn and a whole turn give no text, and 90.4 is rounded to 90.
    const Case cases[] = {{350, "Rotation: 10\u00B0"}, {10, "Rotation: 10\u00B0"}, {180, "Rotation: 180\u00B0"},
                          {0, ""},   {360, ""},  {90.4, "Rotation: 90\u00B0"}};
    for (const Case& c : cases) {
        // The reference angle is not zero, so a text made from the line's own angle alone would
        // show 20 degrees too many.
        line->m_dReferenceAngle = DegToRad(20.0);
        line->m_dAngle = DegToRad(20.0 + c.degrees);
        std::ostringstream text;
        // The result tells whether something was added: 0 goes with an empty text and 1 with the
        // others.
        EXPECT_EQ(line->AppendDescription(text, m_context.get(), kUsScale, m_world.Store()), *c.text ? 1 : 0) << c.degrees;
        EXPECT_EQ(text.str(), c.text) << c.degrees;
    }
}

// --- transforms ----------------------------------------------------------------------

TEST_F(kStationLnTest, PlainTransformsKeepStationsOnTheLine)
{
    std::unique_ptr<kStationLn> line(EastLine());
    line->AddPoint(new kStationPt(100, -30, "1", ""));
    line->Scale(1.0);
    EXPECT_EQ(line->m_nForwardLength, 5500);
    // Scaling is about the origin, so the zero point moves too, from (1000, 2000) to (500, 1000),
    // and the stations and distances of the points shrink with the lengths.
    line->Scale(0.5);
    EXPECT_EQ(line->m_zeroPoint, SPoint(500, 1000));
    EXPECT_EQ(line->m_nForwardLength, 2750);
    EXPECT_EQ(line->m_nBackLength, 250);
    EXPECT_EQ(line->Points()[0]->m_nStation, 50);
    EXPECT_EQ(line->Points()[0]->m_nDistance, -15);
    line->MoveBy(SSize(-500, 0));
    EXPECT_EQ(line->Centre(), SPoint(0, 1000));
    // Turning about its own centre keeps the zero point; about another point it moves.
    line->RotateAboutCentre(kPiOver2);
    EXPECT_EQ(line->m_zeroPoint, SPoint(0, 1000));
    // A quarter turn about the origin takes (0, 1000) to (-1000, 0). Together with the quarter
    // turn before it, the angle is now half a turn.
    line->Rotate(kPiOver2, SPoint(0, 0));
    EXPECT_EQ(line->m_zeroPoint, SPoint(-1000, 0));
    EXPECT_NEAR(line->m_dAngle, kPi, 1e-6);
    // A whole turn comes back to 0.
    line->RotateAboutCentre(kPi);
    EXPECT_NEAR(line->m_dAngle, 0.0, 1e-6);

    // A stretch along the line lengthens lengths and stations, not distances.
    std::unique_ptr<kStationLn> stretched(EastLine());
    stretched->AddPoint(new kStationPt(100, -30, "1", ""));
    Matrix stretch;
    stretch.SetSize(3, 3);
    // The matrix doubles x and keeps y. For an eastward line that is a stretch along the line:
    // station 100 becomes 200, but the distance -30, measured across it, stays.
    stretch.At(0, 0) = 2.0;
    stretch.At(1, 1) = 1.0;
    stretch.At(2, 2) = 1.0;
    stretched->Transform(stretch);
    EXPECT_EQ(stretched->m_zeroPoint, SPoint(2000, 2000));
    EXPECT_EQ(stretched->m_nForwardLength, 11000);
    EXPECT_EQ(stretched->m_nBackLength, 1000);
    EXPECT_EQ(stretched->Points()[0]->m_nStation, 200);
    EXPECT_EQ(stretched->Points()[0]->m_nDistance, -30);
    EXPECT_NEAR(stretched->m_dAngle, 0.0, 1e-9);
}

TEST_F(kStationLnTest, AMirrorPutsEndsPointsAndSideLettersWhereItPutsTheScene)
{
    struct Case {
        const char* name;
        Matrix mirror;
    };
    const Case cases[] = {
        {"about a vertical", kShape::MirrorMatrix(SPoint(3000, 0), SPoint(3000, 100))},
        {"about a horizontal", kShape::HorizontalMirrorMatrix(0, 100, 2500)},
        {"about a slanted line", kShape::MirrorMatrix(SPoint(0, 0), SPoint(1000, 700))},
    };
    for (const Case& c : cases) {
        for (double degrees : {0.0, 30.0, 90.0, 200.0}) {
            // Each mirror and angle gets a new line, since the transform below changes it for
            // good.
            std::unique_ptr<kStationLn> line(EastLine());
            line->m_dAngle = DegToRad(degrees);
            line->AddPoint(new kStationPt(1500, 800, "1", ""));
            line->AddPoint(new kStationPt(-300, -450, "2", ""));
            // The lambda takes the point by value, so the mirrored point is a copy. The expected
            // places have to be worked out here, before the line itself is transformed.
            auto image = [&](SPoint p) {
                p.Transform(c.mirror);
                return p;
            };
            const olLn before = line->GetLineFigure();
            std::vector<SPoint> points;
            for (const auto& p : line->Points())
                points.push_back(image(p->GetPosition(line->m_zeroPoint, line->m_dAngle)));
            // Where the letters stood: left of the line is the positive distance.
            const SPoint left = image(kStationPt(0, 1000, "", "").GetPosition(line->m_zeroPoint, line->m_dAngle));

            // A mirror exchanges left and right. To keep points and letters on the right spots,
            // the line has to turn, reverse the sign of its distances and swap the two side
            // letters; the letters at the ends stay with their ends.
            line->Transform(c.mirror);
            const std::string label = std::string(c.name) + " at " + std::to_string(degrees);
            const olLn after = line->GetLineFigure();
            EXPECT_LE(after.start.Distance(image(before.start)), 2.0) << label;
            EXPECT_LE(after.end.Distance(image(before.end)), 2.0) << label;
            // Positions and angle are rounded along the way, so two units are allowed between the
            // mirrored place and the one the line now gives.
            for (size_t i = 0; i < points.size(); ++i)
                EXPECT_LE(line->Points()[i]->GetPosition(line->m_zeroPoint, line->m_dAngle).Distance(points[i]), 2.0)
                    << label << " point " << i;
            // N stood on the left: it now stands on the right, where the mirror put it.
            EXPECT_EQ(line->m_cRightLetter, 'N') << label;
            EXPECT_EQ(line->m_cLeftLetter, 'S') << label;
            EXPECT_LE(kStationPt(0, -1000, "", "").GetPosition(line->m_zeroPoint, line->m_dAngle).Distance(left), 2.0)
                << label;
            EXPECT_EQ(line->m_cForwardLetter, 'E') << label;
        }
    }
}

TEST_F(kStationLnTest, ACopyOwnsPointsOfItsOwn)
{
    std::unique_ptr<kStationLn> line(EastLine());
    line->SetPrintLine(true);
    line->GetStyle().SetLineColor(RGB(0, 0, 255));
    line->AddPoint(new kStationPt(100, -30, "1", "a"));
    std::unique_ptr<kShape> clone(line->Clone());
    auto* copy = dynamic_cast<kStationLn*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Store(*copy), Store(*line));
    // Emptying the original must not touch the copy. If the two shared their points, the copy
    // would be left without any or with dead ones.
    line->RemoveAllPoints();
    ASSERT_EQ(copy->Points().size(), 1u);
    EXPECT_EQ(copy->Points()[0]->m_strDescription, "a");
    // Copying a line onto itself has to keep its points; clearing the table before reading from
    // the source would lose them.
    copy->CopyFrom(*copy);
    EXPECT_EQ(copy->Points().size(), 1u);
}

// --- grips and drags -----------------------------------------------------------------

TEST_F(kStationLnTest, TrianglesAtTheEndsAndTheRotationSquareOnTheForwardHalf)
{
    kStationLn& line = Member(EastLine());
    line.m_dAngle = kPiOver2;
    kHandleList handles;
    line.CreateHandles(sdc(), handles);
    ASSERT_EQ(handles.size(), 3u);
    const olLn figure = line.GetLineFigure();
    // The rotation square sits three quarters of the way along the forward part: 5500 * 3 / 4 =
    // 4125 units from the zero point.
    const SPoint at[] = {figure.start, figure.end, SPoint(1000, 2000 + 5500 * 3 / 4)};
    // The number kept in each handle tells the grips apart: 1 for the forward end, 2 for the back
    // end, 0 for rotation.
    const std::intptr_t data[] = {1, 2, 0};
    for (int i = 0; i < 2; ++i) {
        auto* triangle = dynamic_cast<kTriangleHandle*>(handles[i].get());
        ASSERT_NE(triangle, nullptr) << i;
        // Both triangles are turned by half a turn against the line's direction.
        EXPECT_NEAR(triangle->m_dAngle, kPiOver2 + kPi, 1e-9);
        EXPECT_EQ(triangle->m_nCursorId, IDC_CROSS);
    }
    EXPECT_NE(dynamic_cast<kSquareHandle*>(handles[2].get()), nullptr);
    EXPECT_EQ(handles[2]->m_nCursorId, kStationLn::kRotateCursorId);
    for (int i = 0; i < 3; ++i) {
        EXPECT_LE(handles[i]->m_gripPoint.Distance(at[i]), 1.0) << i;
        EXPECT_EQ(handles[i]->m_data, data[i]) << i;
    }
}

TEST_F(kStationLnTest, LengthGripsKeepAtLeastTwentyFiveAndTheirSide)
{
    kStationLn& line = Member(EastLine());
    const std::vector<BYTE> before = Store(line);
    // The forward triangle points back along the line: grab it just inside its tip.
    const SPoint forward(6500 - 10, 2000);
    // The drag ends 10 units from the zero point, which is less than the smallest length, so the
    // length stops at that limit. Two steps were made on the way, yet the group holds a single
    // command.
    auto group = GripDrag(line, forward, {SPoint(4000, 2100), SPoint(1010, 2000)});
    EXPECT_EQ(line.m_nForwardLength, kStationLn::kMinLength);
    ASSERT_EQ(group->GetCommandCount(), 1);
    EXPECT_EQ(group->GetCommand(0)->GetName(), "Drag Shape");
    // One undo leads back to the record from before the drag, not to the place of the step in
    // between.
    group->Undo(Context());
    EXPECT_EQ(Store(line), before);

    // Past the zero point: the pointer's distance, the end still ahead of the zero point.
    const SPoint back(500 + 10, 2000);
    group = GripDrag(line, back, {SPoint(1700, 2000)});
    // The pointer stopped 700 units beyond the zero point on the forward side. The size of that
    // distance becomes the back length, so the end goes to 1000 - 700 = 300 and does not change
    // sides.
    EXPECT_EQ(line.m_nBackLength, 700);
    EXPECT_EQ(line.GetLineFigure().end, SPoint(300, 2000));
    EXPECT_EQ(line.m_nForwardLength, 5500);
}

TEST_F(kStationLnTest, TheRotationGripTurnsFromTheStartAndSnapsToTheAxes)
{
    kStationLn& line = Member(EastLine());
    const SPoint grip(1000 + 5500 * 3 / 4, 2000);
    auto group = GroupOnLine();
    kMouseEvent down = Event(kMouseEvent::kMove, grip, grip);
    ASSERT_TRUE(line.BeginHandleDrag(down, Context()));
    // 0.3 degrees off the vertical through the zero point: exactly a quarter turn.
    kMouseEvent nearVertical = Event(kMouseEvent::kMove, SPoint(1016, 5000), grip);
    line.DragStep(nearVertical, *group);
    EXPECT_NEAR(line.m_dAngle, kPiOver2, 1e-6);
    EXPECT_EQ(line.GetLineFigure().start.x, 1000);
    // Each step turns from where the drag began, not from the last step.
    for (int i = 0; i < 2; ++i) {
        // The pointer is at (2000, 2000) from the zero point, which is 45 degrees. The grip was
        // taken at angle 0, so this is the line's new angle, and repeating the same step must not
        // turn it any further.
        kMouseEvent diagonal = Event(kMouseEvent::kMove, SPoint(3000, 4000), grip);
        line.DragStep(diagonal, *group);
        EXPECT_NEAR(line.m_dAngle, kPi / 4, 1e-6);
    }
    kMouseEvent up = Event(kMouseEvent::kLeftUp, SPoint(3000, 4000), grip);
    line.EndDrag(up, *group);
    ASSERT_EQ(group->GetCommandCount(), 1);
    EXPECT_EQ(group->GetCommand(0)->GetName(), "Drag Shape");
    EXPECT_FALSE(line.IsDragging());

    // Away from the grips nothing starts.
    kMouseEvent elsewhere = Event(kMouseEvent::kMove, SPoint(2500, 2000), SPoint(2500, 2000));
    EXPECT_FALSE(line.BeginHandleDrag(elsewhere, Context()));
}

TEST_F(kStationLnTest, AMoveIsOneMoveShapeStepThatMergesWithTheNext)
{
    kStationLn& line = Member(EastLine());
    line.AddPoint(new kStationPt(100, 50, "1", ""));
    const std::vector<BYTE> before = RecordOf(Drawing());
    for (int i = 0; i < 2; ++i) {
        const SPoint start(2000 + i * 40, 2000);
        Mouse(kMouseEvent::kLeftDown, start, start);
        const SPoint end(start.x + 40, start.y);
        // The pointer strays 5 units upwards and comes back with the next event. The final zero
        // point has its old height again, so the steps have to add up to the whole way from start
        // to end.
        Mouse(kMouseEvent::kMove, SPoint(start.x + 25, start.y + 5), start);
        Mouse(kMouseEvent::kMove, end, start);
        Mouse(kMouseEvent::kLeftUp, end, start);
        EXPECT_EQ(line.m_zeroPoint, SPoint(1040 + i * 40, 2000));
    }
    // Two drags of 40 units have become one step in the history, so the single undo below takes
    // back all 80.
    EXPECT_EQ(History().GetCount(), 1);
    EXPECT_EQ(UndoText(), "Undo Move Shape");
    Undo();
    EXPECT_EQ(RecordOf(Drawing()), before);
}

// --- commands ------------------------------------------------------------------------

TEST_F(kStationLnTest, ARightClickShowsTheLinesMenu)
{
    Member(EastLine());
    const std::string menu = MenuResourceOutline(kStationLn::kMenuId);
    // The outline must not be empty, or the comparison with the shown menu could succeed on two
    // empty texts.
    ASSERT_FALSE(menu.empty());
    const SPoint onTheLine(3000, 2000);
    Mouse(kMouseEvent::kRightUp, onTheLine, onTheLine);
    ASSERT_NE(Context().GetPopupMenu(), nullptr);
    EXPECT_EQ(MenuOutline(*Context().GetPopupMenu()), menu);
    EXPECT_EQ(Context().GetPopupPoint(), onTheLine);
    // Showing the menu changes nothing, so no step may be left behind.
    EXPECT_EQ(History().GetCount(), 0);
}

TEST_F(kStationLnTest, PropertiesOpenTheLinePageOnly)
{
    kStationLn& line = Member(EastLine());
    auto group = GroupOnLine();
    kCommandEvent event(m_context.get(), kCmdIdProperties);
    line.OnCommand(event, *group);
    // The command is put into the group and not run, so its title and pages can be read without
    // opening a dialog.
    ASSERT_EQ(group->GetCommandCount(), 1);
    auto* edit = dynamic_cast<kCmdEditStyle*>(group->GetCommand(0));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetTitle(), "Station Line Properties");
    EXPECT_EQ(edit->GetPageIds(), std::vector<UINT>{kCmdEditStyle::kBorderPage});
    EXPECT_EQ(edit->GetName(), "Edit Style");
}

TEST_F(kStationLnTest, EditMeasurementsIsOneStepOnOkAndNothingOnCancel)
{
    Member(EastLine());
    // A unit type of 1 selects the metric system, which the sheet is handed as its first value
    // below.
    m_world.Store().WriteInt("WorldSettings", "UnitType", 1);
    const std::vector<BYTE> before = RecordOf(Drawing());
    // This plays the user's part: it runs while the sheet is open and adds a point to the line
    // that the latest dialog call was given.
    auto addPoint = [this] { m_dialogs.calls.back().stationLine->AddPoint(new kStationPt(5, 6, "9", "Tyre")); };

    // Cancel: the pages worked on a copy.
    m_dialogs.replies.push_back({IDCANCEL, {}, addPoint});
    Command(kCmdIdEditMeasurements);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].title, "Station Line");
    EXPECT_EQ(m_dialogs.calls[0].values, std::vector<int>{1}) << "metric";
    ASSERT_TRUE(m_dialogs.calls[0].scale.has_value());
    EXPECT_EQ(m_dialogs.calls[0].scale->m_nResolution, Drawing().GetScale().m_nResolution);
    EXPECT_EQ(RecordOf(Drawing()), before);
    EXPECT_EQ(History().GetCount(), 0);

    // OK: the line takes the copy in one step.
    m_dialogs.replies.push_back({IDOK, {}, addPoint});
    Command(kCmdIdEditMeasurements);
    // The line is looked up by its path again, so the test holds whether the step changed the
    // object in place or put another one there.
    auto* line = dynamic_cast<kStationLn*>(Drawing().FindByPath(LinePath(), 0, 2));
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->Points().size(), 1u);
    EXPECT_EQ(line->Points()[0]->m_strDescription, "Tyre");
    EXPECT_EQ(History().GetCount(), 1);
    EXPECT_EQ(UndoText(), "Undo Edit Measurements");
    const std::vector<BYTE> after = RecordOf(Drawing());
    Undo();
    EXPECT_EQ(RecordOf(Drawing()), before);
    Redo();
    EXPECT_EQ(RecordOf(Drawing()), after);

    // OK without a change is still a step.
    m_dialogs.replies.push_back({IDOK, {}, {}});
    Command(kCmdIdEditMeasurements);
    EXPECT_EQ(History().GetCount(), 2);
    EXPECT_EQ(RecordOf(Drawing()), after);

    // Without a user interface the sheet is cancelled.
    {
        // The dialog service is taken away for this block only. With nobody to answer, the command
        // has to behave as if cancelled, and the history keeps its two steps.
        TestEnvironment bare;
        bare.Provide<kShapeDialogServices>(nullptr);
        Command(kCmdIdEditMeasurements);
    }
    EXPECT_EQ(History().GetCount(), 2);
}

// --- drawing -------------------------------------------------------------------------

TEST_F(kStationLnTest, OnTheEditingDisplayTheTickUnitIsFourPointsOfTheDevice)
{
    std::unique_ptr<kStationLn> line(EastLine());
    sdc().m_bEditorWindow = TRUE;
    // 96 dpi: four points are 5 pixels of 5 units.
    EXPECT_EQ(line->GetTickSize(sdc()), 25);
    sdc().SetZoom(4.0, kWindow, SPoint(0, 0));
    EXPECT_EQ(line->GetTickSize(sdc()), 7) << "ceil(5 pixels of 1.25 units)";
    // Elsewhere 80 twips times the text zoom: 1 in is 480 units on this scale.
    sdc().m_bEditorWindow = FALSE;
    sdc().m_dTextFactor = 1.0;
    // 80 twips are 80 / 1440 of an inch, and of 480 units that is 26.7, rounded to 27. With a text
    // factor of 2 it is 53.3, rounded to 53.
    EXPECT_EQ(line->GetTickSize(sdc()), 27);
    sdc().m_dTextFactor = 2.0;
    double fourT = 0.0;
    int arrow = 0;
    EXPECT_EQ(line->GetTickSize(sdc(), fourT, arrow), 53);
    // Four ticks are counted from the rounded size, 4 * 53 = 212, and the arrow is one and a half
    // ticks, 79.5, cut to 79.
    EXPECT_DOUBLE_EQ(fourT, 212.0);
    EXPECT_EQ(arrow, 79);
}

TEST_F(kStationLnTest, DrawingALineWithoutPoints)
{
    std::unique_ptr<kStationLn> line(EastLine());
    sdc().m_bEditorWindow = TRUE;
    line->Draw(sdc());
    const std::vector<std::string> calls = Primitives();
    // t = 25: the zero circle, the tick 4t to the right (south) and left, the arrowhead
    // of length 37 and half width 12 at the forward end, the line from its base.
    const std::vector<std::string> line5 = {
        "Ellipse(975,2025,1025,1975)",
        "MoveTo(1000,1900)",
        "LineTo(1000,2100)",
        "Polygon(6500,2000 6463,1988 6463,2012 6500,2000)",
        "MoveTo(6463,2000)",
        "LineTo(500,2000)",
    };
    // The length is checked before the first six calls are copied out, as a shorter list would be
    // read past its end.
    ASSERT_GE(calls.size(), line5.size() + 4);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 6), line5);
    // The letters beyond the ends and W + 4t aside, centred on their places.
    const std::vector<std::string> letters(calls.begin() + 6, calls.end());
    ASSERT_EQ(letters.size(), 4u);
    int x = 0, y = 0;
    char letter = 0;
    std::vector<SPoint> at;
    std::string order;
    for (const std::string& call : letters) {
        // All three fields have to be read: the place and the one letter of the text. This also
        // fails if a label of another form gets in between.
        ASSERT_EQ(std::sscanf(call.c_str(), "TextOut(%d,%d,\"%c\")", &x, &y, &letter), 3) << call;
        at.push_back(SPoint(x, y));
        order += letter;
    }
    // The letters are drawn in the order forward, back, right, left.
    EXPECT_EQ(order, "EWSN");
    // Centred vertically, the text is given its baseline: the same shift for every letter.
    const int w = at[0].x - 6500;
    const int shift = at[0].y - 2000;
    EXPECT_GT(w, 0);
    EXPECT_LT(std::abs(shift), w);
    EXPECT_EQ(at[0], SPoint(6500 + w, 2000 + shift));
    EXPECT_EQ(at[1], SPoint(500 - w, 2000 + shift));
    EXPECT_EQ(at[2], SPoint(1000, 2000 - w - 100 + shift));
    EXPECT_EQ(at[3], SPoint(1000, 2000 + w + 100 + shift));
    // The bounds hold all of it.
    SRect bounds;
    line->GetBoundsWithHandles(bounds, sdc(), true);
    for (const SPoint& p : at)
        EXPECT_TRUE(bounds.Contains(SPoint(p.x, p.y - shift)));
    EXPECT_TRUE(bounds.Contains(SPoint(975, 2025)));
}

TEST_F(kStationLnTest, PointsDrawAPlusAndTheirIdWithLeaderAndUnderline)
{
    std::unique_ptr<kStationLn> line(EastLine());
    line->AddPoint(new kStationPt(2000, 3000, "12", "Debris"));
    line->AddPoint(new kStationPt(-200, -100, "", "no label"));
    sdc().m_bEditorWindow = TRUE;
    line->Draw(sdc());
    const std::vector<std::string> calls = Primitives();
    // The line with its letters takes 10 calls, the labelled point 9 (four for the plus, one text,
    // four for leader and underline) and the point without an id just the 4 of its plus.
    ASSERT_EQ(calls.size(), 10u + 9u + 4u);
    const kStationPt& labelled = *line->Points()[0];
    // The plus around (3000, 5000), the label box above and to the right of it.
    EXPECT_EQ(labelled.m_markerBox, SRect(2975, 5025, 3025, 4975));
    const SRect& box = labelled.m_labelBox;
    // The gap is two thirds of two ticks in whole numbers: 2 * 50 / 3 = 33. The label's bottom is
    // 33 above the point and its middle 33 to the right.
    EXPECT_EQ(box.bottom, 5000 + 2 * 50 / 3);
    EXPECT_EQ(box.left + box.right, 2 * (3000 + 2 * 50 / 3));
    EXPECT_GT(box.top, box.bottom);
    const SPoint d = box.Center();
    // The id centred in its box: at d.x, on a baseline near d.y.
    int x = 0, y = 0;
    // The text call comes after the ten calls of the line and the four of the plus, hence the
    // index 14. Its place depends on the font, so it is read here and checked on its own, and the
    // list below takes it over as it is.
    ASSERT_EQ(std::sscanf(calls[14].c_str(), "TextOut(%d,%d,\"12\")", &x, &y), 2) << calls[14];
    EXPECT_EQ(x, d.x);
    EXPECT_LT(std::abs(y - d.y), box.top - box.bottom);
    const std::vector<std::string> expected = {
        "MoveTo(3000,5025)",
        "LineTo(3000,4975)",
        "MoveTo(2975,5000)",
        "LineTo(3025,5000)",
        calls[14],
        "MoveTo(3000,5000)",
        "LineTo(" + std::to_string(d.x) + "," + std::to_string(box.bottom) + ")",
        "MoveTo(" + std::to_string(box.left) + "," + std::to_string(box.bottom) + ")",
        "LineTo(" + std::to_string(box.right) + "," + std::to_string(box.bottom) + ")",
    };
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 10, calls.begin() + 19), expected);
    // Without an id: the plus alone, no label box, no description.
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 19, calls.end()),
              (std::vector<std::string>{"MoveTo(800,1925)", "LineTo(800,1875)", "MoveTo(775,1900)",
                                        "LineTo(825,1900)"}));
    // An empty label box keeps the point without an id from being hit where no label was drawn.
    EXPECT_TRUE(line->Points()[1]->m_labelBox.IsEmpty());

    // The drag image: the line and the plusses, no letters and no labels.
    Recorder().Clear();
    line->DrawDragImage(sdc());
    EXPECT_TRUE(Calls({"TextOut("}).empty());
    // Two strokes for tick and line, and two for the plus of each of the two points. A leader or
    // an underline would raise the count.
    EXPECT_EQ(Calls({"LineTo("}).size(), 2u + 2u * 2u);
}

TEST_F(kStationLnTest, OutputShowsOnlyWhatThePrintFlagsAsk)
{
    std::unique_ptr<kStationLn> line(EastLine());
    line->AddPoint(new kStationPt(2000, 3000, "12", "Debris"));
    // The display context is not marked as an editor window here, so the print flags decide what
    // appears.
    line->DrawPass4(sdc());
    EXPECT_TRUE(Primitives().empty()) << "neither flag: nothing at all";

    line->SetPrintMarkers(true);
    line->DrawPass4(sdc());
    EXPECT_TRUE(Calls({"Ellipse(", "Polygon("}).empty()) << "no zero mark, no arrowhead";
    const std::vector<std::string> texts = Calls({"TextOut("});
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("\"12\""), std::string::npos) << "only the point's label";
    EXPECT_EQ(Calls({"LineTo("}).size(), 4u) << "the plus, the leader and the underline";
    // A point wide: 20 twips are 6.67 units of this scale.
    EXPECT_FALSE(Calls({"SelectObject(pen 0 7 "}).empty());
    // The wider pen is meant for the output alone. Had the width been written into the line's
    // style, it would end up in the saved record.
    EXPECT_EQ(line->LineWidth(), 0u) << "the line's own style is left alone";

    // Calls pile up in the recorder, so it is emptied before the second flag is tried; otherwise
    // the counts below would include the markers.
    Recorder().Clear();
    line->SetPrintMarkers(false);
    line->SetPrintLine(true);
    line->DrawPass4(sdc());
    EXPECT_EQ(Calls({"Ellipse("}).size(), 1u);
    EXPECT_EQ(Calls({"TextOut("}).size(), 4u) << "the letters, no label";
    EXPECT_EQ(Calls({"LineTo("}).size(), 2u) << "tick and line, no plus";
}

TEST_F(kStationLnTest, AZeroTextZoomIsReportedOnceAndDrawingGoesOn)
{
    std::unique_ptr<kStationLn> line(EastLine());
    sdc().m_bEditorWindow = TRUE;
    sdc().m_dTextZoom = 0.0;
    line->Draw(sdc());
    // Four letters are drawn with the zero zoom, but the fault is reported a single time, and all
    // four letters still appear.
    EXPECT_EQ(ZeroDivisorReports(), 1);
    EXPECT_EQ(Calls({"TextOut("}).size(), 4u);
}

TEST_F(kStationLnTest, TheZeroTickAndPointsAreHitOnlyOnceDrawn)
{
    std::unique_ptr<kStationLn> line(EastLine());
    line->AddPoint(new kStationPt(2000, 3000, "12", "Debris"));
    // The tick reaches from 1900 to 2100, so this spot is on it but 90 units off the line itself.
    const SPoint onTick(1000, 2090);
    const SPoint onPoint(3010, 5000);
    const SPoint onLine(4000, 2003);
    EXPECT_TRUE(line->HitTest(onLine, 5.0));
    EXPECT_FALSE(line->HitTest(onTick, 5.0));
    EXPECT_FALSE(line->HitTest(onPoint, 5.0));
    EXPECT_DOUBLE_EQ(line->Distance(onTick), 89.0);

    sdc().m_bEditorWindow = TRUE;
    // How large the tick, the plusses and the labels are depends on the display, so their boxes
    // are worked out while drawing and kept for the hit test. Before the first drawing just the
    // line can be hit.
    line->Draw(sdc());
    EXPECT_TRUE(line->HitTest(onTick, 5.0));
    EXPECT_TRUE(line->HitTest(onPoint, 5.0));
    EXPECT_TRUE(line->HitTest(line->Points()[0]->m_labelBox.Center(), 5.0));
    EXPECT_DOUBLE_EQ(line->Distance(onTick), 0.0);
    EXPECT_FALSE(line->HitTest(SPoint(3500, 3500), 5.0));

    // Any change forgets the caches again.
    line->MoveBy(SSize(0, 0));
    EXPECT_FALSE(line->HitTest(onTick, 5.0));
    EXPECT_FALSE(line->HitTest(onPoint, 5.0));
}

TEST_F(kStationLnTest, ThePrintedExtentHoldsOnlyWhatIsPrinted)
{
    std::unique_ptr<kStationLn> line(EastLine());
    line->AddPoint(new kStationPt(2000, 3000, "12", "Debris"));
    const SPoint pointAt(3000, 5000);
    const olLn figure = line->GetLineFigure();
    const SPoint& forward = figure.start;
    const SPoint& back = figure.end;

    // The rectangle starts with odd values, so the comparison shows that a line with neither print
    // flag leaves it alone and does not empty it.
    const SRect untouched(1, 2, 3, 0);
    SRect rect = untouched;
    line->GetPrintBounds(sdc(), rect);
    EXPECT_EQ(rect, untouched);

    line->SetPrintMarkers(true);
    rect = SRect();
    line->GetPrintBounds(sdc(), rect);
    EXPECT_TRUE(rect.Contains(pointAt));
    // The forward end is 3500 units to the right of the point, so it would be inside only if the
    // line itself were counted.
    EXPECT_FALSE(rect.Contains(forward));
    // The label sits above and to the right of the point.
    EXPECT_GT(rect.top, pointAt.y + 4);
    EXPECT_GT(rect.right, pointAt.x);

    line->SetPrintMarkers(false);
    line->SetPrintLine(true);
    rect = SRect();
    line->GetPrintBounds(sdc(), rect);
    EXPECT_FALSE(rect.Contains(pointAt));
    // The letters stand beyond both ends.
    EXPECT_LT(rect.left, back.x);
    EXPECT_GT(rect.right, forward.x);
    // The side letters stand above and below the line, so the extent has height although the line
    // is level.
    EXPECT_GT(rect.top, line->m_zeroPoint.y);
    EXPECT_LT(rect.bottom, line->m_zeroPoint.y);
}

// --- exports and the instrument import ---------------------------------------------------

// Skid at 312.5 ft, 4 ft to the left; Tree on the zero point.
void AddSkidAndTree(kStationLn& line)
{
    line.AddPoint(new kStationPt(31250, 400, "1", "Skid"));
    line.AddPoint(new kStationPt(0, 0, "2", "Tree"));
}

// RTF keeps no table as a whole: each row brings its own definition with the right edges of its
// cells, so this text comes before the header row and again before each point.
const char* const kRtfRowStart =
    "\\trowd \\trgaph30\\trleft-30\\trrh262\\cellx500\\cellx5000\\cellx6250\\cellx7500\\cellx8750\\intbl ";
const std::string kRtfHead = std::string("{\\rtf1\\par Station Line Increment: 100\\par \\par ") + kRtfRowStart +
                             "\\qc \\f0\\fs20 \\cf ID\\cell \\qc Description\\cell \\qc Station\\cell "
                             "\\qc Direction\\cell \\qc Distance\\cell \\intbl \\row";
// In a C record, Y is the row, X the column and K the value. The title is row 1 and the headings
// row 2, so the first point goes to row 3.
const char* const kSylkHeader = "C;Y1;X1;K\"Station Line Increment: 100\"\r\n"
                                "C;Y2;X1;K\"ID\"\r\nC;Y2;X2;K\"Description\"\r\nC;Y2;X3;K\"Station\"\r\n"
                                "C;Y2;X4;K\"Dir\"\r\nC;Y2;X5;K\"Distance\"\r\n";

TEST_F(kStationLnTest, ExportsWithoutPointsHoldTitleAndHeader)
{
    std::unique_ptr<kStationLn> line(EastLine());
    // The B record gives the size of the sheet: five columns, and two rows as long as there are no
    // points. Two points make it four.
    EXPECT_EQ(line->ExportSylk(kFeet, false), std::string("ID;PCorvane Draw\r\nB;Y2;X5\r\n") + kSylkHeader + "E\r\n");
    EXPECT_EQ(line->ExportTabText(kFeet, false),
              "Station Line Increment: 100\r\n\r\nID\tDescription\tStation\tDir\tDistance\r\n");
    // The RTF table calls its fourth column "Direction", while the spreadsheet and the tab text
    // use "Dir".
    EXPECT_EQ(line->ExportRtf(kFeet, false), kRtfHead + "}");
}

TEST_F(kStationLnTest, ExportsOfTwoPointsWithSideWordsAndUnitMarks)
{
    std::unique_ptr<kStationLn> line(EastLine());
    AddSkidAndTree(*line);
    // The inch mark stands undoubled inside the quoted value, which therefore ends with two
    // quotes. The distance is written without a sign, as the side word already tells the
    // direction.
    EXPECT_EQ(line->ExportSylk(kFeet, false),
              std::string("ID;PCorvane Draw\r\nB;Y4;X5\r\n") + kSylkHeader +
                  "C;Y3;X1;K\"1\"\r\nC;Y3;X2;K\"Skid\"\r\nC;Y3;X3;K\"3+12' 6\"\"\r\n"
                  "C;Y3;X4;K\"Left (N)\"\r\nC;Y3;X5;K\"4'\"\r\n"
                  "C;Y4;X1;K\"2\"\r\nC;Y4;X2;K\"Tree\"\r\nC;Y4;X3;K\"0+0'\"\r\n"
                  "C;Y4;X4;K\"Right (S)\"\r\nC;Y4;X5;K\"0'\"\r\nE\r\n");
    EXPECT_EQ(line->ExportTabText(kFeet, false),
              "Station Line Increment: 100\r\n\r\nID\tDescription\tStation\tDir\tDistance\r\n"
              "1\tSkid\t3+12' 6\"\tLeft (N)\t4'\r\n"
              "2\tTree\t0+0'\tRight (S)\t0'\r\n");
    // Descriptions are aligned to the left with \ql, and the other cells are centred with \qc.
    EXPECT_EQ(line->ExportRtf(kFeet, false),
              kRtfHead + kRtfRowStart + "\\qc \\f0\\fs20 \\cf 1\\cell \\ql Skid\\cell \\qc 3+12' 6\"\\cell "
                  "\\qc Left (N)\\cell \\qc 4'\\cell \\intbl \\row" +
                  kRtfRowStart + "\\qc \\f0\\fs20 \\cf 2\\cell \\ql Tree\\cell \\qc 0+0'\\cell "
                  "\\qc Right (S)\\cell \\qc 0'\\cell \\intbl \\row}");
    // Metres, and a distance to the right written as its size.
    line->RemoveAllPoints();
    // With an increment of 0 the station is a plain distance, 3.70 m, while the title still names
    // the increment.
    line->m_nIncrement = 0;
    line->AddPoint(new kStationPt(37000, -40004, "3", "Glass"));
    EXPECT_EQ(line->ExportTabText(kMetres, true),
              "Station Line Increment: 0\r\n\r\nID\tDescription\tStation\tDir\tDistance\r\n"
              "3\tGlass\t3.70 m\tRight (S)\t4 m\r\n");
}

TEST_F(kStationLnTest, ExportedValuesCannotBreakTheirForm)
{
    struct Case {
        const char* description;
        const char* sylk;
        const char* tab;
        const char* rtf;
    };
    // In the spreadsheet a semicolon ends a field, so one inside a value is doubled, and a line
    // break becomes a blank. RTF gets a backslash before backslashes and braces, and \line and
    // \tab for breaks and tabs. Other characters are written as signed 16-bit numbers: the euro
    // sign is 8364, and the car, beyond 16 bits, becomes two halves, 0xD83D - 65536 = -10179 and
    // 0xDE97 - 65536 = -8553.
    const Case cases[] = {
        {"say \"stop\"; go", "say \"stop\";; go", "say \"stop\"; go", "say \"stop\"; go"},
        {"two\r\nlines\nthree", "two lines three", "two\r\nlines\nthree", "two\\line lines\\line three"},
        {"a\tb", "a\tb", "a\tb", "a\\tab b"},
        {"{\\field{\\*\\fldinst HYPERLINK \"x\"}}", "{\\field{\\*\\fldinst HYPERLINK \"x\"}}",
         "{\\field{\\*\\fldinst HYPERLINK \"x\"}}", "\\{\\\\field\\{\\\\*\\\\fldinst HYPERLINK \"x\"\\}\\}"},
        {"Stra\u00DFe \u00E9 \u20AC \U0001F697", "Stra\u00DFe \u00E9 \u20AC \U0001F697", "Stra\u00DFe \u00E9 \u20AC \U0001F697",
         "Stra\\u223?e \\u233? \\u8364? \\u-10179?\\u-8553?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        std::unique_ptr<kStationLn> line(EastLine());
        line->AddPoint(new kStationPt(100, 100, "7", c.description));
        // The search texts include what stands before and after the value, so a value that is cut
        // short or has something added is not found.
        EXPECT_NE(line->ExportSylk(kFeet, false).find(std::string("C;Y3;X2;K\"") + c.sylk + "\"\r\n"), std::string::npos);
        EXPECT_NE(line->ExportTabText(kFeet, false).find(std::string("\r\n7\t") + c.tab + "\t0+1'\t"), std::string::npos);
        EXPECT_NE(line->ExportRtf(kFeet, false).find(std::string("\\ql ") + c.rtf + "\\cell "), std::string::npos);
    }
}

TEST_F(kStationLnTest, GetKeyValueFindsWholeKeysOnly)
{
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    };
    // A key counts at the start of the line or after a comma, where blanks are skipped; a blank
    // alone does not separate. So MAX=9 does not answer for X, and "PT=1 X=4" has no X. Case
    // matters, blanks inside a value are kept, a carriage return at the end is dropped, and an
    // empty value is returned as empty and not as the fallback.
    const Case cases[] = {
        {"PT=7,X=-2,Y=40", "X", "-2"},
        {"PT=7,MAX=9,X=-2", "X", "-2"},
        {"PT=7,MAX=9", "X", "none"},
        {"PT=7,  X=3", "X", "3"},
        {"PT=7,DESC= a b ,Y=1", "DESC", " a b "},
        {"PT=12\r", "PT", "12"},
        {"PT=1,X=", "X", ""},
        {"PT=1,x=4", "X", "none"},
        {"PT=1 X=4", "X", "none"},
        {"X=5,PT=1", "X", "5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetKeyValue(c.line, c.key, "none"), c.value) << c.line << " " << c.key;
}

TEST_F(kStationLnTest, ImportLtiRawAddsTheUsableLinesInFeet)
{
    std::unique_ptr<kStationLn> line(EastLine());
    line->AddPoint(new kStationPt(5, 5, "old", ""));
    // Three of the eight lines are usable. The others lack PT in capitals, lack X, or have an X
    // that is no number or too large for one. The last line ends without a line break and still
    // has to be read.
    std::istringstream file("HEADER,X=1,Y=1\r\n"
                            "PT=7,X=-2,Y=40,DESC=\"Skid\"\r\n"
                            "PT=3,Y=12\r\n"
                            "PT=4,X=1e999,Y=12\r\n"
                            "PT=9,X=??,Y=12\r\n"
                            "PT=5,MAX=9,X=2.5,Y=-1,DESC=\"a \"\"b\"\"\"\n"
                            "pt=6,X=1,Y=1\n"
                            "PT=8,X=0,Y=0");
    EXPECT_EQ(line->ImportLtiRaw(file, kFeet), 3u);
    ASSERT_EQ(line->Points().size(), 4u);
    struct Want {
        int station, distance;
        const char* id;
        const char* description;
    };
    // Y is the station and X the distance, in feet, with X growing to the right, so its sign is
    // reversed: X=-2, Y=40 becomes station 4000 and distance 200. The point that was there before
    // stays first, and quotes inside the description are dropped.
    const Want wants[] = {{5, 5, "old", ""}, {4000, 200, "7", "Skid"}, {-100, -250, "5", "a b"}, {0, 0, "8", ""}};
    for (size_t i = 0; i < 4; ++i) {
        const kStationPt& p = *line->Points()[i];
        EXPECT_EQ(p.m_nStation, wants[i].station) << i;
        EXPECT_EQ(p.m_nDistance, wants[i].distance) << i;
        EXPECT_EQ(p.m_strId, wants[i].id) << i;
        EXPECT_EQ(p.m_strDescription, wants[i].description) << i;
    }
}

TEST_F(kStationLnTest, ImportLtiRawFromAFile)
{
    TempDir dir;
    std::unique_ptr<kStationLn> line(EastLine());
    std::string error = "stale";
    const std::string missing = dir.File("none.raw");
    EXPECT_FALSE(line->ImportLtiRaw(missing, kFeet, error));
    EXPECT_EQ(error, "Error opening " + missing);
    // A pipe or a folder is no point file: refused at once.
    {
        // Opening a pipe that nobody writes to can wait without end, so the deadline stands guard
        // while these paths are tried.
        const ReaderDeadline deadline;
        for (const std::string& path : NotAFile(dir, "points.raw")) {
            EXPECT_FALSE(line->ImportLtiRaw(path, kFeet, error));
            EXPECT_EQ(error, "Error opening " + path);
        }
    }

    const std::string noX = dir.File("noX.raw");
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the import opens it.
    std::ofstream(noX) << "PT=3,Y=12\nPT=4,Y=13\n";
    EXPECT_FALSE(line->ImportLtiRaw(noX, kFeet, error));
    // The file could be opened but gave no usable point. The call still returns false, and the
    // empty message, which replaces the one from before, tells this apart from a file that cannot
    // be opened.
    EXPECT_EQ(error, "");
    EXPECT_TRUE(line->Points().empty());

    const std::string good = dir.File("good.raw");
    std::ofstream(good) << "PT=7,X=-2,Y=40,DESC=\"Skid\"\r\n";
    EXPECT_TRUE(line->ImportLtiRaw(good, kFeet, error));
    EXPECT_EQ(error, "");
    ASSERT_EQ(line->Points().size(), 1u);
    EXPECT_EQ(line->Points()[0]->m_nStation, 4000);
    EXPECT_EQ(line->Points()[0]->m_nDistance, 200);
}

// Runs the office suite headless to convert the file into the format, in the folder;
// the converted file's text. Each start of the suite costs some twenty seconds, so bytes it
// has converted once in this process (a repeated run writes the same) are not converted again.
std::string ConvertWithOffice(const TempDir& dir, const std::string& file, const std::string& format,
                              const std::string& extension)
{
    static std::map<std::string, std::string> converted;
    std::ifstream source(dir.File(file), std::ios::binary);
    // The key holds the file's whole content besides its name and format, so a changed export is
    // converted anew even under the same name.
    const std::string key = file + '\n' + format + '\n' + std::string(std::istreambuf_iterator<char>(source), {});
    if (const auto known = converted.find(key); known != converted.end())
        return known->second;
    // A profile inside the test's folder keeps the run apart from the user's settings and from a
    // suite that is already open. The time limit ends a conversion that hangs.
    const std::string command = "timeout 300 soffice --headless -env:UserInstallation=file://" + dir.Path() +
                                "/profile --convert-to " + format + " --outdir " + dir.Path() + " " + dir.File(file) +
                                " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    // The suite names its result after the source file with the extension replaced.
    std::ifstream in(dir.File(file.substr(0, file.rfind('.')) + "." + extension), std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    // An empty result is not kept, so a conversion that failed is tried again on the next call.
    if (!text.empty())
        converted.emplace(key, text);
    return text;
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The cells of the HTML's table rows as plain text: tags dropped, blanks and line breaks
// collapsed to one blank, the entities of quote, ampersand and angle brackets decoded.
std::vector<std::vector<std::string>> HtmlTableCells(const std::string& html)
{
    std::vector<std::vector<std::string>> rows;
    for (size_t row = html.find("<tr"); row != std::string::npos; row = html.find("<tr", row + 1)) {
        const size_t rowEnd = html.find("</tr>", row);
        std::vector<std::string> cells;
        // When no further cell is found, the position is the largest possible value, which is not
        // below the row's end, so the loop stops there too.
        for (size_t cell = html.find("<td", row); cell < rowEnd; cell = html.find("<td", cell + 1)) {
            const size_t cellEnd = html.find("</td>", cell);
            std::string text;
            bool inTag = false;
            // The scan starts at the cell's own opening tag, so its attributes are skipped like
            // any other tag.
            for (size_t i = cell; i < cellEnd; ++i) {
                const char c = html[i];
                if (c == '<' || c == '>')
                    inTag = c == '<';
                else if (!inTag && std::isspace(static_cast<unsigned char>(c)))
                    text += text.empty() || text.back() == ' ' ? "" : " ";
                else if (!inTag)
                    text += c;
            }
            // The ampersand is decoded last. Done earlier, "&amp;lt;" would become "&lt;" and then
            // "<", although the page shows "&lt;".
            for (auto [entity, plain] : {std::pair{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}}) {
                for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
                    text.replace(at, std::strlen(entity), plain);
            }
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            cells.push_back(text);
        }
        rows.push_back(cells);
    }
    return rows;
}

TEST_F(kStationLnTest, AnOfficeSuiteReadsTheSpreadsheetAndTheDocumentWhole)
{
    TempDir dir;
    std::unique_ptr<kStationLn> line(EastLine());
    AddSkidAndTree(*line);
    line->AddPoint(new kStationPt(1200, -300, "3", "say \"stop\"; go"));
    line->AddPoint(new kStationPt(1300, 300, "4", "Stra\u00DFe \u00E9 {\\field{\\*\\fldinst HYPERLINK \"x\"}}"));
    // Both files are written by temporary streams that close at once, so the suite finds them
    // complete.
    std::ofstream(dir.File("points.slk"), std::ios::binary) << line->ExportSylk(kFeet, false);
    std::ofstream(dir.File("points.rtf"), std::ios::binary) << line->ExportRtf(kFeet, false);

    // The first two numbers in the filter options are character codes, 44 for the comma between
    // fields and 34 for the quote around them.
    const std::string csv =
        ConvertWithOffice(dir, "points.slk", "'csv:Text - txt - csv (StarCalc):44,34,76'", "csv");
    // The title row is filled up with commas to five columns. Quotes inside a value are doubled by
    // the CSV form, so the doubled semicolon and the bare inch mark of the spreadsheet have come
    // through as single characters.
    EXPECT_EQ(csv, "Station Line Increment: 100,,,,\n"
                   "ID,Description,Station,Dir,Distance\n"
                   "1,Skid,\"3+12' 6\"\"\",Left (N),4'\n"
                   "2,Tree,0+0',Right (S),0'\n"
                   "3,\"say \"\"stop\"\"; go\",0+12',Right (S),3'\n"
                   "4,\"Stra\u00DFe \u00E9 {\\field{\\*\\fldinst HYPERLINK \"\"x\"\"}}\",0+13',Left (N),3'\n");

    const std::string html = ConvertWithOffice(dir, "points.rtf", "html", "html");
    // All rows have to join into one table, although each was defined separately in the RTF text.
    EXPECT_EQ(Occurrences(html, "<table"), 1u) << html;
    // The suite may break lines anywhere in its HTML, so line breaks are turned into blanks before
    // the title is searched for.
    std::string flowing;
    for (char c : html)
        flowing += std::isspace(static_cast<unsigned char>(c)) ? ' ' : c;
    EXPECT_NE(flowing.find(">Station Line Increment: 100<"), std::string::npos);
    const std::vector<std::vector<std::string>> cells = {
        {"ID", "Description", "Station", "Direction", "Distance"},
        {"1", "Skid", "3+12' 6\"", "Left (N)", "4'"},
        {"2", "Tree", "0+0'", "Right (S)", "0'"},
        {"3", "say \"stop\"; go", "0+12'", "Right (S)", "3'"},
        {"4", "Stra\u00DFe \u00E9 {\\field{\\*\\fldinst HYPERLINK \"x\"}}", "0+13'", "Left (N)", "3'"},
    };
    EXPECT_EQ(HtmlTableCells(html), cells) << html;
    // The field code in the fourth description has to arrive as plain text; a link in the page
    // would mean that it was taken for RTF.
    EXPECT_EQ(html.find("href"), std::string::npos);
}

} // namespace
