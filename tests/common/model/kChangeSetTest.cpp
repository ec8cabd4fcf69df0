// The change set of a step: each staging call (modify, add, remove, reorder, new ids and
// counters) gives back the drawing's record as it was on undo and as the part left it on
// redo, phases going back last first; a failed part is put back and dropped; and a
// checked set reports every change a part made without staging it.
#include "CmdTestSupport.h"

#include "common/model/kChangeSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class kChangeSetTest : public CmdWorld
{
public:
    void SetUp() override
    {
        CmdWorld::SetUp();
        kChangeSet::SetChecked(true);
    }
    void TearDown() override
    {
        kChangeSet::TakeUnstaged();
        kChangeSet::SetChecked(false);
        CmdWorld::TearDown();
    }
    kIndexPath Under(const kIndexPath& path, int id)
    {
        kIndexPath at = path;
        at.push_back(DWORD(id));
        return at;
    }
};

// One part: what it stages, then what it changes.
struct Part {
    const char* name;
    std::function<void(kChangeSetTest&, kChangeSet&)> run;
};

TEST_F(kChangeSetTest, EachStagingCallGivesBackTheRecordBothWays)
{
    const Part parts[] = {
        {"modify",
         [](kChangeSetTest& t, kChangeSet& set) {
             set.Modify(t.PathOf(0));
             t.Quad(0).MoveBy(SSize(3, -8));
             t.Quad(0).GetStyle().SetLineColor(RGB(4, 5, 6));
         }},
        {"add",
         [](kChangeSetTest& t, kChangeSet& set) {
             set.Add(t.LayerPath());
             t.Layer()->AddShape(new CmdTestQuad(SRect(0, 0, 9, -9)), false);
         }},
        {"remove",
         [](kChangeSetTest& t, kChangeSet& set) {
             set.Reorder(t.LayerPath());
             int position = 0;
             set.Remove(t.LayerPath(), std::unique_ptr<kShape>(t.Layer()->RemoveShape(t.m_ids[1], position)));
         }},
        {"reorder",
         [](kChangeSetTest& t, kChangeSet& set) {
             set.Reorder(t.LayerPath());
             t.Layer()->Members().BringToFront(t.m_ids[0]);
         }},
        // The members around stand where they stood: the one between is told apart.
        {"replaced in the middle",
         [](kChangeSetTest& t, kChangeSet& set) {
             set.Reorder(t.LayerPath());
             int position = 0;
             set.Remove(t.LayerPath(), std::unique_ptr<kShape>(t.Layer()->RemoveShape(t.m_ids[1], position)));
             kShapeSelList& members = t.Layer()->Members();
             auto* shape = new CmdTestQuad(SRect(0, 0, 9, -9));
             const int id = members.GetNextId() + 1;
             shape->SetId(id);
             ASSERT_TRUE(members.PlaceAt(shape, t.m_ids[2]));
             members.SetNextId(id);
         }},
        {"ends trade places",
         [](kChangeSetTest& t, kChangeSet& set) {
             set.Reorder(t.LayerPath());
             t.Layer()->Members().BringToFront(t.m_ids[0]);
             t.Layer()->Members().SendToBack(t.m_ids[2]);
         }},
        // A member under a new id, the counter moved on past it: as a re-cut renames.
        {"new id and counter",
         [](kChangeSetTest& t, kChangeSet& set) {
             set.Reorder(t.LayerPath());
             kShapeSelList& members = t.Layer()->Members();
             std::unique_ptr<kShape> shape(members.Detach(t.m_ids[2]));
             const int id = members.GetNextId() + 1;
             shape->SetId(id);
             members.PlaceAt(shape.release(), t.m_ids[0]);
             members.SetNextId(id);
         }},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.name);
        BuildDrawing();
        const auto before = RecordOf(Drawing());
        kChangeSet set(&Drawing());
        set.BeginPhase();
        part.run(*this, set);
        set.EndPhase();
        // A second part on the same member goes back before the first.
        set.BeginPhase();
        set.Modify(PathOf(0));
        Quad(0).MoveBy(SSize(100, 0));
        set.EndPhase();
        EXPECT_TRUE(kChangeSet::TakeUnstaged().empty());
        const auto after = RecordOf(Drawing());
        ASSERT_NE(after, before);
        for (int round = 0; round < 2; ++round) {
            set.Undo(Context());
            EXPECT_EQ(RecordOf(Drawing()), before) << "undo, round " << round;
            set.Redo(Context());
            EXPECT_EQ(RecordOf(Drawing()), after) << "redo, round " << round;
        }
    }
}

