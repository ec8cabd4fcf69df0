// The shape base: its record, the defaults of its virtual operations, the transforms the
// defaults build, dragging, and the memento blocks of undo.
#include "ServicesWorld.h"
#include "ShapeTestSupport.h"

#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kKeyEvent.h"
#include "common/context/kMouseEvent.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kToolMsgRecord.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksLn.h"
#include "common/styles/ksText.h"
#include "platform/base/CException.h"
#include "platform/services/Cursors.h"
#include "tests/support/common/application/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// --- record --------------------------------------------------------------------------

TEST(kShapeRecord, WritesVersionTwoIdAndStyleHead)
{
    kShape shape;
    // The four bytes of the id all differ, so a swapped or dropped byte shows in the comparison.
    shape.SetId(0x01020304);
    shape.GetStyle().SetLineWidth(7);
    // The style head is spelled out by hand: the width 7 sits in the 16-bit field after the first
    // byte, and the line width flag has to be set along with it.
    const Bytes head = Bytes().u8(1).u16(7).u8(1).u8(kBaseStyle::kFlagLineWidth).u8(0).u16(0);
    EXPECT_EQ(Store(shape), Bytes().u8(2).i32(0x01020304).add(head).data);
}

TEST(kShapeRecord, ReadsEveryVersion)
{
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The id is 41 in each case and the style head that follows is the same; what differs is the
    // way to it. In version 1 the loader has to read and drop the value -99, otherwise the style
    // head would start four bytes too early. Version 3 has no layout of its own and takes that of
    // 2.
    const Case cases[] = {
        {"version 0: the id alone", Bytes().u8(0).i32(41).add(EmptyHeadRecord())},
        {"version 1: an extra value after the id", Bytes().u8(1).i32(41).i32(-99).add(EmptyHeadRecord())},
        {"version 2", Bytes().u8(2).i32(41).add(EmptyHeadRecord())},
        {"a later version reads as 2", Bytes().u8(3).i32(41).add(EmptyHeadRecord())},
    };
    for (const Case& c : cases) {
        kShape shape;
        Load(shape, c.bytes.data);
        EXPECT_EQ(shape.GetId(), 41) << c.name;
        // Written again, every version becomes the current record.
        EXPECT_EQ(Store(shape), ShapeRecord(41).data) << c.name;
    }
}

TEST(kShapeRecord, StyleChainRoundTrips)
{
    ShapeTestBox box(SRect(-5, 8, 20, -3), 77);
    box.SetId(12);
    box.GetStyle().SetLineColor(0x0000FF);
    box.SetAttribute("Class", "Car");
    const std::vector<BYTE> bytes = Store(box);
    ShapeTestBox read;
    Load(read, bytes);
    EXPECT_EQ(read.GetId(), 12);
    EXPECT_EQ(read.m_rect, box.m_rect);
    EXPECT_EQ(read.GetAttribute("Class"), "Car");
    // Equal bytes on a second store also cover what is not compared above, such as the line
    // colour.
    EXPECT_EQ(Store(read), bytes);
}

TEST(kShapeRecord, EveryTruncationFailsCleanly)
{
    ShapeTestBox box(SRect(1, 2, 3, 4), 5);
    box.GetStyle().SetLineColor(0x123456);
    box.SetAttribute("Label", "A");
    const std::vector<BYTE> bytes = Store(box);
    // The cut lengths run from 0 to one byte less than the whole record, so the empty input is
    // covered as well as a cut inside the id, the style chain and the last field. Each round reads
    // into a new shape, since a failed load may leave the old one half filled.
    for (size_t n = 0; n < bytes.size(); ++n) {
        ShapeTestBox read;
        const std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(Load(read, cut), CArchiveException) << n << " bytes";
    }
}

