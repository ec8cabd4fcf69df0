#include "platform/services/CSeam.h"
#include "platform/services/MessageSink.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

bool g_sheetInstalled = false;

const CSeam* Named(const std::string& name)
{
    const auto& seams = CSeam::All();
    const auto found =
        std::find_if(seams.begin(), seams.end(), [&](const CSeam* seam) { return seam->GetName() == name; });
    return found == seams.end() ? nullptr : *found;
}

// A seam registers itself while it lives; the commands that reach it find it while it is
// at its default, the first one registered when two are.
TEST(CSeam, ACommandFindsTheSeamItReachesWhileThatIsAtItsDefault)
{
    {
        const CSeam sheet("the test sheet", CSeam::kByCommands, {9601, 9602}, [] { return !g_sheetInstalled; });
        const CSeam editor("the test editor", CSeam::kByCommands, {9602}, [] { return true; });
        EXPECT_EQ(Named("the test sheet"), &sheet);
        EXPECT_EQ(sheet.GetCommands(), (std::vector<UINT>{9601, 9602}));
        EXPECT_EQ(CSeam::MissingFor(9601), &sheet);
        EXPECT_EQ(CSeam::MissingFor(9602), &sheet);
        EXPECT_EQ(CSeam::MissingFor(9603), nullptr);
        g_sheetInstalled = true;
        EXPECT_FALSE(sheet.IsAtDefault());
        EXPECT_EQ(CSeam::MissingFor(9601), nullptr);
        EXPECT_EQ(CSeam::MissingFor(9602), &editor);
        g_sheetInstalled = false;
    }
    EXPECT_EQ(Named("the test sheet"), nullptr);
    EXPECT_EQ(CSeam::MissingFor(9601), nullptr);
}

// The message boxes are a seam the program's every part reaches: at its default while no
// sink is installed.
TEST(CSeam, TheMessageBoxesAreASeamOfTheWholeProgram)
{
    const CSeam* boxes = Named("the message boxes");
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(boxes->GetReach(), CSeam::kAlways);
    EXPECT_TRUE(boxes->IsAtDefault());
    RecordingMessageSink sink;
    EXPECT_FALSE(boxes->IsAtDefault());
}

} // namespace
