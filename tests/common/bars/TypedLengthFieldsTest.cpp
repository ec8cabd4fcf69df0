// Every field a length is typed into reads it through the one reader: a unit typed with
// the number holds, a bare number is in the user's unit (feet, or metres for a metric
// user), and feet take inches after a blank.
#include "StationPageTestSupport.h"

#include "common/application/LengthTexts.h"
#include "common/application/kSettings.h"
#include "common/bars/CStationPointsPage.h"
#include "common/measure/CLegLengthDlg.h"
#include "ServicesWorld.h"

namespace {

TEST(TypedLengthFields, EveryFieldReadsTheTextAsTheOneReaderDoes)
{
    ServicesWorld world;
    world.ReloadProfile("[Symbolics]\nSysFldr=x\n");
    struct Case {
        const char* text;
        bool metric;
        double feet; // the length read, in feet; < 0: not a length
    };
    const double metre = WorldUnitRatio(kWorldMetre, kWorldFoot);
    const Case cases[] = {
        {"50", false, 50.0},          {"5 6", false, 5.5},         {"12' 6\"", false, 12.5},
        {"3 m", false, 3 * metre},    {"6 in", false, 0.5},        {"1 m 20 cm", false, 1.2 * metre},
        {"50", true, 50 * metre},     {"2.5", true, 2.5 * metre},  {"10 ft", true, 10.0},
        {"wide", false, -1},          {"ft", true, -1},
    };
    kStationLn line;
    MakeEastLine(line);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.metric ? " (metric user)" : " (US user)"));
        world.Store().WriteInt("WorldSettings", "UnitType", c.metric ? 1 : 0);

        int unit = 0;
        double value = 0.0;
        const bool read = ReadTypedLength(c.text, UserLengthUnit(world.Store()), unit, value);
        ASSERT_EQ(read, c.feet >= 0);
        if (read) {
            EXPECT_NEAR(value * WorldUnitRatio(unit, kWorldFoot), c.feet, 1e-9) << "the reader";
        }

        // Leg Length.
        int legUnit = 0;
        double leg = 0.0;
        EXPECT_EQ(CLegLengthDlg::ReadLength(c.text, world.Store(), legUnit, leg), read);
        if (read) {
            EXPECT_NEAR(leg * WorldUnitRatio(legUnit, kWorldFoot), c.feet, 1e-9) << "Leg Length";
        }

        // The station line sheet's Distance column (what does not read counts 0).
        CStationPointsPage page(line, kStationFeet, c.metric, world.Environment());
        EXPECT_NEAR(page.ParseDistance(c.text, kWorldFoot), read ? c.feet : 0.0, 1e-9) << "station sheet";
    }
}

} // namespace
