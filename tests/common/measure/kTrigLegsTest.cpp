/*
 * Tests a point fixed by two measured legs from the ends A and B of a baseline. The legs and the
 * side are the stored truth, while P is worked out from them; labels exist only while the legs
 * form a real triangle. The first tests check records byte for byte, the next run verbs and
 * transforms on a point, and the last place and edit points with mouse input through the layer.
 * There the creation tool is itself a point, which serves as the preview until the button is
 * released.
 */
#include "LineShapeTestSupport.h"
#include "MeasureTestSupport.h"
#include "ToolDragWorld.h"
#include "common/application/kEnvironment.h"

#include "common/shapes/kCallout.h"
#include "platform/services/CMenu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include "tests/support/common/application/ScopedService.h"

namespace {

constexpr UINT kWmCommand = 0x0111;

Bytes StorePoint(kShape& shape)
{
    return StoreBytes([&](CArchive& ar) { shape.Serialize(ar); });
}

// A shape record with an empty style chain.
Bytes EmptyShapeRecord(std::int32_t id)
{
    // A default style head stands for no styles, so the bytes that follow the id are those of an
    // empty chain and the golden records stay independent of the default look.
    kStyleHead empty;
    return Concat({Bytes{2}, Long(id), StoreBytes([&](CArchive& ar) { empty.Serialize(ar); })});
}

// From reference point A to the label offset.
Bytes Measurements(const SPoint& a, const SPoint& b, std::int32_t legA, std::int32_t legB, std::int32_t side,
                   double offset)
{
    // The reference points are narrowed to 16 bits each, while the legs and the side take a Long
    // and the offset a Double. Coordinates given to this helper must therefore stay within -32768
    // to 32767. P is not among the fields.
    return Concat({Point16(static_cast<std::int16_t>(a.x), static_cast<std::int16_t>(a.y)),
                   Point16(static_cast<std::int16_t>(b.x), static_cast<std::int16_t>(b.y)), Long(legA), Long(legB),
                   Long(side), Double(offset)});
}

// A label as a point keeps it: no style of its own but the point's (here none).
kCallout Label(const SPoint& start, const SPoint& end, const std::string& text)
{
    kCallout label(start, end, text);
    // Without this the label would keep the style its constructor gave it, and the stored bytes
    // would differ from those of a label read back as part of a point.
    label.GetStyle().CopyFrom(kStyleHead());
    return label;
}

std::unique_ptr<kTrigLegs> ReadPoint(const Bytes& bytes)
{
    auto point = std::make_unique<kTrigLegs>();
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { point->Serialize(ar); }), 0u);
    return point;
}

} // namespace

// --- records -----------------------------------------------------------------------------

class kTrigLegsRecord : public ScaledSdcTest
{
};

