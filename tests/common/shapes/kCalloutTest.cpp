#include "common/shapes/kCallout.h"

#include "common/application/CInPlaceTextDlg.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kFontRec.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/ScopedStyle.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kShapeSelList.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksHandleCache.h"
#include "tests/common/streets/ShapeInDrawingTest.h"
#include "tests/support/common/application/RecordingDialogServices.h"

#include "MenuOutline.h"
#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>

namespace {

const SPoint kLabelled(0, 0);
const SPoint kTextEnd(600, 300);

// The string form of a short text.
Bytes ShortText(const std::string& s)
{
    return Concat({Bytes{static_cast<BYTE>(s.size())}, Text(s)});
}

// A point in its compact form.
Bytes PointRecord(const SPoint& p)
{
    const bool small = p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767;
    return small ? Point16(std::int16_t(p.x), std::int16_t(p.y)) : Point32(p.x, p.y);
}

// A callout's record after its shape part, built by hand.
Bytes CalloutTail(const SPoint& start, const SPoint& end, double angle, const std::string& text, WORD style)
{
    return Concat({Bytes{1}, PointRecord(start), PointRecord(end), Double(angle), ShortText(text), Word(style)});
}

Bytes ShapePart(kCallout& callout)
{
    return StoreBytes([&](CArchive& ar) { static_cast<kShape&>(callout).kShape::Serialize(ar); });
}

// A callout read from a record with the angle, text and style given.
std::unique_ptr<kCallout> ReadCallout(double angle, const std::string& text, WORD style,
                                      const SPoint& start = kLabelled, const SPoint& end = kTextEnd)
{
    auto callout = std::make_unique<kCallout>();
    const Bytes record = Concat({ShapePart(*callout), CalloutTail(start, end, angle, text, style)});
    EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { callout->Serialize(ar); }), 0u);
    return callout;
}

// The shared drawing whose layer holds a callout from (0, 0) to (600, 300) with the text
// "Old", selected.
class kCalloutTest : public ShapeInDrawingTest
{
protected:
    kShape* MakeShape() override { return new kCallout(kLabelled, kTextEnd, "Old"); }
    void SetUp() override
    {
        ShapeInDrawingTest::SetUp();
        m_drawing->SelectByPath(Path(), *m_context);
    }

    kLayer& Layer() { return *m_drawing->FindLayerById(m_layerId); }
    kCallout& Shape() { return ShapeAs<kCallout>(); }
    bool TextVerb(const std::string& verb, const std::string& text = {})
    {
        kCmdRecord record(m_context.get(), verb);
        record.m_strArg2 = text;
        kIndexPath path = Path();
        return m_drawing->ExecuteOnPath(record, path) != 0;
    }
    void Mouse(int code, UINT keys, const SPoint& point, const SPoint& anchor)
    {
        kMouseEvent event(m_context.get(), code, keys, point, anchor);
        m_drawing->OnMouseEvent(event);
    }
    // A drag through the layer's mouse logic: press, a move halfway, release.
    void Drag(const SPoint& from, const SPoint& to)
    {
        Mouse(kMouseEvent::kLeftDown, kMouseEvent::kLeftButtonFlag, from, from);
        const SPoint half(from.x + (to.x - from.x) / 2, from.y + (to.y - from.y) / 2);
        Mouse(kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, half, from);
        Mouse(kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, to, from);
        Mouse(kMouseEvent::kLeftUp, 0, to, from);
    }
    void Redo()
    {
        kCommandEvent event(m_context.get(), kCmdIdRedo);
        m_drawing->OnCommand(event);
    }
    // The text's extent as the callout measures it, under its style chain.
    SIZE Extent(kCallout& callout, const std::string& text)
    {
        ScopedStyle style(sdc(), callout.GetStyle());
        return sdc().GetTextExtent(text);
    }
    // The device point of a world point of the window.
    SPoint OnWindow(SPoint world)
    {
        sdc().LPtoDP(world);
        return world;
    }

    RecordingDialogServices m_box;
};