TEST(kShapeRecord, RunTimeClass)
{
    const CRuntimeClass* cls = CRuntimeClass::FromName("kShape");
    ASSERT_EQ(cls, RUNTIME_CLASS(kShape));
    // The schema of the runtime class is 1 although the record starts with the version byte 2: the
    // two are separate numbers, and raising one does not raise the other.
    EXPECT_EQ(cls->m_wSchema, 1u);
    // CreateObject hands over a new object that the caller has to delete, hence the smart pointer.
    std::unique_ptr<CObject> made(cls->CreateObject());
    ASSERT_TRUE(made && made->IsKindOf(RUNTIME_CLASS(kShape)));
    EXPECT_EQ(static_cast<kShape*>(made.get())->GetId(), 0);
}

// --- defaults ------------------------------------------------------------------------

TEST(kShapeDefaults, PlainShapeAnswers)
{
    kShape shape;
    kShape& s = shape;
    // The rectangle starts out non-zero, so the null result below shows that GetBounds wrote to it
    // and did not just leave it alone.
    SRect bounds(1, 1, 1, 1);
    s.GetBounds(bounds);
    EXPECT_TRUE(bounds.IsNull());
    EXPECT_EQ(s.GetId(), 0);
    EXPECT_EQ(s.GetStyle().GetNext(), nullptr);
    // The largest 32-bit integer stands for "nowhere near": a shape without extent is beyond the
    // reach of any ordinary tolerance, which is why the hit test below misses even with 100.
    EXPECT_EQ(s.Distance(SPoint(0, 0)), 2147483647.0);
    EXPECT_FALSE(s.HitTest(SPoint(0, 0), 100.0));
    EXPECT_EQ(s.Centre(), SPoint(0, 0));
    EXPECT_EQ(s.Clone(), nullptr);
    const kEnvironment bare;
    EXPECT_EQ(s.CloneForUngroup(bare), nullptr);
    kMouseEvent event(nullptr, kMouseEvent::kLeftDown, 0, SPoint(), SPoint());
    EXPECT_EQ(s.CreateStep(event), kShape::kCreateNothing);
    EXPECT_FALSE(s.IsCreating());
    EXPECT_FALSE(s.IsDragging());
    EXPECT_EQ(s.ClassCode(), 0);
    EXPECT_EQ(s.PropertyBarId(), 0);
    EXPECT_EQ(s.GetText(), "");
    std::string text;
    EXPECT_FALSE(s.GetHintText(text));
    EXPECT_FALSE(s.OnUpdateCommand(32771, text));
    kToolMsgRecord record(nullptr, kToolMsgRecord::kDrop, SPoint());
    EXPECT_EQ(s.FindToolMessageTarget(record, 10.0), nullptr);
    EXPECT_EQ(s.QueryToolMessage(record), nullptr);
    EXPECT_FALSE(s.IsStreetComponent());
    EXPECT_FALSE(s.CarriesShapes());
    EXPECT_FALSE(s.IsLayer());
    EXPECT_FALSE(s.IsSymbol());
    // A plain shape answers the casts to shape with itself and those to a layer, a closed figure
    // or a line with null, so callers can use the result as a type test.
    EXPECT_EQ(s.AsShape(), &shape);
    EXPECT_EQ(s.AsShape2(), &shape);
    EXPECT_EQ(s.AsLayer(), nullptr);
    EXPECT_EQ(s.AsClosedFigureShape(), nullptr);
    EXPECT_EQ(s.AsLineShape(), nullptr);
    EXPECT_EQ(s.CreateCursor(), LoadResourceCursor(98));
    EXPECT_EQ(s.CreateCursor2(), LoadResourceCursor(98));
    EXPECT_EQ(s.RemoveHandles(), 0);
}

TEST(kShapeDefaults, FindByPathAnswersOnlyAtTheEnd)
{
    kShape shape;
    const kIndexPath path{3, 4};
    // The two numbers are the place reached in the path and the place where it ends. At 2 of 2
    // nothing is left to look up and the shape answers with itself; at 1 of 2 an id remains, and a
    // shape without members has nowhere to look for it.
    EXPECT_EQ(shape.FindByPath(path, 2, 2), &shape);
    EXPECT_EQ(shape.FindByPath(path, 1, 2), nullptr);
    EXPECT_EQ(shape.FindByPath2(path, 0, 0), &shape);
    EXPECT_EQ(shape.FindByPath2(path, 0, 2), nullptr);
}

