// A street step's undo and redo as the step's change set replays them: the commands
// stage what they change, the re-cut stages what its stages change (curb returns, stripe
// zones, intersection areas and their ids, the order and counters of the lists), and
// undo gives back the drawing's bytes as they were before each step and redo those
// after it, over runs of random steps of every kind on crossing streets (cross-section
// edits, moves, grip drags, nudges, rotations, flips, deletes) undone and redone
// together, also where curb returns merge and where members share an id. The drawing's
// set runs checked: a stage changing what it did not stage fails the test.
#include "IntersectionTestSupport.h"

#include "common/context/kCommandEvent.h"
#include "common/context/kKeyEvent.h"
#include "common/context/kMouseEvent.h"
#include "common/model/kCmdRecord.h"
#include "common/streets/kSCLane.h"
#include "common/streets/kSCStrp.h"
#include "common/streets/olStrp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr UINT kDeleteCommandId = 32771;
constexpr UINT kRotateFirstCommandId = 35784;
constexpr UINT kFlipHorizontalCommandId = 35791;
constexpr UINT kFlipVerticalCommandId = 35792;
constexpr UINT kArrowKeys[] = {0x25, 0x26, 0x27, 0x28};

class kStrtLayerStagingTest : public StreetsDrawingTest
{
protected:
    kStrt* Add(const SPoint& start, const SPoint& end)
    {
        auto* street = new kStrt(start, end, kFigureScale, m_settings.Store(), 2, 240, 1, 96);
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
        m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
        m_drawing->History().Clear();
    }
    bool Verb(const kShape& target, const std::string& verb, int a = 0, int b = 0)
    {
        kCmdRecord record(m_context.get(), verb);
        record.m_nValue1 = a;
        record.m_nValue2 = b;
        return m_drawing->ExecuteOnPath(record, PathOf(target)) != 0;
    }
    void SelectAlone(const kStrt& street)
    {
        m_drawing->ClearSelection(*m_context);
        m_drawing->SelectByPath(PathOf(street), *m_context);
    }
    // Through the layer's mouse logic: the press, a first motion, the release.
    void MouseDrag(const SPoint& from, const SPoint& to)
    {
        const auto mouse = [&](int code, const SPoint& point) {
            kMouseEvent event(m_context.get(), code,
                              code == kMouseEvent::kLeftUp ? 0u : UINT(kMouseEvent::kLeftButtonFlag), point, from);
            m_drawing->OnMouseEvent(event);
        };
        mouse(kMouseEvent::kLeftDown, from);
        mouse(kMouseEvent::kMove, SPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        mouse(kMouseEvent::kMove, to);
        mouse(kMouseEvent::kLeftUp, to);
    }
    // How many arrow keys the last random step pressed.
    int m_nudges = 0;
    // One step of a random kind through the drawing, as the editor sends it.
    void RandomStep(const std::function<int(int)>& pick)
    {
        const std::vector<kStrt*> streets = m_layer->Streets();
        kStrt& street = *streets[size_t(pick(int(streets.size())))];
        m_nudges = 0;
        switch (pick(12)) {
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
        case 6: {
            // The street moved by its body, off its grips.
            SelectAlone(street);
            const SPoint a = street.Centreline().GetStart();
            const SPoint b = street.Centreline().GetEnd();
            const SPoint from((2 * a.x + b.x) / 3, (2 * a.y + b.y) / 3);
            MouseDrag(from, SPoint(from.x + 48 * (pick(5) - 2), from.y + 48 * (pick(5) - 2)));
            break;
        }
        case 7: {
            // An end grip dragged.
            SelectAlone(street);
            const SPoint end = pick(2) ? street.Centreline().GetEnd() : street.Centreline().GetStart();
            MouseDrag(end, SPoint(end.x + 96 * (pick(5) - 2), end.y + 96 * (pick(5) - 2)));
            break;
        }
        case 8: {
            // One to three nudges the same way: they make one step.
            SelectAlone(street);
            const UINT key = kArrowKeys[pick(4)];
            m_nudges = 1 + pick(3);
            for (int n = 0; n < m_nudges; ++n) {
                kKeyEvent event(m_context.get(), kKeyEvent::kKeyDown, key, 1, 0);
                m_drawing->OnKey(event);
            }
            break;
        }
        case 9:
            SelectAlone(street);
            Menu(kRotateFirstCommandId + UINT(pick(7)));
            break;
        case 10:
            SelectAlone(street);
            Menu(pick(2) ? kFlipHorizontalCommandId : kFlipVerticalCommandId);
            break;
        default:
            if (streets.size() > 6) {
                SelectAlone(street);
                Menu(kDeleteCommandId);
            }
            break;
        }
    }
};

// Runs of up to four random steps, each run undone step by step and redone; every
// other run is then undone again, so that the next starts where this one did. Each run
// starts a history of its own, so that a nudge merges only into a step of its run.
TEST_F(kStrtLayerStagingTest, UndoAndRedoOfRandomStepsGiveBackTheSavedBytes)
{
    Grid();
    std::mt19937 random(57);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    std::set<std::string> kinds;
    for (int run = 0; run < 48; ++run) {
        m_drawing->History().Clear();
        std::vector<Bytes> states{State()};
        std::vector<std::string> names;
        for (int k = 0; k < 4; ++k) {
            // A new step is the newest of the history; a nudge the same way as the last
            // step's is folded into it.
            const kCmdGroup* newest = NewestStep();
            const int count = m_drawing->History().GetCount();
            RandomStep(pick);
            if (NewestStep() == newest && m_drawing->History().GetCount() == count) {
                // Folded into this run's last step.
                if (!names.empty() && State() != states.back())
                    states.back() = State();
                continue;
            }
            names.push_back(UndoText());
            kinds.insert(names.back() + (m_nudges > 1 ? " (merged)" : ""));
            // A step that moves nothing (a drag by nothing, a flip of a street symmetric
            // about the axis) has nothing to cut again either: it leaves the bytes as they
            // were, and its undo and redo must too.
            states.push_back(State());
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
    // Every kind of step came up.
    for (const char* name : {"Undo Set Lane Width", "Undo Add Lane", "Undo Increase Setbacks", "Undo Drag Shape",
                             "Undo Move Shape", "Undo Move Shape (merged)", "Undo Rotate Shape", "Undo Flip Horizontal",
                             "Undo Flip Vertical", "Undo Delete Shape"})
        EXPECT_TRUE(kinds.count(name)) << name << " never came up: " << ::testing::PrintToString(kinds);
}

// Curb returns close together merge (a street laid beside another): the re-cut moves
// them where it cuts them and again where it merges them, also those it cuts where they
// stood, and undo puts back where they stood before both.
TEST_F(kStrtLayerStagingTest, UndoOfStepsOnMergingCornersGivesBackTheSavedBytes)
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

// A re-cut phase in which something changes that no stage staged: a lane of a street
// given another colour behind the set's back, or a curb return the re-cut staged by its
// placement (its street moved, staged) given another colour after it. Each is reported;
// the re-cut alone reports nothing.
TEST_F(kStrtLayerStagingTest, AChangeNoStageStagedInARecutIsReported)
{
    Grid();
    kStrt& street = *m_layer->Streets()[1];
    kSCLane& lane = *MembersOf<kSCLane>(street.Components()).front();
    const kIndexPath layerPath{DWORD(m_layer->GetId())};
    const auto text = [](const kIndexPath& path) {
        std::string out;
        for (const DWORD id : path)
            out += (out.empty() ? "" : "/") + std::to_string(id);
        return out;
    };
    struct Row {
        const char* what;
        std::function<void(kChangeSet&)> before;
        std::function<void(kChangeSet&)> after;
        std::string expected;
    };
    const Row rows[] = {
        {"the re-cut alone", [](kChangeSet&) {}, [](kChangeSet&) {}, ""},
        {"a lane coloured unstaged", [&](kChangeSet&) { lane.GetStyle().SetLineColor(RGB(200, 10, 10)); },
         [](kChangeSet&) {}, "changed " + text({layerPath[0], DWORD(street.GetId()), DWORD(lane.GetId())})},
        {"a corner staged by its placement coloured",
         [&](kChangeSet& set) {
             set.Modify(PathOf(street));
             street.MoveBy(SSize(48, 0));
             street.Recalc();
         },
         [&](kChangeSet& set) {
             for (kCrbRet* corner : m_layer->CurbReturns()) {
                 if (set.IsStaged(PathOf(*corner), *corner) && !set.IsImaged(PathOf(*corner))) {
                     corner->GetStyle().SetLineColor(RGB(200, 10, 10));
                     return;
                 }
             }
             ADD_FAILURE() << "the re-cut staged no corner by its placement";
         },
         " beyond its part"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        kChangeSet set(m_drawing.get());
        set.BeginPhase();
        row.before(set);
        m_layer->RecalcIntersectionsStaged(kFigureScale, m_settings.Store(), set, layerPath);
        row.after(set);
        set.EndPhase();
        const std::vector<std::string> reports = kChangeSet::TakeUnstaged();
        if (row.expected.empty())
            EXPECT_TRUE(reports.empty()) << ::testing::PrintToString(reports);
        else
            EXPECT_EQ(reports.size(), 1u) << ::testing::PrintToString(reports);
        for (const std::string& line : reports)
            EXPECT_NE(line.find(row.expected), std::string::npos) << line;
        set.Undo(*m_context);
    }
}

} // namespace
