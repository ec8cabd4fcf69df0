// The measurement point: its record, its geometry under every transform, its hit test,
// its copies, its marker on the device and its grip and drag.
#include "BehaviourTestSupport.h"
#include "LayerTestSupport.h"

#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/Matrix.h"
#include "common/context/kSquareHandle.h"
#include "common/model/kFMPt.h"
#include "platform/base/CException.h"

#include <gtest/gtest.h>

namespace {

// Checks a measurement point both on its own and as a member of a layer. Points built on the stack
// serve the tests of the record, the geometry, the hit test, the copy and the marker. The tests of
// the rotate command and the grip drag add a point to the layer, select it by the id AddShape
// returned and read the result through the pointer they kept. Marker output is read from the
// shared recorder, which has to be emptied between two looks or old lines would count again.
class kFMPtTest : public HubWorld
{
protected:
    // The recorder is cleared after the base has built its world, so that lines recorded during
    // the setup do not show up as marker calls.
    void SetUp() override
    {
        HubWorld::SetUp();
        Recorder().Clear();
    }
    Sdc& sdc() { return *m_sdc; }
    // The recorded marker primitives since the last look.
    std::vector<std::string> MarkerCalls()
    {
        std::vector<std::string> calls;
        for (const std::string& line : Lines()) {
            // Only lines that start with one of these primitives are kept, in their recorded
            // order; other recorded lines are passed over and then dropped by the Clear below.
            for (const char* prefix : {"Ellipse(", "Rectangle(", "MoveTo(", "LineTo(", "SetPixel("}) {
                if (line.rfind(prefix, 0) == 0)
                    calls.push_back(line);
            }
        }
        Recorder().Clear();
        return calls;
    }
};

TEST_F(kFMPtTest, GoldenBytesInBothPointFormsAndVersionOne)
{
    kFMPt near(SPoint(-3, 700), kFMPt::kMarkCross, kFMPt::kFrameSquareAndCircle);
    near.SetId(4);
    const std::vector<BYTE> bytes = Store(near);
    // After version 2 and the shape record come the mark, the frame and a 1 announcing 16-bit
    // coordinates, where -3 is stored as 0xFFFD.
    EXPECT_EQ(bytes, Bytes().u8(2).add(ShapeRecord(4)).u8(3).u8(3).u8(1).u16(0xFFFD).u16(700).data);
    kFMPt far(SPoint(100000, -5), kFMPt::kMarkDot, kFMPt::kFrameNone);
    // 100000 does not fit 16 bits, so the form byte is 0 and both coordinates take 32 bits, even
    // the -5 that would have fitted.
    EXPECT_EQ(Store(far), Bytes().u8(2).add(ShapeRecord(0)).u8(1).u8(0).u8(0).i32(100000).i32(-5).data);

    kFMPt read;
    Load(read, bytes);
    EXPECT_EQ(read.GetPosition(), SPoint(-3, 700));
    EXPECT_EQ(read.GetMarkStyle(), kFMPt::kMarkCross);
    EXPECT_EQ(read.GetFrameStyle(), kFMPt::kFrameSquareAndCircle);
    EXPECT_EQ(Store(read), bytes);

    // Version 1 had no styles: a plus without a frame.
    Load(read, Bytes().u8(1).add(ShapeRecord(4)).u8(1).u16(9).u16(8).data);
    // In the version 1 record the form byte follows the shape record directly, and then come the
    // two coordinates.
    EXPECT_EQ(read.GetPosition(), SPoint(9, 8));
    EXPECT_EQ(read.GetMarkStyle(), kFMPt::kMarkPlus);
    EXPECT_EQ(read.GetFrameStyle(), kFMPt::kFrameNone);

    // Every proper prefix of the record must throw, from no bytes at all up to one byte short. The
    // full length is left out because it loads.
    for (size_t n = 0; n < bytes.size(); ++n) {
        kFMPt cut;
        EXPECT_THROW(Load(cut, std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n))),
                     CArchiveException)
            << n;
    }
}