TEST(kShapeDefaults, AddIdToAppendsTheOwnId)
{
    kShape shape;
    shape.SetId(9);
    // The path already holds an id, so replacing it would be told apart from appending to it.
    kIndexPath path{1};
    EXPECT_TRUE(shape.AddIdTo(path));
    EXPECT_EQ(path, (kIndexPath{1, 9}));
}

// The reach is max(tolerance, line width / 2 + 1), the halving in integers.
TEST(kShapeDefaults, HitTestReach)
{
    struct Case {
        const char* name;
        WORD width;
        double tolerance;
        SPoint hit;
        // In the first four cases the miss lies exactly on the reach, so a distance equal to the
        // reach no longer hits. Width 7 reaches 4: 3 hits and 4 misses. In the last case the hit
        // (1, 1) is 1.41 away, under the tolerance of 1.5, and would be lost if that were cut to
        // 1.
        SPoint miss;
    };
    // The box is the point at the origin: the distance to (d, 0) is d.
    const Case cases[] = {
        {"width 0", 0, 0.5, SPoint(0, 0), SPoint(1, 0)},
        {"width 7: 7 / 2 + 1 = 4", 7, 0.5, SPoint(3, 0), SPoint(4, 0)},
        {"width 8", 8, 0.5, SPoint(4, 0), SPoint(5, 0)},
        {"the tolerance when larger", 0, 6.0, SPoint(5, 0), SPoint(6, 0)},
        {"the tolerance is not rounded", 0, 1.5, SPoint(1, 1), SPoint(2, 0)},
    };
    for (const Case& c : cases) {
        ShapeTestBox box(SRect(0, 0, 0, 0));
        box.GetStyle().SetLineWidth(c.width);
        EXPECT_TRUE(box.HitTest(c.hit, c.tolerance)) << c.name;
        EXPECT_FALSE(box.HitTest(c.miss, c.tolerance)) << c.name;
    }
}

TEST(kShapeDefaults, BoundsQueries)
{
    // Rectangles are given as left, top, right, bottom with y growing upwards, so the top 20 is
    // above the bottom -4. The centre is ((-10 + 30) / 2, (20 - 4) / 2) = (10, 8).
    ShapeTestBox box(SRect(-10, 20, 30, -4));
    EXPECT_EQ(box.CentreX(), 10);
    EXPECT_EQ(box.CentreY(), 8);
    EXPECT_EQ(box.Centre(), SPoint(10, 8));
    // A rectangle equal to the bounds still counts as holding the shape; moving its left edge in
    // by one unit, as in the next line, is enough to leave the shape outside.
    EXPECT_TRUE(box.IsInside(SRect(-10, 20, 30, -4)));
    EXPECT_FALSE(box.IsInside(SRect(-9, 20, 30, -4)));
    EXPECT_TRUE(box.Intersects(SRect(30, 40, 50, 20))); // a touching corner counts
    EXPECT_FALSE(box.Intersects(SRect(31, 40, 50, 20)));
}

