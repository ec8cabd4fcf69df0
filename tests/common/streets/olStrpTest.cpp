/*
 * Exercises a stripe, which runs along a profile figure and keeps its pattern as stored segments,
 * each starting at a fraction of the length. Zones hide stretches of it: the stored segments and
 * the zones together give the working segments that Expanded returns and drawing uses, while
 * Patterns stays as it was set. Helpers build segments and zones, hand them over and turn the
 * results into pairs that can be compared. The drawing tests read lines and dots back from the
 * fixture's recorder, and clear it before they draw another case.
 */
#include "StripeTestSupport.h"

#include "common/figures/olLn.h"
#include "common/streets/StripeZonesPart.h"
#include "common/streets/olStrp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>

namespace {

// With this length a fraction of 0.4 lies at x = 400, which makes the tables below easy to follow.
// It also has to fit the 16-bit points of the profile's record.
constexpr int kStripeLength = 1000;

// A stripe along the x axis from 0 to the length.
std::unique_ptr<olStrp> Stripe(int length = kStripeLength)
{
    // The stripe takes the new line as its own profile, so nothing here deletes it.
    return std::make_unique<olStrp>(new olLn(SPoint(0, 0), SPoint(length, 0)));
}

// The dash length is passed twice, the second time as the length of the first dash, and no gap is
// put before it: the pattern starts with one whole dash.
kStrpPtrn Segment(double start, std::int16_t type, std::int16_t innerGap = 0, double dash = 100.0,
                  double gap = 50.0)
{
    return kStrpPtrn(start, type, innerGap, dash, gap, dash, 0.0);
}

// The stripe's stored segments as (start, type) pairs.
std::vector<std::pair<double, int>> Starts(const kSPArray& segments)
{
    // The pairs hold plain doubles, and comparing them with EXPECT_EQ is exact. Where the starts
    // come out of a projection onto the profile, use ExpectStarts, which allows for rounding.
    std::vector<std::pair<double, int>> out;
    for (int i = 0; i < segments.GetSize(); ++i)
        out.emplace_back(segments[i].start, segments[i].type);
    return out;
}

// The segments' starts (within rounding) and types are the expected ones.
void ExpectStarts(const kSPArray& segments, const std::vector<std::pair<double, int>>& expected, const char* what)
{
    const auto starts = Starts(segments);
    // ASSERT leaves only this helper, not the test that called it. It is needed so that the loop
    // does not index past the end of the shorter list.
    ASSERT_EQ(starts.size(), expected.size()) << what;
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_NEAR(starts[i].first, expected[i].first, 1e-9) << what << " " << i;
        EXPECT_EQ(starts[i].second, expected[i].second) << what << " " << i;
    }
}

void SetPatterns(olStrp& stripe, std::initializer_list<kStrpPtrn> segments)
{
    kSPArray array;
    for (const kStrpPtrn& s : segments)
        array.Add(s.Clone());
    // The stripe copies from the array and leaves it usable; ZoneEditsLeaveTheSegmentsABuildMakes
    // gives one array to two stripes. The clones are needed because the array owns its elements
    // and the list's are const.
    stripe.SetPatterns(array);
}

void SetZones(olStrp& stripe, std::initializer_list<kZone> zones)
{
    kZoneArray array;
    for (const kZone& z : zones)
        array.emplace_back(new kZone(z));
    // Here the stripe takes the zones themselves and leaves the array empty, unlike SetPatterns
    // above.
    stripe.SetZones(array);
}

// The stripe's record alone, without a class tag in front, so its first byte is the version.
Bytes StripeRecord(olStrp& stripe)
{
    return StoreBytes([&](CArchive& ar) { stripe.Serialize(ar); });
}

// What follows the version byte for a stripe of the default length. The line's class tag is
// written out in full because the profile is the first object in the archive.
const Bytes kProfileRecord = Concat({NewClass("olLn"), Bytes{1}, Point16(0, 0), Point16(kStripeLength, 0)});

using olStrpTest = StripeDrawingTest;

// --- records -----------------------------------------------------------------------------

TEST_F(olStrpTest, VersionTwoRecordRoundTrip)
{
    // A new stripe already has one segment, the default one, which is why the expected record
    // holds a segment that the test never set.
    auto stripe = Stripe();
    SetZones(*stripe, {kZone(400.0, 500.0, 1000.0)});
    const Bytes bytes = StripeRecord(*stripe);
    const Bytes expected =
        Concat({Bytes{2}, kProfileRecord, Word(1), NewClass("kStrpPtrn"), SegmentRecord(kStrpPtrn::Default()),
                Word(1), NewClass("kZone"), Double(400.0), Double(500.0), Double(1000.0)});
    EXPECT_EQ(bytes, expected);

    olStrp read;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_EQ(read.Zones().size(), 1u);
    // Version 2 does not store the working segments, so they are empty right after reading, even
    // though there is a zone.
    EXPECT_TRUE(read.Expanded().IsEmpty());
    EXPECT_EQ(StripeRecord(read), bytes);
    // The copy takes profile and segments, not zones.
    olStrp copy(read);
    EXPECT_TRUE(copy.Zones().empty());
    // The same record as before up to the segments, but with a zone count of 0.
    EXPECT_EQ(StripeRecord(copy), Concat({Bytes{2}, kProfileRecord, Word(1), NewClass("kStrpPtrn"),
                                          SegmentRecord(kStrpPtrn::Default()), Word(0)}));
}

