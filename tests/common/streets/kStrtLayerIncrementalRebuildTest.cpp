// The rebuild takes back answers of the last rebuild for streets whose geometry did not
// change. After every edit and its rebuild the layer must be what a rebuild from scratch
// makes of the same streets and curb returns: a copy of the layer (which knows nothing of
// earlier rebuilds) is rebuilt and the two must store the same bytes, but for the areas'
// ids.
#include "IntersectionTestSupport.h"

#include "common/application/UnitRatios.h"
#include "common/figures/olLn.h"
#include "common/model/kCmdRecord.h"
#include "common/streets/kCrbRet.h"
#include "common/streets/kSCInt.h"
#include "common/streets/kSCLane.h"
#include "common/streets/kSCStrp.h"
#include "common/streets/kSPArray.h"
#include "common/streets/StreetRebuildReference.h"
#include "common/streets/kStrtLayer.h"
#include "common/streets/olStrp.h"
#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Half the streets' width: two lanes of 10 ft and shoulders of 4 ft at 24 units a foot.
constexpr int kStreetHalf = 336;

// The segments every stripe of the layer's streets draws (which the record does not hold).
Bytes DrawnSegments(const kLayer& layer)
{
    return StoreBytes([&](CArchive& ar) {
        for (const auto& member : layer.Members().GetMembers()) {
            const auto* street = dynamic_cast<const kStrt*>(member.get());
            if (!street)
                continue;
            for (const auto& component : street->Components().GetMembers()) {
                auto* stripe = dynamic_cast<kSCStrp*>(component.get());
                if (!stripe)
                    continue;
                const_cast<kSPArray&>(stripe->Stripe().Expanded()).Serialize(ar);
                const_cast<kSPArray&>(stripe->AxisExtension().Expanded()).Serialize(ar);
            }
        }
    });
}

// What each stage of the rebuild leaves in the layer. Corners and curb returns: the
// members that are not streets, in order.
Bytes CurbReturnBytes(const kLayer& layer)
{
    return StoreBytes([&](CArchive& ar) {
        for (const auto& member : layer.Members().GetMembers()) {
            if (!dynamic_cast<const kStrt*>(member.get()))
                member->Serialize(ar);
        }
    });
}

// The zones each stripe holds, and the segments it draws.
void StoreZones(CArchive& ar, const olStrp& stripe)
{
    ar << std::int32_t(stripe.Zones().size());
    for (const auto& zone : stripe.Zones())
        ar << zone->start << zone->end << zone->length;
    const_cast<kSPArray&>(stripe.Expanded()).Serialize(ar);
}

// Border zones: each street's edge stripes' zones.
Bytes BorderZoneBytes(const kLayer& layer)
{
    return StoreBytes([&](CArchive& ar) {
        for (const auto& member : layer.Members().GetMembers()) {
            const auto* street = dynamic_cast<const kStrt*>(member.get());
            kSCStrp* first = nullptr;
            kSCStrp* last = nullptr;
            if (!street || !street->Components().GetEdgeStripes(first, last) || !first || !last)
                continue;
            StoreZones(ar, first->Stripe());
            StoreZones(ar, last->Stripe());
        }
    });
}

// Intersection areas: each street's areas as DerivedBytes stores them (ids left out).
Bytes AreaBytes(const kLayer& layer)
{
    return StoreBytes([&](CArchive& ar) {
        for (const auto& member : layer.Members().GetMembers()) {
            const auto* street = dynamic_cast<const kStrt*>(member.get());
            if (!street)
                continue;
            for (const auto& component : street->Components().GetMembers()) {
                auto* area = dynamic_cast<kSCInt*>(component.get());
                if (!area)
                    continue;
                area->SerializeGeometry(ar);
                for (std::int32_t id : area->FirstCurbReturnIds())
                    ar << id;
                for (std::int32_t id : area->SecondCurbReturnIds())
                    ar << id;
                ar << area->Kind() << BYTE(area->HidesInteriorStripes());
                area->GetStyle().Serialize(ar);
            }
        }
    });
}

// Stripe zones: each street's interior stripes' zones and every axis extension's.
Bytes StripeZoneBytes(const kLayer& layer)
{
    return StoreBytes([&](CArchive& ar) {
        for (const auto& member : layer.Members().GetMembers()) {
            const auto* street = dynamic_cast<const kStrt*>(member.get());
            kSCStrp* first = nullptr;
            kSCStrp* last = nullptr;
            std::vector<kSCStrp*> inner;
            if (!street || !street->Components().TakeEdgeStripes(first, last, inner) || !first || !last)
                continue;
            for (const kSCStrp* stripe : inner) {
                StoreZones(ar, stripe->Stripe());
                StoreZones(ar, stripe->AxisExtension());
            }
            StoreZones(ar, first->AxisExtension());
            StoreZones(ar, last->AxisExtension());
        }
    });
}

