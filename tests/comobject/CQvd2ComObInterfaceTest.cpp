// The automation object's table against the control's interface description: every member
// the object offers forwards, nothing else is bound, so the module starts.
#include "comobject/CQvd2ComOb.h"
#include "common/automation/ControlInterface.h"

#include <gtest/gtest.h>

namespace object_interface_test {

TEST(CQvd2ComObInterfaceTest, TheForwardingMatchesTheDescription)
{
    const CDispatchMap<CQvd2ComOb>& table = CQvd2ComOb::Table();
    EXPECT_TRUE(table.Problems().empty()) << table.Problems().front();
    EXPECT_EQ(table.Members().size(), ControlInterface::Interface(ControlBinding::Object).members.size());
    EXPECT_EQ(table.FindByName("BackColor"), nullptr);
    EXPECT_EQ(table.FindByName("AboutBox"), nullptr);
}

} // namespace object_interface_test