// A version 1 record holds the working segments after the stored ones, and they are drawn as they
// are. In its bytes the word 0x8003 names a class already seen: the profile's class and the
// profile took the numbers 1 and 2, so the segment class has number 3.
TEST_F(olStrpTest, VersionOneDrawsItsStoredWorkingSegmentsUntilAnEdit)
{
    // A dashed stripe whose stored working segments are solid to the middle, then hidden.
    const Bytes bytes = Concat({Bytes{1}, kProfileRecord, Word(1), NewClass("kStrpPtrn"),
                                SegmentRecord(Segment(0.0, kStrpPtrn::kDash)), Word(2), Word(0x8003),
                                SegmentRecord(Segment(0.0, kStrpPtrn::kSingleSolid)), Word(0x8003),
                                SegmentRecord(Segment(0.5, kStrpPtrn::kInvisible))});
    olStrp read;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { read.Serialize(ar); }), 0u);
    EXPECT_TRUE(read.Zones().empty());
    // Taken from the record, not built: the one stored segment is a dash, while these are solid
    // and hidden.
    EXPECT_EQ(Starts(read.Expanded()), (std::vector<std::pair<double, int>>{{0.0, 1}, {0.5, 0}}));
    read.Draw(sdc());
    // The hidden half draws nothing, so one line to the middle at 500 is left.
    EXPECT_EQ(Polylines(), (std::vector<std::vector<SPoint>>{{SPoint(0, 0), SPoint(500, 0)}}));

    // An edit builds the working segments from the stored ones: dashes over the whole length.
    read.SetPatternCount(1);
    EXPECT_EQ(Polylines().size(), 1u); // the same count changes nothing
    // The first step turns type 2 into 4, the second 4 into 5, by the table in NextPatternCycle.
    // Each is a real change of a stored segment, which drops the working segments that were read.
    read.NextPattern(0, kFigureScale, m_world.Store());
    read.NextPattern(0, kFigureScale, m_world.Store());
    Recorder().Clear();
    read.Draw(sdc());
    // With dashes of 192 and gaps of 96 the dashes start at 0, 288, 576 and 864. Together with the
    // solid line beside them that is more than three lines, where the stored working segments gave
    // one.
    EXPECT_GT(Polylines().size(), 3u);
    // Written again it is a version-2 record without zones.
    const Bytes again = StripeRecord(read);
    EXPECT_EQ(again[0], 2);
    // The last word is the count of zones.
    EXPECT_EQ(Bytes(again.end() - 2, again.end()), Word(0));
}

TEST_F(olStrpTest, DamagedRecordsFail)
{
    // A valid segment part, so that each case below is damaged in one place only. A Word(0) where
    // an object should stand is the archive's null reference.
    const Bytes segments = Concat({Word(1), NewClass("kStrpPtrn"), SegmentRecord(kStrpPtrn::Default())});
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"null profile", Concat({Bytes{2}, Word(0), segments, Word(0)})},
        {"zone as profile", Concat({Bytes{2}, NewClass("kZone"), Double(0), Double(0), Double(0), segments, Word(0)})},
        {"null segment", Concat({Bytes{2}, kProfileRecord, Word(1), Word(0), Word(0)})},
        {"null zone", Concat({Bytes{2}, kProfileRecord, segments, Word(1), Word(0)})},
        {"truncated zone", Concat({Bytes{2}, kProfileRecord, segments, Word(1), NewClass("kZone"), Double(1)})},
    };
    for (const Case& c : cases) {
        // Declared outside the lambda so that it outlives the failed reading and can be drawn in
        // whatever state that left it.
        olStrp read;
        EXPECT_NE(ArchiveCauseOf([&] { LoadBytes(c.bytes, [&](CArchive& ar) { read.Serialize(ar); }); }), -1)
            << c.what;
        read.Draw(sdc()); // whatever was left draws
    }
}

// --- expansion ---------------------------------------------------------------------------

TEST_F(olStrpTest, TheFirstZonePhasesASingleDashedSegment)
{
    struct Case {
        double zoneStart;
        double firstDash;
        double firstGap;
    };
    // 100 dash and 50 gap: 1000 = 6 x 150 + 100 ends on a dash; 1020 is 20 into a gap.
    for (const Case& c : {Case{1000.0, 100.0, 0.0}, Case{1020.0, 0.0, 20.0}, Case{900.0, 0.0, 0.0},
                          Case{1040.0, 0.0, 40.0}}) {
        auto stripe = Stripe(4000);
        stripe->SetSinglePattern(Segment(0.0, kStrpPtrn::kDash));
        SetZones(*stripe, {kZone(c.zoneStart, c.zoneStart + 200.0, 4000.0)});
        // Looking back from the zone, a dash has to end at its start. With a period of 150, 1000
        // leaves 100, a whole first dash. 1020 and 1040 leave 20 and 40 more, which become a first
        // gap without a dash before it. 900 is six whole periods, and both values are 0.
        const kStrpPtrn& first = stripe->Expanded()[0];
        EXPECT_NEAR(first.firstDash, c.firstDash, 1e-9) << c.zoneStart;
        EXPECT_NEAR(first.firstGap, c.firstGap, 1e-9) << c.zoneStart;
        // The stored segment keeps its phase.
        EXPECT_EQ(stripe->Patterns()[0].firstDash, 100.0);
    }
    // Drawn, a dash ends exactly where the zone begins.
    auto stripe = Stripe(4000);
    stripe->SetSinglePattern(Segment(0.0, kStrpPtrn::kDash));
    SetZones(*stripe, {kZone(1000.0, 1200.0, 4000.0)});
    stripe->Draw(sdc());
    const auto lines = Polylines();
    ASSERT_FALSE(lines.empty());
    // 1000 leaves a whole dash at the start, so the first line runs from 0 to 100.
    EXPECT_EQ(lines.front().front(), SPoint(0, 0));
    EXPECT_EQ(lines.front().back(), SPoint(100, 0));
    bool endsAtZone = false;
    for (const auto& line : lines) {
        endsAtZone |= line.back() == SPoint(1000, 0);
        // Either a line starts at or behind the end of the zone, or it ends at or before its
        // beginning. One that reached into the zone would fail both.
        EXPECT_TRUE(line.front().x >= 1200 || line.back().x <= 1000) << line.front().x;
    }
    EXPECT_TRUE(endsAtZone);
}