class kStrtLayerIncrementalRebuildTest : public StreetsDrawingTest
{
protected:
    kStrt* Add(const SPoint& start, const SPoint& end)
    {
        auto* street = new kStrt(start, end, kFigureScale, m_settings.Store(), 2, 240, 1, 96);
        m_layer->AddShape(street, false);
        return street;
    }
    // A grid of kEach streets across kEach others kSpacing apart, rebuilt; middle: the
    // two streets each way in the middle, each street along before the one across.
    static constexpr int kEach = 10;
    static constexpr int kSpacing = 2000;
    void BigGrid(std::vector<kStrt*>& middle)
    {
        for (int i = 0; i < kEach; ++i) {
            kStrt* along = Add(SPoint(-1000, i * kSpacing), SPoint(kEach * kSpacing, i * kSpacing));
            kStrt* across = Add(SPoint(i * kSpacing, -1000), SPoint(i * kSpacing, kEach * kSpacing));
            if (i >= kEach / 2 - 1 && i <= kEach / 2) {
                middle.push_back(along);
                middle.push_back(across);
            }
        }
        m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
        ASSERT_EQ(m_layer->CurbReturns().size(), size_t(4 * kEach * kEach));
    }
    // Three streets each way 2000 apart and a diagonal one, rebuilt.
    void Grid()
    {
        for (int k = 0; k < 3; ++k) {
            Add(SPoint(-3000, -2000 + 2000 * k), SPoint(3000, -2000 + 2000 * k));
            Add(SPoint(-2000 + 2000 * k, -3000), SPoint(-2000 + 2000 * k, 3000));
        }
        Add(SPoint(-2600, -2900), SPoint(2900, 2600));
        m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
    }
    bool Verb(const kShape& target, const std::string& verb, int a = 0, int b = 0)
    {
        kCmdRecord record(m_context.get(), verb);
        record.m_nValue1 = a;
        record.m_nValue2 = b;
        return m_drawing->ExecuteOnPath(record, PathOf(target)) != 0;
    }
    // The rebuild must leave the layer as a rebuild from scratch of the same layer
    // leaves a copy taken before it (which knows nothing of earlier rebuilds): curb
    // returns matched back to their corners, none made anew.
    void Rebuild(const kScale& scale = kFigureScale)
    {
        std::unique_ptr<kShape> copy(m_layer->Clone());
        auto* before = dynamic_cast<kStrtLayer*>(copy.get());
        ASSERT_NE(before, nullptr);
        m_layer->RecalcIntersections(scale, m_settings.Store());
        ExpectBoundsAsWalked();
        before->RecalcIntersections(scale, m_settings.Store());
        EXPECT_EQ(DerivedBytes(*m_layer), DerivedBytes(*before)) << "rebuilt from the same layer";
    }
    // The layer's bounds the rebuild worked out on the way, when it did, are those the
    // walk over its members gives.
    void ExpectBoundsAsWalked()
    {
        SRect kept;
        if (!m_layer->TakeBoundsAfterRecut(kept))
            return;
        ++m_boundsKept;
        SRect walked;
        m_layer->GetBounds(walked);
        EXPECT_EQ(kept, walked);
    }
    int m_boundsKept = 0;
    // The layer as a rebuild from scratch leaves it, in the scale of the last rebuild.
    void ExpectAsFromScratch(const std::string& step, const kScale& scale = kFigureScale)
    {
        std::unique_ptr<kShape> copy(m_layer->Clone());
        auto* fresh = dynamic_cast<kStrtLayer*>(copy.get());
        ASSERT_NE(fresh, nullptr) << step;
        fresh->RecalcIntersections(scale, m_settings.Store());
        EXPECT_EQ(DerivedBytes(*m_layer), DerivedBytes(*fresh)) << step;
        // A stripe read back (an undo puts members back from their records) builds its
        // segments when it is first drawn.
        m_layer->Draw(sdc());
        fresh->Draw(sdc());
        EXPECT_EQ(DrawnSegments(*m_layer), DrawnSegments(*fresh)) << step;
    }
    static kSCStrp* InnerStripe(const kStrt& street)
    {
        kSCStrp* first = nullptr;
        kSCStrp* last = nullptr;
        std::vector<kSCStrp*> inner;
        street.Components().TakeEdgeStripes(first, last, inner);
        return inner.empty() ? nullptr : inner.front();
    }
    // A second rebuild of the same streets changes nothing but the areas' ids.
    void ExpectSettled(const std::string& step)
    {
        const Bytes before = DerivedBytes(*m_layer);
        Rebuild();
        EXPECT_EQ(DerivedBytes(*m_layer), before) << step;
    }
    // A merge moved the curb return's tangents off the setback from its apex.
    static bool Merged(const kCrbRet& c)
    {
        return std::fabs(std::fabs(c.CrossPos1() - c.TangentPos1()) - c.Setback1()) > 1e-6 ||
               std::fabs(std::fabs(c.CrossPos2() - c.TangentPos2()) - c.Setback2()) > 1e-6;
    }
    size_t MergedCorners() const
    {
        const std::vector<kCrbRet*> corners = m_layer->CurbReturns();
        return size_t(std::count_if(corners.begin(), corners.end(), [](const kCrbRet* c) { return Merged(*c); }));
    }
    // Pairs of curb returns whose stretches from crossing to tangent still cross on a
    // border they share (a merge leaves none where corners merge in pairs).
    size_t UnmergedPairs() const
    {
        const std::vector<kCrbRet*> corners = m_layer->CurbReturns();
        size_t pairs = 0;
        for (size_t i = 0; i < corners.size(); ++i) {
            for (size_t j = i + 1; j < corners.size(); ++j)
                pairs += corners[i]->Overlaps(*corners[j]) ? 1 : 0;
        }
        return pairs;
    }
    // The curb returns joining a border of that street.
    std::vector<kCrbRet*> CornersOf(const kStrt& street) const
    {
        std::vector<kCrbRet*> found;
        for (kCrbRet* c : m_layer->CurbReturns()) {
            if (c->Street1() == street.GetId() || c->Street2() == street.GetId())
                found.push_back(c);
        }
        return found;
    }
    kStrt* StreetAt(size_t index)
    {
        const std::vector<kStrt*> streets = m_layer->Streets();
        return streets.empty() ? nullptr : streets[index % streets.size()];
    }
    // Steps of random edits of the kinds users make on the street pick gives, streets
    // added (up to most) within reach of the origin; after each, the layer is checked
    // against a rebuild from scratch.
    void RandomEdits(unsigned seed, int steps, size_t most, int reach,
                     const std::function<kStrt*(std::mt19937&)>& pickStreet)
    {
        std::mt19937 random(seed);
        const auto pick = [&](int n) { return int(random() % unsigned(n)); };
        const auto anywhere = [&] { return SPoint(pick(2 * reach + 1) - reach, pick(2 * reach + 1) - reach); };
        for (int step = 0; step < steps; ++step) {
            kStrt* street = pickStreet(random);
            ASSERT_NE(street, nullptr);
            const int kind = pick(11);
            const std::string what = "step " + std::to_string(step) + " kind " + std::to_string(kind);
            switch (kind) {
            case 0:
                street->MoveBy(SSize(pick(801) - 400, pick(801) - 400));
                Rebuild();
                break;
            case 1:
                Verb(*street, "SETLANEWIDTH", 120 + 24 * pick(10));
                break;
            case 2:
                Verb(*street, pick(2) ? "ADDLANE" : "REMOVELANE");
                break;
            case 3: {
                const std::vector<kCrbRet*> corners = m_layer->CurbReturns();
                if (!corners.empty())
                    Verb(*corners[size_t(pick(int(corners.size())))], pick(3) ? "INCSETBACK" : "DECSETBACK");
                break;
            }
            case 4: {
                const std::vector<kSCInt*> areas = Areas(*street);
                if (!areas.empty())
                    Verb(*street, "SUPPRESSSTRIPES", areas[size_t(pick(int(areas.size())))]->GetId(), pick(2));
                break;
            }
            case 5:
                if (m_layer->Streets().size() < most) {
                    const SPoint from = anywhere();
                    Add(from, anywhere());
                } else {
                    int position = 0;
                    delete m_layer->RemoveShape(street->GetId(), position);
                }
                Rebuild();
                break;
            case 6: {
                SPoint end = street->Centreline().GetEnd();
                end += SSize(pick(601) - 300, pick(601) - 300);
                street->SetCentreline(new olLn(street->Centreline().GetStart(), end));
                Rebuild();
                break;
            }
            case 7:
                if (pick(2))
                    Undo();
                else
                    Redo();
                break;
            case 8:
                if (outlineFigure* profile = street->MakeProfile(
                        pick(2) ? kCmdIdProfileArc : kCmdIdProfileLine, kFigureScale, m_settings.Store()))
                    street->SetCentreline(profile);
                Rebuild();
                break;
            case 9:
                if (kSCStrp* stripe = InnerStripe(*street))
                    stripe->Stripe().NextPattern(pick(stripe->Stripe().Patterns().GetSize()), kFigureScale, m_settings.Store());
                Rebuild();
                break;
            default:
                // Nothing moved: every answer is taken back.
                Rebuild();
                break;
            }
            ExpectAsFromScratch(what);
            if (HasFailure())
                return;
        }
    }
};