// The moves the defaults derive from the bounds.
TEST(kShapeDefaults, MovesFromTheBounds)
{
    const SRect start(-10, 20, 30, -4);
    struct Case {
        const char* name;
        void (*act)(kShape&);
        SSize offset;
    };
    // Each offset is the target less the matching side of the bounds: AlignBottom gives 50 - (-4)
    // = 54, AlignLeft 50 - (-10) = 60, and MoveCentreTo (100 - 10, 100 - 8). MoveAlong goes 10
    // units along a direction of length 50, so it takes a fifth of (30, 40), which is (6, 8).
    const Case cases[] = {
        {"MoveCentreTo", [](kShape& s) { s.MoveCentreTo(SPoint(100, 100)); }, SSize(90, 92)},
        {"AlignTop", [](kShape& s) { s.AlignTop(50); }, SSize(0, 30)},
        {"AlignBottom", [](kShape& s) { s.AlignBottom(50); }, SSize(0, 54)},
        {"AlignLeft", [](kShape& s) { s.AlignLeft(50); }, SSize(60, 0)},
        {"AlignRight", [](kShape& s) { s.AlignRight(50); }, SSize(20, 0)},
        {"MoveAlong", [](kShape& s) { s.MoveAlong(SPoint(0, 0), SPoint(30, 40), 10.0); }, SSize(6, 8)},
    };
    for (const Case& c : cases) {
        ShapeTestBox box(start);
        c.act(box);
        // The box records each move it is asked for. One entry means the default worked out the
        // whole offset first and did not move in x and y separately.
        ASSERT_EQ(box.moves.size(), 1u) << c.name;
        EXPECT_EQ(box.moves[0], c.offset) << c.name;
    }
}

// Where the matrix takes a point (row vector on the left).
SPoint Apply(const Matrix& m, const SPoint& p)
{
    SPoint q = p;
    // Transform changes the point in place, so it works on the copy and the caller's point stays
    // as it was.
    q.Transform(m);
    return q;
}

TEST(kShapeDefaults, RotationAboutTheCentreKeepsDistances)
{
    ShapeTestBox box(SRect(0, 100, 200, 0));
    box.RotateAboutCentre(kDegreesToRadians * 90);
    ASSERT_EQ(box.transforms.size(), 1u);
    const Matrix& m = box.transforms[0];
    // The centre stays; a point a quarter turn counter-clockwise further on.
    EXPECT_EQ(Apply(m, SPoint(100, 50)), SPoint(100, 50));
    // The centre is (100, 50). The offset (100, 0) turns into (0, 100) and gives (100, 150);
    // below, the offset (0, -50) turns into (50, 0) and gives (150, 50).
    EXPECT_EQ(Apply(m, SPoint(200, 50)), SPoint(100, 150));
    EXPECT_EQ(Apply(m, SPoint(100, 0)), SPoint(150, 50));
}

TEST(kShapeDefaults, FlipsMirrorAboutTheAxis)
{
    struct Case {
        const char* name;
        SRect bounds;
        void (*act)(kShape&);
        // Points and their mirror images.
        std::vector<std::pair<SPoint, SPoint>> pairs;
    };
    // Mirroring about an axis at a sends x to 2a - x: about 10, the point 15 goes to 5 and -20 to
    // 40. The plain flips take the middle of the bounds, so FlipH of 0 to 100 sends x to 100 - x.
    // The same holds for y in the vertical flips.
    const Case cases[] = {
        {"FlipH about the centre", SRect(0, 40, 100, 0), [](kShape& s) { s.FlipH(); },
         {{SPoint(0, 10), SPoint(100, 10)}, {SPoint(30, 40), SPoint(70, 40)}}},
        {"FlipHAbout 10", SRect(0, 40, 100, 0), [](kShape& s) { s.FlipHAbout(10); },
         {{SPoint(15, 3), SPoint(5, 3)}, {SPoint(-20, 7), SPoint(40, 7)}}},
        {"FlipV about the centre", SRect(0, 40, 100, 0), [](kShape& s) { s.FlipV(); },
         {{SPoint(5, 0), SPoint(5, 40)}, {SPoint(50, 30), SPoint(50, 10)}}},
        {"FlipVAbout -5", SRect(0, 40, 100, 0), [](kShape& s) { s.FlipVAbout(-5); },
         {{SPoint(5, 0), SPoint(5, -10)}}},
        // Bounds without height or width still give the axis asked for.
        {"FlipH of a flat shape", SRect(0, 0, 100, 0), [](kShape& s) { s.FlipH(); },
         {{SPoint(0, 0), SPoint(100, 0)}, {SPoint(20, 5), SPoint(80, 5)}}},
        {"FlipV of a thin shape", SRect(0, 40, 0, 0), [](kShape& s) { s.FlipV(); },
         {{SPoint(0, 0), SPoint(0, 40)}, {SPoint(5, 10), SPoint(5, 30)}}},
    };
    for (const Case& c : cases) {
        ShapeTestBox box(c.bounds);
        c.act(box);
        ASSERT_EQ(box.transforms.size(), 1u) << c.name;
        for (const auto& [p, image] : c.pairs) {
            EXPECT_EQ(Apply(box.transforms[0], p), image) << c.name;
            // A mirror undoes itself, so the image has to lead back to the point under the same
            // matrix.
            EXPECT_EQ(Apply(box.transforms[0], image), p) << c.name;
        }
    }
}

