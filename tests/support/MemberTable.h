#pragma once
// A module's members as a test writes them out by hand, checked against what the module's
// type information says: a check of the module's one description that does not come from
// it.
#include "platform/com/ITypeInfo.h"

#include <gtest/gtest.h>

#include <vector>

struct ExpectedMember
{
    const char* name;
    DISPID dispid;
    DispKind kind;
    VARTYPE result;
    std::vector<VARTYPE> arguments;
    std::uint32_t helpContext;
};

// Every expected member is there with its name, kind, types and help, and nothing else.
inline void ExpectMembers(ITypeInfo& info, const std::vector<ExpectedMember>& expected)
{
    TypeAttributes type;
    ASSERT_EQ(info.GetTypeAttr(&type), S_OK);
    EXPECT_EQ(type.memberCount, expected.size()) << type.name;
    for (const ExpectedMember& member : expected) {
        SCOPED_TRACE(member.name);
        MemberDescription described;
        ASSERT_EQ(info.GetMemberById(member.dispid, &described), S_OK);
        EXPECT_EQ(described.name, member.name);
        EXPECT_EQ(described.kind, member.kind);
        EXPECT_EQ(described.result, member.result);
        EXPECT_EQ(described.arguments, member.arguments);
        EXPECT_EQ(described.argumentNames.size(), described.arguments.size());
        EXPECT_EQ(described.helpContext, member.helpContext);
    }
}
