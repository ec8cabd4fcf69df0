// The control's interface as each binding offers it: identifiers unique within a binding,
// every member either offered or withheld, the internet edition a part of the standard
// control, and each binding's members bound to code without a mismatch.
#include "common/automation/ControlInterface.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(ControlInterfaceTest, EachBindingOffersEveryMemberOnceOrWithholdsIt)
{
    const std::size_t rows = ControlInterface::Rows().size();
    for (const ControlBinding binding : {ControlBinding::Standard, ControlBinding::Internet, ControlBinding::Object}) {
        const InterfaceDescription description = ControlInterface::Interface(binding);
        EXPECT_EQ(description.members.size() + description.withheld.size(), rows);
        std::set<DISPID> ids;
        std::set<std::string> names;
        for (const MemberDescription& member : description.members) {
            EXPECT_TRUE(ids.insert(member.dispid).second) << member.name;
            EXPECT_TRUE(names.insert(member.name).second) << member.name;
            EXPECT_EQ(member.arguments.size(), member.argumentNames.size()) << member.name;
        }
    }
    // What a page may call is a part of the standard control, with the same types.
    for (const ControlInterface::Row& row : ControlInterface::Rows()) {
        if (row.internet != ControlInterface::kAbsent) {
            EXPECT_NE(row.standard, ControlInterface::kAbsent) << row.member.name;
        }
    }
    EXPECT_EQ(ControlInterface::Member("PrintEx").internet, 21);
    EXPECT_THROW(ControlInterface::Member("printex"), std::out_of_range) << "names are exact";
}

TEST(ControlInterfaceTest, CodeForAMemberOnlyAnotherBindingOffersIsNotAMismatch)
{
    struct Host
    {
    };
    DispatchHandlers<Host> code;
    for (const ControlInterface::Row& row : ControlInterface::Rows()) {
        const std::string name = row.member.name;
        if (row.member.kind == DispKind::Method)
            code.Method(name, [](Host&, DispatchCall&) {});
        else if (row.member.kind == DispKind::Property)
            code.Property(name, [](Host&) { return VARIANT(); }, [](Host&, const VARIANT&) {});
        else
            code.Property(name, [](Host&) { return VARIANT(); });
    }
    for (const ControlBinding binding : {ControlBinding::Standard, ControlBinding::Internet, ControlBinding::Object})
        EXPECT_TRUE(CDispatchMap<Host>(ControlInterface::Interface(binding), code).Problems().empty());
    code.Method("Undescribed", [](Host&, DispatchCall&) {});
    EXPECT_EQ(CDispatchMap<Host>(ControlInterface::Interface(ControlBinding::Internet), code).Problems(),
              std::vector<std::string>{"code for Undescribed, which the interface does not describe"});
}

} // namespace