TEST_F(kTrigLegsRecord, GoldenBytesWithAndWithoutLabels)
{
    const SPoint a(0, 0), b(100, 0);
    // Legs that cannot meet: no labels, before and after.
    const Bytes bare = Concat({Bytes{1}, EmptyShapeRecord(3), Long(1), Measurements(a, b, 30, 40, 1, 0.0), Word(0),
                               Word(0)});
    // Legs of 30 and 40 add up to 70 and cannot span the 100 between A and B. The two null labels
    // therefore stay null on loading, and storing gives the same bytes again.
    std::unique_ptr<kTrigLegs> point = ReadPoint(bare);
    EXPECT_EQ(point->LabelA(), nullptr);
    // P is not in the record, so loading has to work it out; legs that do not meet put it at the
    // middle of the baseline.
    EXPECT_EQ(point->GetP(), SPoint(50, 0));
    EXPECT_EQ(point->GetPrintFlag(), 1);
    EXPECT_EQ(StorePoint(*point), bare);

    // Legs 60 and 60: P (50, 33), the labels' leaders from the legs' middles.
    const kCallout labelA = Label(SPoint(25, 16), SPoint(-40, 90), "A: 2' 6\"");
    // The text 2' 6" is 60 units at 24 units to the foot. Both leaders start at a leg's middle:
    // (0, 0) to (50, 33) gives (25, 16) and (100, 0) to (50, 33) gives (75, 16), the half unit
    // being dropped.
    const kCallout labelB = Label(SPoint(75, 16), SPoint(140, 90), "B: 2' 6\"");
    const Bytes labels = StoreBytes([&](CArchive& ar) {
        ar.WriteObject(&labelA);
        ar.WriteObject(&labelB);
    });
    const Bytes measured = Measurements(a, b, 60, 60, 1, 2.5);
    const Bytes labelled = Concat({Bytes{1}, EmptyShapeRecord(3), Long(0), measured, labels});
    point = ReadPoint(labelled);
    ASSERT_NE(point->LabelB(), nullptr);
    // Equal legs put P above the middle of the baseline, at a height of the root of 60 * 60 - 50 *
    // 50 = 1100, which is 33.17 and rounds to 33.
    EXPECT_EQ(point->GetP(), SPoint(50, 33));
    EXPECT_EQ(point->LabelB()->Text(), "B: 2' 6\"");
    EXPECT_EQ(StorePoint(*point), labelled);
    std::unique_ptr<kShape> copy(point->Clone());
    EXPECT_EQ(StorePoint(*copy), labelled);
    // The geometry memento: the version byte, then from A to the labels.
    HGLOBAL geometry = point->SaveGeometry();
    ASSERT_NE(geometry, nullptr);
    // The bytes are copied out while the block is locked. GlobalLock is called once for each end
    // of the range, which is why two GlobalUnlock calls follow before the block is freed.
    const Bytes memento(static_cast<const BYTE*>(GlobalLock(geometry)),
                        static_cast<const BYTE*>(GlobalLock(geometry)) + GlobalSize(geometry));
    GlobalUnlock(geometry);
    GlobalUnlock(geometry);
    GlobalFree(geometry);
    // Only the leading bytes are compared, because GlobalSize may report more than was asked for
    // and the rest of the block has no defined content.
    EXPECT_EQ(Bytes(memento.begin(), memento.begin() + static_cast<long>(1 + measured.size() + labels.size())),
              Concat({Bytes{1}, measured, labels}));

    // Null labels load as new labels at the legs' middles.
    point = ReadPoint(Concat({Bytes{1}, EmptyShapeRecord(3), Long(0), measured, Word(0), Word(0)}));
    ASSERT_NE(point->LabelA(), nullptr);
    ASSERT_NE(point->LabelB(), nullptr);
    EXPECT_EQ(point->LabelA()->Leader().start, Midpoint(a, point->GetP()));
    EXPECT_EQ(point->LabelB()->Leader().start, Midpoint(b, point->GetP()));
}

// A label of another class, or an offset that is no number, is a damaged record.
TEST_F(kTrigLegsRecord, DamagedRecords)
{
    kTrigBase notALabel;
    // Each record has one fault. The first has a baseline where label A belongs; the second has
    // null labels, which are valid, so only the NaN offset can make it fail.
    const Bytes cases[] = {
        Concat({Bytes{1}, EmptyShapeRecord(3), Long(0), Measurements(SPoint(0, 0), SPoint(100, 0), 60, 60, 1, 0.0),
                StoreObject(notALabel), Word(0)}),
        Concat({Bytes{1}, EmptyShapeRecord(3), Long(0),
                Measurements(SPoint(0, 0), SPoint(100, 0), 60, 60, 1, std::numeric_limits<double>::quiet_NaN()),
                Word(0), Word(0)}),
    };
    for (const Bytes& bytes : cases) {
        // A new point for each record, so that nothing left by a load that threw can affect the
        // next case.
        kTrigLegs point;
        EXPECT_THROW(LoadBytes(bytes, [&](CArchive& ar) { point.Serialize(ar); }), CArchiveException);
    }
}

// --- the point ---------------------------------------------------------------------------

class kTrigLegsPoint : public ShapeWorld
{
protected:
    void SetUp() override
    {
        ShapeWorld::SetUp();
        SetString(67, "Change Print Status");
    }
    kTrigLegs& Point() { return Shape<kTrigLegs>(); }
    // Runs the LEGLENGTH verb on the shape's path, with a and b as the new lengths of leg A and
    // leg B in drawing units.
    int Legs(int a, int b)
    {
        kCmdRecord record(m_context.get(), "LEGLENGTH");
        record.m_nValue1 = a;
        record.m_nValue2 = b;
        return m_drawing->ExecuteOnPath(record, ShapePath());
    }
    // The point drawn once, so that its label texts are those of this window.
    void Show()
    {
        // With its print flag at 0 a point draws only in the editor window, so the editor flag is
        // raised for this one draw. It is lowered afterwards whatever it was before.
        m_sdc->m_bEditorWindow = TRUE;
        Point().Draw(*m_sdc);
        m_sdc->m_bEditorWindow = FALSE;
    }
};