// A zone becomes a hidden segment, of type 0, at its start. At its end the stored segment lying
// there starts again: a zone from 550 to 600 lies in B and gives 0 at 0.55 and 2 at 0.6. A zone
// that reaches the end has nothing to resume.
TEST_F(olStrpTest, ZonesHideAndResumeTheSegmentUnderThem)
{
    const auto A = Segment(0.0, kStrpPtrn::kSingleSolid);
    const auto B = Segment(0.5, kStrpPtrn::kDash);
    const auto C = Segment(0.75, kStrpPtrn::kDoubleSolid);
    struct Case {
        const char* what;
        std::vector<kZone> zones;
        std::vector<std::pair<double, int>> expanded;
    };
    // A zone carries the length of the stripe it was measured on, and the fraction is taken from
    // that: 1100 of 2000 is 0.55, the same place as 550 of 1000.
    const Case cases[] = {
        {"inside B", {kZone(550, 600, 1000)}, {{0.0, 1}, {0.5, 2}, {0.55, 0}, {0.6, 2}, {0.75, 3}}},
        {"over the end", {kZone(800, 1000, 1000)}, {{0.0, 1}, {0.5, 2}, {0.75, 3}, {0.8, 0}}},
        {"two zones", {kZone(100, 200, 1000), kZone(600, 700, 1000)},
         {{0.0, 1}, {0.1, 0}, {0.2, 1}, {0.5, 2}, {0.6, 0}, {0.7, 2}, {0.75, 3}}},
        // A zone kept from a stripe half as long gives the same fractions.
        {"own length", {kZone(1100, 1200, 2000)}, {{0.0, 1}, {0.5, 2}, {0.55, 0}, {0.6, 2}, {0.75, 3}}},
    };
    for (const Case& c : cases) {
        auto stripe = Stripe();
        SetPatterns(*stripe, {A, B, C});
        kZoneArray zones;
        for (const kZone& z : c.zones)
            zones.emplace_back(new kZone(z));
        stripe->SetZones(zones);
        // The zones now belong to the stripe, and the caller's array must not be expected to hold
        // them any longer.
        EXPECT_TRUE(zones.empty());
        EXPECT_EQ(Starts(stripe->Expanded()), c.expanded) << c.what;
    }
}

// A stripe whose zones change a few at a time patches its working segments: after every
// edit they are those a stripe given the same zones at once builds, field for field. A
// stripe told which zones at either end stay (as the rebuild finds them) ends the same.
TEST_F(olStrpTest, ZoneEditsLeaveTheSegmentsABuildMakes)
{
    // The sets differ in what makes patching hard: a single dash whose phase depends on the first
    // zone, several segments that a zone can straddle, and a first segment that does not start at
    // 0.
    const std::vector<std::vector<kStrpPtrn>> patternSets = {
        {Segment(0.0, kStrpPtrn::kDash)},
        {Segment(0.0, kStrpPtrn::kSingleSolid), Segment(0.3, kStrpPtrn::kDash), Segment(0.6, kStrpPtrn::kDoubleSolid)},
        {Segment(0.05, kStrpPtrn::kDash, 0, 70.0, 30.0), Segment(0.5, kStrpPtrn::kDoubleDash, 20)},
    };
    // The fixed seed lets a failing step, printed by number, be reached again.
    std::mt19937 random(83);
    const auto uniform = [&](double from, double to) {
        return std::uniform_real_distribution<double>(from, to)(random);
    };
    // Two stripes go through the same edits. This one finds out by itself what has changed; the
    // other is told how many zones at either end stay.
    auto stripe = Stripe(4000);
    auto told = Stripe(4000);
    double length = 4000.0;
    // Flat triples of start, end and length, so zone i begins at index 3 * i.
    std::vector<double> zones;
    const auto evenly = [&](int count) {
        zones.clear();
        for (int i = 0; i < count; ++i) {
            // Spreads the zones so that they do not touch: 12 zones on 4000 stand about 308 apart,
            // 15 stand 250 apart, and none is longer than 100.
            const double start = length * (i + 0.5) / (count + 1);
            zones.insert(zones.end(), {start, start + uniform(10.0, 100.0), length});
        }
    };
    const auto usePatterns = [&](size_t set) {
        kSPArray array;
        for (const kStrpPtrn& segment : patternSets[set])
            array.Add(segment.Clone());
        told->SetPatterns(array);
        stripe->SetPatterns(array);
    };
    usePatterns(1);
    evenly(12);
    for (int step = 0; step < 300; ++step) {
        const size_t count = zones.size() / 3;
        // A number from 0 to 9. Below 5 zones move, 5 to 8 are the cases further down, and 9
        // changes nothing, so the same zones are given once more.
        const int kind = int(uniform(0.0, 10.0));
        if (kind < 5 && count > 0) {
            // One zone or two neighbours move, the first and last among them.
            const size_t z = step % 7 == 0 ? 0 : step % 7 == 1 ? count - 1 : size_t(uniform(0.0, double(count)));
            for (size_t i = z; i < std::min(count, z + 1 + size_t(kind % 2)); ++i) {
                // A move of up to 400 is more than the distance between neighbours, so zones may
                // come to overlap or change places, and the first may begin before 0. The patched
                // result has to match a full build in these cases too.
                zones[3 * i] += uniform(-400.0, 400.0);
                zones[3 * i + 1] = zones[3 * i] + uniform(10.0, 100.0);
            }
        } else if (kind == 5) {
            // A zone that reaches the end hides all after it.
            if (count > 0)
                zones[3 * count - 2] = zones[3 * count - 1];
        } else if (kind == 6) {
            evenly(int(uniform(0.0, 16.0)));
        } else if (kind == 7) {
            usePatterns(size_t(uniform(0.0, double(patternSets.size()))));
        } else if (kind == 8) {
            // The stripe's length moves the first dash's phase alone.
            length += uniform(-20.0, 20.0);
            // The triples keep the length they were made with, so the zones' fractions stay the
            // same while the profile changes under them.
            stripe->SetEnd(SPoint(length, 0.0));
            told->SetEnd(SPoint(length, 0.0));
        }
        // Has to run before the new zones are set, as it compares them with those the stripe still
        // has. The two results say how many zones at the front and at the back are unchanged, and
        // SetZones relies on them.
        const auto [head, tail] = StripeZonesPart::SameEnds(*told, zones);
        told->SetZones(zones, head, tail);
        stripe->SetZones(zones);
        // A copy takes the profile and the stored segments but no zones, so its working segments
        // come from one full build.
        olStrp built(*stripe);
        kZoneArray array;
        // Written as i + 2 < size, since size - 2 would wrap round to a huge number when there are
        // no zones.
        for (size_t i = 0; i + 2 < zones.size(); i += 3)
            array.emplace_back(new kZone(zones[i], zones[i + 1], zones[i + 2]));
        built.SetZones(array);
        const kSPArray& patched = stripe->Expanded();
        // The sizes have to agree before the loop may use one index for both lists.
        ASSERT_EQ(patched.GetSize(), built.Expanded().GetSize()) << step;
        for (int i = 0; i < patched.GetSize(); ++i)
            ASSERT_TRUE(patched[i].SameAs(built.Expanded()[i])) << step << " " << i;
        ASSERT_EQ(told->Zones().size(), stripe->Zones().size()) << step;
        for (size_t i = 0; i < stripe->Zones().size(); ++i) {
            const kZone& a = *told->Zones()[i];
            const kZone& b = *stripe->Zones()[i];
            // Compared with ==, not with a tolerance: the zones are taken over and not calculated
            // anew, so each bit has to agree.
            ASSERT_TRUE(a.start == b.start && a.end == b.end && a.length == b.length) << step << " " << i;
        }
        ASSERT_EQ(told->Expanded().GetSize(), patched.GetSize()) << step;
        for (int i = 0; i < patched.GetSize(); ++i)
            ASSERT_TRUE(told->Expanded()[i].SameAs(patched[i])) << step << " " << i;
    }
}

