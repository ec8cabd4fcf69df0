// The transient kinds: draw and drag trackers, and the handle cache with its overlap rule.
#include "StyleTestSupport.h"

#include "common/context/kIntContext.h"
#include "common/context/kSquareHandle.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksDrawTracker.h"
#include "common/styles/ksHandleCache.h"
#include "common/styles/ksText.h"
#include "tests/common/context/SdcTestSupport.h"
#include "tests/support/common/context/RecordingIntWindow.h"

#include <cstring>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// Drives the transient links of a kStyleHead chain from a small fake shape and reads the results
// back through the head. FakeShape supplies bounds and a geometry block to the drag tracker and a
// list of handles to the cache, while the fixture supplies the scaled context in which overlaps
// and hits are judged. Each test builds its own heads, so no chain is shared between tests. The
// expected chain orders show trackers and the handle cache standing in front of style links added
// earlier.
constexpr int kCross = 32515;

// What a shape gives its trackers and handle cache.
struct FakeShape {
    // The tests fill this by position as {point, id, priority, group}, so reordering the int
    // members would silently swap their numbers.
    struct Grip {
        SPoint point;
        int id; // kept in the data word
        int priority;
        int group;
    };
    SRect bounds;
    std::vector<Grip> grips;
    int savedGeometries = 0;

    void GetBounds(SRect& out) const { out = bounds; }
    // The caller owns the returned block and must free it. It holds four bytes without a
    // terminator, so it is compared by length, and being movable it has to be locked for access.
    HGLOBAL SaveGeometry()
    {
        ++savedGeometries;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, 4);
        std::memcpy(GlobalLock(block), "GEOM", 4);
        GlobalUnlock(block);
        return block;
    }
    void CreateHandles(Sdc& dc, kHandleList& list) const
    {
        // Handles enter the list in grip order, which lets Ids be compared with an ordered list of
        // ids.
        for (const Grip& g : grips)
            list.push_back(std::make_unique<kSquareHandle>(g.point, g.point, g.id, kCross, g.priority, g.group, dc));
    }
};

// Handles on a US-scale drawing, 5 logical units a pixel: a handle spans about 35 units.
class StyleTrackersTest : public ScaledSdcTest
{
protected:
    // The data words of the cached handles, in order.
    static std::vector<int> Ids(const ksHandleCache& cache)
    {
        std::vector<int> ids;
        for (const auto& h : cache.m_handles)
            ids.push_back(static_cast<int>(h->m_data));
        return ids;
    }
};

TEST_F(StyleTrackersTest, TheDragTrackerKeepsWhereTheDragStartedAndOwnsTheMemento)
{
    FakeShape shape;
    shape.bounds = SRect(0, 100, 201, 0);
    kStyleHead head;
    head.GetOrAddText(kFontRec(), 0, 0);
    head.AddDragTracker(shape, SRect(1, 2, 3, 4), ksDragTracker::kModeMove, SPoint(50, 60));
    head.AddDragTracker(shape, SRect(), 2, SPoint()); // one is enough
    EXPECT_EQ(Kinds(head), Names({"ksDragTracker", "ksText"}));
    // A count of 1 shows that the second AddDragTracker did not even save the geometry again; the
    // checks below show that it left the first call's mode, rectangle and points alone.
    EXPECT_EQ(shape.savedGeometries, 1);

    ksDragTracker* tracker = head.FindDragTracker();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->m_nMode, ksDragTracker::kModeMove);
    EXPECT_EQ(tracker->m_dragRect, SRect(1, 2, 3, 4));
    EXPECT_EQ(tracker->m_startBounds, shape.bounds);
    EXPECT_EQ(tracker->m_start, SPoint(50, 60));
    EXPECT_EQ(tracker->m_current, SPoint(50, 60));
    // The centre is worked out in whole units: (0 + 201) / 2 gives 100, not 100.5, and (100 + 0) /
    // 2 gives 50.
    EXPECT_EQ(tracker->m_startCentre, SPoint(100, 50));
    for (int v : tracker->m_values)
        EXPECT_EQ(v, 0);

    HGLOBAL memento = tracker->TakeMemento();
    ASSERT_NE(memento, nullptr);
    EXPECT_EQ(std::memcmp(GlobalLock(memento), "GEOM", 4), 0);
    GlobalUnlock(memento);
    // The first call handed the block over, so the tracker has none left and freeing it falls to
    // the test.
    EXPECT_EQ(tracker->TakeMemento(), nullptr);
    GlobalFree(memento);

    // Removing a tracker that still holds its memento and objects frees them all (the
    // leak check of the test run sees to it).
    head.RemoveDragTracker();
    head.AddDragTracker(shape, SRect(), 1, SPoint());
    head.FindDragTracker()->m_pObject = std::make_unique<ksDrawTracker>();
    head.FindDragTracker()->m_objects.push_back(std::make_unique<ksDrawTracker>());
    EXPECT_TRUE(head.RemoveDragTracker());
    EXPECT_EQ(head.FindDragTracker(), nullptr);
}

