/*
 * Checks how the areas across a street become zones on a stripe. A collector is built on a
 * kSCStrp, AddZoneFor turns an area into a zone where its lines meet the stripe, and Flush hands
 * over what was collected. kInnerStripeIntersectColl delivers to the stripe itself,
 * kAxisExtensionIntersectColl to its axis extension. Zones are read back from the stripe, so Flush
 * has to come before any check.
 */
#include "StreetTestSupport.h"

#include "common/streets/kBreakLine.h"
#include "common/streets/kInnerStripeIntersectColl.h"
#include "common/streets/kSCInt.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

class kInnerStripeIntersectCollTest : public FigureTest
{
protected:
    // A line across the stripe at x, from y = 50 down to y = -50.
    static kBreakLine Across(int x) { return kBreakLine(x, SPoint(x, 50), SPoint(x, -50), 1, 2, 0, 1); }
    // An area at the start uses only second and one at the end only first, so the table below
    // fills the unused one with 0. The default branch serves the area between two lines and also
    // the unknown kind 0.
    static kSCInt Area(int kind, int first, int second)
    {
        switch (kind) {
        case kSCInt::kKindStart:
            return kSCInt(SPoint(0, 50), SPoint(0, -50), Across(second), BYTE(kind));
        case kSCInt::kKindEnd:
            return kSCInt(Across(first), SPoint(1000, 50), SPoint(1000, -50), BYTE(kind));
        default:
            return kSCInt(Across(first), Across(second), BYTE(kind));
        }
    }
    using Zone = std::pair<double, double>;
    static std::vector<Zone> ZonesOf(const kZoneArray& zones)
    {
        std::vector<Zone> out;
        for (const auto& zone : zones) {
            out.emplace_back(zone->start, zone->end);
            // Each zone carries the length of the stripe it lies on, which is 1000 for every
            // stripe here.
            EXPECT_DOUBLE_EQ(zone->length, 1000.0);
        }
        return out;
    }
};

// The zone each kind of area gives a stripe from (0, 0) to (1000, 0).
TEST_F(kInnerStripeIntersectCollTest, ZonesForEachKindOfArea)
{
    struct Case {
        const char* what;
        int kind, first, second;
        std::optional<Zone> zone;
    };
    // A line counts only where it meets the stripe beyond its start and no further than its end at
    // 1000, so 0, -200 and 1500 give no zone. An area between two lines needs both hits in rising
    // order: 300 and 600 work, 600 and 300 do not.
    const Case cases[] = {
        {"start to the line", kSCInt::kKindStart, 0, 300, Zone{0, 300}},
        {"line to the end", kSCInt::kKindEnd, 600, 0, Zone{600, 1000}},
        {"between the lines", kSCInt::kKindBetween, 300, 600, Zone{300, 600}},
        {"a hit at 0 is none", kSCInt::kKindStart, 0, 0, std::nullopt},
        {"end line at the start", kSCInt::kKindEnd, 0, 0, std::nullopt},
        {"line past the stripe", kSCInt::kKindStart, 0, 1500, std::nullopt},
        {"end line past the stripe", kSCInt::kKindEnd, 1500, 0, std::nullopt},
        {"second line missing", kSCInt::kKindBetween, 300, 1500, std::nullopt},
        {"first line missing", kSCInt::kKindBetween, -200, 600, std::nullopt},
        {"lines the wrong way", kSCInt::kKindBetween, 600, 300, std::nullopt},
        {"no kind", 0, 300, 600, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kSCStrp stripe(SPoint(0, 0), SPoint(1000, 0));
        kInnerStripeIntersectColl collector(stripe);
        collector.AddZoneFor(Area(c.kind, c.first, c.second));
        EXPECT_EQ(collector.GetBase1(), 0.0);
        EXPECT_EQ(collector.GetBase2(), 0.0);
        // Adding only collects; the stripe's zones are read after this call.
        collector.Flush();
        if (c.zone)
            EXPECT_EQ(ZonesOf(stripe.Stripe().Zones()), std::vector<Zone>{*c.zone});
        else
            EXPECT_TRUE(stripe.Stripe().Zones().empty());
    }
}

// Zones collect in order; Flush hands them to the stripe the collector works on, and
// nothing collected leaves the stripe's zones as they were.
TEST_F(kInnerStripeIntersectCollTest, FlushGoesToItsOwnStripe)
{
    kSCStrp stripe(SPoint(0, 0), SPoint(1000, 0));
    kInnerStripeIntersectColl main(stripe);
    main.AddZoneFor(Area(kSCInt::kKindStart, 0, 200));
    main.AddZoneFor(Area(kSCInt::kKindBetween, 400, 500));
    main.Flush();
    EXPECT_EQ(ZonesOf(stripe.Stripe().Zones()), (std::vector<Zone>{{0, 200}, {400, 500}}));
    EXPECT_TRUE(stripe.AxisExtension().Zones().empty());

    // A second collector on the same stripe: its zone goes to the axis extension, and the two
    // zones already on the stripe stay.
    kAxisExtensionIntersectColl axis(stripe);
    axis.AddZoneFor(Area(kSCInt::kKindEnd, 700, 0));
    axis.Flush();
    EXPECT_EQ(ZonesOf(stripe.AxisExtension().Zones()), (std::vector<Zone>{{700, 1000}}));
    EXPECT_EQ(stripe.Stripe().Zones().size(), 2u);

    kInnerStripeIntersectColl none(stripe);
    // The line at 2000 misses the stripe, so there is nothing to hand over and the flush must not
    // empty the list.
    none.AddZoneFor(Area(kSCInt::kKindStart, 0, 2000));
    none.Flush();
    EXPECT_EQ(stripe.Stripe().Zones().size(), 2u);
}

} // namespace