// The rebuild keeps a stripe's zones while it has the stamp it had when it was given them:
// every change of the zones or of the stored segments gives the stripe a new stamp, and
// no two stripes share one.
TEST_F(olStrpTest, EveryChangeOfZonesOrSegmentsTakesANewStamp)
{
    // The stored form of a stripe with one zone, made once, for the case that reads a stripe over
    // an existing one.
    const Bytes record = [&] {
        auto stripe = Stripe();
        SetZones(*stripe, {kZone(400, 500, 1000)});
        return StripeRecord(*stripe);
    }();
    struct Case {
        const char* what;
        std::function<void(olStrp&)> edit;
    };
    // A stamp tells whether something was set, not whether the result differs: giving the same
    // zones again takes a new one too. An edit that kept the old stamp would leave the rebuild
    // trusting zones that are no longer right.
    const Case cases[] = {
        {"zones given", [](olStrp& s) { s.SetZones(std::vector<double>{100, 200, 1000}); }},
        {"zones given again the same", [](olStrp& s) { s.SetZones(std::vector<double>{400, 500, 1000}); }},
        {"zones taken", [](olStrp& s) { SetZones(s, {kZone(100, 200, 1000)}); }},
        {"zones told their ends", [](olStrp& s) { s.SetZones(std::vector<double>{400, 600, 1000}, 0, 0); }},
        {"zones cleared", [](olStrp& s) { s.ClearZones(); }},
        {"segments given", [](olStrp& s) { SetPatterns(s, {Segment(0.0, kStrpPtrn::kDash)}); }},
        {"one segment", [](olStrp& s) { s.SetSinglePattern(Segment(0.0, kStrpPtrn::kDash)); }},
        {"segment count", [](olStrp& s) { s.SetPatternCount(3); }},
        {"next pattern", [&](olStrp& s) { s.NextPattern(0, kFigureScale, m_world.Store()); }},
        {"pattern at a point",
         [&](olStrp& s) { s.SetPatternAt("DASHED", SPoint(300, 0), kFigureScale, m_world.Store()); }},
        {"range painted",
         [&](olStrp& s) { s.PaintRange(SPoint(200, 0), SPoint(300, 0), kStrpPtrn::kDash, kFigureScale, m_world.Store()); }},
        {"boundary moved",
         [](olStrp& s) {
             s.SetPatternCount(2);
             // Setting the count has already changed the stamp, which would hide a missing change
             // by the move. The move is therefore checked on its own here.
             const std::uint64_t before = s.ZonesStamp();
             s.MoveBoundary(1, SPoint(500, 0), SPoint(600, 0));
             EXPECT_NE(s.ZonesStamp(), before);
         }},
        {"boundary grip", [](olStrp& s) { s.MoveGrip(SPoint(700, 0), olStrp::kGripBoundary, 0, 0.0); }},
        {"segment isolated", [](olStrp& s) { s.IsolateSegmentAt(SPoint(450, 0), 12); }},
        {"scaled", [](olStrp& s) { s.Scale(2.0); }},
        {"copied over", [](olStrp& s) { s.CopyFrom(*Stripe()); }},
        {"read", [&](olStrp& s) { EXPECT_EQ(LoadBytes(record, [&](CArchive& ar) { s.Serialize(ar); }), 0u); }},
    };
    for (const Case& c : cases) {
        auto stripe = Stripe();
        SetZones(*stripe, {kZone(400, 500, 1000)});
        const std::uint64_t before = stripe->ZonesStamp();
        c.edit(*stripe);
        EXPECT_NE(stripe->ZonesStamp(), before) << c.what;
        // A copy may not share the stamp even though its segments are equal, because the zones
        // known for the original are not in the copy.
        const olStrp copy(*stripe);
        EXPECT_NE(copy.ZonesStamp(), stripe->ZonesStamp()) << c.what;
    }
    // Drawing and storing change neither.
    auto stripe = Stripe();
    SetZones(*stripe, {kZone(400, 500, 1000)});
    const std::uint64_t before = stripe->ZonesStamp();
    stripe->Draw(sdc());
    StripeRecord(*stripe);
    EXPECT_EQ(stripe->ZonesStamp(), before);
}

// --- pattern edits -----------------------------------------------------------------------

