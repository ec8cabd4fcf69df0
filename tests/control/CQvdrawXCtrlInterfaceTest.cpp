// Each edition's dispatch table against the control's interface description: every member the
// edition offers has its code, and there is no code the description does not name, so the
// modules start; the members a page may not call are not in the internet edition's table.
#include "control/CQvdrawIXCtrl.h"

#include <gtest/gtest.h>

namespace control_interface_test {

TEST(CQvdrawXCtrlInterfaceTest, EachEditionsCodeMatchesTheDescription)
{
    for (const CControlEdition* edition : {&CControlEdition::Standard(), &CControlEdition::Internet()}) {
        SCOPED_TRACE(edition->progId);
        const CDispatchMap<CQvdrawXCtrl>& table = CQvdrawXCtrl::Table(*edition);
        EXPECT_TRUE(table.Problems().empty()) << table.Problems().front();
        const InterfaceDescription offered = ControlInterface::Interface(edition->binding);
        ASSERT_EQ(table.Members().size(), offered.members.size());
        for (const std::string& name : offered.withheld)
            EXPECT_EQ(table.FindByName(name), nullptr) << name;
    }
    EXPECT_TRUE(CQvdrawXCtrl::Events().Problems().empty());
}

} // namespace control_interface_test
