// Records of the rectangle, square, rounded rectangle, circle and ellipse: golden bytes
// built by hand, write-read-write round trips, what reading restores (corners, the
// ellipse's outline cache), and damaged records: truncations, angles that are no number,
// circles without a square, odd sizes.
#include "FigureTestSupport.h"

#include "common/figures/cfCirc.h"
#include "common/figures/cfEllip.h"
#include "common/figures/cfRect.h"
#include "common/figures/cfRndRect.h"
#include "common/figures/cfSq.h"
#include "common/figures/olLn.h"
#include "common/geometry/SPointArray.h"

#include <functional>
#include <limits>
#include <memory>

namespace {

// The rectangle record of a frame.
Bytes RectRecord(const Bytes& centre, std::int32_t w, std::int32_t h, double angle)
{
    // The centre comes already encoded because a point has two forms: callers pass Point16 when
    // both coordinates fit 16 bits and Point32 when either does not, as with (-300, 200000).
    return Concat({Bytes{1}, centre, Long(w), Long(h), Double(angle)});
}

// The double that closes an ellipse record when its outline holds no flattening. An ellipse read
// back writes this value again until it is drawn.
const Bytes kNothingFlattened = Double(2147483647.0);

// A figure to build and the full record expected for it, class header included. The figure comes
// from a function, so each use gets a fresh one that no earlier drawing or reading has touched.
struct FrameRecordCase {
    const char* name;
    std::function<std::unique_ptr<CObject>()> make;
    Bytes golden;
};

std::vector<FrameRecordCase> FrameRecordCases()
{
    // The circle's square is stored as an object of its own, with class header and version bytes,
    // while the ellipse's frame follows inline as a plain rectangle record.
    return {
        {"rectangle", [] { return std::make_unique<cfRect>(SPoint(1000, -20), 100, 50, 0.5); },
         Concat({NewClass("cfRect"), RectRecord(Point16(1000, -20), 100, 50, 0.5)})},
        {"rectangle far out, sides as stored",
         [] { return std::make_unique<cfRect>(SPoint(100000, -70000), 3, -7, 12.5); },
         Concat({NewClass("cfRect"), RectRecord(Point32(100000, -70000), 3, -7, 12.5)})},
        // Two version bytes: the square's and its rectangle's.
        {"square", [] { return std::make_unique<cfSq>(SPoint(0, 0), 64, 0.25); },
         Concat({NewClass("cfSq"), Bytes{1}, RectRecord(Point16(0, 0), 64, 64, 0.25)})},
        {"rounded rectangle", [] { return std::make_unique<cfRndRect>(SPoint(-5, 7), 300, 100, 20, 0.0); },
         Concat({NewClass("cfRndRect"), Bytes{1}, RectRecord(Point16(-5, 7), 300, 100, 0.0), Long(20)})},
        {"circle", [] { return std::make_unique<cfCirc>(new cfSq(SPoint(40, 40), 30, 0.0)); },
         Concat({NewClass("cfCirc"), Bytes{1}, NewClass("cfSq"), Bytes{1}, RectRecord(Point16(40, 40), 30, 30, 0.0)})},
        {"ellipse never drawn", [] { return std::make_unique<cfEllip>(cfRect(SPoint(-300, 200000), 500, 250, 1.0)); },
         Concat({NewClass("cfEllip"), Bytes{1}, RectRecord(Point32(-300, 200000), 500, 250, 1.0), kNothingFlattened})},
    };
}

TEST(FrameFigureRecords, GoldenBytesAndRoundTrips)
{
    for (const FrameRecordCase& c : FrameRecordCases()) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CObject> object = c.make();
        const Bytes written = StoreObject(*object);
        EXPECT_EQ(written, c.golden);
        // Reads the hand-built bytes, not the ones just written, so a mistake made alike in
        // writing and reading still shows.
        const auto read = LoadObject<CObject>(c.golden, RUNTIME_CLASS(closedFigure));
        ASSERT_TRUE(read);
        // The load asks only for a closedFigure, so the exact class must come from the name in the
        // record.
        EXPECT_STREQ(read->GetRuntimeClass()->m_lpszClassName, object->GetRuntimeClass()->m_lpszClassName);
        EXPECT_EQ(read->GetRuntimeClass()->m_wSchema, 1u);
        // Holds for the ellipse too, because it was never drawn and has no tolerance to lose.
        EXPECT_EQ(StoreObject(*read), written);
        // The corners are those of the figure written.
        EXPECT_EQ(static_cast<kFigure&>(*read).GetBounds(), static_cast<kFigure&>(*object).GetBounds());
    }
}