TEST_F(kCalloutTest, RecordGoldenBytesAndRoundTrips)
{
    auto callout = ReadCallout(0.5, "Skid", kCallout::kUnderlined, SPoint(-40, 70000), kTextEnd);
    callout->SetId(7);
    const Bytes shape = ShapePart(*callout);
    EXPECT_EQ(Bytes(shape.begin(), shape.begin() + 5), Concat({Bytes{2}, Long(7)}));
    // No version byte of its own: the shape part, the leader's record, the angle's 8
    // bytes, the text and the style 01 00.
    const Bytes leader = Concat({Bytes{1}, Point32(-40, 70000), Point16(600, 300)});
    const Bytes expected = Concat({shape, leader, Double(0.5), ShortText("Skid"), Bytes{0x01, 0x00}});
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { callout->Serialize(ar); }), expected);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { callout->SerializeGeometry(ar); }), Concat({leader, Double(0.5)}));
    EXPECT_EQ(callout->Text(), "Skid");
    EXPECT_EQ(callout->Leader().start, SPoint(-40, 70000));
    EXPECT_DOUBLE_EQ(callout->TextAngle(), 0.5);
    EXPECT_TRUE(callout->IsDirty());

    // By name and back, as a drawing file holds it; a copy writes the same record.
    const Bytes object = StoreObject(*callout);
    const auto read = LoadObject<kCallout>(object, RUNTIME_CLASS(kShape));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(StoreObject(*read), object);
    std::unique_ptr<kShape> copy(read->Clone());
    const auto& same = dynamic_cast<const kCallout&>(*copy);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { copy->SerializeGeometry(ar); }), Concat({leader, Double(0.5)}));
    EXPECT_EQ(same.Text(), "Skid");
    EXPECT_EQ(same.Style(), kCallout::kUnderlined);
    EXPECT_EQ(same.GetStyle().GetRawLineWidth(), read->GetStyle().GetRawLineWidth());

    // The geometry memento takes the leader and the angle back.
    HGLOBAL geometry = callout->SaveGeometry();
    callout->MoveBy(SSize(5, 5));
    callout->Rotate(1.0, SPoint(0, 0));
    EXPECT_TRUE(callout->RestoreGeometry(geometry));
    GlobalFree(geometry);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { callout->Serialize(ar); }), expected);

    // A style only a file can hold is kept.
    EXPECT_EQ(ReadCallout(0.0, "", 2)->Style(), 2);
}

TEST_F(kCalloutTest, ARecordWithAnAngleThatIsNoNumberIsDamaged)
{
    kCallout blank;
    for (double angle : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity()}) {
        kCallout callout;
        const Bytes record = Concat({ShapePart(blank), CalloutTail(kLabelled, kTextEnd, angle, "x", 1)});
        EXPECT_THROW(LoadBytes(record, [&](CArchive& ar) { callout.Serialize(ar); }), CArchiveException) << angle;
    }
}

TEST_F(kCalloutTest, ConstructorsAndDefaults)
{
    kCallout empty;
    EXPECT_EQ(empty.Text(), "");
    EXPECT_EQ(empty.Leader().start, SPoint(0, 0));
    EXPECT_EQ(empty.Leader().end, SPoint(0, 0));
    EXPECT_EQ(empty.Style(), kCallout::kUnderlined);
    EXPECT_EQ(empty.PropertyBarId(), 7099);
    EXPECT_EQ(empty.ClassCode(), 31);
    EXPECT_TRUE(empty.IsDirty());
    COLORREF fill = 0;
    EXPECT_TRUE(empty.GetStyle().GetFillColor(fill));
    EXPECT_EQ(fill, 0xFFFFFFu);

    kCallout made(SPoint(1, 2), SPoint(3, 4), "Skid");
    EXPECT_EQ(made.Frame().GetWidth(), 10);
    EXPECT_EQ(made.Frame().GetHeight(), 10);
    EXPECT_EQ(made.GetText(), "Skid");
    made.SetBarId(kCallout::kLeaderBarId);
    std::unique_ptr<kShape> copy(made.Clone());
    EXPECT_EQ(copy->PropertyBarId(), 7101);
    EXPECT_EQ(copy->GetText(), "Skid");
}

