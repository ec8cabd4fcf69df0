// The engine installed in two environments: each holds services of its own, its tool
// shapes lead on through a chain of its own, and installing again in one, or one going,
// leaves the other as it was.
#include "common/application/kEnvironment.h"
#include "common/application/kIconLibraryReader.h"
#include "common/application/kScale.h"
#include "common/engine/EngineServices.h"
#include "common/figures/FigureShapeFactory.h"
#include "common/figures/olArc.h"
#include "common/measure/MeasureClasses.h"
#include "common/model/kDrawingCopyServices.h"
#include "common/model/kExtentServices.h"
#include "common/model/kFigureCopy.h"
#include "common/model/kShape.h"
#include "common/model/kStreetServices.h"
#include "common/model/kSymbolServices.h"
#include "common/model/kTemplateLoader.h"
#include "common/model/kToolShapeServices.h"
#include "common/geometry/SRect.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every service kind the engine gives, as the environment holds it.
std::vector<const void*> ServicesOf(const kEnvironment& environment)
{
    return {environment.Find<FigureShapeFactory>(), environment.Find<kToolShapeServices>(),
            environment.Find<kSymbolServices>(),    environment.Find<kExtentServices>(),
            environment.Find<kFigureCopy>(),        environment.Find<kStreetServices>(),
            environment.Find<kDrawingCopyServices>(), environment.Find<kTemplateLoader>(),
            environment.Find<kIconLibraryReader>()};
}

// The shapes of each link of the tool-shape chain: the shapes' own (a text box), the
// triangulation's and the streets' further on.
void ExpectTheWholeChain(kEnvironment& environment)
{
    kToolShapeServices* tools = environment.Find<kToolShapeServices>();
    ASSERT_NE(tools, nullptr);
    EXPECT_NE(std::unique_ptr<kShape>(tools->MakeTextBox(SRect(0, 10, 10, 0))), nullptr);
    EXPECT_NE(std::unique_ptr<kShape>(tools->MakeTriangulatedPoint()), nullptr);
    EXPECT_NE(std::unique_ptr<kShape>(tools->MakeFreeStripe(
                  std::make_unique<olArc>(SPoint(0, 0), SPoint(500, 0), olArc::kStraight, SPoint(0, 0)))),
              nullptr);
    const kScale scale;
    EXPECT_NE(std::unique_ptr<kShape>(
                  tools->MakeStreet(SPoint(0, 0), SPoint(2000, 0), scale, environment.Settings(), 2, 240, 1, 96)),
              nullptr);
}

TEST(EngineServices, EachEnvironmentHoldsServicesAndAChainOfItsOwn)
{
    auto first = std::make_unique<kEnvironment>();
    kEnvironment second;
    InstallEngineServices(*first);
    InstallEngineServices(second);

    const std::vector<const void*> firstServices = ServicesOf(*first);
    const std::vector<const void*> secondServices = ServicesOf(second);
    for (size_t i = 0; i < firstServices.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(firstServices[i], nullptr);
        EXPECT_NE(secondServices[i], nullptr);
        EXPECT_NE(firstServices[i], secondServices[i]);
    }
    ExpectTheWholeChain(*first);
    ExpectTheWholeChain(second);

    // Installed again, the first takes new services that lead on to each other, never to
    // themselves; the second keeps its own.
    InstallEngineServices(*first);
    const std::vector<const void*> again = ServicesOf(*first);
    for (size_t i = 0; i < again.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(again[i], firstServices[i]);
        EXPECT_NE(again[i], secondServices[i]);
    }
    EXPECT_EQ(ServicesOf(second), secondServices);
    ExpectTheWholeChain(*first);

    // The first goes with its services; the second's chain reaches none of them.
    first.reset();
    EXPECT_EQ(ServicesOf(second), secondServices);
    ExpectTheWholeChain(second);
}

// An environment over another keeps the services its own lead on to when the other goes
// first.
TEST(EngineServices, ServicesLeadingOnToAnEnvironmentThatWentStay)
{
    auto base = std::make_unique<kEnvironment>();
    InstallEngineServices(*base);
    kEnvironment over(base.get());
    // The triangulation's tool shapes of its own, leading on to the base's chain.
    InstallMeasureToolShapes(over);
    ASSERT_NE(over.Find<kToolShapeServices>(), base->Find<kToolShapeServices>());
    base.reset();
    kToolShapeServices* tools = over.Find<kToolShapeServices>();
    ASSERT_NE(tools, nullptr);
    EXPECT_NE(std::unique_ptr<kShape>(tools->MakeTriangulatedPoint()), nullptr);
    const kScale scale;
    EXPECT_NE(std::unique_ptr<kShape>(
                  tools->MakeStreet(SPoint(0, 0), SPoint(2000, 0), scale, over.Settings(), 2, 240, 1, 96)),
              nullptr);
}

} // namespace
