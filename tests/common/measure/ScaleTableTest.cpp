// Every pair of paper and world units, at ratios at and beyond the bounds the reader keeps
// and at the least and the most resolution, put into a real drawing's file: the drawing is
// either refused on reading, with a reason, or opened, fitted, painted, printed and
// exported, and nothing on the way reports a zero divisor. Here, where the whole engine
// is installed as the program installs it, so that every shape of the drawing reads.
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kWrkBk.h"
#include "platform/base/CMemFile.h"
#include "platform/services/MessageSink.h"

#include "TempDir.h"
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/UnusableScales.h"
#include "tests/support/common/model/ShowDrawing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

// A drawing of two crossing streets with their markings, as the fuzz seed holds it (its
// first byte chooses the fuzz form and is no part of the file).
std::vector<unsigned char> CrossingStreets()
{
    std::ifstream in(CORVANE_SOURCE_DIR "/tests/fuzz/corpus/document/crossing-streets.bin", std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!bytes.empty())
        bytes.erase(bytes.begin());
    return bytes;
}

const kScale kSeedScale(kPaperInch, kWorldFoot, 20.0, 24);

std::string Describe(const kScale& scale)
{
    std::ostringstream text;
    text.precision(17);
    text << "paper " << scale.m_nPaperUnit << ", world " << scale.m_nWorldUnit << ", ratio " << scale.m_dRatio
         << ", resolution " << scale.m_nResolution;
    return text.str();
}

// The ratios worth trying for the units and the resolution: the reader's own bounds and
// those the paper's logical units give, each also just past it, and a plain one.
std::vector<double> RatiosAround(int paper, int world, std::int16_t resolution)
{
    std::vector<double> ratios = {kScale::kMinRatio / 2, kScale::kMinRatio, 20.0, kScale::kMaxRatio,
                                  kScale::kMaxRatio * 2};
    const kScale perRatio(paper, world, 1.0, resolution);
    const double perInch = perRatio.LogicalPerPaperInch();
    if (perInch > 0.0) {
        for (const double bound : {kScale::kLeastLogicalPerInch, kScale::kMostLogicalPerInch}) {
            const double ratio = bound / perInch;
            ratios.insert(ratios.end(), {ratio / 1.01, ratio, ratio * 1.01});
        }
    }
    return ratios;
}

struct Outcome
{
    int refused = 0;
    int opened = 0;
};

// Reads the drawing with the scale in place of the seed's and shows it; every step checked.
void TryScale(const kScale& scale, const std::vector<unsigned char>& seed, const TempDir& dir, Outcome& outcome)
{
    const std::string what = Describe(scale);
    std::vector<unsigned char> bytes = seed;
    ASSERT_TRUE(ReplaceScaleRecord(bytes, kSeedScale, scale)) << what;
    RecordingMessageSink messages;
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CCorvaneDoc doc{ModuleEnvironment()};
    std::string error;
    if (!doc.LoadFromFile(file, error)) {
        ++outcome.refused;
        EXPECT_FALSE(scale.HasUsableDivisors()) << what << ": " << error;
        EXPECT_FALSE(error.empty()) << what;
    } else {
        ++outcome.opened;
        EXPECT_TRUE(scale.HasUsableDivisors()) << what;
        kDrawing* drawing = doc.GetWrkBk() ? doc.GetWrkBk()->GetDrawingAt(0) : nullptr;
        ASSERT_NE(drawing, nullptr) << what;
        EXPECT_EQ(drawing->GetScale(), scale) << what;
        ShowDrawing(*drawing);
        for (const char* name : {"scene.png", "scene.emf"}) {
            std::string exportError;
            EXPECT_EQ(drawing->ExportToFile(dir.File(name), 24, 96, "", 4200, 3200, 100, exportError), 1)
                << what << ": " << exportError;
        }
    }
    for (const auto& message : messages.messages)
        ADD_FAILURE() << what << ": " << message.text;
}

} // namespace

TEST(ScaleTable, EveryScaleIsRefusedOnReadingOrShownWithoutAZeroDivisor)
{
    const std::vector<unsigned char> seed = CrossingStreets();
    ASSERT_FALSE(seed.empty());
    TempDir dir;
    Outcome outcome;
    for (const int paper : {kPaperPixel, kPaperInch, kPaperCentimetre}) {
        for (const int world : {kWorldPixel, kWorldFoot, kWorldMetre, kWorldInch, kWorldCentimetre}) {
            for (const std::int16_t resolution : {std::int16_t(1), std::int16_t(32767)}) {
                for (const double ratio : RatiosAround(paper, world, resolution))
                    TryScale(kScale(paper, world, ratio, resolution), seed, dir, outcome);
            }
        }
    }
    // No scale at all (the mapping is left alone), and unit codes no table has.
    for (const kScale& scale : {kScale(0, 0, 10.0, 100), kScale(0, kWorldFoot, 20.0, 24), kScale(7, kWorldFoot, 20.0, 24),
                                kScale(kPaperInch, 9, 20.0, 24), kScale(kPaperInch, -3, 20.0, 24)})
        TryScale(scale, seed, dir, outcome);
    // Both outcomes occur: the table is no row of refusals only.
    EXPECT_GT(outcome.opened, 50);
    EXPECT_GT(outcome.refused, 50);
}

// The scales found to reach a zero divisor once, each either refused or shown cleanly:
// pixels of paper in feet, pixels of world on inch paper, centimetres on centimetres.
TEST(ScaleTable, ScalesThatOnceDividedByZero)
{
    const std::vector<unsigned char> seed = CrossingStreets();
    ASSERT_FALSE(seed.empty());
    TempDir dir;
    Outcome outcome;
    for (const kScale& scale :
         {kScale(kPaperPixel, kWorldFoot, 1000.0, 24), kScale(kPaperPixel, kWorldFoot, 1e8, 32767),
          kScale(kPaperInch, kWorldPixel, 1e5, 24), kScale(kPaperInch, kWorldPixel, 1e8, 24),
          kScale(kPaperInch, kWorldPixel, 1e5, 1), kScale(kPaperCentimetre, kWorldCentimetre, 1e8, 32767)})
        TryScale(scale, seed, dir, outcome);
    EXPECT_GT(outcome.opened, 0);
}