TEST_F(kTrigLegsPoint, RebuildFindsThePointOrKeepsTheLegs)
{
    struct Case {
        const char* what;
        SPoint a;
        SPoint b;
        int legA;
        int legB;
        SPoint p;
        bool labels;
    };
    // Only the first case is a triangle. In the next two the legs merely touch: 40 + 60 = 100 and
    // 150 - 50 = 100. Both count as not meeting, so P goes to the middle (50, 0) and not to (40,
    // 0) or (150, 0). With A = B there is no baseline to build on, and P stays at that point.
    const Case cases[] = {
        {"60/60 on the left", SPoint(0, 0), SPoint(100, 0), 60, 60, SPoint(50, 33), true},
        {"touching", SPoint(0, 0), SPoint(100, 0), 40, 60, SPoint(50, 0), false},
        {"differing by the baseline", SPoint(0, 0), SPoint(100, 0), 150, 50, SPoint(50, 0), false},
        {"A = B", SPoint(10, 10), SPoint(10, 10), 5, 5, SPoint(10, 10), false},
    };
    for (const Case& c : cases) {
        FreshDrawing();
        // The third point lies 50 above A, which puts the new point on the upper side; that is why
        // the first case expects y = 33 and not -33.
        Add(AttachedPoint(c.a, c.b, SPoint(c.a.x + 1, c.a.y + 50)));
        Show();
        ExpectOneStep(c.what, [&] { Legs(c.legA, c.legB); }, true, "SetLegLength");
        EXPECT_EQ(Point().GetP(), c.p) << c.what;
        EXPECT_EQ(Point().LabelA() != nullptr, c.labels) << c.what;
        EXPECT_EQ(Point().LabelB() != nullptr, c.labels) << c.what;
        // The measured legs are never overwritten.
        EXPECT_EQ(Point().GetLegA(), c.legA) << c.what;
        EXPECT_EQ(Point().GetLegB(), c.legB) << c.what;
    }
}

TEST_F(kTrigLegsPoint, VerbsAreOneStepEach)
{
    Add(AttachedPoint(SPoint(0, 0), SPoint(100, 0), SPoint(50, 50)));
    // 60 and 60 span the baseline of 100, so the point has labels; the callout style verb below
    // needs them.
    Legs(60, 60);
    Show();
    EXPECT_EQ(Point().GetP(), SPoint(50, 33));
    ExpectOneStep("flip", [&] { Verb("FLIPTRIG"); }, true, "SetTrigDirection");
    // The flip keeps both legs and turns only the side from 1 to 0, so P moves to its mirror image
    // across the baseline.
    EXPECT_EQ(Point().GetP(), SPoint(50, -33));
    EXPECT_EQ(Point().GetSide(), 0);
    ExpectOneStep("print flag", [&] { Verb("PRINTFLAG", 0x101); }, true, "Change Print Status");
    EXPECT_EQ(Point().GetPrintFlag(), 1);
    Show();
    ExpectOneStep("callout style", [&] { Verb("CHANGECALLOUTSTYLE"); }, true, "Change Callout Style");
    // One verb changes both labels within a single step, so one undo covers the pair.
    EXPECT_EQ(Point().LabelA()->Style(), kCallout::kTextOnly);
    EXPECT_EQ(Point().LabelB()->Style(), kCallout::kTextOnly);
    // Without labels the style verb does nothing at all.
    Legs(10, 10);
    // Legs of 10 and 10 cannot span 100, so the labels are gone, and a verb with nothing to change
    // must not leave an empty step in the history.
    ExpectNoStep("no labels", [&] { Verb("CHANGECALLOUTSTYLE"); });
}