// Edits that change one street, another street's reach over a corner or stretch, the
// curb returns or the settings, one at a time, each checked against a rebuild from
// scratch.
TEST_F(kStrtLayerIncrementalRebuildTest, EveryEditRebuildsAsFromScratch)
{
    Grid();
    ExpectAsFromScratch("grid");
    const kScale coarse(kPaperInch, kWorldFoot, 20.0, 12);
    kStrt* beside = nullptr;
    // The setbacks of one curb return of the first street, as its bar would set them.
    const auto SetbacksOfACorner = [&](double s1, double s2) {
        const std::vector<kCrbRet*> corners = CornersOf(*StreetAt(0));
        ASSERT_GT(corners.size(), 1u);
        corners[1]->SetSetbacks(s1, s2);
        Rebuild();
    };
    struct Case {
        const char* step;
        std::function<void()> edit;
        const kScale* scale;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, &kFigureScale},
        {"lane width", [&] { ASSERT_TRUE(Verb(*StreetAt(0), "SETLANEWIDTH", 264)); }, &kFigureScale},
        {"lane width back", [&] { ASSERT_TRUE(Verb(*StreetAt(0), "SETLANEWIDTH", 240)); }, &kFigureScale},
        {"a lane more", [&] { ASSERT_TRUE(Verb(*StreetAt(1), "ADDLANE")); }, &kFigureScale},
        // Its curb returns move; its neighbours' stretches and areas follow.
        {"street moved a little", [&] { StreetAt(2)->MoveBy(SSize(37, 0)); Rebuild(); }, &kFigureScale},
        // A street laid over a corner of two others: that corner lies inside it now.
        {"street over a corner", [&] { StreetAt(3)->MoveBy(SSize(2000 - kStreetHalf, 0)); Rebuild(); },
         &kFigureScale},
        {"and away again", [&] { StreetAt(3)->MoveBy(SSize(-(2000 - kStreetHalf), 0)); Rebuild(); },
         &kFigureScale},
        // A short street that lies wholly inside another hides stretches of no border of
        // its own but covers none either; then it grows out across a border.
        {"short street inside another", [&] { Add(SPoint(-800, -60), SPoint(-400, -60)); Rebuild(); },
         &kFigureScale},
        {"its end moved out",
         [&] {
             kStrt* shortStreet = StreetAt(m_layer->Streets().size() - 1);
             shortStreet->SetCentreline(new olLn(SPoint(-800, -60), SPoint(-400, 900)));
             Rebuild();
         },
         &kFigureScale},
        {"curved street",
         [&] {
             kStrt* street = StreetAt(4);
             street->SetCentreline(street->MakeProfile(kCmdIdProfileArc, kFigureScale, m_settings.Store()));
             Rebuild();
         },
         &kFigureScale},
        // A street moved over a short one that it wholly holds: no border crosses another,
        // yet the short street's borders now lie inside another street; then it moves off.
        {"short street apart", [&] { Add(SPoint(-1000, 800), SPoint(-1000, 1200)); Rebuild(); }, &kFigureScale},
        {"a street moved over it", [&] { StreetAt(2)->MoveBy(SSize(0, 1000)); Rebuild(); }, &kFigureScale},
        {"and off it", [&] { StreetAt(2)->MoveBy(SSize(0, -1000)); Rebuild(); }, &kFigureScale},
        // Segments of a stripe of a street that did not move change: its drawn segments
        // are made again, with the same zones.
        {"another pattern",
         [&] {
             kSCStrp* stripe = InnerStripe(*StreetAt(0));
             ASSERT_NE(stripe, nullptr);
             stripe->Stripe().NextPattern(0, kFigureScale, m_settings.Store());
             Rebuild();
         },
         &kFigureScale},
        // The diagonal street's lanes split the other way: its edges, curb returns and
        // areas stay, its middle stripe moves across the areas' slanted lines.
        {"lanes split differently",
         [&] {
             kStrt* diagonal = StreetAt(6);
             std::vector<kSCLane*> lanes;
             diagonal->Components().CollectLanes(lanes);
             ASSERT_EQ(lanes.size(), 2u);
             lanes[0]->SetWidth(lanes[0]->GetWidth() + 72);
             lanes[1]->SetWidth(lanes[1]->GetWidth() - 72);
             diagonal->Recalc();
             Rebuild();
         },
         &kFigureScale},
        // A border's end shifted in towards the middle of its street: the street's bounds
        // stay, the border and its crossings near that end move.
        {"a border's end shifted in",
         [&] {
             kStrt* street = StreetAt(5);
             kSCStrp* first = nullptr;
             kSCStrp* last = nullptr;
             std::vector<kSCStrp*> inner;
             ASSERT_TRUE(street->Components().TakeEdgeStripes(first, last, inner));
             olStrp& border = first->Stripe();
             const SPoint end = border.GetEnd();
             const SPoint middle = street->Centreline().GetEnd();
             border.MoveGrip(SPoint(end.x + (middle.x - end.x) / 4, end.y + (middle.y - end.y) / 4),
                             kFigure::kGripEndLine, 0, 0.0);
             ASSERT_NE(border.GetEnd(), end);
             Rebuild();
         },
         &kFigureScale},
        // A label joins a street's list behind its areas; kept areas still go to the tail.
        {"a name label",
         [&] {
             kCmdRecord record(m_context.get(), "SETNAME");
             record.m_strArg2 = "Main";
             ASSERT_NE(m_drawing->ExecuteOnPath(record, PathOf(*StreetAt(6))), 0);
             Rebuild();
         },
         &kFigureScale},
        {"raised setbacks",
         [&] {
             const std::vector<kCrbRet*> corners = m_layer->CurbReturns();
             ASSERT_FALSE(corners.empty());
             ASSERT_TRUE(Verb(*corners[corners.size() / 2], "INCSETBACK"));
         },
         &kFigureScale},
        // Corners close together merge: a street laid beside another, so that on each
        // crossing street's borders the two streets' corners reach past each other; then
        // each street at the merged corners changes in turn, and the corners' setbacks.
        {"a street beside another",
         [&] {
             beside = Add(SPoint(-3000, 700), SPoint(3000, 700));
             Rebuild();
             EXPECT_GT(MergedCorners(), 0u);
             EXPECT_EQ(UnmergedPairs(), 0u);
         },
         &kFigureScale},
        {"its lanes wider",
         [&] {
             ASSERT_TRUE(Verb(*beside, "SETLANEWIDTH", 252));
             EXPECT_EQ(UnmergedPairs(), 0u);
         },
         &kFigureScale},
        {"a crossing street's lanes wider",
         [&] {
             ASSERT_TRUE(Verb(*StreetAt(3), "SETLANEWIDTH", 252));
             EXPECT_EQ(UnmergedPairs(), 0u);
         },
         &kFigureScale},
        {"the street it lies beside moved a little",
         [&] {
             StreetAt(2)->MoveBy(SSize(0, 9));
             Rebuild();
             EXPECT_EQ(UnmergedPairs(), 0u);
         },
         &kFigureScale},
        // (One of the street it lies beside, which outlives it.)
        {"a merged corner's setbacks raised",
         [&] {
             kCrbRet* merged = nullptr;
             for (kCrbRet* c : CornersOf(*StreetAt(2))) {
                 if (Merged(*c))
                     merged = c;
             }
             ASSERT_NE(merged, nullptr);
             ASSERT_TRUE(Verb(*merged, "INCSETBACK"));
         },
         &kFigureScale},
        // Setbacks of different sizes on the two sides, then none: both tangents on the
        // apex.
        {"uneven setbacks", [&] { SetbacksOfACorner(200, 30); }, &kFigureScale},
        {"no setbacks", [&] { SetbacksOfACorner(0, 0); }, &kFigureScale},
        {"the beside street gone",
         [&] {
             int position = 0;
             delete m_layer->RemoveShape(beside->GetId(), position);
             beside = nullptr;
             Rebuild();
         },
         &kFigureScale},
        // The same number of curb returns, in another order, then one of them a copy.
        {"a curb return moved to the top",
         [&] {
             const std::vector<kCrbRet*> corners = m_layer->CurbReturns();
             ASSERT_GT(corners.size(), 2u);
             int position = 0;
             kShape* moved = m_layer->RemoveShape(corners[1]->GetId(), position);
             ASSERT_NE(moved, nullptr);
             m_layer->AddShape(moved, false);
             Rebuild();
         },
         &kFigureScale},
        {"a curb return in place of another",
         [&] {
             const std::vector<kCrbRet*> corners = m_layer->CurbReturns();
             ASSERT_GT(corners.size(), 2u);
             std::unique_ptr<kShape> copy(corners[2]->Clone());
             int position = 0;
             delete m_layer->RemoveShape(corners[2]->GetId(), position);
             m_layer->AddShape(copy.release(), false);
             Rebuild();
         },
         &kFigureScale},
        {"stripes shown in an area",
         [&] {
             const std::vector<kSCInt*> areas = Areas(*StreetAt(5));
             ASSERT_FALSE(areas.empty());
             ASSERT_TRUE(Verb(*StreetAt(5), "SUPPRESSSTRIPES", areas.front()->GetId(), 0));
         },
         &kFigureScale},
        // An area's setting changed outside a step: its street's stripes follow at the
        // next rebuild though nothing moved.
        {"hide setting flipped",
         [&] {
             const std::vector<kSCInt*> areas = Areas(*StreetAt(4));
             ASSERT_GE(areas.size(), 2u);
             areas[1]->SetHideInteriorStripes(!areas[1]->HidesInteriorStripes());
             Rebuild();
         },
         &kFigureScale},
        // An area given a style of its own is not what the rebuild makes.
        {"an area's own style",
         [&] {
             const std::vector<kSCInt*> areas = Areas(*StreetAt(3));
             ASSERT_FALSE(areas.empty());
             areas.back()->GetStyle().SetLineWidth(9);
             Rebuild();
         },
         &kFigureScale},
        // Only the break lines move: no street and no curb return changed.
        {"break lines nearer", [&] { m_settings.Set("BreakLineSetback", "2 ft"); Rebuild(); }, &kFigureScale},
        {"and back again", [&] { m_settings.Set("BreakLineSetback", "4 ft"); Rebuild(); }, &kFigureScale},
        {"another scale", [&] { Rebuild(coarse); }, &coarse},
        {"and back", [&] { Rebuild(); }, &kFigureScale},
        {"street deleted",
         [&] {
             int position = 0;
             delete m_layer->RemoveShape(StreetAt(1)->GetId(), position);
             Rebuild();
         },
         &kFigureScale},
        {"undo", [&] { Undo(); }, &kFigureScale},
        {"undo", [&] { Undo(); }, &kFigureScale},
        {"redo", [&] { Redo(); }, &kFigureScale},
    };
    for (const Case& c : cases) {
        c.edit();
        ExpectAsFromScratch(c.step, *c.scale);
    }
    ExpectSettled("settled");
}

