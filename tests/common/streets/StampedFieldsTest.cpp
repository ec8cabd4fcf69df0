// Fields behind a stamp are written only through Change, which takes a new stamp first;
// a copy has the same fields under a stamp of its own, and no stamp is given twice.
#include "common/streets/StampedFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>

namespace {

// Shared by both tests and not reset between them, so they compare stamps with each other and not
// with fixed numbers.
std::uint64_t g_given = 0;

// Counts before returning, so the first stamp given is 1 and 0 is not handed out.
std::uint64_t Next()
{
    return ++g_given;
}

struct Pair {
    int a = 0;
    int b = 0;
};
using Stamped = StampedFields<Pair, &Next>;

TEST(StampedFieldsTest, EveryWayToWriteTakesANewStampAndReadingNone)
{
    const struct {
        const char* name;
        std::function<void(Stamped&)> write;
        Pair after;
    } writes[] = {
        {"a field", [](Stamped& s) { s.Change().a = 7; }, {7, 2}},
        {"to the same value", [](Stamped& s) { s.Change().b = 2; }, {1, 2}},
        {"assigned from another", [](Stamped& s) { s = Stamped(Pair{5, 6}); }, {5, 6}},
        {"cut short by an exception",
         [](Stamped& s) {
             // Change() has taken the new stamp before the throw, and the 9 already written stays,
             // so the row expects {9, 2}. The catch keeps the exception from ending the loop over
             // the rows.
             try {
                 Pair& fields = s.Change();
                 fields.a = 9;
                 throw std::runtime_error("cut short");
             } catch (const std::runtime_error&) {
             }
         },
         {9, 2}},
    };
    // Outlives the rows, so a stamp given again in a later row makes insert report false.
    std::set<std::uint64_t> seen;
    for (const auto& w : writes) {
        Stamped s(Pair{1, 2});
        const std::uint64_t before = s.Stamp();
        EXPECT_EQ(s->a + (*s).b, 3) << w.name;
        EXPECT_EQ(s.Stamp(), before) << w.name << ": read";
        w.write(s);
        EXPECT_NE(s.Stamp(), before) << w.name;
        EXPECT_EQ(s->a, w.after.a) << w.name;
        EXPECT_EQ(s->b, w.after.b) << w.name;
        EXPECT_TRUE(seen.insert(before).second) << w.name;
        EXPECT_TRUE(seen.insert(s.Stamp()).second) << w.name;
    }
}

TEST(StampedFieldsTest, ACopyHasTheFieldsUnderAStampOfItsOwn)
{
    Stamped original(Pair{3, 4});
    const Stamped copy(original);
    EXPECT_NE(copy.Stamp(), original.Stamp());
    EXPECT_EQ(copy->a, 3);
    EXPECT_EQ(copy->b, 4);
    const std::uint64_t copied = copy.Stamp();
    // Writing the original after the copy shows that they share neither fields nor stamp: the copy
    // still reads 3.
    original.Change().a = 8;
    EXPECT_EQ(copy->a, 3);
    EXPECT_EQ(copy.Stamp(), copied);
}

} // namespace