TEST_F(kTrigLegsPoint, LabelsNameTheirLegsAndOutputNeedsThePrintFlag)
{
    Add(AttachedPoint(SPoint(0, 0), SPoint(240, 0), SPoint(50, 50)));
    // The legs differ on purpose: had they been equal, labels swapped between A and B would still
    // show the right lengths.
    Legs(180, 120);
    WorldCallSdc dc(&m_dc, kUsScale, m_world.Store());
    dc.SetZoom(1.0, kWindow, SPoint(0, 0));
    dc.m_bEditorWindow = FALSE;
    Point().Draw(dc);
    EXPECT_TRUE(dc.segments.empty()) << "print flag 0: nothing on output";
    dc.m_bEditorWindow = TRUE;
    Point().Draw(dc);
    // A lower bound, since the labels may add segments of their own. The legs have to come first:
    // leg A from A to P, then the one that ends at B.
    ASSERT_GE(dc.segments.size(), 2u);
    EXPECT_EQ(dc.segments[0].from, SPoint(0, 0));
    EXPECT_EQ(dc.segments[0].to, Point().GetP());
    EXPECT_EQ(dc.segments[1].to, SPoint(240, 0));
    EXPECT_EQ(Point().LabelA()->Text(), "A: " + kUsScale.FormatLengthForUser(180, m_world.Store()));
    EXPECT_EQ(Point().LabelB()->Text(), "B: " + kUsScale.FormatLengthForUser(120, m_world.Store()));
}

TEST_F(kTrigLegsPoint, TransformsKeepTheMeasurements)
{
    std::unique_ptr<kTrigLegs> point(AttachedPoint(SPoint(0, 0), SPoint(50, 0), SPoint(10, 10)));
    {
        // This point belongs to no drawing, so the record has no context and the group is built on
        // a local environment. The environment is declared before the group, so it is destroyed
        // after it.
        kCmdRecord record(nullptr, "LEGLENGTH");
        record.m_nValue1 = 30;
        record.m_nValue2 = 40;
        kEnvironment environment;
        kCmdGroup group(environment);
        point->ExecuteCommand(record, group);
    }
    // A baseline of 50 with legs of 30 and 40 is a right triangle, so P comes out at exactly (18,
    // 24). The transforms below each start from a copy of this point.
    const SPoint p = point->GetP();
    kTrigLegs scaled(*point);
    scaled.Scale(2.0);
    EXPECT_EQ(scaled.GetLegA(), 60);
    EXPECT_EQ(scaled.GetLegB(), 80);
    // The scaled legs rebuild P near (36, 48). The tolerance allows for rounding, as P is found
    // again from whole-number legs and ends instead of being scaled itself.
    EXPECT_NEAR(scaled.GetP().Distance(SPoint(p.x * 2, p.y * 2)), 0.0, 2.0);

    kTrigLegs mirrored(*point);
    mirrored.Transform(kShape::MirrorMatrix(SPoint(0, -20), SPoint(10, -20)));
    EXPECT_EQ(mirrored.GetSide(), 0) << "a mirror turns the side over";
    // Mirroring about the line y = -20 sends y to -40 - y, so P goes from (18, 24) to (18, -64).
    // Had the side stayed 1, the rebuilt P would lie on the wrong side of the mirrored baseline.
    EXPECT_NEAR(mirrored.GetP().Distance(SPoint(p.x, -40 - p.y)), 0.0, 1.5);
    EXPECT_EQ(mirrored.GetLegA(), 30);

    kTrigLegs turned(*point);
    turned.Rotate(1.0, SPoint(0, 0));
    EXPECT_EQ(turned.GetSide(), 1) << "a rotation keeps it";
    // The centre of the turn is A itself, so P stays one leg A, 30 units, away from it whatever
    // the angle.
    EXPECT_NEAR(turned.GetP().Distance(SPoint(0, 0)), 30.0, 1.5);

    kTrigLegs flipped(*point);
    flipped.FlipHAbout(100);
    EXPECT_EQ(flipped.GetSide(), 0);
    // Flipping about x = 100 sends x to 200 - x, so P goes from 18 to 182 and keeps its height.
    EXPECT_NEAR(flipped.GetP().Distance(SPoint(200 - p.x, p.y)), 0.0, 1.5) << "the mirror image";
}

// --- placing and editing through the drawing ----------------------------------------------

class kTrigLegsPlacement : public ToolDragWorld
{
protected:
    void SetUp() override
    {
        ToolDragWorld::SetUp();
        SetString(67, "Change Print Status");
    }
    int AddBaseline(const SPoint& a, const SPoint& b) { return Layer()->AddShape(new kTrigBase(a, b), false); }
    // The point tool: the layer creates a point through its creation steps.
    void PointTool() { Layer()->SetTool(new kTrigLegs); }
    kTrigLegs* Point() { return Member<kTrigLegs>(); }
    // The layer's tool is the point being created. The result is null when no tool is set or when
    // the tool is of another class.
    kTrigLegs* Preview() { return dynamic_cast<kTrigLegs*>(Layer()->GetTool()); }
    // Counts the requests for the leg length dialog posted since the list was last cleared.
    // Placing a point posts one as well, so tests that count a later request clear the list first.
    int LegLengthPosts() const
    {
        int n = 0;
        for (const auto& m : m_window.posted)
            n += m.message == kWmCommand && m.wParam == 40007 ? 1 : 0;
        return n;
    }
    void Select(kShape& shape) { Layer()->Members().SelectById(shape.GetId()); }
};