TEST_F(olStrpTest, SetPatternCount)
{
    struct Case {
        int segments;
        int n;
        std::vector<std::pair<double, int>> result;
    };
    // The new starts are spread evenly, at i / n, and the types go over by index, with the last
    // one repeated. From types 2 and 3 at 0 and 0.4, three segments get 2, 3, 3, although 1/3 lies
    // before 0.4. A count below 1 is taken as 1.
    const Case cases[] = {
        {1, 2, {{0.0, 2}, {0.5, 2}}},
        {3, 1, {{0.0, 2}}},
        {3, 0, {{0.0, 2}}},
        {3, -4, {{0.0, 2}}},
        {1, 4, {{0.0, 2}, {0.25, 2}, {0.5, 2}, {0.75, 2}}},
        {2, 3, {{0.0, 2}, {1.0 / 3, 3}, {2.0 / 3, 3}}},
        {0, 1, {{0.0, 1}}},
    };
    for (const Case& c : cases) {
        auto stripe = Stripe();
        kSPArray segments;
        for (int i = 0; i < c.segments; ++i)
            segments.Add(new kStrpPtrn(Segment(i * 0.4, i == 0 ? 2 : 3)));
        // A stripe made without a profile has no segments at all, and this is the way to get one.
        // The count of 1 then gives it a solid segment.
        if (c.segments == 0)
            stripe = std::make_unique<olStrp>();
        else
            stripe->SetPatterns(segments);
        stripe->SetPatternCount(c.n);
        EXPECT_EQ(Starts(stripe->Patterns()), c.result) << c.segments << " to " << c.n;
    }
}

// From 0 the steps run 0, 1, 3, 2, 4, 5, 8, 6 and back to 0. Type 7 is not reached from another
// type, and from it as from numbers outside the table the next one is 1.
TEST_F(olStrpTest, NextPatternCycle)
{
    const int next[] = {1, 3, 4, 2, 5, 8, 0, 1, 6};
    for (int type = -1; type <= 9; ++type) {
        auto stripe = Stripe();
        // The gap of 3 and the dash of 10 are chosen to differ from the settings, so a step that
        // left them alone would show.
        stripe->SetSinglePattern(Segment(0.0, static_cast<std::int16_t>(type), 3, 10.0, 5.0));
        stripe->NextPattern(0, kFigureScale, m_world.Store());
        const kStrpPtrn& segment = stripe->Patterns()[0];
        EXPECT_EQ(segment.type, type >= 0 && type <= 8 ? next[type] : 1) << type;
        // Lengths from the settings: 6 in, and 8 ft / 4 ft for types that carry them.
        EXPECT_EQ(segment.innerGap, 12) << type;
        EXPECT_EQ(segment.dashLength, kStrpPtrn::HasNoLengths(segment.type) ? 0.0 : 192.0) << type;
    }
    auto stripe = Stripe();
    // The one segment has index 0. An index past the end or below zero changes nothing and is no
    // error.
    stripe->NextPattern(1, kFigureScale, m_world.Store());
    stripe->NextPattern(-1, kFigureScale, m_world.Store());
    EXPECT_EQ(Starts(stripe->Patterns()), (std::vector<std::pair<double, int>>{{0.0, 1}}));
}

TEST_F(olStrpTest, SetPatternAtNamesTheTypeOfTheSegmentUnderThePoint)
{
    struct Case {
        const char* verb;
        SPoint point;
        int first;
        int second;
    };
    // Types 4 and 5 are the same pair of lines with the sides swapped. The side of the profile on
    // which the point lies decides which it is, and a point right on the profile counts as right.
    const Case cases[] = {
        {"DASHSOLID", SPoint(700, 0), 1, 5},   // on the profile
        {"DASHSOLID", SPoint(700, 40), 1, 4},  // left of it: dashes on the left
        {"DASHSOLID", SPoint(700, -40), 1, 5}, // right of it
        {"DOUBLEDASH", SPoint(200, 5), 8, 1},
        {"INVISIBLE", SPoint(500, 0), 0, 1},   // at the boundary: the segment before it
        {"DOTTED", SPoint(200, 0), 1, 1},      // no verb of a stripe
    };
    for (const Case& c : cases) {
        auto stripe = Stripe();
        SetPatterns(*stripe, {Segment(0.0, 1), Segment(0.5, 1)});
        stripe->SetPatternAt(c.verb, c.point, kFigureScale, m_world.Store());
        EXPECT_EQ(stripe->Patterns()[0].type, c.first) << c.verb << " " << c.point.y;
        EXPECT_EQ(stripe->Patterns()[1].type, c.second) << c.verb << " " << c.point.y;
    }
}

// The painted stretch becomes one segment, and at its end the segment lying there starts again.
// Painting 300 to 800 drops the starts at 0.4 and 0.7, and the double line resumes at 0.8. The
// order of the two points does not matter, and from the start no empty remnant is left at 0.
TEST_F(olStrpTest, PaintRange)
{
    struct Case {
        const char* what;
        int from;
        int to;
        std::vector<std::pair<double, int>> result;
    };
    // Segments: solid from 0, dash from 0.4, double from 0.7.
    const Case cases[] = {
        {"inside one segment", 100, 300, {{0.0, 1}, {0.1, 6}, {0.3, 1}, {0.4, 2}, {0.7, 3}}},
        {"backwards", 300, 100, {{0.0, 1}, {0.1, 6}, {0.3, 1}, {0.4, 2}, {0.7, 3}}},
        {"over a boundary", 300, 500, {{0.0, 1}, {0.3, 6}, {0.5, 2}, {0.7, 3}}},
        {"swallowing a segment", 300, 800, {{0.0, 1}, {0.3, 6}, {0.8, 3}}},
        {"from the start", 0, 500, {{0.0, 6}, {0.5, 2}, {0.7, 3}}},
    };
    for (const Case& c : cases) {
        auto stripe = Stripe();
        SetPatterns(*stripe, {Segment(0.0, 1), Segment(0.4, 2), Segment(0.7, 3)});
        // The points lie 30 to either side of the stripe, so it is their place along the profile
        // that counts.
        stripe->PaintRange(SPoint(c.from, 30), SPoint(c.to, -30), kStrpPtrn::kDotted, kFigureScale, m_world.Store());
        ExpectStarts(stripe->Patterns(), c.result, c.what);
    }
}