// A street moved across itself is crossed at the same distances along it: its borders are
// to get the zones they hold, and are left alone (the zones, the patterns and the length
// the zones carry give the drawn segments, not where the street lies), as from scratch.
TEST_F(kStrtLayerIncrementalRebuildTest, AStreetMovedAcrossItselfKeepsItsBorderZones)
{
    kStrt* along = Add(SPoint(-3000, 0), SPoint(3000, 0));
    Add(SPoint(0, -3000), SPoint(0, 3000));
    m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
    kSCStrp* first = nullptr;
    kSCStrp* last = nullptr;
    ASSERT_TRUE(along->Components().GetEdgeStripes(first, last));
    ASSERT_FALSE(first->Stripe().Zones().empty());
    const std::uint64_t stamps[] = {first->Stripe().ZonesStamp(), last->Stripe().ZonesStamp()};
    along->MoveBy(SSize(0, 50));
    Rebuild();
    EXPECT_EQ(first->Stripe().ZonesStamp(), stamps[0]);
    EXPECT_EQ(last->Stripe().ZonesStamp(), stamps[1]);
    ExpectAsFromScratch("moved across itself");
}

// A step re-cuts only what it reaches: a street that nothing of the step reaches keeps
// its areas as they were, ids and all. The whole rebuild gives areas that it keeps
// because nothing they are made of changed new ids as new areas would take: in order at
// the tail of the list, each selected and hiding as the area it stands for was.
TEST_F(kStrtLayerIncrementalRebuildTest, KeptAreasTakeNewIdsAsNewAreasWould)
{
    Grid();
    kStrt& untouched = *StreetAt(0);
    ASSERT_GE(Areas(untouched).size(), 3u);
    ASSERT_TRUE(Verb(untouched, "SUPPRESSSTRIPES", Areas(untouched)[1]->GetId(), 0));
    const std::vector<kSCInt*> before = Areas(untouched);
    untouched.Components().SelectById(before[1]->GetId());
    std::vector<int> ids;
    int highest = 0;
    for (const auto& member : untouched.Components().GetMembers()) {
        ids.push_back(member->GetId());
        highest = std::max(highest, member->GetId());
    }
    const Bytes untouchedBytes = StoreBytes([&](CArchive& ar) { untouched.Serialize(ar); });

    // A parallel street's lanes change: no curb return of the first street moves.
    ASSERT_TRUE(Verb(*StreetAt(2), "SETLANEWIDTH", 264));
    EXPECT_EQ(Areas(untouched), before);
    std::vector<int> idsAfterStep;
    for (const auto& member : untouched.Components().GetMembers())
        idsAfterStep.push_back(member->GetId());
    EXPECT_EQ(idsAfterStep, ids);
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { untouched.Serialize(ar); }), untouchedBytes);
    ExpectAsFromScratch("lanes of a parallel street");

    m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
    const std::vector<kSCInt*> after = Areas(untouched);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i], before[i]) << i;
        EXPECT_EQ(after[i]->GetId(), highest + 1 + int(i)) << i;
    }
    std::vector<const kShape*> tail;
    for (const auto& member : untouched.Components().GetMembers())
        tail.push_back(member.get());
    ASSERT_GE(tail.size(), after.size());
    tail.erase(tail.begin(), tail.end() - std::ptrdiff_t(after.size()));
    EXPECT_EQ(tail, std::vector<const kShape*>(after.begin(), after.end()));
    EXPECT_FALSE(after[1]->HidesInteriorStripes());
    EXPECT_EQ(untouched.Components().Selected(), (kShapeSelList::Selection{DWORD(after[1]->GetId())}));
    ExpectAsFromScratch("rebuilt whole");
}