TEST(kShapeDefaults, MirrorMatrixOfASlantedAxis)
{
    // The line y = x: mirroring swaps the coordinates.
    const Matrix m = kShape::MirrorMatrix(SPoint(0, 0), SPoint(100, 100));
    // The two axis points are about 141 units apart. That length must drop out of the matrix, or
    // the image would be scaled as well as mirrored.
    EXPECT_EQ(Apply(m, SPoint(30, 10)), SPoint(10, 30));
    EXPECT_EQ(Apply(m, SPoint(-50, 20)), SPoint(20, -50));
}

TEST(kShapeDefaults, DrawIfVisibleTestsTheBounds)
{
    Sdc dc{ModuleSettings()};
    struct Case {
        const char* name;
        SRect bounds;
        SRect handleBounds;
        SRect clip;
        bool drawn;
    };
    // Touching counts as visible, as the second case shows, where the rectangles share the corner
    // (10, 10) alone. When the bounds are null the bounds with handles are tested in their place,
    // so a shape that has just its handles to show is still drawn.
    const Case cases[] = {
        {"overlapping", SRect(0, 10, 10, 0), SRect(), SRect(5, 20, 20, 5), true},
        {"touching edges", SRect(0, 10, 10, 0), SRect(), SRect(10, 20, 20, 10), true},
        {"apart", SRect(0, 10, 10, 0), SRect(), SRect(11, 20, 20, 11), false},
        {"null bounds: the bounds with handles", SRect(), SRect(100, 110, 110, 100), SRect(105, 120, 120, 105),
         true},
        {"null bounds apart from the clip", SRect(), SRect(100, 110, 110, 100), SRect(0, 5, 5, 0), false},
    };
    for (const Case& c : cases) {
        ShapeTestBox box(c.bounds);
        box.m_handleRect = c.handleBounds;
        box.SetId(1);
        // The log is reached through the class and not through the box, so it has to be emptied
        // for each case before its size says anything.
        ShapeTestBox::Log().clear();
        EXPECT_EQ(box.DrawIfVisible(dc, c.clip), c.drawn ? 1 : 0) << c.name;
        EXPECT_EQ(ShapeTestBox::Log().size(), c.drawn ? 1u : 0u) << c.name;
        // The overlay follows the same visibility test as the drawing, but it is counted in the
        // box and not in the log.
        EXPECT_EQ(box.DrawOverlayIfVisible(dc, c.clip), c.drawn ? 1 : 0) << c.name;
        EXPECT_EQ(box.overlays, c.drawn ? 1 : 0) << c.name;
    }
}

TEST(kShapeDefaults, TextSizeProperty)
{
    ShapeTestBox box;
    box.SetProperty("TxtSize", "1.2"); // no text style: none is made
    EXPECT_EQ(box.GetStyle().FindText(), nullptr);
    kFontRec font;
    font.lfHeight = -240;
    box.GetStyle().GetOrAddText(font, 0, 0)->SetFont(font);
    // An unknown property name and a factor of zero are both answered with 0 and must leave the
    // font alone: the height checked at the end is 1.2 times the original -240, which is -288.
    EXPECT_EQ(box.SetProperty("Other", "1.2"), 0);
    EXPECT_EQ(box.SetProperty("TxtSize", "0"), 0);
    EXPECT_EQ(box.SetProperty("TxtSize", "1.2"), 1);
    kFontRec scaled;
    ASSERT_TRUE(box.GetStyle().FindText()->GetFont(scaled));
    EXPECT_EQ(scaled.lfHeight, -288);
}

