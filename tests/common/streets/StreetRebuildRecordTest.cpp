// The record a street step's re-cut keeps: only what the re-cut changed (curb returns,
// stripe zones, intersection areas and their ids, the order and counters of the lists),
// enough for undo to give back the drawing's bytes as they were before each step and
// for redo to give back those after it, over runs of random steps undone and redone
// together, also where curb returns merge; and a side is put back only while what the
// record holds reads as the other side.
#include "IntersectionTestSupport.h"

#include "common/context/kCommandEvent.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kStreetsRebuildRecord.h"
#include "common/streets/kSCLane.h"
#include "common/streets/kSCStrp.h"
#include "common/streets/olStrp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr UINT kDeleteCommandId = 32771;

class StreetRebuildRecordTest : public StreetsDrawingTest
{
protected:
    kStrt* Add(const SPoint& start, const SPoint& end)
    {
        auto* street = new kStrt(start, end, kFigureScale, 2, 240, 1, 96);
        m_layer->AddShape(street, false);
        return street;
    }
    // Three streets each way, a diagonal one, and one that ends short of the first
    // street: whether it meets it (and has corners there) hangs on the widths.
    void Grid()
    {
        for (int k = 0; k < 3; ++k) {
            Add(SPoint(-3000, -2000 + 2000 * k), SPoint(3000, -2000 + 2000 * k));
            Add(SPoint(-2000 + 2000 * k, -3000), SPoint(-2000 + 2000 * k, 3000));
        }
        Add(SPoint(-2600, -2900), SPoint(2900, 2600));
        Add(SPoint(-1000, -3000), SPoint(-1000, -2400));
        m_layer->RecalcIntersections(kFigureScale);
        m_drawing->History().Clear();
    }
    std::vector<kCrbRet*> CornersOf(const kStrt& street) const
    {
        std::vector<kCrbRet*> found;
        for (kCrbRet* c : m_layer->CurbReturns()) {
            if (c->Street1() == street.GetId() || c->Street2() == street.GetId())
                found.push_back(c);
        }
        return found;
    }
    static kSCStrp& FirstEdge(kStrt& street)
    {
        kSCStrp* first = nullptr;
        kSCStrp* last = nullptr;
        street.Components().GetEdgeStripes(first, last);
        return *first;
    }
    bool Verb(const kShape& target, const std::string& verb, int a = 0, int b = 0)
    {
        kCmdRecord record(m_context.get(), verb);
        record.m_nValue1 = a;
        record.m_nValue2 = b;
        return m_drawing->ExecuteOnPath(record, PathOf(target)) != 0;
    }
    // One step of a random kind through the drawing, as the editor sends it.
    void RandomStep(const std::function<int(int)>& pick)
    {
        const std::vector<kStrt*> streets = m_layer->Streets();
        kStrt& street = *streets[size_t(pick(int(streets.size())))];
        switch (pick(7)) {
        case 0:
            Verb(street, "SETLANEWIDTH", 120 + 24 * pick(12));
            break;
        case 1:
            Verb(street, pick(2) ? "ADDLANE" : "REMOVELANE");
            break;
        case 2: {
            const std::vector<kCrbRet*> corners = m_layer->CurbReturns();
            if (!corners.empty())
                Verb(*corners[size_t(pick(int(corners.size())))], pick(3) ? "INCSETBACK" : "DECSETBACK");
            break;
        }
        case 3: {
            const std::vector<kSCInt*> areas = Areas(street);
            if (!areas.empty())
                Verb(street, "SUPPRESSSTRIPES", areas[size_t(pick(int(areas.size())))]->GetId(), pick(2));
            break;
        }
        case 4:
            Verb(street, "SETDIVIDER", pick(3));
            break;
        case 5: {
            const std::vector<kSCLane*> lanes = MembersOf<kSCLane>(street.Components());
            if (!lanes.empty())
                Verb(street, "SETREGIONWIDTH", lanes[size_t(pick(int(lanes.size())))]->GetId(), 144 + 24 * pick(10));
            break;
        }
        default:
            if (streets.size() > 6) {
                m_drawing->ClearSelection(*m_context);
                m_drawing->SelectByPath(PathOf(street), *m_context);
                Menu(kDeleteCommandId);
            }
            break;
        }
    }
};

// Runs of up to four random steps, each run undone step by step and redone; every
// other run is then undone again, so that the next starts where this one did.
TEST_F(StreetRebuildRecordTest, UndoAndRedoOfRandomStepsGiveBackTheSavedBytes)
{
    Grid();
    std::mt19937 random(57);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int run = 0; run < 24; ++run) {
        std::vector<Bytes> states{State()};
        std::vector<std::string> names;
        for (int k = 0; k < 4; ++k) {
            // A new step is the newest of the history (the undone ones leave it).
            const kCmdGroup* newest = NewestStep();
            RandomStep(pick);
            if (NewestStep() == newest)
                continue;
            names.push_back(UndoText());
            states.push_back(State());
            ASSERT_NE(states.back(), states[states.size() - 2]) << names.back();
        }
        const auto undoAll = [&] {
            for (size_t i = names.size(); i > 0; --i) {
                Undo();
                EXPECT_EQ(State(), states[i - 1]) << "run " << run << ", undo of " << names[i - 1];
            }
        };
        undoAll();
        for (size_t i = 1; i <= names.size(); ++i) {
            Redo();
            EXPECT_EQ(State(), states[i]) << "run " << run << ", redo of " << names[i - 1];
        }
        if (run % 2 == 1)
            undoAll();
        if (HasFailure())
            return;
    }
}