// Segment 0 has no boundary of its own, and one at 0.9995 lies within a unit of the end and cannot
// be moved. A boundary that passes others swallows them: 1 moved to 800 removes the double line's
// old start, because only what lies at the new place and after it goes on.
TEST_F(olStrpTest, MoveBoundary)
{
    struct Case {
        const char* what;
        int index;
        int from;
        int to;
        std::vector<std::pair<double, int>> result;
    };
    // Segments: solid from 0, dash from 0.4, double from 0.7, dotted from 0.9995.
    const std::vector<std::pair<double, int>> unchanged{{0.0, 1}, {0.4, 2}, {0.7, 3}, {0.9995, 6}};
    const Case cases[] = {
        {"index 0", 0, 0, 300, unchanged},
        {"index past the end", 4, 400, 300, unchanged},
        {"last, at the end", 3, 1000, 500, unchanged},
        {"back a little", 1, 400, 300, {{0.0, 1}, {0.3, 2}, {0.7, 3}, {0.9995, 6}}},
        {"forward over a neighbour", 1, 400, 800, {{0.0, 1}, {0.8, 3}, {0.9995, 6}}},
        {"back over a neighbour", 2, 700, 300, {{0.0, 1}, {0.3, 3}, {0.9995, 6}}},
        {"to the start", 2, 700, -50, {{0.0, 3}, {0.9995, 6}}},
        {"to the end", 1, 400, 1200, {{0.0, 1}}},
    };
    for (const Case& c : cases) {
        auto stripe = Stripe();
        SetPatterns(*stripe, {Segment(0.0, 1), Segment(0.4, 2), Segment(0.7, 3), Segment(0.9995, 6)});
        // The target is 10 beside the line, and in two cases beyond an end: -50 counts as the
        // start and replaces the first segment, 1200 as the end and leaves just what came before.
        stripe->MoveBoundary(c.index, SPoint(c.from, 0), SPoint(c.to, 10));
        ExpectStarts(stripe->Patterns(), c.result, c.what);
    }
}

TEST_F(olStrpTest, IsolateSegmentAtKeepsOnlyTheSegmentUnderThePoint)
{
    struct Case {
        int x;
        std::vector<int> types;
    };
    // A point on a boundary, such as 400, belongs to the segments on both sides, so both stay. The
    // others turn to type 0 but keep their place in the list.
    for (const Case& c : {Case{200, {1, 0, 0}}, Case{500, {0, 2, 0}}, Case{400, {1, 2, 0}}, Case{900, {0, 0, 3}}}) {
        auto stripe = Stripe();
        SetPatterns(*stripe, {Segment(0.0, 1), Segment(0.4, 2), Segment(0.7, 3)});
        stripe->IsolateSegmentAt(SPoint(c.x, 0), 45);
        std::vector<int> types;
        for (int i = 0; i < 3; ++i) {
            types.push_back(stripe->Patterns()[i].type);
            if (types.back() != 0) {
                // The second argument becomes the inner gap of the segments that stay visible.
                EXPECT_EQ(stripe->Patterns()[i].innerGap, 45);
            }
        }
        EXPECT_EQ(types, c.types) << c.x;
    }
}

// --- geometry and grips ------------------------------------------------------------------

TEST_F(olStrpTest, SideProfilesFollowTheWidestInnerGapOfTheTwoLineSegments)
{
    auto stripe = Stripe();
    EXPECT_EQ(stripe->LeftProfile(), nullptr);
    // The inner gap of 100 belongs to a segment with a single line and does not count. The double
    // one has none, so the default distance applies, half of it to each side.
    SetPatterns(*stripe, {Segment(0.0, 1, 100), Segment(0.5, kStrpPtrn::kDoubleSolid, 0)});
    ASSERT_NE(stripe->LeftProfile(), nullptr);
    // Nothing keeps the lines apart: 20 units.
    EXPECT_EQ(stripe->LeftProfile()->GetStart(), SPoint(0, 10));
    EXPECT_EQ(stripe->RightProfile()->GetStart(), SPoint(0, -10));
    // The wider of 30 and 41 decides for the whole stripe, and half of 41 is cut to 20.
    SetPatterns(*stripe, {Segment(0.0, kStrpPtrn::kDoubleDash, 30), Segment(0.5, kStrpPtrn::kSolidDash, 41)});
    EXPECT_EQ(stripe->LeftProfile()->GetStart(), SPoint(0, 20));
    EXPECT_EQ(stripe->GetBounds(), SRect(0, 20, kStripeLength, -20));
    EXPECT_TRUE(stripe->HitTest(SPoint(500, 19), 2.0));
    // The middle between two lines is not a hit: the nearest line is 20 away and the tolerance is
    // 2.
    EXPECT_FALSE(stripe->HitTest(SPoint(500, 0), 2.0));
    EXPECT_DOUBLE_EQ(stripe->Distance(SPoint(500, 5)), 15.0);
    // The side profiles move with the stripe.
    stripe->Offset(SSize(5, 7));
    EXPECT_EQ(stripe->LeftProfile()->GetStart(), SPoint(5, 27));
    // Half a turn about (5, 7) takes the side line's start from y = 27 to 14 - 27 = -13, so the
    // side profile was turned together with the main one.
    stripe->Rotate(std::acos(-1.0), SPoint(5, 7));
    EXPECT_EQ(stripe->LeftProfile()->GetStart(), SPoint(5, -13));
}