TEST_F(kFMPtTest, ItTurnsMovesFlipsAndScalesWithTheScene)
{
    kFMPt point(SPoint(100, 50), kFMPt::kMarkPlus, kFMPt::kFrameCircle);
    // A quarter turn about (0, 0) takes (100, 50) to (-50, 100).
    point.Rotate(kPiOver2, SPoint(0, 0));
    EXPECT_EQ(point.GetPosition(), SPoint(-50, 100));
    // About its own centre it stays.
    point.RotateAboutCentre(1.0);
    EXPECT_EQ(point.GetPosition(), SPoint(-50, 100));
    point.FlipHAbout(0);
    // The steps build on each other: the flip about x = 0 turns -50 into 50 and leaves y alone.
    EXPECT_EQ(point.GetPosition(), SPoint(50, 100));
    point.MoveBy(SSize(10, -10));
    EXPECT_EQ(point.GetPosition(), SPoint(60, 90));
    point.Scale(2.5);
    // Scaling works from the origin: 60 x 2.5 = 150 and 90 x 2.5 = 225.
    EXPECT_EQ(point.GetPosition(), SPoint(150, 225));
    EXPECT_EQ(point.Centre(), point.GetPosition());
    SRect bounds;
    point.GetBounds(bounds);
    // The bounds are the bare position with no extent; the size of the marker is not part of them.
    EXPECT_EQ(bounds, SRect(150, 225, 150, 225));
}

TEST_F(kFMPtTest, ARotatedSelectionTakesThePointAlong)
{
    auto* point = new kFMPt(SPoint(300, 30), kFMPt::kMarkPlus, kFMPt::kFrameCircle);
    const int id = Layer()->AddShape(point, false);
    Select(0);
    Layer()->Members().SelectById(id);
    // The selection spans (0, 10) to (300, 50): a half turn about its centre (150, 30).
    Command(35784);
    // The half turn takes (x, y) to (300 - x, 60 - y), so (300, 30) goes to (0, 30). It is read
    // through the old pointer, so the command has to change the member itself.
    EXPECT_EQ(point->GetPosition(), SPoint(0, 30));
    EXPECT_EQ(Quad(0).m_corners[0], SPoint(300, 10));
}

TEST_F(kFMPtTest, HitsInsideASquareOfTheToleranceOrTheLineWidth)
{
    kFMPt point(SPoint(0, 0), kFMPt::kMarkNone, kFMPt::kFrameNone);
    // The corner (3, -3) is about 4.24 away and hits, while (4, 0) is nearer and misses: the area
    // is a square that reaches 3 for a tolerance of 2.5.
    EXPECT_TRUE(point.HitTest(SPoint(3, -3), 2.5));
    EXPECT_FALSE(point.HitTest(SPoint(4, 0), 2.5));
    point.GetStyle().SetLineWidth(14); // reaches 8
    // With no tolerance the line width alone gives the reach, again out to the corner of the
    // square.
    EXPECT_TRUE(point.HitTest(SPoint(8, 8), 0.0));
    EXPECT_FALSE(point.HitTest(SPoint(9, 0), 0.0));
    // Distance is the straight line, the root of 9 + 16, and the line width set above takes
    // nothing off it.
    EXPECT_DOUBLE_EQ(point.Distance(SPoint(3, 4)), 5.0);
}

TEST_F(kFMPtTest, ACloneCarriesNoneOfTheStyle)
{
    kFMPt point(SPoint(7, 8), kFMPt::kMarkPlus, kFMPt::kFrameCircle);
    point.SetId(3);
    point.SetAttribute("PtZero", "1");
    point.GetStyle().SetLineColor(RGB(0, 0, 255));
    std::unique_ptr<kShape> clone(point.Clone());
    auto* copy = dynamic_cast<kFMPt*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPosition(), SPoint(7, 8));
    EXPECT_EQ(copy->GetFrameStyle(), kFMPt::kFrameCircle);
    EXPECT_EQ(copy->GetId(), 0);
    // Nothing hangs on the copy's style, although the original was given a line colour before it
    // was cloned.
    EXPECT_EQ(copy->GetStyle().GetNext(), nullptr);
}