// Two streets that share an id (no file brings them; a copy of such a layer is refused):
// no answer is taken back (answers are filed by ids); the borders still cross at the same
// corners, and a rebuild of the same streets changes nothing.
TEST_F(kStrtLayerIncrementalRebuildTest, StreetsSharingAnIdKeepTheirCorners)
{
    kStrt* first = Add(SPoint(-3000, 0), SPoint(3000, 0));
    kStrt* second = Add(SPoint(-3000, 2000), SPoint(3000, 2000));
    Add(SPoint(0, -3000), SPoint(0, 3000));
    const auto apexes = [&] {
        std::vector<std::pair<int, int>> points;
        for (const kCrbRet* c : m_layer->CurbReturns())
            points.emplace_back(c->Apex().x, c->Apex().y);
        std::sort(points.begin(), points.end());
        return points;
    };
    m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
    const auto ownIds = apexes();
    ASSERT_EQ(ownIds.size(), 8u);
    second->SetId(first->GetId());
    m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
    EXPECT_EQ(apexes(), ownIds);
    const Bytes settled = DerivedBytes(*m_layer);
    const Bytes drawn = DrawnSegments(*m_layer);
    m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
    EXPECT_EQ(apexes(), ownIds);
    EXPECT_EQ(DerivedBytes(*m_layer), settled);
    EXPECT_EQ(DrawnSegments(*m_layer), drawn);
}