TEST_F(olStrpTest, AProfileCopyLeavesTheCallersFigureAndRebuildsTheSides)
{
    auto stripe = Stripe();
    SetPatterns(*stripe, {Segment(0.0, kStrpPtrn::kDoubleSolid, 0)});
    // Runs upwards, so its left is towards negative x. Side lines that still followed the old
    // profile would start at x = 0 and fail the checks.
    const olLn given(SPoint(0, 100), SPoint(0, 700));
    stripe->SetProfileCopy(given);
    // The stripe holds a figure of its own. The caller's may live on the stack, as it does here.
    EXPECT_NE(&stripe->GetProfile(), static_cast<const outlineFigure*>(&given));
    EXPECT_EQ(stripe->GetProfile().GetStart(), SPoint(0, 100));
    EXPECT_EQ(stripe->GetProfile().GetEnd(), SPoint(0, 700));
    // The side lines follow the new profile, not the old one along x.
    ASSERT_NE(stripe->LeftProfile(), nullptr);
    EXPECT_EQ(stripe->LeftProfile()->GetStart().x, -10);
    EXPECT_EQ(stripe->RightProfile()->GetStart().x, 10);
    // Moving the stripe moves its copy only.
    stripe->Offset(SSize(5, 0));
    EXPECT_EQ(given.GetStart(), SPoint(0, 100));
    EXPECT_EQ(stripe->GetProfile().GetStart(), SPoint(5, 100));
}

TEST_F(olStrpTest, ScaleKeepsTheFractionsOfZones)
{
    auto stripe = Stripe();
    SetPatterns(*stripe, {Segment(0.0, 2, 7), Segment(0.5, 1)});
    // Hides 0.4 to 0.5, which ends exactly where the second segment starts. Scaling multiplies the
    // zone's ends and its length alike, so both fractions stay.
    SetZones(*stripe, {kZone(400, 500, 1000)});
    const auto before = Starts(stripe->Expanded());
    stripe->Scale(2.0);
    EXPECT_EQ(stripe->GetProfile().GetEnd(), SPoint(2000, 0));
    EXPECT_EQ(stripe->Zones()[0]->start, 800.0);
    EXPECT_EQ(stripe->Zones()[0]->length, 2000.0);
    EXPECT_EQ(stripe->Patterns()[0].innerGap, 14);
    EXPECT_EQ(stripe->Patterns()[0].dashLength, 200.0);
    // The working segments are scaled as well, not just the stored ones they were built from.
    EXPECT_EQ(stripe->Expanded()[0].dashLength, 200.0);
    EXPECT_EQ(Starts(stripe->Expanded()), before);
    stripe->ClearZones();
    EXPECT_TRUE(stripe->Expanded().IsEmpty());
    // The same stretch written for the longer stripe, 800 / 2000 and 1000 / 2000, has to build the
    // same starts as before the scaling.
    SetZones(*stripe, {kZone(800, 1000, 2000)});
    EXPECT_EQ(Starts(stripe->Expanded()), before);
}

TEST_F(olStrpTest, BoundaryGrips)
{
    auto stripe = Stripe();
    SetPatterns(*stripe, {Segment(0.0, 1), Segment(0.25, 2), Segment(0.5, 3)});
    kHandleList handles;
    stripe->AddBoundaryHandles(sdc(), handles);
    // Three segments have two boundaries, because the start of the first one is the start of the
    // stripe.
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles[0]->m_gripPoint, SPoint(250, 0));
    EXPECT_EQ(handles[1]->m_gripPoint, SPoint(500, 0));
    EXPECT_EQ(handles[1]->m_nCursorId, 32515);
    int grip = 0;
    int index = 0;
    double angle = 0.0;
    // The index is that of the segment that begins at the grip, which is why the grip at 500 gives
    // 2 and not 1.
    EXPECT_TRUE(stripe->HitGrip(SPoint(500, 0), grip, index, angle));
    EXPECT_EQ(grip, olStrp::kGripBoundary);
    EXPECT_EQ(index, 2);
    // HitBoundary wants the grip's exact place; one unit beside it is already a miss.
    EXPECT_FALSE(stripe->HitBoundary(SPoint(501, 0), grip, index));
    // The profile's end grip.
    EXPECT_TRUE(stripe->HitGrip(SPoint(kStripeLength, 0), grip, index, angle));
    EXPECT_EQ(grip, kFigure::kGripEnd);
    // A boundary grip moves its start and leaves the working segments alone.
    stripe->Draw(sdc());
    stripe->MoveGrip(SPoint(600, 30), olStrp::kGripBoundary, 1, 0.0);
    EXPECT_DOUBLE_EQ(stripe->Patterns()[1].start, 0.6);
    // Still as the drawing built them. The grip changes the stored start alone, so the two lists
    // differ from here on until the working segments are built again.
    EXPECT_DOUBLE_EQ(stripe->Expanded()[1].start, 0.25);
    // A stripe's parallel copy is a stripe with the default pattern.
    std::unique_ptr<outlineFigure> parallel(stripe->ParallelCopy(50));
    auto* copy = dynamic_cast<olStrp*>(parallel.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetStart(), SPoint(0, 50));
    EXPECT_EQ(Starts(copy->Patterns()), (std::vector<std::pair<double, int>>{{0.0, 1}}));
}

// --- drawing -----------------------------------------------------------------------------

TEST_F(olStrpTest, AStripeWithoutSegmentsDrawsOneSolidLine)
{
    // This constructor leaves the stripe without a profile and without segments, unlike Stripe(),
    // which starts with a default segment.
    olStrp stripe;
    stripe.SetProfile(new olLn(SPoint(0, 0), SPoint(300, 0)));
    EXPECT_TRUE(stripe.Patterns().IsEmpty());
    stripe.Draw(sdc());
    EXPECT_EQ(Polylines(), (std::vector<std::vector<SPoint>>{{SPoint(0, 0), SPoint(300, 0)}}));
    // Drawing has put the default segment into the stored list, so drawing an empty stripe changes
    // it.
    EXPECT_EQ(Starts(stripe.Patterns()), (std::vector<std::pair<double, int>>{{0.0, 1}}));
}

TEST_F(olStrpTest, DoubleLinesAreTwentyApartWhenNothingKeepsThemApart)
{
    auto stripe = Stripe();
    stripe->SetSinglePattern(Segment(0.0, kStrpPtrn::kDoubleSolid, 0));
    // A context that needs no separation at all.
    sdc().m_dLogUnitsPerPixel = 0.0;
    // With a pixel of no size the context asks for no separation and the segment has no gap. The
    // built-in distance of 20 is left, which gives 10 to each side.
    stripe->Draw(sdc());
    EXPECT_EQ(stripe->MinSeparation(), 0);
    EXPECT_EQ(Polylines(), (std::vector<std::vector<SPoint>>{{SPoint(0, 10), SPoint(kStripeLength, 10)},
                                                            {SPoint(0, -10), SPoint(kStripeLength, -10)}}));
}