// A new point sits two thirds of its baseline from each end, on the pointer's side, and
// asks for its legs at once.
TEST_F(kTrigLegsPlacement, PressAndReleaseAttachesToTheBaseline)
{
    struct Case {
        const char* what;
        int length;
        int legs;
    };
    // Two thirds of 100 is 66.67, rounded to 67; two thirds of 150 is exactly 100.
    const Case cases[] = {{"100", 100, 67}, {"150", 150, 100}};
    for (const Case& c : cases) {
        BuildDrawing();
        m_window.posted.clear();
        AddBaseline(SPoint(0, 0), SPoint(c.length, 0));
        PointTool();
        ExpectOneStep(
            c.what,
            [&] {
                Press(SPoint(20, -30));
                Release(SPoint(20, -30));
            });
        ASSERT_NE(Point(), nullptr) << c.what;
        EXPECT_EQ(Point()->GetLegA(), c.legs) << c.what;
        EXPECT_EQ(Point()->GetLegB(), c.legs) << c.what;
        EXPECT_EQ(Point()->GetSide(), 0) << c.what << ": below, where the pointer was";
        EXPECT_LT(Point()->GetP().y, 0) << c.what;
        EXPECT_EQ(LegLengthPosts(), 1) << c.what;
    }
}

// The two triangulation tools of the menus: the reference points' tool draws a baseline
// by a drag, the point tool then attaches a point to it with a click.
TEST_F(kTrigLegsPlacement, TheMenuToolsDrawABaselineAndAttachAPointToIt)
{
    // A drag with the baseline tool fixes both ends: the press gives the start and the release the
    // end.
    CreateByDrag(40037, SPoint(0, 0), SPoint(300, 0));
    kTrigBase* baseline = Member<kTrigBase>();
    ASSERT_NE(baseline, nullptr);
    EXPECT_EQ(baseline->GetStartPoint(), SPoint(0, 0));
    EXPECT_EQ(baseline->GetEndPoint(), SPoint(300, 0));

    m_window.posted.clear();
    Command(40036);
    ASSERT_NE(Preview(), nullptr) << "the point tool is chosen";
    ExpectOneStep(
        "point",
        [&] {
            Press(SPoint(100, 40));
            Release(SPoint(100, 40));
        });
    ASSERT_NE(Point(), nullptr);
    // Two thirds of the 300 unit baseline, for both legs.
    EXPECT_EQ(Point()->GetLegA(), 200);
    EXPECT_EQ(Point()->GetLegB(), 200);
    EXPECT_EQ(Point()->GetSide(), 1) << "above, where the pointer was";
    EXPECT_EQ(LegLengthPosts(), 1);
}

TEST_F(kTrigLegsPlacement, PreviewFollowsThePointerAndTheNearestBaseline)
{
    AddBaseline(SPoint(0, 100), SPoint(100, 100));
    AddBaseline(SPoint(0, -100), SPoint(100, -100));
    PointTool();
    const QImage white = Picture();
    Press(SPoint(50, 150));
    ASSERT_NE(Preview(), nullptr);
    // The pointer at y = 150 is 50 from the upper baseline and 250 from the lower one, so the
    // preview attaches to the upper one on the press, before any move.
    EXPECT_EQ(Preview()->GetA(), SPoint(0, 100));
    EXPECT_GT(Preview()->GetP().y, 100) << "above the upper baseline";
    EXPECT_NE(Picture(), white) << "the preview shows";
    Drag(SPoint(50, 120));
    // At y = 80 the pointer is still nearest to the upper baseline, 20 against 180, so only the
    // side changes and A stays where it was.
    Drag(SPoint(50, 80));
    EXPECT_LT(Preview()->GetP().y, 100) << "across the baseline the point follows";
    // Equally near both: the earlier member.
    Drag(SPoint(50, 0));
    EXPECT_EQ(Preview()->GetA(), SPoint(0, 100));
    Drag(SPoint(50, -150));
    EXPECT_EQ(Preview()->GetA(), SPoint(0, -100));
    // Cleared just before the release, so that what is found afterwards comes from the release and
    // not from the moves.
    m_window.invalidated.clear();
    Release(SPoint(50, -150));
    EXPECT_FALSE(m_window.invalidated.empty()) << "the window repaints what the preview left";
    ASSERT_NE(Point(), nullptr);
    EXPECT_TRUE(Point()->Candidates().empty());
}