// --- dragging ------------------------------------------------------------------------

TEST(kShapeDrag, MovesWithTheTrackerFromTheAnchor)
{
    ServicesWorld world;
    kSettings& settings = world.Store();
    ShapeTestBox box(SRect(0, 10, 10, 0));
    box.DragTo(SPoint(50, 50), settings); // no tracker: nothing
    EXPECT_TRUE(box.moves.empty());
    // The event carries the pointer (7, 7) and the anchor (5, 5). The first step below is (8, 9) -
    // (5, 5) = (3, 4), so the drag counts from the anchor; the second counts from the last point,
    // (18, 4) - (8, 9) = (10, -5).
    kMouseEvent down(nullptr, kMouseEvent::kLeftDown, 0, SPoint(7, 7), SPoint(5, 5));
    box.BeginDrag(down);
    ASSERT_TRUE(box.IsDragging());
    box.DragTo(SPoint(8, 9), settings);
    box.DragTo(SPoint(18, 4), settings);
    EXPECT_EQ(box.moves, (std::vector<SSize>{SSize(3, 4), SSize(10, -5)}));
    EXPECT_EQ(box.m_rect, SRect(13, 9, 23, -1));
    // The tracker keeps the geometry from before the drag.
    ShapeTestBox before;
    // The block taken from the tracker belongs to the caller, who frees it after the restore.
    HGLOBAL memento = box.GetStyle().FindDragTracker()->TakeMemento();
    EXPECT_TRUE(before.RestoreGeometry(memento));
    GlobalFree(memento);
    EXPECT_EQ(before.m_rect, SRect(0, 10, 10, 0));
}

// --- routing -------------------------------------------------------------------------

// The member's id is on the stack while it handles the event, and gone afterwards.
TEST(kShapeRouting, MemberIdOnThePathWhileItHandles)
{
    kEnvironment environment;
    kCmdGroup group(environment);
    group.PushPath(3); // the container's own
    ShapeTestBox member;
    member.SetId(8);
    kKeyEvent key(nullptr, kKeyEvent::kKeyDown, 0x25, 1, 0);
    kMouseEvent mouse(nullptr, kMouseEvent::kLeftDown, 0, SPoint(), SPoint());
    kCommandEvent command(nullptr, 32771);
    kToolMsgRecord tool(nullptr, kToolMsgRecord::kDrop, SPoint());
    RouteKey(member, key, group);
    RouteMouseEvent(member, mouse, group);
    RouteCommand(member, command, group);
    member.ForwardCommand2(tool, group);
    // Four routes, for key, mouse, command and tool message, each saw the container's id 3
    // followed by the member's 8. The stack is back to 3 afterwards, so a push left behind by one
    // route would show up in the next.
    EXPECT_EQ(member.routed, std::vector<kIndexPath>(4, kIndexPath{3, 8}));
    EXPECT_EQ(group.GetPathStack(), kIndexPath{3});

    // A named command runs on the root with the whole path pushed.
    member.routed.clear();
    kCmdRecord record(nullptr, "LINECOLOR");
    // The given path takes the place of the member's own id: the stack reads 3, 1, 4, 6 while the
    // command runs, and the 8 does not appear.
    ExecuteAlongPath(member, record, kIndexPath{1, 4, 6}, group);
    EXPECT_EQ(member.routed, std::vector<kIndexPath>{kIndexPath({3, 1, 4, 6})});
    EXPECT_EQ(group.GetPathStack(), kIndexPath{3});
}

