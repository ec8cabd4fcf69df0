// The shape lists: ids, order and positions, the id index, the selection in drawing
// order, copying, records and damaged records.
#include "ShapeTestSupport.h"

#include "common/context/Sdc.h"
#include "common/context/kMouseEvent.h"
#include "common/model/kLayerList.h"
#include "common/model/kShapeMapList.h"
#include "common/model/kShapeSelList.h"
#include "common/model/kToolMsgRecord.h"
#include "platform/base/CException.h"
#include "tests/support/common/application/ModuleEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <set>

namespace {

// --- every list kind -----------------------------------------------------------------

struct ListKind {
    // Appended to the expectations inside the loops, because one test body runs for several kinds
    // and a failure would not otherwise say which.
    const char* name;
    // Hands out a new, empty list on each call, typed as the base class, so the shared tests reach
    // the derived kinds only through the kShapeList interface.
    std::function<std::unique_ptr<kShapeList>()> make;
};

// Every test that loops over this table runs its whole body once per kind. A kind added here has
// to satisfy all of them, with the same ids, order and return values as the base class.
const ListKind kKinds[] = {
    {"kShapeList", [] { return std::make_unique<kShapeList>(); }},
    {"kShapeMapList", [] { return std::make_unique<kShapeMapList>(); }},
    {"kShapeSelList", [] { return std::make_unique<kShapeSelList>(); }},
    {"kLayerList", [] { return std::make_unique<kLayerList>(); }},
};

// A list of n boxes, ids 1 to n.
std::unique_ptr<kShapeList> Filled(const ListKind& kind, int n)
{
    auto list = kind.make();
    for (int i = 0; i < n; ++i)
        list->AddTail(Box(10 * i));
    return list;
}

// Ids come from a counter in the list that only goes up. Neither taking a member out nor emptying
// the list gives an id back, so an id that was noted earlier cannot later mean another shape.
TEST(kShapeListIds, StartAtOneAndAreNeverReused)
{
    for (const ListKind& kind : kKinds) {
        auto list = kind.make();
        EXPECT_EQ(list->AddTail(Box()), 1) << kind.name;
        EXPECT_EQ(list->AddTail(Box()), 2) << kind.name;
        int position = -1;
        // RemoveById hands the shape to the caller, so it has to be deleted here.
        delete list->RemoveById(2, position);
        EXPECT_EQ(list->AddTail(Box()), 3) << kind.name;
        EXPECT_EQ(list->AddHead(Box()), 4) << kind.name;
        // The second argument is a member's id, not an index. From 4, 1, 3 the new 5 goes before
        // member 1, giving 4, 5, 1, 3; InsertAfter then puts 6 behind member 1.
        EXPECT_EQ(list->InsertAt(Box(), 1), 5) << kind.name;
        EXPECT_EQ(list->InsertAfter(Box(), 1), 6) << kind.name;
        EXPECT_EQ(Ids(*list), (std::vector<int>{4, 5, 1, 6, 3})) << kind.name;
        list->DeleteAll();
        EXPECT_EQ(list->AddTail(Box()), 7) << kind.name;
    }
}

// Positions are given as the id of the member that comes next, with 0 for the end of the list.
// BringToFront and SendToBack return the old position in this form, and MoveTo and PlaceAt accept
// it, so a move can be taken back with the value returned.
TEST(kShapeListOrder, PositionsAndMoves)
{
    for (const ListKind& kind : kKinds) {
        auto list = Filled(kind, 3);
        // Bring to front of the first reports the member that followed it.
        EXPECT_EQ(list->BringToFront(1), 2) << kind.name;
        EXPECT_EQ(Ids(*list), (std::vector<int>{2, 3, 1})) << kind.name;
        // Member 1 is last at this point, so the 1 returned is not the id of a follower as it is
        // with BringToFront. MoveTo answers 0 for the unknown id 9 below.
        EXPECT_EQ(list->MoveTo(1, 2), 1) << kind.name;
        EXPECT_EQ(Ids(*list), (std::vector<int>{1, 2, 3})) << kind.name;
        EXPECT_EQ(list->SendToBack(3), 0) << kind.name; // it was last
        EXPECT_EQ(Ids(*list), (std::vector<int>{3, 1, 2})) << kind.name;
        // An unknown id gives the same 0 that SendToBack gave for a last member, so the result
        // alone does not tell the two cases apart.
        EXPECT_EQ(list->BringToFront(9), 0) << kind.name;
        EXPECT_EQ(list->MoveTo(9, 0), 0) << kind.name;

        // Removing the last member reports 0; putting it back at 0 appends it.
        int position = -1;
        std::unique_ptr<kShape> removed(list->RemoveById(2, position));
        ASSERT_TRUE(removed) << kind.name;
        EXPECT_EQ(position, 0) << kind.name;
        // The list owns the shape again once PlaceAt has accepted it, hence the release.
        EXPECT_TRUE(list->PlaceAt(removed.release(), position)) << kind.name;
        EXPECT_EQ(Ids(*list), (std::vector<int>{3, 1, 2})) << kind.name;

        // Removed from the middle and put back before the id reported.
        removed.reset(list->RemoveById(1, position));
        EXPECT_EQ(position, 2) << kind.name;
        EXPECT_TRUE(list->PlaceAt(removed.release(), position)) << kind.name;
        EXPECT_EQ(Ids(*list), (std::vector<int>{3, 1, 2})) << kind.name;

        // Neither 0 nor a member's id, so any write to the output by the failed removal would
        // show.
        position = 77;
        EXPECT_EQ(list->RemoveById(9, position), nullptr) << kind.name;
        EXPECT_EQ(position, 77) << kind.name; // untouched
    }
}

// The reported position is the next member that is not a street component. In 1, 2, 3, 4 with 2
// and 3 marked, removing 1 passes over both and reports 4. Removing 3, itself a component, reports
// 4 as well, and removing 4 leaves nothing behind it, so 0.
TEST(kShapeListOrder, RemovalPositionSkipsStreetComponents)
{
    for (const ListKind& kind : kKinds) {
        auto list = Filled(kind, 4);
        kShape* second = nullptr;
        kShape* third = nullptr;
        ASSERT_TRUE(list->FindById(2, second) && list->FindById(3, third));
        static_cast<ShapeTestBox*>(second)->streetComponent = true;
        static_cast<ShapeTestBox*>(third)->streetComponent = true;
        int position = -1;
        std::unique_ptr<kShape> removed(list->RemoveById(1, position));
        EXPECT_EQ(position, 4) << kind.name;
        removed.reset(list->RemoveById(3, position));
        EXPECT_EQ(position, 4) << kind.name;
        removed.reset(list->RemoveById(4, position));
        EXPECT_EQ(position, 0) << kind.name;
    }
}

// PlaceAt keeps the id the shape already carries, unlike the adding methods, which give out a new
// one. It therefore has to refuse an id in use and keep the counter ahead of the ids it lets in.
TEST(kShapeListOrder, PlaceAtKeepsIdsUnique)
{
    for (const ListKind& kind : kKinds) {
        auto list = Filled(kind, 2);
        // An id the list holds is refused, at the end too; the caller keeps the shape.
        for (int position : {0, 1, 5}) {
            auto twin = std::unique_ptr<ShapeTestBox>(Box());
            twin->SetId(2);
            // Passed with get and not release: after a refusal the twin is still owned here and is
            // freed by its unique_ptr.
            EXPECT_FALSE(list->PlaceAt(twin.get(), position)) << kind.name << " " << position;
            EXPECT_EQ(Ids(*list), (std::vector<int>{1, 2})) << kind.name;
        }
        // A shape with a higher id than any given out: later ids go past it.
        auto* stranger = Box();
        stranger->SetId(40);
        EXPECT_TRUE(list->PlaceAt(stranger, 1)) << kind.name;
        EXPECT_EQ(Ids(*list), (std::vector<int>{40, 1, 2})) << kind.name;
        EXPECT_EQ(list->AddTail(Box()), 41) << kind.name;
        // An unknown position appends.
        auto* late = Box();
        // Lower than the counter, which stands at 41, but held by no member. Only ids present in
        // the list are refused.
        late->SetId(3);
        EXPECT_TRUE(list->PlaceAt(late, 99)) << kind.name;
        EXPECT_EQ(Ids(*list), (std::vector<int>{40, 1, 2, 41, 3})) << kind.name;
    }
}

// Drawing goes from the first member to the last; the topmost hit is the last that
// accepts; the boolean hit test stops at the first acceptance in list order.
TEST(kShapeListOrder, DrawingAndHitTests)
{
    for (const ListKind& kind : kKinds) {
        auto list = kind.make();
        // Identical rectangles, so that only the list order can decide which of the three is hit.
        for (int i = 0; i < 3; ++i)
            list->AddTail(new ShapeTestBox(SRect(0, 10, 10, 0))); // all on top of each other
        list->AddTail(Box(100));
        list->BringToFront(1);
        Sdc dc{ModuleSettings()};
        // The log is shared by all boxes and outlives the list, so entries from the previous kind
        // would otherwise remain in it.
        ShapeTestBox::Log().clear();
        list->DrawAll(dc);
        EXPECT_EQ(ShapeTestBox::Log(), (std::vector<int>{2, 3, 4, 1})) << kind.name;

        kShape* top = list->FindTopmostHit(SPoint(5, 5), 1.0);
        ASSERT_NE(top, nullptr) << kind.name;
        EXPECT_EQ(top->GetId(), 1) << kind.name;
        EXPECT_EQ(list->FindTopmostHit(SPoint(50, 50), 1.0), nullptr) << kind.name;

        // FindTopmostHit may have raised these counters already; they are set to zero so that they
        // count the calls of HitTestAny alone.
        for (const auto& member : list->GetMembers())
            static_cast<ShapeTestBox&>(*member).hitTests = 0;
        EXPECT_TRUE(list->HitTestAny(SPoint(5, 5), 1.0)) << kind.name;
        std::vector<int> tried;
        for (const auto& member : list->GetMembers())
            tried.push_back(static_cast<ShapeTestBox&>(*member).hitTests);
        // The counts follow list order, which is 2, 3, 4, 1 after the move. Member 2 accepts, so
        // the others are not asked, although member 1 lies on top.
        EXPECT_EQ(tried, (std::vector<int>{1, 0, 0, 0})) << kind.name; // the first accepted
        // The three stacked boxes end at x = 10, about 95 away, so the 3.0 can only come from the
        // box added last.
        EXPECT_DOUBLE_EQ(list->MinDistance(SPoint(105, -3)), 3.0) << kind.name;
    }
    // An empty list answers with the largest signed 32-bit value, not 0, so it cannot be mistaken
    // for a list with a member at the point.
    EXPECT_EQ(kShapeList().MinDistance(SPoint()), 2147483647.0);
}

TEST(kShapeListQueries, BoundsNamesClassesAndTools)
{
    kShapeMapList list;
    EXPECT_TRUE(list.GetBounds().IsNull());
    EXPECT_EQ(list.GetFirst(), nullptr);
    list.AddTail(new ShapeTestBox(SRect())); // null bounds stay out of the union
    list.AddTail(new ShapeTestBox(SRect(10, 30, 20, 20)));
    list.AddTail(new ShapeTestBox(SRect(-5, 5, 0, 0)));
    // The top is the larger y value, so the union takes the smallest left and bottom and the
    // largest top and right: left -5 from the third box, top 30 and right 20 from the second,
    // bottom 0 from the third.
    EXPECT_EQ(list.GetBounds(), SRect(-5, 30, 20, 0));
    Sdc dc{ModuleSettings()};
    EXPECT_EQ(list.GetBoundsEx(dc, false), SRect(-5, 30, 20, 0));
    EXPECT_EQ(list.GetFirst()->GetId(), 1);

    kShape* second = nullptr;
    kShape* third = nullptr;
    list.FindById(2, second);
    list.FindById(3, third);
    static_cast<ShapeTestBox*>(second)->name = "Streets";
    static_cast<ShapeTestBox*>(third)->name = "Streets";
    // Two members carry the name; the earlier one in the list is returned.
    EXPECT_EQ(list.FindByName("Streets"), second);
    EXPECT_EQ(list.FindByName("streets"), nullptr); // case counts

    std::vector<kShape*> found;
    list.CollectOfClass(RUNTIME_CLASS(kShape), found);
    EXPECT_EQ(found.size(), 3u);

    // The nearest member taking the tool; the earlier one on equal distances. Both names
    // of the search answer alike.
    kToolMsgRecord record(nullptr, kToolMsgRecord::kDrop, SPoint(5, 25));
    // Runs both searches on the same record and compares them, so each later check covers the two
    // names at once. The inner found hides the vector outside.
    const auto nearest = [&] {
        kShape* found = list.FindNearestAccepting(record, 10.0);
        EXPECT_EQ(list.FindNearestSupporting(record, 10.0), found);
        return found;
    };
    EXPECT_EQ(nearest(), nullptr);
    static_cast<ShapeTestBox*>(third)->takesTools = true;
    // The nearest corner of this box, (0, 5), is about 20.6 from the point (5, 25). It is still
    // expected with 10.0 passed, so that argument is no limit on this distance.
    EXPECT_EQ(nearest(), third);
    static_cast<ShapeTestBox*>(second)->takesTools = true;
    // The second box starts at x = 10 and spans y 20 to 30, so it is 5 away from the point and
    // beats the third.
    EXPECT_EQ(nearest(), second);
    // Equal distances: the earlier member wins.
    static_cast<ShapeTestBox*>(third)->m_rect = SRect(10, 30, 20, 20);
    EXPECT_EQ(nearest(), second);
    // The order becomes 3, 1, 2. The rectangles are still equal, so the change of winner comes
    // from the order alone.
    list.SendToBack(3);
    EXPECT_EQ(nearest(), third);
}

// Random operations on every kind against a plain model of ids in drawing order; the id
// index must answer exactly for the members.
TEST(kShapeListIds, IndexFollowsEveryOperation)
{
    for (const ListKind& kind : kKinds) {
        auto list = kind.make();
        std::vector<int> model;
        // Mirrors the list's own counter. PlaceAt does not raise it, because the shapes put back
        // carry ids this list gave out before.
        int counter = 0;
        // A fixed seed, so each kind starts from the same sequence of numbers and a failing step
        // can be reached again.
        std::mt19937 random(7);
        // Gives 0 while the model is empty, which serves as the end when used as a position and as
        // a sign to skip the step when an id is needed.
        auto pick = [&]() { return model.empty() ? 0 : model[random() % model.size()]; };
        auto positionOf = [&](int id) {
            auto it = std::find(model.begin(), model.end(), id);
            return it == model.end() ? model.end() : it;
        };
        // Shapes taken out keep their ids and may return in a later step. Those still here at the
        // end are freed with the vector.
        std::vector<std::unique_ptr<kShape>> detached;
        for (int step = 0; step < 400; ++step) {
            switch (random() % 8) {
            case 0:
                ASSERT_EQ(list->AddTail(Box()), ++counter);
                model.push_back(counter);
                break;
            case 1:
                ASSERT_EQ(list->AddHead(Box()), ++counter);
                model.insert(model.begin(), counter);
                break;
            case 2: {
                const int at = pick();
                ASSERT_EQ(list->InsertAt(Box(), at), ++counter);
                model.insert(at ? positionOf(at) : model.end(), counter);
                break;
            }
            case 3: {
                const int id = pick();
                if (!id)
                    break;
                int position = -1;
                detached.emplace_back(list->RemoveById(id, position));
                auto it = positionOf(id);
                // The plain next id, or 0 at the end. No box here is marked as a street component,
                // so nothing has to be skipped.
                const int expected = it + 1 == model.end() ? 0 : *(it + 1);
                ASSERT_EQ(position, expected);
                model.erase(it);
                break;
            }
            case 4:
                if (!detached.empty()) {
                    // Read before the release below, which leaves the pointer null.
                    const int id = detached.back()->GetId();
                    const int at = pick();
                    ASSERT_TRUE(list->PlaceAt(detached.back().release(), at));
                    detached.pop_back();
                    model.insert(at ? positionOf(at) : model.end(), id);
                }
                break;
            case 5: {
                const int id = pick();
                if (!id)
                    break;
                list->BringToFront(id);
                model.erase(positionOf(id));
                model.push_back(id);
                break;
            }
            case 6: {
                const int id = pick();
                if (!id)
                    break;
                list->SendToBack(id);
                model.erase(positionOf(id));
                model.insert(model.begin(), id);
                break;
            }
            case 7: {
                const int id = pick();
                const int at = pick();
                // Moving a member before itself is left out: the model erases the id first and
                // could not find it again as the target.
                if (!id || id == at)
                    break;
                list->MoveTo(id, at);
                model.erase(positionOf(id));
                // The target is looked up only after the erase, since erasing makes iterators
                // behind the removed element invalid.
                model.insert(at ? positionOf(at) : model.end(), id);
                break;
            }
            }
            ASSERT_EQ(Ids(*list), model) << kind.name << " step " << step;
        }
        // Runs from 0, the value that means the end, to one past the last id given out. This
        // covers ids that were removed as well as one never used, and the index must deny both.
        for (int id = 0; id <= counter + 1; ++id) {
            kShape* member = nullptr;
            const bool present = std::find(model.begin(), model.end(), id) != model.end();
            ASSERT_EQ(list->FindById(id, member) != 0, present) << kind.name << " id " << id;
            ASSERT_EQ(list->HasId(id) != 0, present) << kind.name << " id " << id;
            if (present) {
                ASSERT_EQ(member->GetId(), id);
            }
        }
    }
}

// The source holds 1, 3, 4 after the removals. Member 3 cannot be cloned and is left out, so the
// copy holds 1 and 4 under their old ids.
TEST(kShapeListCopy, KeepsIdsAndContinuesAfterThem)
{
    for (const ListKind& kind : kKinds) {
        auto source = Filled(kind, 5);
        int position = 0;
        delete source->RemoveById(5, position);
        delete source->RemoveById(2, position);
        kShape* third = nullptr;
        source->FindById(3, third);
        static_cast<ShapeTestBox*>(third)->clonable = false;

        auto copy = kind.make();
        copy->AddTail(Box()); // replaced
        copy->CopyFrom(*source);
        EXPECT_EQ(Ids(*copy), (std::vector<int>{1, 4})) << kind.name;
        // The largest id copied is 4, yet the next is 6, because 5 had already been given out in
        // the source.
        EXPECT_EQ(copy->AddTail(Box()), 6) << kind.name; // after the source's counter
        kShape* found = nullptr;
        EXPECT_TRUE(copy->FindById(4, found)) << kind.name;
        EXPECT_NE(found, nullptr);

        // Emptying the target before reading the source would lose all members in this case.
        copy->CopyFrom(*copy); // a list copied onto itself stays
        EXPECT_EQ(Ids(*copy), (std::vector<int>{1, 4, 6})) << kind.name;
    }
}

TEST(kShapeListCopy, CounterTakesTheLargestIdCopied)
{
    kShapeList source;
    auto* high = Box();
    high->SetId(-5); // 0xFFFFFFFB: larger than any counter when compared unsigned
    source.AddTail(Box());
    source.PlaceAt(high, 0);
    kShapeList copy;
    copy.CopyFrom(source);
    // The counter is expected to equal the largest id itself, not one past it. Compared as signed
    // numbers, -5 would lose to the 1 of the other box.
    EXPECT_EQ(copy.GetNextId(), -5);
}

// The members come out in list order with their ids unchanged. The id index is emptied with the
// list, but the counter goes on, so the next box gets 4.
TEST(kShapeListCopy, DetachAllHandsEveryMemberOver)
{
    for (const ListKind& kind : kKinds) {
        auto list = Filled(kind, 3);
        std::vector<std::unique_ptr<kShape>> members;
        list->DetachAll(members);
        ASSERT_EQ(members.size(), 3u) << kind.name;
        EXPECT_EQ(members[2]->GetId(), 3) << kind.name;
        EXPECT_TRUE(list->IsEmpty()) << kind.name;
        EXPECT_FALSE(list->HasId(1)) << kind.name;
        EXPECT_EQ(list->AddTail(Box()), 4) << kind.name;
    }
}

// --- selection -----------------------------------------------------------------------

ShapeTestBox& Member(kShapeList& list, int id)
{
    // The id must belong to a member: the reference returned is made from this pointer without a
    // check.
    kShape* member = nullptr;
    list.FindById(id, member);
    return static_cast<ShapeTestBox&>(*member);
}

// The selection is ordered by where the members stand in the list, not by when they were selected:
// choosing 3 and then 1 gives 1, 3. Each move of a selected member has to reorder it.
TEST(kShapeSelection, KeptInDrawingOrder)
{
    kShapeSelList list;
    for (int i = 0; i < 4; ++i)
        list.AddTail(Box(10 * i));
    list.SelectById(3);
    list.SelectById(1);
    list.SelectById(3); // once only
    EXPECT_EQ(list.Selected(), (kShapeSelList::Selection{1, 3}));
    // A new place in the drawing order gives a new place in the selection.
    list.BringToFront(1);
    EXPECT_EQ(list.Selected(), (kShapeSelList::Selection{3, 1}));
    list.SendToBack(1);
    EXPECT_EQ(list.Selected(), (kShapeSelList::Selection{1, 3}));
    list.MoveTo(3, 1);
    EXPECT_EQ(Ids(list), (std::vector<int>{3, 1, 2, 4}));
    EXPECT_EQ(list.Selected(), (kShapeSelList::Selection{3, 1}));
    list.SelectById(2);
    list.SelectById(9); // not a member
    EXPECT_EQ(list.Selected(), (kShapeSelList::Selection{3, 1, 2}));
    // Unselected members moving keep the selection as it is.
    list.BringToFront(4);
    EXPECT_EQ(list.Selected(), (kShapeSelList::Selection{3, 1, 2}));
}

TEST(kShapeSelection, MembersLeavingTheListLeaveTheSelection)
{
    kShapeSelList list;
    for (int i = 0; i < 4; ++i)
        list.AddTail(Box(10 * i));
    for (int id : {1, 2, 3, 4})
        list.SelectById(id);
    int position = 0;
    // Reports 3 as the place to return to, but 3 is detached on the next line. When 2 is put back,
    // that position is unknown and it goes to the end.
    std::unique_ptr<kShape> removed(list.RemoveById(2, position));
    std::unique_ptr<kShape> detached(list.Detach(3));
    EXPECT_EQ(list.Selected(), (kShapeSelList::Selection{1, 4}));
    EXPECT_TRUE(list.PlaceAt(removed.release(), position)); // back, but not selected
    EXPECT_EQ(list.Selected(), (kShapeSelList::Selection{1, 4}));
    std::vector<std::unique_ptr<kShape>> all;
    list.DetachAll(all);
    EXPECT_TRUE(list.Selected().empty());
    // Position 0 appends, so going through the vector from its start restores the former order.
    for (auto& member : all)
        list.PlaceAt(member.release(), 0);
    // Something has to be selected again, or the check after DeleteAll would pass without proving
    // anything.
    list.SelectById(1);
    list.DeleteAll();
    EXPECT_TRUE(list.Selected().empty());
}

TEST(kShapeSelection, SelectingAndDeselectingRepaint)
{
    kShapeSelList list;
    list.AddTail(new ShapeTestBox(SRect(0, 10, 10, 0)));
    list.AddTail(new ShapeTestBox(SRect(20, 10, 30, 0)));
    list.AddTail(new ShapeTestBox(SRect(40, 50, 60, 30)));
    // Larger than the box's own rectangle on every side, so the repainted area shows whether the
    // handles were counted.
    Member(list, 2).m_handleRect = SRect(15, 15, 35, -5);
    InvalidationLog context;

    // Encloses boxes 1 and 2 but not 3. The handles of box 2 reach to 35, past the right side at
    // 31, and it is still selected: its handles do not decide.
    list.SelectInRect(SRect(-1, 11, 31, -1), context);
    EXPECT_EQ(list.Selected(), (kShapeSelList::Selection{1, 2}));
    // Without a drawing context the plain bounds are repainted.
    EXPECT_EQ(context.rects, (std::vector<SRect>{SRect(0, 10, 10, 0), SRect(20, 10, 30, 0)}));

    Sdc dc{ModuleSettings()};
    context.SetSdc(&dc);
    context.rects.clear();
    list.SelectAndInvalidate(3, context);
    list.SelectAndInvalidate(7, context); // nothing
    list.Deselect(&Member(list, 2), context);
    // Deselecting box 2 reports its plain rectangle, even though a drawing context is set and the
    // box has a larger handle rectangle.
    EXPECT_EQ(context.rects, (std::vector<SRect>{SRect(40, 50, 60, 30), SRect(20, 10, 30, 0)}));
    EXPECT_EQ(Member(list, 2).deselects, 1);
    list.Deselect(&Member(list, 2), context); // not selected: nothing
    EXPECT_EQ(Member(list, 2).deselects, 1);
    EXPECT_EQ(list.Selected(), (kShapeSelList::Selection{1, 3}));

    context.rects.clear();
    list.SelectAll(context);
    EXPECT_EQ(list.Selected(), (kShapeSelList::Selection{1, 2, 3}));
    // Box 2 was the only one not selected, yet its rectangle is expected at index 1 and not 0:
    // members already selected are reported too.
    EXPECT_EQ(context.rects[1], SRect(15, 15, 35, -5)); // with handles
    context.rects.clear();
    list.DeselectAll(context);
    EXPECT_TRUE(list.Selected().empty());
    EXPECT_EQ(context.rects.size(), 3u);
    EXPECT_EQ(Member(list, 1).deselects, 1);
    EXPECT_EQ(Member(list, 2).deselects, 2);
    EXPECT_EQ(Member(list, 3).deselects, 1);
}

// The selected ids of the list in its drawing order.
kShapeSelList::Selection InDrawingOrder(const kShapeSelList& list, const std::set<int>& chosen)
{
    kShapeSelList::Selection ids;
    // The order is taken from the list and the set only filters, so chosen needs no order of its
    // own and ids no longer in the list drop out.
    for (int id : Ids(list)) {
        if (chosen.count(id))
            ids.push_back(static_cast<DWORD>(id));
    }
    return ids;
}

// Whatever is done to the members and the selection, the selection holds the ids chosen
// in the members' drawing order, and says which ids it holds.
TEST(kShapeSelection, EveryOperationKeepsTheSelectionInDrawingOrder)
{
    kShapeSelList list;
    // Each box is 8 wide and starts 10 after the one before, which leaves gaps for the selection
    // rectangles below to end in.
    for (int i = 0; i < 40; ++i)
        list.AddTail(new ShapeTestBox(SRect(10 * i, 10, 10 * i + 8, 0)));
    std::set<int> chosen;
    InvalidationLog context;
    std::mt19937 random(54);
    // Reaches past the counter on purpose, so ids never given out are drawn as well as removed
    // ones. The numbers depend on the standard library's distribution, so the steps may differ
    // between platforms despite the fixed seed.
    const auto anyId = [&] { return std::uniform_int_distribution<int>(1, list.GetNextId() + 2)(random); };
    for (int step = 0; step < 3000; ++step) {
        const int id = anyId();
        // Asked before the operation, since selecting an id that is not a member must leave the
        // selection as it was.
        const bool member = list.HasId(id) != 0;
        switch (random() % 11) {
        case 0:
        case 1:
        case 2:
            list.SelectById(id);
            if (member)
                chosen.insert(id);
            break;
        case 3:
            list.BringToFront(id);
            break;
        case 4:
            list.SendToBack(id);
            break;
        case 5:
            // Both ids may be unknown or equal. The outcome need not be predicted, because the
            // expected order is read from the list afterwards.
            list.MoveTo(id, anyId());
            break;
        case 6: {
            int position = 0;
            kShape* removed = list.RemoveById(id, position);
            // Taking a member out deselects it for good, so the id is dropped even though the
            // shape is put back on the next line.
            chosen.erase(id);
            // Puts the shape back at its old place or at a random one. If PlaceAt refuses, the
            // shape still belongs to the caller and is deleted.
            if (removed && !list.PlaceAt(removed, random() % 2 ? position : anyId()))
                delete removed;
            break;
        }
        case 7:
            list.InsertAt(new ShapeTestBox(SRect(0, 10, 8, 0)), anyId());
            break;
        case 8:
            if (random() % 8 == 0) {
                list.SelectAll(context);
                for (int each : Ids(list))
                    chosen.insert(each);
            } else {
                const int left = 10 * static_cast<int>(random() % 40);
                // Wide enough for three neighbouring boxes of the first row: with left = 50 it
                // spans 49 to 79 and takes those starting at 50, 60 and 70.
                list.SelectInRect(SRect(left - 1, 11, left + 29, -1), context);
                // Checks every member, since inserted boxes all lie at the left end and moves
                // change the order, so the result cannot be worked out from ids.
                for (const auto& each : list.GetMembers()) {
                    if (each->IsInside(SRect(left - 1, 11, left + 29, -1)))
                        chosen.insert(each->GetId());
                }
            }
            break;
        case 9:
            if (kShape* shape = nullptr; list.FindById(id, shape))
                list.Deselect(shape, context);
            chosen.erase(id);
            break;
        default:
            if (random() % 6 == 0) {
                list.DeselectAll(context);
                chosen.clear();
            } else {
                delete list.Detach(id);
                chosen.erase(id);
            }
            break;
        }
        ASSERT_EQ(list.Selected(), InDrawingOrder(list, chosen)) << "step " << step;
        ASSERT_EQ(list.IsSelected(id), chosen.count(id) != 0) << "step " << step;
    }
}

// The places kept and the plain walk put every new id in the same place.
TEST(kShapeSelection, ThePlacesAndThePlainWalkAgree)
{
    // Both lists get the same members, moves and deselections. They differ only in how a shape
    // enters the selection, through AddToSelection here and AddToSelectionByWalk in the other, so
    // any difference comes from that.
    kShapeSelList fast;
    kShapeSelList plain;
    for (int i = 0; i < 50; ++i) {
        fast.AddTail(Box(i));
        plain.AddTail(Box(i));
    }
    std::mt19937 random(4);
    for (int step = 0; step < 2000; ++step) {
        const int id = std::uniform_int_distribution<int>(1, 50)(random);
        if (random() % 5 == 0) {
            // The same move in both, the selection following.
            const int position = std::uniform_int_distribution<int>(0, 50)(random);
            fast.MoveTo(id, position);
            plain.MoveTo(id, position);
        } else if (random() % 9 == 0) {
            kShape* shape = nullptr;
            InvalidationLog context;
            // Each list has its own shape under the same id, so the pointer has to be looked up
            // again for the second list.
            if (fast.FindById(id, shape))
                fast.Deselect(shape, context);
            if (plain.FindById(id, shape))
                plain.Deselect(shape, context);
        } else {
            kShape* shape = nullptr;
            if (fast.FindById(id, shape))
                fast.AddToSelection(shape);
            if (plain.FindById(id, shape))
                plain.AddToSelectionByWalk(shape);
        }
        // Compared first, so that a difference in member order is not taken for one in the
        // selection.
        ASSERT_EQ(Ids(fast), Ids(plain));
        ASSERT_EQ(fast.Selected(), plain.Selected()) << "step " << step;
    }
}

TEST(kShapeSelection, QueriesOverTheSelection)
{
    kShapeSelList list;
    list.AddTail(new ShapeTestBox(SRect(0, 10, 10, 0)));
    list.AddTail(new ShapeTestBox(SRect()));
    list.AddTail(new ShapeTestBox(SRect(40, 50, 60, 30)));
    // Filled beforehand to show that GetSelection clears its output even when it returns false.
    kShapeSelList::Selection ids{7};
    EXPECT_FALSE(list.GetSelection(ids));
    EXPECT_TRUE(ids.empty());
    for (int id : {3, 2, 1})
        list.SelectById(id);
    EXPECT_TRUE(list.GetSelection(ids));
    EXPECT_EQ(ids, (kShapeSelList::Selection{1, 2, 3}));
    EXPECT_TRUE(list.IsSelected(2));
    EXPECT_FALSE(list.IsSelected(4));

    // Unknown ids and null bounds are left out of the union.
    EXPECT_EQ(list.GetBoundsOfIds({1, 2, 9}), SRect(0, 10, 10, 0));
    // Left 0 and bottom 0 come from box 1, top 50 and right 60 from box 3; the order of the ids
    // given does not matter.
    EXPECT_EQ(list.GetBoundsOfIds({3, 1}), SRect(0, 50, 60, 0));
    Sdc dc{ModuleSettings()};
    Member(list, 1).m_handleRect = SRect(-5, 15, 15, -5);
    // Box 1 now counts with its handle rectangle, which moves the left and the bottom to -5, while
    // box 3 still sets the top and the right.
    EXPECT_EQ(list.GetBoundsExOfIds({1, 3}, dc), SRect(-5, 50, 60, -5));

    EXPECT_FALSE(list.GetDraggingSelection(ids));
    kMouseEvent down(nullptr, kMouseEvent::kLeftDown, 0, SPoint(), SPoint());
    // The drag is started on the member itself, not through the list, so the list has to ask its
    // selected members for their state.
    Member(list, 3).BeginDrag(down);
    EXPECT_TRUE(list.GetDraggingSelection(ids));
    EXPECT_EQ(ids, (kShapeSelList::Selection{3}));

    Member(list, 3).SetAttribute("Class", "Car");
    std::vector<std::string> texts{"kept"};
    list.CollectSelectedAttributeTexts(texts);
    // Texts are appended after what the vector held, one for each selected member in drawing
    // order, with an empty one for a member without attributes.
    EXPECT_EQ(texts, (std::vector<std::string>{"kept", "", "", "Class=Car"}));

    kShapeSelList copy;
    copy.AddTail(Box());
    copy.SelectById(1);
    copy.Assign(list);
    EXPECT_EQ(Ids(copy), (std::vector<int>{1, 2, 3}));
    // Assign takes over the members but not the selection. The copy's own choice of 1 is dropped
    // too, although an id 1 exists again afterwards.
    EXPECT_TRUE(copy.Selected().empty());
}

} // namespace
