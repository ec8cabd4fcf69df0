#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

namespace {

// The fixed rotate commands and what each turns, by the numbers menus and scripts store;
// any other command turns nothing.
TEST(CommandIdsTest, RotateCommandsTurnByTheirFixedAngles)
{
    struct Case {
        UINT id;
        int degrees;
    };
    const Case cases[] = {{35785, 10}, {35786, 45},  {35787, 90}, {35788, -10}, {35789, -45},
                          {35790, -90}, {35784, 180}, {1, 0},      {0, 0},       {35791, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(c.degrees, RotationCommandDegrees(c.id)) << c.id;
}

} // namespace