TEST_F(olStrpTest, SideProfilesAreRebuiltWhenTheNeededSeparationChanges)
{
    auto stripe = Stripe();
    // The gap of 4 is less than either separation asked for below, so it is the context that
    // decides how far apart the lines stand.
    stripe->SetSinglePattern(Segment(0.0, kStrpPtrn::kDashSolid, 4));
    // 5 units a pixel: two pixels are 10 units.
    stripe->Draw(sdc());
    EXPECT_EQ(stripe->MinSeparation(), 10);
    EXPECT_EQ(stripe->LeftProfile()->GetStart(), SPoint(0, 5));
    sdc().m_dLogUnitsPerPixel = 14.2;
    sdc().m_nDashUnit = 3;
    Recorder().Clear();
    stripe->Draw(sdc());
    // A coarser context asks for 32, and the side profiles are built anew at 16 and -16. Lines
    // kept from the first drawing would still stand at 5.
    EXPECT_EQ(stripe->MinSeparation(), 32);
    EXPECT_EQ(stripe->RightProfile()->GetStart(), SPoint(0, -16));
    // The dashes on the left, the solid line on the right.
    const auto lines = Polylines();
    // The solid side is drawn after the dashes, so it is the last line.
    EXPECT_EQ(lines.back(), (std::vector<SPoint>{SPoint(0, -16), SPoint(kStripeLength, -16)}));
    EXPECT_GT(lines.size(), 3u);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].front().y, 16);
    // Scaling forgets the separation.
    stripe->Scale(1.0);
    EXPECT_EQ(stripe->MinSeparation(), 0);
}

TEST_F(olStrpTest, DoubleDashesRunInStepOnBothSides)
{
    auto stripe = Stripe();
    stripe->SetSinglePattern(Segment(0.0, kStrpPtrn::kDoubleDash, 40));
    stripe->Draw(sdc());
    std::vector<int> left;
    std::vector<int> right;
    // The sign of y tells the two sides apart, and for each line the x of its start is kept.
    for (const auto& line : Polylines())
        (line.front().y > 0 ? left : right).push_back(line.front().x);
    // Dashes of 100 with gaps of 50 start at 0, 150 and so on up to 900, seven in all. The last
    // one would end exactly at 1000.
    EXPECT_EQ(left.size(), 7u);
    EXPECT_EQ(left, right);
}

// A dot's radius is half the larger of the inner gap and the separation: 14 gives 7, 30 gives 15.
// With 100 between them, the dots stand at 0 to 900 and number ten. A spacing that is not positive
// and finite falls back to 100, and one below a pixel becomes a pixel: 1000 / 7 gives 143 dots.
TEST_F(olStrpTest, Dots)
{
    struct Case {
        const char* what;
        std::int16_t innerGap;
        double spacing;
        int dots;
        int radius;
        int second; // where the second dot stands
    };
    // 7 units a pixel: the separation is 14. Dots closer than a pixel go one a pixel, so
    // a stripe's dots are no more than its length in pixels.
    const Case cases[] = {
        {"gap below the separation", 6, 100.0, 10, 7, 100},
        {"gap above it", 30, 250.0, 4, 15, 250},
        {"no spacing", 6, 0.0, 10, 7, 100},
        {"negative spacing", 6, -5.0, 10, 7, 100},
        {"spacing no number", 6, std::nan(""), 10, 7, 100},
        {"infinite spacing", 6, HUGE_VAL, 10, 7, 100},
        {"spacing below a pixel", 6, 0.001, 143, 7, 7},
    };
    for (const Case& c : cases) {
        Recorder().Clear();
        auto stripe = Stripe();
        stripe->SetSinglePattern(Segment(0.0, kStrpPtrn::kDotted, c.innerGap, 100.0, c.spacing));
        sdc().m_dLogUnitsPerPixel = 7.0;
        stripe->Draw(sdc());
        const auto dots = Ellipses();
        // ASSERT, because the next check reads the second dot.
        ASSERT_EQ(dots.size(), size_t(c.dots)) << c.what;
        EXPECT_EQ(dots[1], SRect(SPoint(c.second, 0), c.radius, c.radius)) << c.what;
    }
}

TEST_F(olStrpTest, ADotWalkEndsWhenItMakesNoHeadway)
{
    // A device fine enough that the spacing is no less than its pixel.
    sdc().m_dLogUnitsPerPixel = 1e-8;
    // Close to the largest int, so that positions along the stripe are big enough for tiny steps
    // to be lost.
    auto stripe = Stripe(2000000000);
    // The dots begin at 0.9 of the length, at 1.8e9, where neighbouring doubles are about 2.4e-7
    // apart. Adding 1e-8 there gives the same number again, so a loop that waited to reach the end
    // would not finish. One dot is drawn and the walk stops.
    SetPatterns(*stripe, {Segment(0.0, kStrpPtrn::kInvisible), Segment(0.9, kStrpPtrn::kDotted, 6, 100.0, 1e-8)});
    stripe->Draw(sdc());
    EXPECT_EQ(Ellipses().size(), 1u);
}

// Besides 0, the hidden type, these are numbers for which drawing has no pattern. They are passed
// over without a line, a dot or a failure.
TEST_F(olStrpTest, TypesThatPaintNothing)
{
    for (std::int16_t type : {0, 7, 9, -3, 1000}) {
        // Cleared for each type, so that a mark is reported for the type that made it.
        Recorder().Clear();
        auto stripe = Stripe();
        stripe->SetSinglePattern(Segment(0.0, type));
        stripe->Draw(sdc());
        EXPECT_TRUE(Polylines().empty()) << type;
        EXPECT_TRUE(Ellipses().empty()) << type;
    }
}

} // namespace