TEST_F(kCalloutTest, TheFrameFitsTheMeasuredTextAroundTheLeadersEnd)
{
    const struct {
        std::string text;
        WORD width;
        std::string measured;
    } cases[] = {
        {"Skid", 0, "Skid"},
        {"Skid", 20, "Skid"},
        {"A much longer text", 3, "A much longer text"},
        // An empty callout is as large as the word "text" would make it.
        {"", 0, "text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        kCallout callout(kLabelled, kTextEnd, c.text);
        callout.GetStyle().SetLineWidth(c.width);
        callout.FitFrameToText(sdc());
        const SIZE extent = Extent(callout, c.measured);
        EXPECT_EQ(callout.Frame().GetWidth(), extent.cx + c.width + 35);
        EXPECT_EQ(callout.Frame().GetHeight(), extent.cy + c.width + 10);
        EXPECT_EQ(callout.Frame().GetCentre(), kTextEnd);
        EXPECT_FALSE(callout.IsDirty());
    }
    // The frame turns with the text.
    auto turned = ReadCallout(kPiOver2, "Skid", 0);
    turned->FitFrameToText(sdc());
    EXPECT_DOUBLE_EQ(turned->Frame().GetAngle(), kPiOver2);
}

TEST_F(kCalloutTest, AZoomChangeRefitsTheFrameAtTheNextDrawing)
{
    kCallout& callout = Shape();
    // Text heights follow the zoom of the text.
    kFontRec font;
    font.SetFaceName("Arial");
    font.lfHeight = -200;
    callout.GetStyle().SetTextStyle(font, 1, 1, 0, kNoColor, 0);
    callout.Draw(sdc());
    const int before = callout.Frame().GetWidth();
    EXPECT_EQ(before, Extent(callout, "Old").cx + 35);
    sdc().SetTextZoom(2.0, FALSE);
    const int wider = Extent(callout, "Old").cx + 35;
    ASSERT_NE(wider, before);
    // Nothing happens until the callout is drawn.
    EXPECT_EQ(callout.Frame().GetWidth(), before);
    callout.Draw(sdc());
    EXPECT_EQ(callout.Frame().GetWidth(), wider);
    EXPECT_FALSE(callout.IsDirty());
    // A stale frame is not refitted for the bounds, which cover both frames.
    sdc().SetTextZoom(1.0, FALSE);
    SRect bounds;
    callout.GetBoundsWithHandles(bounds, sdc(), true);
    EXPECT_EQ(callout.Frame().GetWidth(), wider);
    EXPECT_TRUE(bounds.Contains(callout.Frame().GetCorner(0)));
    EXPECT_TRUE(bounds.Contains(SPoint(kTextEnd.x + before / 2, kTextEnd.y)));
}

TEST_F(kCalloutTest, StylesDrawLeaderFrameAndText)
{
    const struct {
        WORD style;
        int polygons; // the frame
        int lines;    // the leader, and the frame's bottom edge when underlined
    } cases[] = {{0, 1, 1}, {1, 1, 2}, {2, 0, 0}, {3, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        auto callout = ReadCallout(0.0, "Skid", c.style);
        Recorder().Clear();
        callout->Draw(sdc());
        EXPECT_EQ(static_cast<int>(LinesStartingWith("Polygon(").size()), c.polygons);
        EXPECT_EQ(static_cast<int>(LinesStartingWith("LineTo(").size()), c.lines);
        EXPECT_FALSE(LinesStartingWith("TextOut").empty() && LinesStartingWith("ExtTextOut").empty());
    }
    // Without a text nothing is written.
    auto blank = ReadCallout(0.0, "", 0);
    Recorder().Clear();
    blank->Draw(sdc());
    EXPECT_TRUE(LinesStartingWith("TextOut").empty() && LinesStartingWith("ExtTextOut").empty());
}

TEST_F(kCalloutTest, VerbsSetTheTextAndCycleTheStyle)
{
    const Bytes before = State();
    // The text it already has adds no step.
    EXPECT_FALSE(TextVerb("SETCALLOUTTEXT", "Old"));
    EXPECT_EQ(m_drawing->History().GetCount(), 0);
    EXPECT_TRUE(TextVerb("SETCALLOUTTEXT", "Skid"));
    EXPECT_EQ(Shape().Text(), "Skid");
    EXPECT_EQ(UndoText(), "Undo Set Text"); // the string table's name, not the verb
    EXPECT_FALSE(Shape().IsDirty()) << "refitted on the window's context";
    EXPECT_EQ(Shape().Frame().GetWidth(), Extent(Shape(), "Skid").cx + 35);
    Undo();
    EXPECT_EQ(State(), before);

    // Characters typed while the callout is selected come as the shape's own text verb:
    // they are the callout's text, whose frame fits them, not lost in a text style.
    EXPECT_TRUE(TextVerb("SETTEXT", "Old!"));
    EXPECT_EQ(Shape().Text(), "Old!");
    EXPECT_EQ(UndoText(), "Undo Set Text");
    EXPECT_EQ(Shape().Frame().GetWidth(), Extent(Shape(), "Old!").cx + 35);
    Undo();
    EXPECT_EQ(State(), before);

    for (WORD expected : {3, 0, 1}) {
        EXPECT_TRUE(TextVerb("CHANGECALLOUTSTYLE"));
        EXPECT_EQ(Shape().Style(), expected);
        EXPECT_EQ(UndoText(), "Undo Change Callout Style");
    }
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(State(), before);

    // Style 2 comes only from a file and goes to 0.
    int position = 0;
    delete Layer().RemoveShape(m_shapeId, position);
    m_shapeId = Layer().AddShape(ReadCallout(0.0, "Old", 2).release(), true);
    EXPECT_TRUE(TextVerb("CHANGECALLOUTSTYLE"));
    EXPECT_EQ(Shape().Style(), 0);

    // Other verbs are the shape's, and refit the frame too.
    EXPECT_TRUE(TextVerb("LINEWIDTH"));
}

TEST_F(kCalloutTest, DescriptionsNameTheTextAndItsRotation)
{
    std::string leader;
    Shape().Leader().Describe(leader, kFigureScale, m_world.Store());
    const struct {
        double angle;
        std::string text;
        std::string suffix;
    } cases[] = {
        {0.0, "", ""},
        {0.0, "Skid", ", Text: \"Skid\""},
        {kPi, "Skid", ", Text: \"Skid\", Text Rotation: 180\u00b0"},
        {DegToRad(10.0), "", ", Text Rotation: 10\u00b0 left"},
        {DegToRad(350.0), "", ", Text Rotation: 10\u00b0 right"},
        {DegToRad(0.4), "", ""},
        {2.0 * kPi, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        auto callout = ReadCallout(c.angle, c.text, 1);
        std::ostringstream text;
        EXPECT_EQ(callout->AppendDescription(text, m_context.get(), kFigureScale, m_world.Store()), 1);
        EXPECT_EQ(text.str(), leader + c.suffix);
    }
}

TEST_F(kCalloutTest, TransformsTurnTheTextRotationsOnlyTheLeader)
{
    // Flipped horizontally about the selection's centre, the text turns half a turn.
    SRect selection;
    ASSERT_TRUE(m_drawing->GetSelectionBounds(selection));
    const int axis = selection.Center().x;
    ASSERT_TRUE(Command(35791));
    EXPECT_EQ(Shape().Leader().start, SPoint(2 * axis - kLabelled.x, 0));
    EXPECT_EQ(Shape().Leader().end, SPoint(2 * axis - kTextEnd.x, 300));
    EXPECT_NEAR(Shape().TextAngle(), kPi, 1e-6);
    EXPECT_EQ(UndoText(), "Undo Flip Horizontal");
    Undo();

    // Rotate Left 45 degrees turns the leader, not the text.
    ASSERT_TRUE(Command(35786));
    EXPECT_DOUBLE_EQ(Shape().TextAngle(), 0.0);
    EXPECT_NEAR(Shape().Leader().start.Distance(Shape().Leader().end), kLabelled.Distance(kTextEnd), 2.0);
    EXPECT_NE(Shape().Leader().end.y - Shape().Leader().start.y, kTextEnd.y - kLabelled.y);
    Undo();

    // A matrix that turns the text by less than half a degree leaves it upright.
    for (double degrees : {0.3, -0.3}) {
        SCOPED_TRACE(degrees);
        auto callout = ReadCallout(0.0, "Skid", 1);
        Matrix turn;
        turn.SetRotation(DegToRad(degrees), SPoint(0, 0));
        callout->Transform(turn);
        EXPECT_EQ(callout->TextAngle(), 0.0);
        std::ostringstream text;
        callout->AppendDescription(text, m_context.get(), kFigureScale, m_world.Store());
        EXPECT_EQ(text.str().find("Rotation"), std::string::npos);
    }
    // A vertical flip of a text at 30 degrees leaves it at -30.
    auto callout = ReadCallout(DegToRad(30.0), "Skid", 1);
    callout->Transform(kShape::HorizontalMirrorMatrix(0, 600, 150));
    EXPECT_NEAR(callout->TextAngle(), DegToRad(330.0), 1e-3);
    EXPECT_EQ(callout->Leader().start, SPoint(0, 300));
    // Moves and flips of the shape's own take the leader only.
    callout->FlipHAbout(0);
    EXPECT_EQ(callout->Leader().end, SPoint(-600, 0));
    EXPECT_NEAR(callout->TextAngle(), DegToRad(330.0), 1e-3);
}

TEST_F(kCalloutTest, GripsAtTheLabelledPointAndBesideTheFrame)
{
    kCallout& callout = Shape();
    callout.Draw(sdc());
    kHandleList handles;
    callout.CreateHandles(sdc(), handles);
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles[0]->m_gripPoint, kLabelled);
    EXPECT_EQ(handles[0]->m_nCursorId, 32515);
    // Half the frame and 15 pixels (5 units each) right of its centre.
    const int reach = static_cast<int>(std::ceil(callout.Frame().GetWidth() * 0.5 + 75.0));
    EXPECT_EQ(handles[1]->m_gripPoint, SPoint(kTextEnd.x + reach, kTextEnd.y));
    EXPECT_EQ(handles[1]->m_nCursorId, 5100);
    // Turned with the text.
    auto turned = ReadCallout(kPiOver2, "Old", 1);
    EXPECT_EQ(turned->GetRotateGripPoint(sdc()), SPoint(kTextEnd.x, kTextEnd.y + reach));
    // The bounds hold both grips.
    SRect bounds;
    callout.GetBoundsWithHandles(bounds, sdc(), true);
    EXPECT_TRUE(bounds.Contains(handles[1]->m_gripPoint));
}

TEST_F(kCalloutTest, DragsMoveTheTextEndTheLabelledPointTheWholeOrTurnTheText)
{
    Shape().Draw(sdc());
    const cfRect frame = Shape().Frame();
    const int reach = static_cast<int>(std::ceil(frame.GetWidth() * 0.5 + 75.0));
    const SPoint rotateGrip(kTextEnd.x + reach, kTextEnd.y);
    const struct {
        const char* what;
        SPoint from;
        SPoint to;
        SPoint start;
        SPoint end;
        double angle;
    } cases[] = {
        {"inside the frame", SPoint(610, 305), SPoint(810, 405), kLabelled, SPoint(800, 400), 0.0},
        {"the start grip", kLabelled, SPoint(-200, 100), SPoint(-200, 100), kTextEnd, 0.0},
        {"the leader elsewhere", SPoint(200, 100), SPoint(300, 50), SPoint(100, -50), SPoint(700, 250), 0.0},
        {"the rotation grip", rotateGrip, SPoint(kTextEnd.x, kTextEnd.y + 400), kLabelled, kTextEnd, kPiOver2},
        // Two degrees off the axis: snapped onto it.
        {"the rotation grip near the axis", rotateGrip, SPoint(kTextEnd.x + 400, kTextEnd.y + 14), kLabelled, kTextEnd,
         0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes before = State();
        Drag(c.from, c.to);
        EXPECT_EQ(Shape().Leader().start, c.start);
        EXPECT_EQ(Shape().Leader().end, c.end);
        EXPECT_NEAR(Shape().TextAngle(), c.angle, 1e-6);
        EXPECT_FALSE(Shape().IsDragging());
        if (std::string(c.what) != "the rotation grip near the axis") {
            EXPECT_EQ(m_drawing->History().GetCount(), 1);
            Undo();
        }
        EXPECT_EQ(State(), before);
        m_drawing->History().Clear();
    }
}

TEST_F(kCalloutTest, PropertiesAndTheContextMenu)
{
    m_dialogs.replies.push_back({IDCANCEL, {}, {}});
    Command(32774);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].title, "Callout Properties");
    ASSERT_EQ(m_dialogs.calls[0].pages.size(), 2u);
    EXPECT_EQ(m_dialogs.calls[0].pages[0].dialogId, 96u);
    EXPECT_EQ(m_dialogs.calls[0].pages[1].dialogId, 94u);

    const std::string menu = MenuResourceOutline(kCallout::kContextMenuId);
    ASSERT_FALSE(menu.empty());
    const SPoint onTheLeader(300, 150);
    for (UINT keys : {0u, UINT(kMouseEvent::kShiftFlag), UINT(kMouseEvent::kCtrlFlag),
                      UINT(kMouseEvent::kShiftFlag | kMouseEvent::kCtrlFlag)}) {
        SCOPED_TRACE(keys);
        m_context->ClearPopupMenu();
        Mouse(kMouseEvent::kRightUp, keys, onTheLeader, onTheLeader);
        if (keys == (kMouseEvent::kShiftFlag | kMouseEvent::kCtrlFlag)) {
            EXPECT_EQ(m_context->GetPopupMenu(), nullptr);
            continue;
        }
        ASSERT_NE(m_context->GetPopupMenu(), nullptr);
        EXPECT_EQ(MenuOutline(*m_context->GetPopupMenu()), menu);
        EXPECT_EQ(m_context->GetPopupPoint(), onTheLeader);
    }
    EXPECT_EQ(m_drawing->History().GetCount(), 0);
}

// The whole life of a callout through the drawing's input hub, the box answered by the
// recording dialog services.
TEST_F(kCalloutTest, ScenarioCreateTypeEditUndoRedo)
{
    Layer().ClearSelection(*m_context);
    // The drawing as it is: undo gives back the layer's id counter too.
    const Bytes before = State();

    // The creation drag: each outline is drawn with the exclusive-or pen, drawn twice to
    // erase it.
    Layer().SetTool(new kCallout);
    const SPoint a(-500, -400), b(400, 203);
    const struct {
        int code;
        SPoint point;
        int frames; // frame outlines drawn at this event
    } steps[] = {
        {kMouseEvent::kLeftDown, a, 0},
        {kMouseEvent::kMove, SPoint(0, 100), 1},
        {kMouseEvent::kMove, b, 2},
        {kMouseEvent::kLeftUp, b, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.point.x);
        Recorder().Clear();
        Mouse(s.code, s.code == kMouseEvent::kLeftUp ? 0u : UINT(kMouseEvent::kLeftButtonFlag), s.point, a);
        EXPECT_EQ(static_cast<int>(LinesStartingWith("Polygon(").size()), s.frames);
        if (s.frames) {
            EXPECT_FALSE(LinesStartingWith("SetROP2(7)").empty());
        }
    }
    EXPECT_EQ(Layer().GetTool(), nullptr);
    ASSERT_EQ(m_drawing->History().GetCount(), 1);
    const std::vector<DWORD> selected = Layer().Members().Selected();
    ASSERT_EQ(selected.size(), 1u);
    m_shapeId = static_cast<int>(selected[0]);
    EXPECT_EQ(Shape().Leader().start, a);
    EXPECT_EQ(Shape().Leader().end, b);
    // The window is asked for the text box on the new callout.
    ASSERT_FALSE(m_window.posted.empty());
    EXPECT_EQ(m_window.posted.back().message, 0x0111u);
    EXPECT_EQ(m_window.posted.back().wParam, WPARAM(40007));
    ASSERT_FALSE(m_window.postedToFrame.empty());
    EXPECT_EQ(m_window.postedToFrame.back().message, 0x465u);
    const Bytes created = State();

    // 40007: the box opens on the frame's centre and its text is set without a step.
    // The window hands the posted command to the drawing, whose layer gives it to the new
    // callout, selected.
    const auto posted = [this] {
        kCommandEvent event(m_context.get(), static_cast<DWORD>(m_window.posted.back().wParam));
        m_drawing->OnCommand(event);
    };
    m_box.replies.push_back({IDOK, {}, {}});
    m_box.texts.push_back("Skid");
    posted();
    ASSERT_EQ(m_box.calls.size(), 1u);
    EXPECT_EQ(m_box.calls[0].dialogId, UINT(CInPlaceTextDlg::IDD));
    EXPECT_EQ(m_box.calls[0].text, "");
    const SPoint centre = OnWindow(b);
    EXPECT_EQ(m_box.calls[0].values, (std::vector<int>{centre.x, centre.y}));
    EXPECT_EQ(Shape().Text(), "Skid");
    EXPECT_EQ(m_drawing->History().GetCount(), 1);
    const Bytes typed = State();
    EXPECT_NE(typed, created);
    // Undone, the callout goes with its text; redone, both come back.
    Undo();
    EXPECT_EQ(State(), before);
    Redo();
    EXPECT_EQ(State(), typed);
    // Cancel leaves the text.
    m_drawing->SelectByPath(Path(), *m_context);
    posted();
    EXPECT_EQ(m_box.calls.size(), 2u);
    EXPECT_EQ(Shape().Text(), "Skid");

    // A double click in the frame edits the text in place as one step.
    m_box.replies.push_back({IDOK, {}, {}});
    m_box.texts.push_back("Skid 2");
    const SPoint inFrame(b.x + 20, b.y - 5);
    Mouse(kMouseEvent::kDoubleClick, 0, inFrame, inFrame);
    ASSERT_EQ(m_box.calls.size(), 3u);
    EXPECT_EQ(m_box.calls[2].text, "Skid");
    const SPoint clicked = OnWindow(inFrame);
    EXPECT_EQ(m_box.calls[2].values, (std::vector<int>{clicked.x, clicked.y}));
    EXPECT_EQ(Shape().Text(), "Skid 2");
    EXPECT_EQ(UndoText(), "Undo SetText");
    const Bytes edited = State();
    Undo();
    EXPECT_EQ(State(), typed);
    Redo();
    EXPECT_EQ(State(), edited);
    // Cancel, the same text, and a double click on the leader outside the frame make no step.
    m_box.replies.push_back({IDCANCEL, {}, {}});
    m_box.texts.push_back("Lost");
    Mouse(kMouseEvent::kDoubleClick, 0, inFrame, inFrame);
    m_box.replies.push_back({IDOK, {}, {}});
    m_box.texts.push_back("Skid 2");
    Mouse(kMouseEvent::kDoubleClick, 0, inFrame, inFrame);
    EXPECT_EQ(m_box.calls.size(), 5u);
    const SPoint onLeader(a.x + (b.x - a.x) / 4, a.y + (b.y - a.y) / 4);
    Mouse(kMouseEvent::kDoubleClick, 0, onLeader, onLeader);
    EXPECT_EQ(m_box.calls.size(), 5u);
    EXPECT_EQ(m_drawing->History().GetCount(), 2);
    EXPECT_EQ(State(), edited);

    // Both steps undone give the drawing from before.
    Undo();
    Undo();
    EXPECT_EQ(State(), before);
}

} // namespace
