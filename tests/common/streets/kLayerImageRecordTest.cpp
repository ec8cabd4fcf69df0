// The record a re-cut keeps of a streets layer from images of its members (what a step
// falls back to where the layer keeps no record of its own): each side it puts back
// gives the layer's bytes as they were, its members' order and id counter too, and it
// puts a side back only while the layer reads as the other side.
#include "IntersectionTestSupport.h"

#include "common/model/kLayerImageRecord.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class kLayerImageRecordTest : public StreetsDrawingTest
{
protected:
    kStrt* Add(const SPoint& start, const SPoint& end)
    {
        auto* street = new kStrt(start, end, kFigureScale, 2, 240, 1, 96);
        m_layer->AddShape(street, false);
        return street;
    }
    // The layer's record: its members in order, then their id counter.
    Bytes LayerBytes()
    {
        return StoreBytes([&](CArchive& ar) { m_layer->Serialize(ar); });
    }
};

TEST_F(kLayerImageRecordTest, EachSidePutBackGivesBackTheLayersBytes)
{
    for (int k = 0; k < 3; ++k) {
        Add(SPoint(-3000, -2000 + 2000 * k), SPoint(3000, -2000 + 2000 * k));
        Add(SPoint(-2000 + 2000 * k, -3000), SPoint(-2000 + 2000 * k, 3000));
    }
    m_layer->RecalcIntersections(kFigureScale);
    struct Row {
        const char* change;
        std::function<void()> apply;
    };
    // Each makes the re-cut add curb returns (under new ids, first in the layer), take
    // some away, or both.
    const Row rows[] = {
        {"a street added across the others", [&] { Add(SPoint(-2600, -2900), SPoint(2900, 2600)); }},
        {"a street taken away",
         [&] {
             int position = 0;
             delete m_layer->RemoveShape(m_layer->Streets()[2]->GetId(), position);
         }},
        {"a street's lanes wider",
         [&] {
             kStrt& street = *m_layer->Streets().front();
             street.SetLaneWidth(360);
             street.Recalc();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        row.apply();
        const Bytes before = LayerBytes();
        const int counterBefore = m_layer->Members().GetNextId();
        kLayerImageRecord record(*m_layer);
        m_layer->RecalcIntersections(kFigureScale);
        ASSERT_TRUE(record.Finish(*m_layer));
        const Bytes after = LayerBytes();
        ASSERT_NE(after, before);
        // Not from the side the layer does not read as.
        EXPECT_FALSE(record.PutBack(*m_layer, false));
        EXPECT_EQ(LayerBytes(), after);
        ASSERT_TRUE(record.PutBack(*m_layer, true));
        EXPECT_EQ(m_layer->Members().GetNextId(), counterBefore);
        EXPECT_EQ(LayerBytes(), before);
        ASSERT_TRUE(record.PutBack(*m_layer, false));
        EXPECT_EQ(LayerBytes(), after);
        m_layer->ForgetLastRebuild();
    }
}

} // namespace