TEST_F(kChangeSetTest, AFailedPartIsPutBackAndDropped)
{
    const auto before = RecordOf(Drawing());
    kChangeSet set(&Drawing());
    set.BeginPhase();
    set.Modify(PathOf(1));
    Quad(1).MoveBy(SSize(50, 50));
    set.EndPhase(false);
    EXPECT_EQ(RecordOf(Drawing()), before);
    EXPECT_TRUE(set.IsEmpty());
}

// A change planted without its staging is reported, whatever its kind; the staged
// form of the same change is not.
TEST_F(kChangeSetTest, AChangeLeftUnstagedIsReported)
{
    struct Planted {
        const char* expected;
        std::function<void(kChangeSetTest&)> change;
        std::function<void(kChangeSetTest&, kChangeSet&)> stage;
    };
    const Planted planted[] = {
        {"changed",
         [](kChangeSetTest& t) { t.Quad(2).MoveBy(SSize(1, 0)); },
         [](kChangeSetTest& t, kChangeSet& set) { set.Modify(t.PathOf(2)); }},
        {"came",
         [](kChangeSetTest& t) { t.Layer()->AddShape(new CmdTestQuad(SRect(0, 0, 9, -9)), false); },
         [](kChangeSetTest& t, kChangeSet& set) { set.Add(t.LayerPath()); }},
        {"went",
         [](kChangeSetTest& t) {
             int position = 0;
             delete t.Layer()->RemoveShape(t.m_ids[0], position);
         },
         [](kChangeSetTest& t, kChangeSet& set) { set.Reorder(t.LayerPath()); }},
        {"order",
         [](kChangeSetTest& t) { t.Layer()->Members().SendToBack(t.m_ids[2]); },
         [](kChangeSetTest& t, kChangeSet& set) { set.Reorder(t.LayerPath()); }},
    };
    for (const Planted& plant : planted) {
        SCOPED_TRACE(plant.expected);
        for (const bool staged : {false, true}) {
            BuildDrawing();
            kChangeSet set(&Drawing());
            set.BeginPhase();
            // Another member staged does not cover it.
            set.Modify(PathOf(1));
            if (staged)
                plant.stage(*this, set);
            plant.change(*this);
            set.EndPhase();
            const std::vector<std::string> reports = kChangeSet::TakeUnstaged();
            if (staged) {
                EXPECT_TRUE(reports.empty());
            } else {
                const bool found = std::any_of(reports.begin(), reports.end(), [&](const std::string& line) {
                    return line.rfind(plant.expected, 0) == 0;
                });
                EXPECT_TRUE(found) << ::testing::PrintToString(reports);
            }
        }
    }
}

// A part of a member staged alone: the member's geometry, read and put back through its
// geometry record.
// Parts of the kind that widened, as the set asks of a part staged again.
int g_widened = 0;

class GeometryPart : public kMemberPart
{
public:
    void Widen(const kShape&) override { ++g_widened; }
    explicit GeometryPart(kMemento geometry = nullptr) : m_geometry(std::move(geometry)) {}
    std::unique_ptr<kMemberPart> Take(kShape& member) const override
    {
        return std::make_unique<GeometryPart>(kMemento(member.SaveGeometry()));
    }
    void Put(kShape& member) const override { member.RestoreGeometry(m_geometry.get()); }
    bool Same(const kMemberPart& other) const override
    {
        const auto* part = dynamic_cast<const GeometryPart*>(&other);
        return part && RecordOfBlock(part->m_geometry) == RecordOfBlock(m_geometry);
    }

private:
    static std::vector<BYTE> RecordOfBlock(const kMemento& block)
    {
        if (!block)
            return {};
        const auto* bytes = static_cast<const BYTE*>(GlobalLock(block.get()));
        std::vector<BYTE> copy(bytes, bytes + GlobalSize(block.get()));
        GlobalUnlock(block.get());
        return copy;
    }
    kMemento m_geometry;
};