// Curb returns close together merge (a street laid beside another): the re-cut moves
// them where it cuts them and again where it merges them, also those it cuts where they
// stood, and undo puts back where they stood before both.
TEST_F(StreetRebuildRecordTest, UndoOfStepsOnMergingCornersGivesBackTheSavedBytes)
{
    Grid();
    // Its corners stay clear of those of the street at 0 until its lanes are 240 wide.
    kStrt& beside = *Add(SPoint(-3000, 900), SPoint(3000, 900));
    Verb(beside, "SETLANEWIDTH", 216);
    m_drawing->History().Clear();
    // A merge moved the curb return's tangents off the setback from its apex.
    const auto merged = [&] {
        std::vector<kCrbRet*> found;
        for (kCrbRet* c : m_layer->CurbReturns()) {
            if (std::fabs(std::fabs(c->CrossPos1() - c->TangentPos1()) - c->Setback1()) > 1e-6 ||
                std::fabs(std::fabs(c->CrossPos2() - c->TangentPos2()) - c->Setback2()) > 1e-6)
                found.push_back(c);
        }
        return found;
    };
    // (The diagonal street's corners merge already.)
    const size_t mergedApart = merged().size();
    kStrt& crossing = *m_layer->Streets()[1];
    struct Row {
        const char* step;
        std::function<void()> input;
    };
    const Row rows[] = {
        {"its lanes wider, its corners meet those of the street beside",
         [&] {
             Verb(beside, "SETLANEWIDTH", 240);
             EXPECT_GT(merged().size(), mergedApart);
         }},
        {"a crossing street's lanes wider", [&] { Verb(crossing, "SETLANEWIDTH", 288); }},
        {"a merged corner's setbacks raised", [&] { Verb(*merged().front(), "INCSETBACK"); }},
        {"its lanes narrower, the corners part", [&] { Verb(beside, "SETLANEWIDTH", 216); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        const Bytes before = State();
        row.input();
        const Bytes after = State();
        ASSERT_NE(after, before);
        Undo();
        EXPECT_EQ(State(), before);
        Redo();
        EXPECT_EQ(State(), after);
        Undo();
        EXPECT_EQ(State(), before);
        Redo();
        m_drawing->History().Clear();
    }
}

// A re-cut's record held against a layer that no longer reads as the re-cut left it, in
// a part the record holds: nothing is put back, the layer stays as it is.
TEST_F(StreetRebuildRecordTest, APartReadingOtherwiseStopsThePutBack)
{
    Grid();
    kStrt& edited = *m_layer->Streets()[1];
    kStrt& crossing = *m_layer->Streets()[0];
    struct Row {
        const char* change;
        std::function<void()> apply;
    };
    const Row rows[] = {
        {"a curb return moved",
         [&] {
             kCrbRet* corner = CornersOf(edited).front();
             corner->SetSetbacks(corner->Setback1() + 24, corner->Setback2());
         }},
        {"an area shows its stripes",
         [&] {
             kSCInt& area = *Areas(edited).front();
             area.SetHideInteriorStripes(!area.HidesInteriorStripes());
         }},
        {"a border's zones cleared", [&] { FirstEdge(crossing).Stripe().ClearZones(); }},
        {"an area renumbered", [&] { edited.Components().RenameMember(Areas(edited).back()->GetId(), 9999); }},
        {"a curb return moved to the front", [&] { m_layer->Members().BringToFront(CornersOf(edited).front()->GetId()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        for (kSCLane* lane : MembersOf<kSCLane>(edited.Components()))
            lane->SetWidth(lane->GetWidth() + 48);
        edited.Recalc();
        const Bytes before = State();
        std::unique_ptr<kStreetsRebuildRecord> record = m_layer->RecalcIntersectionsRecorded(kFigureScale);
        ASSERT_NE(record.get(), nullptr);
        const Bytes after = State();
        ASSERT_NE(after, before);
        row.apply();
        const Bytes changed = State();
        EXPECT_FALSE(record->PutBack(*m_layer, true));
        EXPECT_EQ(State(), changed);
        // Unchanged, the layer takes the record both ways.
        m_layer->RecalcIntersections(kFigureScale);
        record = m_layer->RecalcIntersectionsRecorded(kFigureScale);
        ASSERT_NE(record.get(), nullptr);
        const Bytes settled = State();
        m_layer->ForgetLastRebuild();
        ASSERT_TRUE(record->PutBack(*m_layer, true));
        EXPECT_NE(State(), settled);
        ASSERT_TRUE(record->PutBack(*m_layer, false));
        EXPECT_EQ(State(), settled);
    }
}

// Two members sharing an id could not be told apart: the layer keeps no record of its
// own (and leaves the rebuild to the caller, who images the members).
TEST_F(StreetRebuildRecordTest, MembersSharingAnIdKeepNoRecord)
{
    Grid();
    const std::vector<kStrt*> streets = m_layer->Streets();
    streets[3]->SetId(streets[2]->GetId());
    const Bytes before = State();
    EXPECT_EQ(m_layer->RecalcIntersectionsRecorded(kFigureScale).get(), nullptr);
    EXPECT_EQ(State(), before);
}

} // namespace
