#include "platform/services/CSeam.h"
#include "platform/services/MessageSink.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

// A scope of the test's: whether the test's sheet is installed in it.
class SheetScope : public IServiceScope
{
public:
    bool installed = false;
};

bool SheetMissing(const IServiceScope& scope)
{
    return !static_cast<const SheetScope&>(scope).installed;
}

const CSeam* Named(const std::string& name)
{
    const auto& seams = CSeam::All();
    const auto found =
        std::find_if(seams.begin(), seams.end(), [&](const CSeam* seam) { return seam->GetName() == name; });
    return found == seams.end() ? nullptr : *found;
}

// A seam registers itself while it lives; the commands that reach it find it while it is
// at its default in the scope asked, the first one registered when two are.
TEST(CSeam, ACommandFindsTheSeamItReachesWhileThatIsAtItsDefault)
{
    SheetScope without, with;
    with.installed = true;
    {
        const CSeam sheet("the test sheet", CSeam::kByCommands, {9601, 9602}, SheetMissing);
        const CSeam editor("the test editor", CSeam::kByCommands, {9602}, [](const IServiceScope&) { return true; });
        EXPECT_EQ(Named("the test sheet"), &sheet);
        EXPECT_EQ(sheet.GetCommands(), (std::vector<UINT>{9601, 9602}));
        EXPECT_EQ(CSeam::MissingFor(9601, without), &sheet);
        EXPECT_EQ(CSeam::MissingFor(9602, without), &sheet);
        EXPECT_EQ(CSeam::MissingFor(9603, without), nullptr);
        EXPECT_TRUE(sheet.IsAtDefault(without));
        EXPECT_FALSE(sheet.IsAtDefault(with));
        EXPECT_EQ(CSeam::MissingFor(9601, with), nullptr);
        EXPECT_EQ(CSeam::MissingFor(9602, with), &editor);
    }
    EXPECT_EQ(Named("the test sheet"), nullptr);
    EXPECT_EQ(CSeam::MissingFor(9601, without), nullptr);
}

// The message boxes are a seam the program's every part reaches: at its default while no
// sink is installed.
TEST(CSeam, TheMessageBoxesAreASeamOfTheWholeProgram)
{
    const CSeam* boxes = Named("the message boxes");
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(boxes->GetReach(), CSeam::kAlways);
    const SheetScope scope;
    EXPECT_TRUE(boxes->IsAtDefault(scope));
    RecordingMessageSink sink;
    EXPECT_FALSE(boxes->IsAtDefault(scope));
}

} // namespace