// A part staged gives the record back both ways while the part is all that changed of the
// member; a change beyond it is reported; a whole image asked for after the part takes
// its place and covers the rest.
TEST_F(kChangeSetTest, APartStagedCoversThatPartOnly)
{
    struct Row {
        const char* what;
        bool beyond;
        std::function<void(kChangeSetTest&, kChangeSet&)> run;
    };
    const Row rows[] = {
        {"moved", false,
         [](kChangeSetTest& t, kChangeSet& set) {
             g_widened = 0;
             set.ModifyPart(t.PathOf(0), GeometryPart());
             EXPECT_EQ(g_widened, 0);
             t.Quad(0).MoveBy(SSize(7, 3));
             // Staged once: a second staging keeps the first part, widened.
             set.ModifyPart(t.PathOf(0), GeometryPart());
             EXPECT_EQ(g_widened, 1);
             t.Quad(0).MoveBy(SSize(1, 1));
         }},
        {"moved, the part given as it was", false,
         [](kChangeSetTest& t, kChangeSet& set) {
             std::unique_ptr<kMemberPart> was = GeometryPart().Take(t.Quad(1));
             t.Quad(1).MoveBy(SSize(-5, 2));
             set.ModifyPart(t.PathOf(1), t.Quad(1), std::move(was));
         }},
        {"coloured too", true,
         [](kChangeSetTest& t, kChangeSet& set) {
             set.ModifyPart(t.PathOf(0), GeometryPart());
             t.Quad(0).MoveBy(SSize(7, 3));
             t.Quad(0).GetStyle().SetLineColor(RGB(9, 8, 7));
         }},
        {"made whole, then coloured", false,
         [](kChangeSetTest& t, kChangeSet& set) {
             set.ModifyPart(t.PathOf(2), GeometryPart());
             t.Quad(2).MoveBy(SSize(0, 9));
             set.Modify(t.PathOf(2));
             EXPECT_TRUE(set.IsImaged(t.PathOf(2)));
             t.Quad(2).GetStyle().SetLineColor(RGB(1, 2, 3));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        BuildDrawing();
        const auto before = RecordOf(Drawing());
        kChangeSet set(&Drawing());
        set.BeginPhase();
        row.run(*this, set);
        set.EndPhase();
        const std::vector<std::string> reports = kChangeSet::TakeUnstaged();
        if (row.beyond) {
            EXPECT_EQ(reports, std::vector<std::string>{"changed " + std::to_string(PathOf(0)[0]) + "/" +
                                                        std::to_string(PathOf(0)[1]) + " beyond its part"});
            continue;
        }
        EXPECT_TRUE(reports.empty()) << ::testing::PrintToString(reports);
        const auto after = RecordOf(Drawing());
        ASSERT_NE(after, before);
        for (int round = 0; round < 2; ++round) {
            EXPECT_TRUE(set.Undo(Context()));
            EXPECT_EQ(RecordOf(Drawing()), before) << "undo, round " << round;
            EXPECT_TRUE(set.Redo(Context()));
            EXPECT_EQ(RecordOf(Drawing()), after) << "redo, round " << round;
        }
    }
}

// A member that holds members is staged as a whole by its image: what changes inside it
// needs nothing more.
TEST_F(kChangeSetTest, AnImageCoversWhatItHolds)
{
    kChangeSet set(&Drawing());
    set.BeginPhase();
    set.Modify(LayerPath());
    EXPECT_TRUE(set.IsImaged(PathOf(0)));
    set.Reorder(LayerPath());
    const auto before = RecordOf(Drawing());
    Layer()->Members().BringToFront(m_ids[0]);
    Quad(1).MoveBy(SSize(0, 4));
    set.EndPhase();
    EXPECT_TRUE(kChangeSet::TakeUnstaged().empty());
    set.Undo(Context());
    EXPECT_EQ(RecordOf(Drawing()), before);
}

} // namespace