TEST_F(kTrigLegsPlacement, WithoutABaselineInTheLayerThePointIsDropped)
{
    kLayer* other = m_drawing->AddLayerByName("Other");
    // The only baseline is in another layer. The point looks for candidates in its own layer
    // alone, so it finds none although the pointer is close to this one.
    other->AddShape(new kTrigBase(SPoint(0, 0), SPoint(100, 0)), false);
    const std::vector<BYTE> before = RecordOf(*m_drawing);
    PointTool();
    Press(SPoint(20, 30));
    Release(SPoint(20, 30));
    // The tool is given up along with the point, and the user gets no message; the drawing's
    // record and its history stay as they were.
    EXPECT_EQ(Layer()->GetTool(), nullptr);
    EXPECT_EQ(Point(), nullptr);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(RecordOf(*m_drawing), before);
    EXPECT_TRUE(m_messages.messages.empty());
}

// The posted command opens the dialog; its OK is one step, Cancel none.
TEST_F(kTrigLegsPlacement, LegLengthsAreOneStep)
{
    AddBaseline(SPoint(0, 0), SPoint(240, 0));
    PointTool();
    Press(SPoint(100, 50));
    Release(SPoint(100, 50));
    ASSERT_NE(Point(), nullptr);
    Select(*Point());
    Point()->Draw(*m_sheet);
    ScriptedLegLength dialog;
    ScopedService<kMeasureDialogServices> given(m_drawing->Environment(), &dialog);
    // Replies are used up in order, one for each opening: this Cancel answers the first command
    // and the OK queued below the second.
    dialog.replies.push_back({IDCANCEL, nullptr});
    const std::vector<BYTE> unchanged = RecordOf(*m_drawing);
    Command(40007);
    EXPECT_EQ(RecordOf(*m_drawing), unchanged);
    dialog.replies.push_back({IDOK, [](CLegLengthDlg& d) {
                                  d.m_strLegA = "6 ft";
                                  d.m_strLegB = "7 ft";
                              }});
    ExpectOneStep("OK", [&] { Command(40007); });
    EXPECT_EQ(Point()->GetLegA(), 144);
    EXPECT_EQ(Point()->GetLegB(), 168);
    // These are the texts the dialog opened with, before the reply changed them. 160 units at 24
    // to the foot are 6' 8", so the cancelled first opening left the legs alone. The replies of 6
    // ft and 7 ft become 144 and 168.
    EXPECT_EQ(dialog.opened.back(), (std::pair<std::string, std::string>{"6' 8\"", "6' 8\""}));
    std::string undo;
    m_drawing->History().GetUndoText(undo);
    // The dialog's step is called SetTrigLegLength, while the LEGLENGTH verb records SetLegLength.
    EXPECT_EQ(undo, "Undo SetTrigLegLength");
}

// Dragging the grip at P onto another baseline re-attaches the point there.
TEST_F(kTrigLegsPlacement, ReattachDragResetsTheLegs)
{
    AddBaseline(SPoint(0, 0), SPoint(1000, 0));
    AddBaseline(SPoint(0, -3000), SPoint(1500, -3000));
    PointTool();
    Press(SPoint(500, 400));
    Release(SPoint(500, 400));
    ASSERT_NE(Point(), nullptr);
    Select(*Point());
    // Placing the point already posted one request; clearing it leaves the count below to the
    // re-attach alone.
    m_window.posted.clear();
    const SPoint grip = Point()->GetP();
    ExpectOneStep("re-attach", [&] {
        Press(grip);
        Drag(SPoint(grip.x, grip.y - 100));
        // This spot is 300 below the second baseline, so the point attaches there on side 0. Its
        // legs start afresh at two thirds of 1500, which is 1000, and the old 667 is not kept.
        Drag(SPoint(750, -3300));
        Release(SPoint(750, -3300));
    });
    EXPECT_EQ(Point()->GetA(), SPoint(0, -3000));
    EXPECT_EQ(Point()->GetLegA(), 1000);
    EXPECT_EQ(Point()->GetSide(), 0);
    EXPECT_EQ(LegLengthPosts(), 1);
    EXPECT_TRUE(Point()->Candidates().empty()) << "a drag that ended forgets its candidates";
}

