/*
 * Reads the shipped tool sets and drawing templates from the system folder and checks what is in
 * them, without starting the program. A set file is loaded as a workbook in which each drawing is
 * one tool; its symbol text holds the options, and MakeSymbol turns a street tool into the shape
 * that would be laid. The templates are loaded as whole drawings and judged by their layers,
 * scale, streets and curb returns. The base fixture writes the content before each test, so the
 * tests need no order among themselves.
 */
#include "ContentTestSupport.h"
#include "common/application/OptionText.h"
#include "common/model/DocumentFiles.h"
#include "common/streets/kCrbRet.h"
#include "common/streets/kSCLane.h"
#include "common/streets/kSCShldr.h"
#include "common/streets/kSCStrp.h"
#include "common/streets/kStrpPtrn.h"
#include "common/streets/kStrt.h"
#include "common/streets/kStrtLayer.h"
#include <algorithm>
#include <cctype>
#include <set>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

class StreetToolSetsTest : public ShippedContentWorld
{
protected:
    std::unique_ptr<kWrkBk> LoadSet(const std::string& name)
    {
        std::unique_ptr<CCorvaneDoc> document(LoadDocumentFile(ModuleEnvironment(), SystemFile(name)));
        // The workbook is taken out of the document, which is destroyed on return, and handed to
        // the caller. A file that can't be loaded gives null.
        return std::unique_ptr<kWrkBk>(document ? document->DetachWrkBk() : nullptr);
    }
    // Empty when the drawing has no symbol layer, so the options read from it fall back to their
    // defaults and the checks fail in the ordinary way.
    static std::string SymbolText(kDrawing& drawing)
    {
        std::string text;
        if (kLayer* symbol = drawing.FindLayer(kLayer::kSymbolName))
            symbol->GetSymbolText(text);
        return text;
    }
};

TEST_F(StreetToolSetsTest, EachStreetToolLaysTheCrossSectionItIsNamedFor)
{
    struct Expected
    {
        const char* name;
        int lanes;
        // Parking strips count here as well, not as lanes: "Two-Lane Parking" has 2 lanes and 2 of
        // these.
        int shoulders;
        int divider;
        // The double line parts opposing traffic, so it is false for the one-way streets and for
        // those with a divider in its place.
        bool doubleCentre;
    };
    const Expected table[] = {
        {"Two-Lane", 2, 0, 0, true},           {"Two-Lane Shoulders", 2, 2, 0, true},
        {"Two-Lane Parking", 2, 2, 0, true},   {"Four-Lane", 4, 0, 0, true},
        {"Four-Lane Shoulders", 4, 2, 0, true}, {"Four-Lane Parking", 4, 2, 0, true},
        {"One-Way", 3, 0, 0, false},           {"One-Way Parking", 2, 2, 0, false},
        {"Divided", 4, 0, 1, false},           {"Divided Shoulders", 4, 2, 1, false},
    };
    std::unique_ptr<kWrkBk> set = LoadSet("streets.qvds");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetName(), "Streets");
    // In the table's order, the palette's.
    std::vector<std::string> names;
    set->GetDrawingNames(names);
    // Ten streets and the dimension tool make eleven. A wrong number has to stop the test here, as
    // the loop reads the names by index.
    ASSERT_EQ(names.size(), std::size(table) + 1);
    EXPECT_EQ(names.back(), "Dimension Line");
    const kScale scale(kPaperInch, kWorldFoot, 20.0, 120);
    for (size_t i = 0; i < std::size(table); ++i) {
        const Expected& row = table[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(names[i], row.name);
        kDrawing* drawing = set->FindDrawing(row.name);
        ASSERT_NE(drawing, nullptr);
        ASSERT_NE(drawing->GetSymbolInfo(), nullptr) << "no picture for the palette";
        EXPECT_FALSE(GetOptionValue(SymbolText(*drawing), "ToolMsg", "").empty());
        // The caller owns the new shape; the street pointer below is only a view of it, and so are
        // the regions and stripes collected from it.
        std::unique_ptr<kShape> symbol(drawing->MakeSymbol(scale));
        auto* street = dynamic_cast<kStrt*>(symbol.get());
        ASSERT_NE(street, nullptr);
        const kStCompList& components = street->Components();
        EXPECT_EQ(components.CountLanes(), row.lanes);
        std::vector<kSCRgn*> regions;
        components.CollectRegions(regions);
        // The list mixes all kinds of region, so the shoulders are picked out by class.
        EXPECT_EQ(std::count_if(regions.begin(), regions.end(),
                                [](kSCRgn* band) { return dynamic_cast<kSCShldr*>(band) != nullptr; }),
                  row.shoulders);
        EXPECT_EQ(street->GetDividerType(), row.divider);
        EXPECT_EQ(street->GetDividerKind(), row.divider);
        std::vector<kSCStrp*> stripes;
        components.CollectStripes(stripes);
        const bool doubleCentre = std::any_of(stripes.begin(), stripes.end(), [](kSCStrp* stripe) {
            // The size is tested first, since a stripe may have no pattern to read. Only the first
            // pattern is looked at.
            return stripe->Stripe().Patterns().GetSize() > 0 &&
                   stripe->Stripe().Patterns()[0].type == kStrpPtrn::kDoubleSolid;
        });
        EXPECT_EQ(doubleCentre, row.doubleCentre);
        // Each is 100 feet long.
        EXPECT_NEAR(street->Centreline().GetLength(), scale.WorldToLogical(100.0), 1.0);
    }
    // The Dimension Line tool takes a line symbol from the set.
    std::unique_ptr<kShape> dimension(set->FindDrawing("Dimension Line")->MakeSymbol(scale));
    ASSERT_NE(dimension, nullptr);
    EXPECT_TRUE(IsOfClassNamed(*dimension, "kLnSymb"));
}