TEST_F(StyleTrackersTest, TheDrawTrackerStartsEmptyAndIsFoundFromTheHead)
{
    kStyleHead head;
    head.SetLineColor(1);
    ksDrawTracker* tracker = head.GetOrAddDrawTracker();
    EXPECT_EQ(tracker->m_nValue, 0);
    EXPECT_EQ(tracker->m_point1, SPoint(0, 0));
    EXPECT_EQ(tracker->m_point2, SPoint(0, 0));
    const kStyleHead& constHead = head;
    EXPECT_EQ(constHead.FindDrawTracker(), tracker);
    EXPECT_EQ(Kinds(head), Names({"ksDrawTracker", "ksLn"}));
}

TEST_F(StyleTrackersTest, OverlappingHandlesLeaveTheHigherPriorityAndTakeTheirGroupAlong)
{
    const SPoint here(0, 0);
    const SPoint far(5000, 5000);
    struct Case {
        const char* name;
        std::vector<FakeShape::Grip> grips;
        std::vector<int> left;
    };
    // Worked through for the case from the end: 3 beats 2 on priority 5 against 2, then meets 1 at
    // equal priority and goes as the later one, leaving 1. In the group 7 case, handle 2 loses to
    // 3 and takes 1 with it although 1 overlaps nothing; 4 is in group 8 and stays.
    const Case cases[] = {
        {"the lower priority goes", {{here, 1, 2, 0}, {here, 2, 5, 0}}, {2}},
        {"whichever comes first", {{here, 1, 5, 0}, {here, 2, 2, 0}}, {1}},
        {"on equal priority the later goes", {{here, 1, 3, 0}, {here, 2, 3, 0}}, {1}},
        {"apart, both stay", {{here, 1, 3, 0}, {far, 2, 3, 0}}, {1, 2}},
        {"from the end: the survivor meets its new neighbour", {{here, 1, 5, 0}, {here, 2, 2, 0}, {here, 3, 5, 0}}, {1}},
        {"the removed handle's group goes too",
         {{far, 1, 3, 7}, {here, 2, 2, 7}, {here, 3, 5, 0}, {SPoint(-5000, 0), 4, 3, 8}}, {3, 4}},
        {"group 0 is no group", {{far, 1, 3, 0}, {here, 2, 2, 0}, {here, 3, 5, 0}}, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeShape shape;
        shape.grips = c.grips;
        kStyleHead head;
        head.SetLineColor(1);
        head.RebuildHandles(shape, *m_sdc);
        ksHandleCache* cache = head.FindHandleCache();
        ASSERT_NE(cache, nullptr);
        EXPECT_EQ(Ids(*cache), c.left);
        // Rebuilding replaces the handles in the same cache.
        head.RebuildHandles(shape, *m_sdc);
        // The link survives a rebuild, so a pointer to the cache stays good, while pointers to its
        // former handles do not.
        EXPECT_EQ(head.FindHandleCache(), cache);
        EXPECT_EQ(Ids(*cache), c.left);
        EXPECT_EQ(Kinds(head), Names({"ksHandleCache", "ksLn"}));
    }
}

TEST_F(StyleTrackersTest, TheCacheAnswersHitsDrawsAndSetsCursors)
{
    FakeShape shape;
    shape.grips = {{SPoint(0, 0), 1, 3, 0}, {SPoint(1000, 0), 2, 4, 0}};
    kStyleHead head;
    head.RebuildHandles(shape, *m_sdc);
    ksHandleCache& cache = *head.FindHandleCache();

    SPoint reported;
    // The query is one pixel off the handle in each direction, and the handle's own point is
    // reported rather than the queried one. The miss at 500 lies far from both handles.
    EXPECT_TRUE(cache.GetHandlePoint(SPoint(1005, 5), reported));
    EXPECT_EQ(reported, SPoint(1000, 0));
    EXPECT_FALSE(cache.GetHandlePoint(SPoint(500, 0), reported));
    kHandle* found = nullptr;
    EXPECT_TRUE(cache.FindHandle(SPoint(-5, 0), found));
    EXPECT_EQ(found->m_data, 1);

    RecordingIntWindow window;
    kIntContext context(ModuleEnvironment(), &window, m_sdc.get());
    context.ResetCursor();
    EXPECT_EQ(cache.SetCursor(SPoint(1000, 0), context), 2);
    EXPECT_EQ(context.GetCursorPriority(), 4);

    m_sdc->SetDeviceMapping();
    // Cleared after the mapping switch so that the rectangles counted below come from DrawAll
    // alone.
    Recorder().Clear();
    EXPECT_EQ(cache.DrawAll(*m_sdc), 2);
    EXPECT_EQ(LinesStartingWith("Rectangle(").size(), 2u);
    m_sdc->RestoreMapping();

    // Dropping the caches removes the handle cache wherever it is.
    head.GetOrAddText(kFontRec(), 0, 0);
    // This destroys the link that the reference cache names, so cache must not be used from here
    // on.
    head.DropCaches();
    EXPECT_EQ(head.FindHandleCache(), nullptr);
    EXPECT_EQ(Kinds(head), Names({"ksText"}));
}

} // namespace