// Each stage of the rebuild leaves what the same stage of the reference leaves, edit after
// edit: a copy of the layer taken before the rebuild goes through the reference's stages
// one at a time, each compared with its part of the rebuilt layer.
TEST_F(kStrtLayerIncrementalRebuildTest, EachStageLeavesWhatTheReferenceStageLeaves)
{
    Grid();
    std::mt19937 random(67);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int step = 0; step < 80; ++step) {
        kStrt* street = StreetAt(size_t(pick(64)));
        ASSERT_NE(street, nullptr);
        const int kind = pick(9);
        const std::string what = "step " + std::to_string(step) + " kind " + std::to_string(kind);
        switch (kind) {
        case 0:
            street->MoveBy(SSize(pick(801) - 400, pick(801) - 400));
            break;
        case 1: {
            std::vector<kSCLane*> lanes;
            street->Components().CollectLanes(lanes);
            if (!lanes.empty())
                lanes[size_t(pick(int(lanes.size())))]->SetWidth(120 + 24 * pick(10));
            street->Recalc();
            break;
        }
        case 2: {
            const std::vector<kCrbRet*> corners = m_layer->CurbReturns();
            if (!corners.empty())
                corners[size_t(pick(int(corners.size())))]->SetSetbacks(24 * pick(12), 24 * pick(12));
            break;
        }
        case 3: {
            const std::vector<kSCInt*> areas = Areas(*street);
            if (!areas.empty()) {
                kSCInt& area = *areas[size_t(pick(int(areas.size())))];
                area.SetHideInteriorStripes(!area.HidesInteriorStripes());
            }
            break;
        }
        case 4:
            if (m_layer->Streets().size() < 12) {
                Add(SPoint(pick(6001) - 3000, pick(6001) - 3000), SPoint(pick(6001) - 3000, pick(6001) - 3000));
            } else {
                int position = 0;
                delete m_layer->RemoveShape(street->GetId(), position);
            }
            break;
        case 5:
            if (outlineFigure* profile = street->MakeProfile(
                    pick(2) ? kCmdIdProfileArc : kCmdIdProfileLine, kFigureScale, m_settings.Store()))
                street->SetCentreline(profile);
            break;
        case 6:
            if (kSCStrp* stripe = InnerStripe(*street))
                stripe->Stripe().NextPattern(pick(stripe->Stripe().Patterns().GetSize()), kFigureScale, m_settings.Store());
            break;
        case 7:
            m_settings.Set("BreakLineSetback", std::to_string(2 + pick(4)) + " ft");
            break;
        default:
            // Nothing changed: every stage takes back all it can.
            break;
        }
        std::unique_ptr<kShape> copy(m_layer->Clone());
        auto* reference = dynamic_cast<kStrtLayer*>(copy.get());
        ASSERT_NE(reference, nullptr);
        m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
        const StreetRebuildReference::Corners corners =
            StreetRebuildReference::CornersAndCurbReturns(*reference, kFigureScale, m_settings.Store());
        EXPECT_EQ(CurbReturnBytes(*m_layer), CurbReturnBytes(*reference)) << "corners and curb returns, " << what;
        StreetRebuildReference::BorderZones(corners);
        EXPECT_EQ(BorderZoneBytes(*m_layer), BorderZoneBytes(*reference)) << "border zones, " << what;
        StreetRebuildReference::IntersectionAreas(corners, kFigureScale, m_settings.Store());
        EXPECT_EQ(AreaBytes(*m_layer), AreaBytes(*reference)) << "intersection areas, " << what;
        StreetRebuildReference::StripeZones(corners);
        EXPECT_EQ(StripeZoneBytes(*m_layer), StripeZoneBytes(*reference)) << "stripe zones, " << what;
        if (HasFailure())
            return;
    }
}