TEST_F(StreetToolSetsTest, LaneAndStripeToolsCarryTheCommandsAStreetAnswers)
{
    for (const char* file : {"lanes.qvds", "stripes.qvds"}) {
        std::unique_ptr<kWrkBk> set = LoadSet(file);
        ASSERT_NE(set, nullptr) << file;
        // An empty set would let the loop below pass without checking anything.
        ASSERT_GT(set->GetCount(), 0u);
        for (size_t i = 0; i < set->GetCount(); ++i) {
            kDrawing* drawing = set->GetDrawingAt(static_cast<int>(i));
            SCOPED_TRACE(drawing->GetName());
            const std::string text = SymbolText(*drawing);
            const std::string cmd = GetOptionValue(text, "Cmd", "");
            const std::string subCmd = GetOptionValue(text, "SubCmd", "");
            EXPECT_NE(drawing->GetSymbolInfo(), nullptr);
            EXPECT_FALSE(GetOptionValue(text, "ToolMsg", "").empty());
            if (std::string(file) == "stripes.qvds") {
                // Double-clicked, the icon layer turns these into the stripe painter's
                // commands; dropped, the street knows the pattern by name.
                EXPECT_EQ(cmd, "SetPattern");
                std::string upper = subCmd;
                // The verb is looked up in capitals, so the case used in the file doesn't matter
                // here. A negative type means an unknown pattern, and INVISIBLE is accepted by
                // name beside the lookup.
                std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
                EXPECT_TRUE(upper == "INVISIBLE" || kStrpPtrn::TypeFromVerb(upper) >= 0) << subCmd;
            } else {
                // Here the command itself is checked, and in its exact case: "AddLane" would fail.
                const std::set<std::string> messages{"ADDLANE", "ADDSHOULDER", "ADDDIVIDER", "REMOVE", "SETPROFILE"};
                EXPECT_TRUE(messages.count(cmd)) << cmd;
            }
        }
    }
}

TEST_F(StreetToolSetsTest, IntersectionTemplatesMeetWithCurbReturnsAtEveryCorner)
{
    for (const char* group : {"US", "Metric"}) {
        // The number is that of the curb returns: four where two streets cross, two where one ends
        // against the other, since only that side has corners, and none on the blank sheet.
        for (const auto& [file, corners] : {std::pair{"fourway.qvd", 4}, std::pair{"tee.qvd", 2}, std::pair{"blank.qvd", 0}}) {
            SCOPED_TRACE(std::string(group) + "/" + file);
            std::unique_ptr<kDrawing> drawing =
                LoadFirstDrawing(ModuleEnvironment(), SystemFile(std::string("Template\\") + group + "\\" + file));
            ASSERT_NE(drawing, nullptr);
            EXPECT_EQ(drawing->GetName(), "Drawing");
            std::vector<std::string> layers;
            drawing->GetLayerNames(layers);
            EXPECT_EQ(layers, (std::vector<std::string>{"Streets", "Symbols", "Field Measurements"}));
            // The two groups have the same layers and streets; the world unit of the scale is what
            // is expected to differ.
            EXPECT_EQ(drawing->GetScale().m_nWorldUnit, std::string(group) == "US" ? kWorldFoot : kWorldMetre);
            auto* streets = dynamic_cast<kStrtLayer*>(drawing->FindLayer("Streets"));
            ASSERT_NE(streets, nullptr);
            // A tee is made of two streets, just like a crossing, so only the curb returns tell
            // them apart.
            EXPECT_EQ(streets->Streets().size(), corners == 0 ? 0u : 2u);
            EXPECT_EQ(static_cast<int>(streets->CurbReturns().size()), corners);
        }
    }
}

} // namespace
