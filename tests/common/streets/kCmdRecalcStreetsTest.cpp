// The re-cut of a step on crossing streets and its undo: undo gives back the drawing's
// bytes as they were (the intersection areas under their ids, what the user set on
// corners and areas, also where the step took the corner away), redo those after the
// step, whether the step's command gives back its street whole or only its geometry.
#include "IntersectionTestSupport.h"

#include "common/context/kCommandEvent.h"
#include "common/model/kCmdDelete.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdOffset.h"
#include "common/model/kCmdRecalcStreets.h"
#include "common/model/kCmdRecord.h"
#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

class kCmdRecalcStreetsTest : public CrossingStreetsTest
{
protected:
    void SetUp() override
    {
        CrossingStreetsTest::SetUp();
        m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
        ASSERT_EQ(MembersOf<kCrbRet>(m_layer->Members()).size(), 4u);
        ASSERT_FALSE(Areas(*m_b).empty());
        // A street drawn with the tool takes the street's style into its components at
        // its first step; each street here has had one.
        Verb(PathOf(*m_a), "SUPPRESSSTRIPES", 9999);
        Verb(PathOf(*m_b), "SUPPRESSSTRIPES", 9999);
        // What the user set: one corner's setbacks raised, one area of B showing its
        // stripes (areas hide them at first).
        kCrbRet& corner = *MembersOf<kCrbRet>(m_layer->Members()).front();
        m_corner = corner.GetId();
        for (int i = 0; i < 3; ++i)
            Verb(PathOf(corner), "INCSETBACK");
        Verb(PathOf(*m_b), "SUPPRESSSTRIPES", Areas(*m_b).front()->GetId(), 0);
        ASSERT_FALSE(Areas(*m_b).front()->HidesInteriorStripes());
        m_drawing->History().Clear();
    }
    void Verb(const kIndexPath& path, const std::string& verb, int a = 0, int b = 0)
    {
        kCmdRecord record(m_context.get(), verb);
        record.m_nValue1 = a;
        record.m_nValue2 = b;
        m_drawing->ExecuteOnPath(record, path);
    }
    // The menu command on the street, selected alone.
    void OnStreet(kStrt& street, UINT id)
    {
        m_drawing->ClearSelection(*m_context);
        m_drawing->SelectByPath(PathOf(street), *m_context);
        Menu(id);
    }
    kCrbRet* RaisedCorner()
    {
        kShape* member = nullptr;
        return m_layer->Members().FindById(m_corner, member) ? dynamic_cast<kCrbRet*>(member) : nullptr;
    }
    // What the user set is there: the raised setbacks, and one area of B showing its
    // stripes.
    void ExpectSettingsKept()
    {
        kCrbRet* corner = RaisedCorner();
        ASSERT_NE(corner, nullptr);
        EXPECT_DOUBLE_EQ(corner->Setback1(), m_setback1);
        int showing = 0;
        for (kSCInt* area : Areas(*m_b))
            showing += area->HidesInteriorStripes() ? 0 : 1;
        EXPECT_EQ(showing, 1);
    }

    int m_corner = 0;
    double m_setback1 = 0.0;
};