TEST_F(kFMPtTest, TheMarkerKeepsItsSizeOnTheDevice)
{
    struct Case {
        const char* name;
        int mark, frame;
        std::vector<std::string> calls;
    };
    // 5 logical units a pixel: half side 3 x ceil(15) = 45 around (100, 50).
    const Case cases[] = {
        {"plus in a circle", kFMPt::kMarkPlus, kFMPt::kFrameCircle,
         {"Ellipse(55,95,145,5)", "MoveTo(100,95)", "LineTo(100,5)", "MoveTo(55,50)", "LineTo(145,50)"}},
        {"cross in a square and a circle", kFMPt::kMarkCross, kFMPt::kFrameSquareAndCircle,
         {"Rectangle(55,95,145,5)", "Ellipse(55,95,145,5)", "MoveTo(55,95)", "LineTo(145,5)", "MoveTo(145,95)",
          "LineTo(55,5)"}},
        {"a dot", kFMPt::kMarkDot, kFMPt::kFrameNone, {"SetPixel(100,50,0x00000000)"}},
        {"nothing at all", kFMPt::kMarkNone, kFMPt::kFrameNone, {}},
        {"styles out of range", 7, 9, {}},
    };
    // A frame is expected before its mark, and an empty list demands that no primitive is drawn at
    // all. The box runs from 100 - 45 = 55 to 145 across and from 50 - 45 = 5 to 95 upwards.
    for (const Case& c : cases) {
        kFMPt point(SPoint(100, 50), c.mark, c.frame);
        point.Draw(sdc());
        // Reading the calls also empties the recorder, so the drag image below is compared on its
        // own.
        EXPECT_EQ(MarkerCalls(), c.calls) << c.name;
        // The drag image is the same marker with the caller's pen.
        point.DrawDragImage(sdc());
        EXPECT_EQ(MarkerCalls(), c.calls) << c.name;
    }
    // Zoomed in four times the marker covers a quarter of the logical units.
    kFMPt point(SPoint(100, 50), kFMPt::kMarkPlus, kFMPt::kFrameNone);
    SRect atOne, atFour;
    // This has to be measured before SetZoom changes the device that both calls share.
    point.GetBoundsWithHandles(atOne, sdc(), true);
    sdc().SetZoom(4.0, kWindow, SPoint(0, 0));
    point.GetBoundsWithHandles(atFour, sdc(), false);
    EXPECT_EQ(atOne.Width(), 90);
    // 1.25 units a pixel: half side 3 x ceil(3.75) = 12.
    EXPECT_EQ(atFour.Width(), 24);
}

TEST_F(kFMPtTest, OneSquareGripAndADragThatMovesThePointAsOneStep)
{
    auto* point = new kFMPt(SPoint(500, 300), kFMPt::kMarkPlus, kFMPt::kFrameNone);
    const int id = Layer()->AddShape(point, false);
    Layer()->Members().SelectById(id);

    kHandleList handles;
    point->CreateHandles(sdc(), handles);
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_NE(dynamic_cast<kSquareHandle*>(handles[0].get()), nullptr);
    EXPECT_EQ(handles[0]->m_gripPoint, SPoint(500, 300));
    EXPECT_EQ(handles[0]->m_nCursorId, IDC_CROSS);
    kMouseEvent onGrip(m_context.get(), kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, SPoint(500, 300),
                       SPoint(500, 300));
    EXPECT_FALSE(point->BeginHandleDrag(onGrip, Context())) << "the grip drags the whole point";

    // Taken once the point is added and selected, so the undo at the end has to restore just what
    // the drag changed.
    const std::vector<BYTE> before = RecordOf(Drawing());
    // Each event carries its own position and, as its last argument, the spot where the button
    // went down.
    auto mouse = [&](int code, SPoint at) {
        kMouseEvent event(m_context.get(), code, 0, at, SPoint(500, 300));
        Drawing().OnMouseEvent(event);
    };
    mouse(kMouseEvent::kLeftDown, SPoint(500, 300));
    mouse(kMouseEvent::kMove, SPoint(520, 290));
    mouse(kMouseEvent::kMove, SPoint(540, 250));
    mouse(kMouseEvent::kLeftUp, SPoint(540, 250));
    EXPECT_EQ(point->GetPosition(), SPoint(540, 250));
    // Two moves and a release leave one entry in the history, so a single undo takes back the
    // whole way from (500, 300) to (540, 250).
    EXPECT_EQ(History().GetCount(), 1);
    EXPECT_EQ(UndoText(), "Undo Drag Shape");
    Undo();
    EXPECT_EQ(RecordOf(Drawing()), before);
}

} // namespace
