/*
 * Checks that a message record owns one feedback object at a time and keeps the path it was given.
 */
#include "common/model/kToolMsgRecord.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

class Indicator : public CObject
{
public:
    explicit Indicator(int* deletions) : m_deletions(deletions) {}
    ~Indicator() override { ++*m_deletions; }

private:
    int* m_deletions;
};

TEST(kToolMsgRecordTest, KeepsOneDragIndicatorAndThePathThatAnswered)
{
    int deletions = 0;
    {
        kToolMsgRecord msg(nullptr, kToolMsgRecord::kDragOver, SPoint(4, 5));
        EXPECT_EQ(msg.GetPoint(), SPoint(4, 5));
        msg.SetFeedback(new Indicator(&deletions));
        msg.SetFeedback(new Indicator(&deletions));
        EXPECT_EQ(deletions, 1);
        msg.SetPath({3, 17});
        EXPECT_EQ(msg.GetPath(), (kIndexPath{3, 17}));
        std::unique_ptr<CObject> taken(msg.TakeFeedback());
        EXPECT_NE(taken, nullptr);
        msg.SetFeedback(new Indicator(&deletions));
    }
    // The second indicator dies with taken and the third with msg, whose destructor frees what it
    // still holds; with the first, replaced earlier, that makes 3.
    EXPECT_EQ(deletions, 3);
}

} // namespace