TEST(FrameFigureRecords, WhatReadingRestores)
{
    // Any version bytes read the same.
    Bytes square = Concat({NewClass("cfSq"), Bytes{7}, RectRecord(Point16(10, 10), 20, 20, 0.0)});
    // Offset 11 is the rectangle's version byte: 4 bytes of class tag and schema, 2 of name
    // length, 4 of the name "cfSq", then 1 for the square's own version byte, set to 7 above.
    square[4 + 2 + 4 + 1] = 9;
    const auto sq = LoadObject<cfSq>(square, RUNTIME_CLASS(cfRect));
    // Corners are derived from centre and sides: centre (10, 10) with sides of 20 spans 0 to 20
    // both ways. Corner 0 is at low x and high y, and corner 2 lies opposite.
    EXPECT_EQ(sq->GetCorner(0), SPoint(0, 20));
    EXPECT_EQ(sq->GetCorner(2), SPoint(20, 0));

    const auto rounded = LoadObject<cfRndRect>(
        Concat({NewClass("cfRndRect"), Bytes{1}, RectRecord(Point16(0, 0), 80, 40, 0.0), Long(-3)}),
        RUNTIME_CLASS(closedFigure));
    // A negative radius is kept as stored; reading neither rejects nor clamps it.
    EXPECT_EQ(rounded->GetRadius(), -3);
    EXPECT_EQ(rounded->GetBounds(), SRect(-40, 20, 40, -20));

    const auto circle = LoadObject<cfCirc>(
        Concat({NewClass("cfCirc"), Bytes{0}, NewClass("cfSq"), Bytes{1}, RectRecord(Point16(40, 40), 30, 30, 0.0)}),
        RUNTIME_CLASS(closedFigure));
    // Half the square's side of 30. The circle's version byte is 0 here and makes no difference.
    EXPECT_EQ(circle->GetRadius(), 15.0);
    EXPECT_EQ(circle->GetFrameCentre(), SPoint(40, 40));
}

class EllipseRecordTest : public FigureTest
{
};

TEST_F(EllipseRecordTest, TheToleranceOfTheLastFlatteningIsWrittenAndForgotten)
{
    cfEllip e(cfRect(SPoint(0, 0), 800, 300, 0.4));
    // Drawing flattens the outline and leaves the context's flatness in the cache as its
    // tolerance, which is the value the record then carries.
    e.Draw(sdc());
    const double flatness = sdc().GetFlatness();
    ASSERT_EQ(e.GetOutline().tolerance, flatness);
    const Bytes written = StoreObject(e);
    EXPECT_EQ(written,
              Concat({NewClass("cfEllip"), Bytes{1}, RectRecord(Point16(0, 0), 800, 300, 0.4), Double(flatness)}));
    // Read back, the cache holds the frame's corners, dirty, with nothing flattened.
    const auto read = LoadObject<cfEllip>(written, RUNTIME_CLASS(closedFigure));
    // The stored tolerance is read past but not adopted: the points it described are not in the
    // record, so keeping it would pass off four bare corners as a finished outline.
    EXPECT_EQ(read->GetOutline().dirty, 1);
    EXPECT_EQ(read->GetOutline().tolerance, kPointCache::kNoTolerance);
    ASSERT_EQ(read->GetOutline().GetSize(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read->GetOutline().GetAt(i), e.GetFrame().GetCorner(i));
    // A drawn ellipse therefore does not round-trip byte for byte: the last double goes back to
    // the unflattened value.
    EXPECT_EQ(StoreObject(*read),
              Concat({NewClass("cfEllip"), Bytes{1}, RectRecord(Point16(0, 0), 800, 300, 0.4), kNothingFlattened}));
}

TEST(FrameFigureRecords, DamagedRecordsFailCleanlyAndChangeNothing)
{
    for (const FrameRecordCase& c : FrameRecordCases()) {
        // Tries every proper prefix, from no bytes to one byte short, so the cuts fall inside
        // class headers, version bytes and numbers alike.
        for (size_t n = 0; n < c.golden.size(); ++n) {
            const Bytes cut(c.golden.begin(), c.golden.begin() + static_cast<std::ptrdiff_t>(n));
            EXPECT_THROW(LoadObject<CObject>(cut, RUNTIME_CLASS(kFigure)), CArchiveException) << c.name << " at " << n;
        }
    }
    // An angle that is no number would lose every corner.
    for (const double angle : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity()}) {
        // The record is complete apart from the angle, so the failure can only come from the
        // angle's value. The cause is checked as well, to tell this from running out of bytes.
        const Bytes record =
            Concat({NewClass("cfEllip"), Bytes{1}, RectRecord(Point16(0, 0), 8, 8, angle), kNothingFlattened});
        EXPECT_EQ(ArchiveCauseOf([&] { LoadObject<CObject>(record, RUNTIME_CLASS(kFigure)); }),
                  CArchiveException::badSchema);
    }
    // A circle needs a closed figure.
    const Bytes circles[] = {
        Concat({NewClass("cfCirc"), Bytes{1}, Word(0)}),
        Concat({NewClass("cfCirc"), Bytes{1}, NewClass("olLn"), Bytes{1}, Point16(0, 0), Point16(1, 1)}),
        Concat({NewClass("cfCirc"), Bytes{1}, Word(0x0002)}), // itself
    };
    // In turn: the null object tag, a line where the square belongs, and a reference to object 2.
    // The archive numbers the class cfCirc as 1 and the circle being read as 2, so the last one
    // points back at the unfinished circle.
    for (const Bytes& bytes : circles)
        EXPECT_THROW(LoadObject<CObject>(bytes, RUNTIME_CLASS(kFigure)), CArchiveException);

    // Read in place, a damaged record leaves the figure as it was.
    cfRndRect rounded(SPoint(1, 2), 30, 40, 5, 0.5);
    const Bytes good = StoreObject(rounded);
    // A whole rectangle part with nothing after it: the rounded rectangle misses its radius and
    // the ellipse its tolerance. The new centre and sides have been read by the time the end is
    // hit, so they must not reach the figure before the rest has arrived. There is no class header
    // because Serialize is called directly.
    const Bytes other = Concat({Bytes{1}, RectRecord(Point16(9, 9), 90, 90, 0.0)});
    EXPECT_THROW(LoadBytes(other, [&](CArchive& ar) { rounded.Serialize(ar); }), CArchiveException);
    // Comparing stored bytes covers every field the record holds, not just those with getters.
    EXPECT_EQ(StoreObject(rounded), good);
    cfEllip ellipse(cfRect(SPoint(1, 2), 30, 40, 0.5));
    const Bytes goodEllipse = StoreObject(ellipse);
    EXPECT_THROW(LoadBytes(other, [&](CArchive& ar) { ellipse.Serialize(ar); }), CArchiveException);
    EXPECT_EQ(StoreObject(ellipse), goodEllipse);
}

