// The stretches of a border come out in the order std::sort gives them, whether they come
// nearly in order (as along a border) or far from it (the insertion sort gives up).
#include "common/streets/SortStretches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Stretches = std::vector<std::pair<double, double>>;

// The corners along a border 2000 apart, a crossing street's two borders 672 apart met as
// a pair, each corner's stretch reaching 120 away from the other street.
Stretches AlongBorder(int streets, bool pairsSwapped)
{
    Stretches stretches;
    for (int k = 0; k < streets; ++k) {
        const double near = 2000.0 * k;
        const double far = near + 672.0;
        const std::pair<double, double> first(near - 120.0, near);
        const std::pair<double, double> second(far, far + 120.0);
        stretches.push_back(pairsSwapped ? second : first);
        stretches.push_back(pairsSwapped ? first : second);
    }
    return stretches;
}

Stretches Shuffled(int count, unsigned seed)
{
    std::mt19937 random(seed);
    Stretches stretches;
    for (int k = 0; k < count; ++k) {
        // Few distinct lower ends, so that equal ones are told apart by their upper ends.
        const double low = double(random() % 16);
        stretches.emplace_back(low, low + double(random() % 5));
    }
    return stretches;
}

TEST(SortStretches, GivesTheOrderOfStdSort)
{
    Stretches reversed = AlongBorder(40, false);
    std::reverse(reversed.begin(), reversed.end());
    Stretches swappedLast = AlongBorder(40, false);
    std::swap(swappedLast.front(), swappedLast.back());
    const struct {
        std::string name;
        Stretches stretches;
    } cases[] = {
        {"none", {}},
        {"one", {{3.0, 4.0}}},
        {"in order", AlongBorder(40, false)},
        {"each crossing street's pair swapped", AlongBorder(40, true)},
        {"reversed", reversed},
        {"first and last swapped", swappedLast},
        {"equal lower ends", {{1.0, 5.0}, {1.0, 2.0}, {1.0, 3.0}, {0.0, 9.0}}},
        {"equal stretches", {{2.0, 3.0}, {1.0, 1.0}, {2.0, 3.0}, {1.0, 1.0}}},
        {"shuffled", Shuffled(300, 7)},
    };
    for (const auto& c : cases) {
        Stretches expected = c.stretches;
        std::sort(expected.begin(), expected.end());
        Stretches sorted = c.stretches;
        SortStretches(sorted);
        EXPECT_EQ(sorted, expected) << c.name;
    }
}

} // namespace