TEST_F(kCmdRecalcStreetsTest, UndoGivesBackTheBytesAndRedoTheStep)
{
    m_setback1 = RaisedCorner()->Setback1();
    struct Row {
        const char* step;
        std::function<void()> input;
    };
    const Row rows[] = {
        {"Add Lane", [&] { Verb(PathOf(*m_a), "ADDLANE"); }},
        {"Remove Lane", [&] { Verb(PathOf(*m_a), "REMOVELANE"); }},
        {"Set Lane Width", [&] { Verb(PathOf(*m_a), "SETLANEWIDTH", 300); }},
        {"Set Divider", [&] { Verb(PathOf(*m_a), "SETDIVIDER", 1); }},
        {"Set Lane Width",
         [&] { Verb(PathOf(*m_b), "SETREGIONWIDTH", MembersOf<kSCLane>(m_b->Components()).front()->GetId(), 360); }},
        {"Show Stripes", [&] { Verb(PathOf(*m_a), "SUPPRESSSTRIPES", Areas(*m_a).back()->GetId(), 0); }},
        {"Increase Setbacks", [&] { Verb(PathOf(*RaisedCorner()), "INCSETBACK"); }},
        // Steps that give back only the street's geometry of themselves.
        {"Rotate Shape", [&] { OnStreet(*m_a, kCmdIdRotateLeft10); }},
        {"Flip Vertical", [&] { OnStreet(*m_b, kCmdIdFlipVertical); }},
        // The crossing goes with B, and its corners and areas with it.
        {"Delete Shape", [&] { OnStreet(*m_b, kCmdIdDelete); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        const Bytes before = State();
        row.input();
        ASSERT_EQ(m_drawing->History().GetCount(), 1);
        EXPECT_EQ(UndoText(), std::string("Undo ") + row.step);
        const Bytes after = State();
        EXPECT_NE(after, before);
        Undo();
        EXPECT_EQ(State(), before);
        ExpectSettingsKept();
        Redo();
        EXPECT_EQ(State(), after);
        // Twice over: what redo put back is taken back the same way.
        Undo();
        EXPECT_EQ(State(), before);
        m_drawing->History().Clear();
    }
}

// A step's re-cut leaves the caches of the corners it does not move: those it moves lose
// their handles, which stood where the corners were.
TEST_F(kCmdRecalcStreetsTest, AStepDropsTheHandlesOfTheCornersItMoves)
{
    struct Was {
        int id;
        kCrbRet::Placement placement;
    };
    std::vector<Was> was;
    for (kCrbRet* corner : MembersOf<kCrbRet>(m_layer->Members())) {
        corner->ShowHandles(sdc());
        ASSERT_NE(corner->GetStyle().FindHandleCache(), nullptr);
        was.push_back({corner->GetId(), corner->GetPlacement()});
    }
    Verb(PathOf(*m_a), "SETLANEWIDTH", 300);
    ASSERT_EQ(m_drawing->History().GetCount(), 1);
    for (const Was& old : was) {
        kShape* member = nullptr;
        ASSERT_TRUE(m_layer->Members().FindById(old.id, member));
        auto* corner = dynamic_cast<kCrbRet*>(member);
        ASSERT_NE(corner, nullptr);
        // The same corner, moved.
        ASSERT_NE(corner->GetPlacement().apex, old.placement.apex);
        EXPECT_EQ(corner->GetStyle().FindHandleCache(), nullptr);
    }
}

// A context that keeps the world rectangles it was asked to repaint, with or without a
// window behind it.
class RepaintLog : public kIntContext
{
public:
    explicit RepaintLog(bool repaints) : kIntContext(ModuleEnvironment()), m_bRepaints(repaints) {}
    bool Invalidate(const SRect& world) override
    {
        rects.push_back(world);
        return m_bRepaints;
    }
    bool Repaints() const override { return m_bRepaints; }
    // Whether one of the rectangles holds the other one whole.
    bool Covered(const SRect& what) const
    {
        for (const SRect& rect : rects) {
            if (rect.left <= what.left && what.right <= rect.right && rect.bottom <= what.bottom && what.top <= rect.top)
                return true;
        }
        return false;
    }
    std::vector<SRect> rects;

private:
    bool m_bRepaints;
};

// The re-cut repaints where the corners it takes away stood and the layer as it leaves
// it; a context that repaints nothing is asked only for the layer as it is left.
TEST_F(kCmdRecalcStreetsTest, ARecutRepaintsWhereCornersStoodAndTheLayerStands)
{
    SRect corners;
    for (const kCrbRet* corner : MembersOf<kCrbRet>(m_layer->Members())) {
        SRect bounds;
        corner->GetBounds(bounds);
        kShapeList::UniteBounds(corners, bounds);
    }
    const kIndexPath layerPath{DWORD(m_layer->GetId())};
    // B leaves A far behind, its corners standing until the re-cut, and comes back.
    for (const bool repaints : {true, false}) {
        SCOPED_TRACE(repaints ? "repaints" : "repaints nothing");
        m_b->MoveBy(SSize(repaints ? 8 * kHalfLength : -8 * kHalfLength, 0));
        RepaintLog log(repaints);
        kCmdRecalcStreets recut(m_drawing.get(), layerPath);
        ASSERT_EQ(recut.Do(log), 1);
        EXPECT_EQ(MembersOf<kCrbRet>(m_layer->Members()).size(), repaints ? 0u : 4u);
        SRect after;
        m_layer->GetBounds(after);
        SRect known;
        EXPECT_EQ(recut.KnownBounds(known), m_layer);
        EXPECT_EQ(known, after);
        ASSERT_EQ(log.rects.size(), repaints ? 2u : 1u);
        EXPECT_EQ(log.rects.back(), after);
        if (repaints) {
            EXPECT_TRUE(log.Covered(corners));
        }
    }
}

// The bounds a re-cut worked out on the way, where it did, are those of the walk over the
// layer's members: corners the re-cut moves, corners changed before it, corners taken away
// and made anew.
TEST_F(kCmdRecalcStreetsTest, TheBoundsARecutWorksOutAreTheWalks)
{
    const kIndexPath layerPath{DWORD(m_layer->GetId())};
    const struct {
        const char* name;
        std::function<void()> change;
    } rows[] = {
        {"nothing moved", [] {}},
        {"A moved across B", [&] { m_a->MoveBy(SSize(37, 53)); }},
        {"B moved along A", [&] { m_b->MoveBy(SSize(-90, 20)); }},
        {"a corner's setbacks raised",
         [&] { RaisedCorner()->SetSetbacks(RaisedCorner()->Setback1() + 24, RaisedCorner()->Setback2() + 24); }},
        {"B taken far away", [&] { m_b->MoveBy(SSize(8 * kHalfLength, 0)); }},
        {"B back", [&] { m_b->MoveBy(SSize(-8 * kHalfLength, 0)); }},
        {"nothing moved since", [] {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        RepaintLog log(false);
        kCmdRecalcStreets recut(m_drawing.get(), layerPath);
        ASSERT_EQ(recut.Do(log), 1);
        SRect after;
        m_layer->GetBounds(after);
        SRect known;
        EXPECT_EQ(recut.KnownBounds(known), m_layer);
        EXPECT_EQ(known, after);
        ASSERT_EQ(log.rects.size(), 1u);
        EXPECT_EQ(log.rects.back(), after);
    }
}

// A step whose commands fail is not applied, and the streets are not cut again either:
// with the last cut forgotten (as after an undo), a cut would give every area a new id,
// a change outside the history that the dropped step could not take back.
TEST_F(kCmdRecalcStreetsTest, AFailedStepLeavesTheDrawingAsItWas)
{
    m_layer->ForgetLastRebuild();
    const Bytes before = State();
    const kIndexPath layerPath{DWORD(m_layer->GetId())};
    kCmdGroup group(*m_drawing);
    group.AddCommand(new kCmdOffset(m_drawing.get(), PathOf(*m_a), SSize(48, 0), "Move Shape"));
    group.AddCommand(new kCmdDelete(m_drawing.get(), {DWORD(m_layer->GetId()), 9999}, "Delete Shape"));
    group.AddCommand(new kCmdRecalcStreets(m_drawing.get(), layerPath));
    EXPECT_EQ(group.Do(*m_context), 0);
    EXPECT_EQ(State(), before);
    // Without the failing command the step is applied, and cut.
    kCmdGroup moved(*m_drawing);
    moved.AddCommand(new kCmdOffset(m_drawing.get(), PathOf(*m_a), SSize(48, 0), "Move Shape"));
    moved.AddCommand(new kCmdRecalcStreets(m_drawing.get(), layerPath));
    ASSERT_EQ(moved.Do(*m_context), 1);
    EXPECT_NE(State(), before);
}

} // namespace