// In a big grid a street comes up to its neighbour step by step until their corners merge
// on every street across, and goes back: each crossing border holds many curb returns, of
// which a step moves two.
TEST_F(kStrtLayerIncrementalRebuildTest, CornersComingTogetherInABigGridMergeAsFromScratch)
{
    std::vector<kStrt*> middle;
    BigGrid(middle);
    kStrt* moving = middle[2];
    const int steps[] = {-600, -600, -80, -40, -40, -40, 1400};
    bool merged = false;
    for (const int dy : steps) {
        const std::string step = "moved by " + std::to_string(dy);
        moving->MoveBy(SSize(0, dy));
        Rebuild();
        ExpectAsFromScratch(step);
        merged = merged || MergedCorners() > 0;
        if (HasFailure())
            return;
    }
    EXPECT_TRUE(merged);
    EXPECT_EQ(MergedCorners(), 0u);
}

// Streets of a big grid with merged corners taking other places in the list: the same
// curb returns stand at the same corners, but the borders are cut in another order.
TEST_F(kStrtLayerIncrementalRebuildTest, StreetsTakingOtherPlacesInABigGridRebuildAsFromScratch)
{
    std::vector<kStrt*> middle;
    BigGrid(middle);
    // Up to where its corners merge with those of the next street.
    for (const int dy : {-600, -600, -80, -40, -40, -40}) {
        if (MergedCorners() > 0)
            break;
        middle[2]->MoveBy(SSize(0, dy));
        Rebuild();
    }
    ExpectAsFromScratch("corners together");
    ASSERT_GT(MergedCorners(), 0u);
    const std::function<void()> steps[] = {
        [&] { m_layer->BringToFront(middle[0]->GetId()); },
        [&] { m_layer->SendToBack(middle[2]->GetId()); },
        [&] { m_layer->SendToBack(middle[3]->GetId()); },
        [&] { m_layer->BringToFront(middle[2]->GetId()); },
    };
    int step = 0;
    for (const auto& reorder : steps) {
        reorder();
        Rebuild();
        ExpectAsFromScratch("reordered " + std::to_string(step));
        ExpectSettled("settled " + std::to_string(step++));
        if (HasFailure())
            return;
    }
}