TEST(FrameFigureRecords, OddSizesFromAFileGiveFiniteAnswers)
{
    ServicesWorld world;
    const struct {
        const char* name;
        std::int32_t w;
        std::int32_t h;
        // 1e300 is finite, so it loads where an infinity is refused. Among the sizes, the smallest
        // 32-bit integer has no positive counterpart in 32 bits, so taking its absolute value in
        // that width would overflow.
        double angle;
    } cases[] = {
        {"negative width", -200, 100, 0.0},
        {"both negative, turned", -300, -90, 2.0},
        {"the largest sizes", std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(), 0.3},
        {"huge angle", 4000, 1000, 1e300},
        {"nothing", 0, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto e =
            LoadObject<cfEllip>(Concat({NewClass("cfEllip"), Bytes{1},
                                        RectRecord(Point32(100000, -100000), c.w, c.h, c.angle), kNothingFlattened}),
                                RUNTIME_CLASS(closedFigure));
        SPoint f1;
        SPoint f2;
        e->GetFoci(f1, f2);
        EXPECT_TRUE(IsFinitePoint(f1) && IsFinitePoint(f2));
        // The origin, the ellipse's own centre, where a direction from the centre is undefined,
        // and a point far outside.
        for (const SPoint& p : {SPoint(0, 0), SPoint(100000, -100000), SPoint(-5000000, 7)}) {
            EXPECT_TRUE(std::isfinite(e->Distance(p)));
            // The answer is not pinned down for such shapes; the call only has to return.
            e->IsInside(p);
        }
        SPointArray points;
        e->Flatten(points, 5.0);
        // Both limits hold at the extremes: the ellipse of size 0 by 0 still gives 8 points, and
        // the largest one stays within the cap despite the fine tolerance.
        EXPECT_GE(points.GetSize(), 8);
        EXPECT_LE(points.GetSize(), cfEllip::kMaxPoints);
        std::string text;
        e->Describe(text, kFigureScale, world.Store());
        EXPECT_FALSE(text.empty());
        // The frame's grips, transforms and the rounded outline keep to the range too.
        cfRect frame = e->GetFrame();
        // Tripling the largest width goes well past 32 bits. The frame is a copy, so the ellipse
        // keeps its own sides.
        frame.Scale(3.0);
        frame.RotateAboutCentre(1.0);
        // The radius of 1000 is more than half of either side in several cases, among them -200 by
        // 100 and 0 by 0.
        cfRndRect rounded(e->GetFrameCentre(), c.w, c.h, 1000, 0.0);
        // Empties the ellipse's points first, or the count below would pass without the rounded
        // outline adding any.
        points.RemoveAll();
        rounded.BuildOutline(points, 1000.0);
        EXPECT_GE(points.GetSize(), 1);
    }
}

} // namespace