// A label's frame moves alone; its leader stays on the leg's middle.
TEST_F(kTrigLegsPlacement, LabelDragMovesOnlyItsFrame)
{
    AddBaseline(SPoint(0, 0), SPoint(400, 0));
    PointTool();
    Press(SPoint(200, 100));
    Release(SPoint(200, 100));
    ASSERT_NE(Point(), nullptr);
    Select(*Point());
    Point()->Draw(*m_sheet);
    kCallout* label = Point()->LabelA();
    ASSERT_NE(label, nullptr);
    // The starting values are copied out before the drag and the label is fetched again after it,
    // so the checks do not rely on the old label pointer staying valid.
    const SPoint centre = label->Frame().GetCentre();
    const SPoint middle = label->Leader().start;
    const SPoint end = label->Leader().end;
    const SPoint p = Point()->GetP();
    ExpectOneStep("label drag", [&] {
        Press(centre);
        Drag(SPoint(centre.x + 30, centre.y));
        Drag(SPoint(centre.x + 60, centre.y + 40));
        Release(SPoint(centre.x + 60, centre.y + 40));
    });
    // The frame follows the whole way from the press to the last position, (60, 40). Adding up the
    // offsets of the two moves would give (90, 40).
    EXPECT_EQ(Point()->LabelA()->Leader().end, SPoint(end.x + 60, end.y + 40));
    EXPECT_EQ(Point()->LabelA()->Leader().start, middle);
    EXPECT_EQ(Point()->GetP(), p);

    // Its round grip turns the text towards the pointer, snapped to the axes.
    Point()->Draw(*m_sheet);
    Point()->RemoveHandles();
    const SPoint grip = Point()->LabelA()->GetRotateGripPoint(*m_sheet);
    const SPoint frameCentre = Point()->LabelA()->Frame().GetCentre();
    ExpectOneStep("label turn", [&] {
        Press(grip);
        Drag(SPoint(grip.x, grip.y + 20));
        // Straight above the centre of the frame, so the direction from centre to pointer is a
        // quarter turn, the pi / 2 expected below.
        Drag(SPoint(frameCentre.x, frameCentre.y + 400));
        Release(SPoint(frameCentre.x, frameCentre.y + 400));
    });
    EXPECT_NEAR(Point()->LabelA()->TextAngle(), kTruePi / 2, 1e-6);
    EXPECT_EQ(Point()->LabelA()->Leader().start, middle);
    EXPECT_EQ(Point()->GetP(), p);
}

TEST_F(kTrigLegsPlacement, MenuDoubleClickAndProperties)
{
    AddBaseline(SPoint(0, 0), SPoint(400, 0));
    PointTool();
    Press(SPoint(200, 100));
    Release(SPoint(200, 100));
    ASSERT_NE(Point(), nullptr);
    Select(*Point());
    m_window.posted.clear();
    // The middle of leg A, a place on the point's own line and away from its ends.
    const SPoint onLeg = Midpoint(SPoint(0, 0), Point()->GetP());
    Mouse(kMouseEvent::kDoubleClick, 0, onLeg);
    EXPECT_EQ(LegLengthPosts(), 1);

    Mouse(kMouseEvent::kRightUp, 0, onLeg);
    CMenu* menu = m_context->GetPopupMenu();
    ASSERT_NE(menu, nullptr);
    CMenu* items = menu->GetSubMenu(0);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->GetMenuItemID(0), 32774u);
    EXPECT_EQ(items->GetMenuItemID(items->GetMenuItemCount() - 1), 40007u);
    // The menu is kept until it is cleared; left in place, it would make the next check see the
    // old one.
    m_context->ClearPopupMenu();
    Mouse(kMouseEvent::kRightUp, kMouseEvent::kCtrlFlag | kMouseEvent::kShiftFlag, onLeg);
    EXPECT_EQ(m_context->GetPopupMenu(), nullptr) << "none with Ctrl and Shift";

    Command(32774);
    // Asserted first, because calling back() on an empty list is undefined.
    ASSERT_FALSE(m_dialogs.calls.empty());
    EXPECT_EQ(m_dialogs.calls.back().title, "Triangulation Properties");
}