// Steps in a big grid whose curb returns stand apart (a setback of a few units: none
// merge), each reaching few of them, so that a step takes back the corners of the streets
// it does not reach, reads again only the curb returns it meets and gives the borders
// the tangents they had; then a street moved up to its neighbour, where the corners it
// moves meet those of the neighbour that stood.
TEST_F(kStrtLayerIncrementalRebuildTest, StepsInABigGridOfCornersApartRebuildAsFromScratch)
{
    constexpr int kCount = 14;
    const kScale fine(kPaperInch, kWorldFoot, 20.0, 12);
    const auto rebuild = [&] { m_layer->RecalcIntersections(fine, m_settings.Store()); };
    kStrt* along = nullptr;
    kStrt* across = nullptr;
    for (int i = 0; i < kCount; ++i) {
        kStrt* a = Add(SPoint(-1000, i * kSpacing), SPoint(kCount * kSpacing, i * kSpacing));
        kStrt* b = Add(SPoint(i * kSpacing, -1000), SPoint(i * kSpacing, kCount * kSpacing));
        if (i == kCount / 2) {
            along = a;
            across = b;
        }
    }
    rebuild();
    ASSERT_EQ(m_layer->CurbReturns().size(), size_t(4 * kCount * kCount));
    // A lane of the street wider by that much, its borders moved out.
    const auto widen = [&](kStrt& street, int by) {
        std::vector<kSCLane*> lanes;
        street.Components().CollectLanes(lanes);
        ASSERT_FALSE(lanes.empty());
        lanes[0]->SetWidth(lanes[0]->GetWidth() + by);
        street.Recalc();
        rebuild();
    };
    const auto move = [&](kStrt& street, const SSize& by) {
        street.MoveBy(by);
        rebuild();
    };
    struct Case {
        const char* step;
        std::function<void()> edit;
        bool merged;
    };
    const Case cases[] = {
        {"grid", [] {}, false},
        {"nothing changed", rebuild, false},
        {"lane wider", [&] { widen(*along, 48); }, false},
        {"lane narrower", [&] { widen(*along, -48); }, false},
        {"moved a little", [&] { move(*across, SSize(90, 0)); }, false},
        {"and back", [&] { move(*across, SSize(-90, 0)); }, false},
        {"nothing changed again", rebuild, false},
        // Its borders 68 units from the next street's: the corners' stretches meet.
        {"up to the next street", [&] { move(*along, SSize(0, kSpacing - 672 - 68)); }, true},
        {"away from it", [&] { move(*along, SSize(0, -(kSpacing - 672 - 68))); }, false},
    };
    for (const Case& c : cases) {
        c.edit();
        ExpectAsFromScratch(c.step, fine);
        EXPECT_EQ(MergedCorners() > 0, c.merged) << c.step;
        if (HasFailure())
            return;
    }
}

// A long random run of the same kinds of edits, each checked.
TEST_F(kStrtLayerIncrementalRebuildTest, RandomEditsRebuildAsFromScratch)
{
    Grid();
    RandomEdits(31, 120, 12, 3000, [&](std::mt19937& random) { return StreetAt(size_t(random() % 64u)); });
    EXPECT_GT(m_boundsKept, 0);
}

// The same in a grid of 10 streets across 10 others (400 curb returns), the edits mostly
// on the streets near the middle, so that each step reaches a few streets of many and the
// rest keep what the last rebuild left them.
TEST_F(kStrtLayerIncrementalRebuildTest, RandomEditsInABigGridRebuildAsFromScratch)
{
    std::vector<kStrt*> middle;
    BigGrid(middle);
    ExpectAsFromScratch("grid");
    // Ids outlive the streets: one deleted is not picked again.
    std::vector<int> ids;
    for (const kStrt* street : middle)
        ids.push_back(street->GetId());
    RandomEdits(83, 60, kEach * 2 + 2, kEach * kSpacing / 2, [&](std::mt19937& random) -> kStrt* {
        const std::vector<kStrt*> streets = m_layer->Streets();
        if (random() % 4u == 0)
            return StreetAt(size_t(random() % 64u));
        const int id = ids[size_t(random() % unsigned(ids.size()))];
        for (kStrt* street : streets) {
            if (street->GetId() == id)
                return street;
        }
        return StreetAt(size_t(random() % 64u));
    });
    EXPECT_GT(m_boundsKept, 0);
}

// Streets of a grid moved sideways, up to past their neighbours and over short streets
// across them in the middle of the blocks: a street laid over another hides stretches of
// its borders far from any crossing that changed (a short one's, none at all), and
// leaves them again.
TEST_F(kStrtLayerIncrementalRebuildTest, StreetsMovedOverOthersRebuildAsFromScratch)
{
    constexpr int kEach = 6;
    constexpr int kSpacing = 2000;
    std::vector<kStrt*> along;
    std::vector<kStrt*> across;
    for (int i = 0; i < kEach; ++i) {
        along.push_back(Add(SPoint(-1000, i * kSpacing), SPoint(kEach * kSpacing, i * kSpacing)));
        across.push_back(Add(SPoint(i * kSpacing, -1000), SPoint(i * kSpacing, kEach * kSpacing)));
    }
    // Shorter than a street is wide: a street laid over one holds it whole.
    for (int i = 1; i < kEach - 1; i += 2) {
        const int middle = i * kSpacing + kSpacing / 2;
        Add(SPoint(middle, middle - 200), SPoint(middle, middle + 200));
        Add(SPoint(middle - 200, middle + kSpacing), SPoint(middle + 200, middle + kSpacing));
    }
    m_layer->RecalcIntersections(kFigureScale, m_settings.Store());
    ExpectAsFromScratch("grid");
    std::mt19937 random(59);
    // In steps of 100, up to past the blocks' middles.
    const auto sideways = [&] { return 100 * (int(random() % 29u) - 14); };
    for (int step = 0; step < 40; ++step) {
        const bool isAlong = random() % 2u == 0;
        kStrt* street = (isAlong ? along : across)[1 + random() % unsigned(kEach - 2)];
        street->MoveBy(isAlong ? SSize(0, sideways()) : SSize(sideways(), 0));
        Rebuild();
        ExpectAsFromScratch("step " + std::to_string(step));
        if (HasFailure())
            return;
    }
}

} // namespace