// A named command's record reaches the shape whole: three texts and four numbers (the
// third as the font record), each cleared until the sender fills it.
TEST(kShapeRouting, ANamedCommandCarriesEveryTextAndNumber)
{
    class Keeper : public ShapeTestBox
    {
    public:
        // The record arrives by reference, so a copy is kept to look at after the call.
        void ExecuteCommand(kCmdRecord& record, kCmdGroup&) override { seen = record; }
        kCmdRecord seen;
    };
    const kCmdRecord fresh;
    EXPECT_EQ(fresh.GetContext(), nullptr);
    EXPECT_TRUE(fresh.GetVerb().empty() && fresh.GetArg1().empty() && fresh.GetArg2().empty() &&
                fresh.GetArg3().empty());
    EXPECT_EQ(fresh.m_nValue1, 0);
    EXPECT_EQ(fresh.m_nValue2, 0);
    EXPECT_FALSE(fresh.m_font.has_value());
    EXPECT_EQ(fresh.m_nValue4, 0);

    kEnvironment environment;
    kCmdGroup group(environment);
    Keeper member;
    kCmdRecord record(nullptr, "FONT");
    record.m_strArg1 = "HORZ";
    record.m_strArg2 = "Second";
    record.m_strArg3 = "third as typed";
    record.m_nValue1 = -1;
    record.m_nValue2 = 2;
    // The font is optional and empty in a fresh record, so it has to be given a value before its
    // height can be set.
    record.m_font = kFontRec();
    record.m_font->lfHeight = -240;
    // This is the smallest 32-bit integer. It is written as a difference because 2147483648 alone
    // does not fit an int.
    record.m_nValue4 = -2147483647 - 1;
    ExecuteAlongPath(member, record, kIndexPath{1}, group);
    EXPECT_EQ(member.seen.GetVerb(), "FONT");
    EXPECT_EQ(member.seen.GetArg1(), "HORZ");
    EXPECT_EQ(member.seen.GetArg2(), "Second");
    EXPECT_EQ(member.seen.GetArg3(), "third as typed");
    EXPECT_EQ(member.seen.m_nValue1, -1);
    EXPECT_EQ(member.seen.m_nValue2, 2);
    ASSERT_TRUE(member.seen.m_font.has_value());
    EXPECT_EQ(member.seen.m_font->lfHeight, -240);
    EXPECT_EQ(member.seen.m_nValue4, -2147483647 - 1);
}

// --- mementos ------------------------------------------------------------------------

TEST(kShapeMemento, StateRestoresAndIsNeverConsumed)
{
    ShapeTestBox box(SRect(1, 2, 3, 4), 10);
    box.SetId(5);
    box.GetStyle().SetLineColor(0xFF);
    HGLOBAL block = box.SaveState();
    ASSERT_NE(block, nullptr);
    const size_t size = GlobalSize(block);
    const std::vector<BYTE> saved = Store(box);

    // The second pass restores from the same block once more, so a restore that used up, freed or
    // resized the block would fail there. In each pass the rectangle, value, id and style are
    // spoiled first, which leaves the block as their one source.
    for (int pass = 0; pass < 2; ++pass) {
        box.m_rect = SRect(9, 9, 9, 9);
        box.m_value = 0;
        box.SetId(99);
        box.GetStyle().Reset();
        ASSERT_TRUE(box.RestoreState(block)) << pass;
        EXPECT_EQ(Store(box), saved) << pass;
        EXPECT_EQ(GlobalSize(block), size) << pass;
    }
    GlobalFree(block);
}

TEST(kShapeMemento, NullAndDamagedBlocksLeaveTheShape)
{
    ShapeTestBox box(SRect(1, 2, 3, 4), 10);
    box.SetAttribute("Label", "kept");
    const std::vector<BYTE> before = Store(box);
    EXPECT_FALSE(box.RestoreState(nullptr));
    EXPECT_FALSE(box.RestoreGeometry(nullptr));
    EXPECT_EQ(Store(box), before);

    // A state block cut short: the shape is put back as it was.
    ShapeTestBox other(SRect(7, 7, 7, 7), 3);
    other.SetAttribute("Label", "other");
    const std::vector<BYTE> otherBytes = Store(other);
    // The record lacks its last three bytes, so much of the other shape can be read before the
    // failure. Without putting the old state back, the box would be left with parts of the other
    // shape, such as its label.
    HGLOBAL cut = GlobalAlloc(GMEM_MOVEABLE, otherBytes.size() - 3);
    std::memcpy(GlobalLock(cut), otherBytes.data(), otherBytes.size() - 3);
    GlobalUnlock(cut);
    EXPECT_FALSE(box.RestoreState(cut));
    EXPECT_EQ(Store(box), before);
    GlobalFree(cut);

    // A geometry block too short for the rectangle.
    HGLOBAL shortGeometry = GlobalAlloc(GMEM_MOVEABLE, 10);
    // A rectangle takes 16 bytes and the block has 10. The filler 0x7F would show as huge
    // coordinates if a partly read rectangle were kept.
    std::memset(GlobalLock(shortGeometry), 0x7F, 10);
    GlobalUnlock(shortGeometry);
    EXPECT_FALSE(box.RestoreGeometry(shortGeometry));
    EXPECT_EQ(Store(box), before);
    GlobalFree(shortGeometry);
}

TEST(kShapeMemento, GeometryOnly)
{
    ShapeTestBox box(SRect(1, 2, 3, 4), 10);
    HGLOBAL block = box.SaveGeometry();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u); // the rectangle alone
    box.m_rect = SRect();
    box.m_value = 11;
    ASSERT_TRUE(box.RestoreGeometry(block));
    EXPECT_EQ(box.m_rect, SRect(1, 2, 3, 4));
    EXPECT_EQ(box.m_value, 11); // not part of the geometry
    GlobalFree(block);
}

TEST(kShapeMemento, ObjectBlocksHoldShapesOnly)
{
    EXPECT_EQ(kShape::LoadObjectFromGlobal(nullptr), nullptr);

    ShapeTestBox box(SRect(1, 2, 3, 4), 10);
    box.SetId(3);
    HGLOBAL block = kShape::SaveObjectToGlobal(&box);
    ASSERT_NE(block, nullptr);
    const size_t size = GlobalSize(block);
    for (int pass = 0; pass < 2; ++pass) {
        // Each load makes a new object that the caller owns, while the block stays valid for the
        // next load and is freed by the test.
        std::unique_ptr<kShape> read(kShape::LoadObjectFromGlobal(block));
        ASSERT_TRUE(read && read->IsKindOf(RUNTIME_CLASS(ShapeTestBox)));
        EXPECT_EQ(Store(static_cast<ShapeTestBox&>(*read)), Store(box));
        EXPECT_EQ(GlobalSize(block), size);
    }
    GlobalFree(block);

    // Any serialisable object is saved; only shapes come back.
    ksLn line;
    HGLOBAL notShape = kShape::SaveObjectToGlobal(&line);
    ASSERT_NE(notShape, nullptr);
    try {
        // Should the load succeed against expectation, delete keeps the object from leaking and
        // the next line reports the failure. The try block is written out because the cause inside
        // the exception is checked too.
        delete kShape::LoadObjectFromGlobal(notShape);
        ADD_FAILURE() << "a line style read back as a shape";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badClass);
    }
    GlobalFree(notShape);
}

TEST(kShapeMemento, ToolRecordClonesItsShape)
{
    kToolMsgRecord record(nullptr, kToolMsgRecord::kDrop, SPoint());
    EXPECT_EQ(record.CloneShape(), nullptr);
    ShapeTestBox box(SRect(1, 2, 3, 4), 6);
    // The record just points at the box, which stays on the stack; the clone is a separate object
    // that the caller has to delete.
    record.m_pShape = &box;
    std::unique_ptr<kShape> copy(record.CloneShape());
    ASSERT_TRUE(copy && copy.get() != &box);
    EXPECT_EQ(static_cast<ShapeTestBox&>(*copy).m_rect, box.m_rect);
    EXPECT_EQ(static_cast<ShapeTestBox&>(*copy).m_value, 6);
}

} // namespace
