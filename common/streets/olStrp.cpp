/*
 * Keeps, edits, stores and draws a stripe: a profile figure whose length is divided into pattern
 * segments, each beginning at a fraction of it. Unpainted zones are laid over the patterns to give
 * m_expanded, the list that Draw paints. The pattern setters end in PatternsChanged, which empties
 * that list so the next Draw builds it again, while SetZones rebuilds or patches it at once.
 * Two-line patterns are painted along side profiles derived from the main one, so these are made
 * again when the profile's shape or the patterns change.
 */
#include "olStrp.h"

#include "common/figures/olArc.h"
#include "common/figures/olPolyArc.h"
#include "common/figures/olPolyOffsetArc.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/context/Sdc.h"
#include "common/context/kBarHandle.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/base/OwnedObjectArray.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <climits>
#include <cmath>

IMPLEMENT_SERIAL(olStrp, olWrap, 1)

namespace {

// Boundary grips show the cross and give way to the profile's corner grips.
constexpr int kCrossCursorId = 32515;
constexpr int kBoundaryGripPriority = 2;

// A segment's start as a fraction of the stripe, within it: a damaged file's start beyond
// the end (or no number at all) would have the dashes walked without end.
double WithinStripe(double fraction)
{
    // A value that is not a number fails the comparison: 1.7 gives 1, -0.2 gives 0 and NaN gives
    // 0.
    return fraction > 0.0 ? std::min(fraction, 1.0) : 0.0;
}

// Dots drawn with nothing usable as their spacing are this far apart.
constexpr double kDefaultDotSpacing = 100.0;

// The type each type steps to; types from outside the table step to single solid.
constexpr std::int16_t kNextType[] = {1, 3, 4, 2, 5, 8, 0, 1, 6};

// Keeps the low 16 bits, wrapping instead of clamping: 70000 becomes 4464 and 40000 becomes
// -25536.
std::int16_t Truncate16(long long value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

// Null entries in the list are passed over.
void DrawPieces(Sdc& dc, const kPointCacheList& pieces)
{
    for (const auto& piece : pieces)
        if (piece)
            piece->Draw(dc, false);
}

} // namespace

olStrp::olStrp() = default;

// The increment is atomic, so threads asking at the same time get different stamps. Counting
// starts at 1, which leaves 0 unused.
std::uint64_t olStrp::NextZonesStamp()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The order matters: RebuildSideProfiles reads the pattern types and offsets the profile, so the
// figure and a first pattern must be there before it runs.
olStrp::olStrp(const SPoint& start, const SPoint& end, BYTE curved, const SPoint& centre)
{
    SetFigure(new olArc(start, end, curved, centre));
    AddDefaultPattern();
    RebuildSideProfiles();
}

olStrp::olStrp(outlineFigure* profile)
{
    SetFigure(profile);
    AddDefaultPattern();
    RebuildSideProfiles();
}

// Takes the profile and the patterns but not the zones, the expanded list or the minimum
// separation. The copy's first Draw fills its list from the patterns alone. Clone goes through
// here, so a clone starts without zones.
olStrp::olStrp(const olStrp& other) : olWrap()
{
    SetFigureCopy(other.GetProfile());
    m_held.Change().patterns.CopyFrom(other.m_held->patterns);
    RebuildSideProfiles();
}

olStrp::~olStrp() = default;

// --- profile ---------------------------------------------------------------------------

void olStrp::SetProfile(outlineFigure* profile)
{
    SetFigure(profile);
    RebuildSideProfiles();
}

void olStrp::SetProfileCopy(const outlineFigure& profile)
{
    SetFigureCopy(profile);
    RebuildSideProfiles();
}

// The other stripe's zones are not taken, and this stripe's own stay and are laid over the new
// patterns at the next build.
void olStrp::CopyFrom(const olStrp& other)
{
    Held& held = m_held.Change();
    if (&other == this)
        return;
    SetFigureCopy(other.GetProfile());
    held.patterns.CopyFrom(other.m_held->patterns);
    PatternsChanged();
}

// An offset chain already in place is kept and given the new base; another kind of figure is
// replaced. The patterns can stay, since their starts are fractions of the length.
void olStrp::SetFromPolyArc(const olPolyArc& chain)
{
    if (auto* offsetChain = dynamic_cast<olPolyOffsetArc*>(&GetFigure()))
        offsetChain->SetBase(chain);
    else
        SetFigure(new olPolyOffsetArc(chain));
    RebuildSideProfiles();
}

// --- patterns --------------------------------------------------------------------------

void olStrp::AddDefaultPattern()
{
    Held& held = m_held.Change();
    held.patterns.Add(new kStrpPtrn(kStrpPtrn::Default()));
}

// Emptying m_expanded makes the next Draw build it again, and clearing m_zoneSegments makes
// PatchExpanded refuse until a build has run. The side profiles are redone because they depend on
// the patterns' types and inner gaps.
void olStrp::PatternsChanged()
{
    m_expanded.DeleteAll();
    m_zoneSegments.clear();
    RebuildSideProfiles();
}

// Gives -1 when no segment starts below the fraction. The comparison is strict: with starts 0 and
// 0.5, a fraction of 0.5 gives segment 0, and a fraction of 0 gives -1, which callers raise to 0
// where they need a segment.
int olStrp::LastSegmentBelow(double fraction) const
{
    int found = -1;
    for (int i = 0; i < m_held->patterns.GetSize(); ++i)
        if (m_held->patterns[i].start < fraction)
            found = i;
    return found;
}

// Drops the point onto the profile and measures how far along it lands, as a share of the length.
// The negated test also catches a length that is not a number, so nothing is divided by zero.
double olStrp::ProjectionFraction(const SPoint& point) const
{
    const double length = GetLength();
    if (!(length > 0.0))
        return 0.0;
    return DistanceAlong(NearestPoint(point)) / length;
}

void olStrp::SetSinglePattern(const kStrpPtrn& segment)
{
    Held& held = m_held.Change();
    // Cloned before the array is emptied, because the segment passed in may be one of this
    // stripe's own.
    std::unique_ptr<kStrpPtrn> copy(segment.Clone());
    held.patterns.DeleteAll();
    held.patterns.Add(copy.release());
    PatternsChanged();
}

// An empty array, or the stripe's own, leaves the patterns as they are, so a stripe is not left
// without segments by this call.
void olStrp::SetPatterns(const kSPArray& segments)
{
    Held& held = m_held.Change();
    if (!segments.IsEmpty() && &segments != &held.patterns)
        held.patterns.CopyFrom(segments);
    PatternsChanged();
}

// Shrinking drops segments from the end and leaves the other starts alone. Growing repeats the
// last segment and then spreads the starts evenly, the old ones included: four segments start at
// 0, 0.25, 0.5 and 0.75.
void olStrp::SetPatternCount(int n)
{
    Held& held = m_held.Change();
    n = std::clamp(n, 1, kMaxSegments);
    const int count = held.patterns.GetSize();
    if (n == count)
        return;
    if (n < count) {
        while (held.patterns.GetSize() > n)
            held.patterns.RemoveAt(held.patterns.GetSize() - 1);
    } else {
        if (held.patterns.IsEmpty())
            AddDefaultPattern();
        while (held.patterns.GetSize() < n)
            held.patterns.Add(held.patterns[held.patterns.GetSize() - 1].Clone());
        for (int i = 0; i < n; ++i)
            held.patterns[i].start = static_cast<double>(i) / n;
    }
    PatternsChanged();
}

// The table runs through 0, 1, 3, 2, 4, 5, 8, 6 and back to 0; type 7 joins at 1. The segment is
// replaced by a new one made from the scale and settings, so apart from its start none of its old
// values carry over.
void olStrp::NextPattern(int index, const kScale& scale, kSettings& settings)
{
    Held& held = m_held.Change();
    if (index < 0 || index >= held.patterns.GetSize())
        return;
    const std::int16_t type = held.patterns[index].type;
    std::int16_t next = kStrpPtrn::kSingleSolid;
    if (type >= 0 && type < std::int16_t(std::size(kNextType)))
        next = kNextType[type];
    held.patterns.SetAt(index, new kStrpPtrn(held.patterns[index].start, next, scale, settings));
    PatternsChanged();
}

// Sets the type of the segment nearest the click. A verb that gives a negative type leaves the
// segment unchanged.
void olStrp::SetPatternAt(const std::string& verb, const SPoint& point, const kScale& scale, kSettings& settings)
{
    Held& held = m_held.Change();
    if (held.patterns.IsEmpty())
        return;
    const int target = std::max(LastSegmentBelow(ProjectionFraction(point)), 0);
    int type = kStrpPtrn::TypeFromVerb(verb);
    if (type == kStrpPtrn::kDashSolid) {
        // The dashes go on the side that was clicked: the click's mirror image across the
        // profile lies on the left side when the click does not.
        const SPoint nearest = NearestPoint(point);
        // With a click 10 from the profile, a point on the left coincides with the offset point,
        // and 10 <= 0 fails: kDashSolid, dashes on the left. A point on the right is 20 away from
        // it, and 10 <= 20 gives kSolidDash. A click right on the profile compares 0 with 0 and
        // also gives kSolidDash.
        const double away = point.Distance(nearest);
        const SPoint left = OffsetPerpendicular(nearest, away);
        type = away <= point.Distance(left) ? kStrpPtrn::kSolidDash : kStrpPtrn::kDashSolid;
    }
    if (type >= 0)
        held.patterns[target].SetType(static_cast<std::int16_t>(type), scale, settings);
    PatternsChanged();
}

void olStrp::PaintRange(const SPoint& a, const SPoint& b, std::int16_t type, const kScale& scale,
                       kSettings& settings)
{
    Held& held = m_held.Change();
    if (held.patterns.IsEmpty() || !(GetLength() > 0.0))
        return;
    double lo = ProjectionFraction(a);
    double hi = ProjectionFraction(b);
    if (hi < lo)
        std::swap(lo, hi);
    // The last segment that begins before the range and so keeps its start; -1 when the range
    // begins at the first segment's start.
    const int ix = LastSegmentBelow(lo);
    int iy = -1;
    for (int i = 0; i < held.patterns.GetSize(); ++i)
        if (held.patterns[i].start <= hi)
            iy = i;
    auto* painted = new kStrpPtrn(lo, type, scale, settings);
    if (iy == -1) {
        held.patterns.Add(painted);
        iy = held.patterns.GetSize() - 1;
    } else {
        // With starts 0 and 0.5, painting 0.2 to 0.3 finds segment 0 for both ends. The clone
        // keeps the part before the range and the original resumes at 0.3, giving 0, 0.2, 0.3 and
        // 0.5.
        if (ix == iy) {
            // The range lies inside one segment: it resumes after the range.
            held.patterns.InsertAt(ix, held.patterns[ix].Clone());
            ++iy;
        }
        // The start is moved before the insertion, while iy is still the index of the segment that
        // resumes. After it, iy is the painted segment's.
        held.patterns[iy].start = hi;
        held.patterns.InsertAt(iy, painted);
    }
    // Segments that began inside the range are now covered. Going backwards keeps the indices
    // still to be visited valid.
    for (int i = iy - 1; i > ix; --i)
        held.patterns.RemoveAt(i);
    PatternsChanged();
}

// Rebuilds the segment list in a separate array with the boundary dragged from one point to the
// other, swallowing the boundaries it passes. Until SetPatterns the stripe is just read, so a
// refused move changes nothing. Index 0 is refused, as the stripe's own start is not a boundary.
void olStrp::MoveBoundary(int index, const SPoint& from, const SPoint& to)
{
    if (m_held->patterns.IsEmpty())
        return;
    const double a = ProjectionFraction(from);
    const double b = ProjectionFraction(to);
    const int count = m_held->patterns.GetSize();
    if (index < 1 || index >= count)
        return;
    // A last boundary this close to the end of the stripe is left where it is.
    if (index == count - 1 && 1.0 - a <= kEndSlack)
        return;
    kSPArray moved;
    // Dragged to the start or before it, the segment becomes the first one, and what began before
    // the boundary's old place is dropped.
    if (b <= 0.0) {
        auto* first = m_held->patterns[index].Clone();
        first->start = 0.0;
        moved.Add(first);
        for (int i = 0; i < count; ++i)
            if (i != index && m_held->patterns[i].start > a)
                moved.Add(m_held->patterns[i].Clone());
    } else if (b >= 1.0) {
        // Dragged to the end or past it, the segment vanishes together with those after it, and
        // the one before it runs to the end.
        for (int i = 0; i < count; ++i)
            if (i != index && m_held->patterns[i].start < a)
                moved.Add(m_held->patterns[i].Clone());
    } else {
        // Moving forward, the boundary takes the type of the last one it passes.
        int source = index;
        if (a < b)
            for (int i = 0; i < count; ++i)
                if (m_held->patterns[i].start > a && m_held->patterns[i].start < b)
                    source = i;
        // Starts within lo to hi collapse into a single boundary at b. With starts 0, 0.3, 0.5 and
        // 0.8, moving 0.3 to 0.6 gives 0, 0.6 and 0.8, the middle one taking the segment from 0.5.
        // Moving 0.5 back to 0.2 gives 0, 0.2 and 0.8, keeping its own segment.
        const double lo = std::min(a, b);
        const double hi = std::max(a, b);
        bool placed = false;
        for (int i = 0; i < count; ++i) {
            const double start = m_held->patterns[i].start;
            if (i != index && (start < lo || start > hi)) {
                moved.Add(m_held->patterns[i].Clone());
            } else if (!placed) {
                auto* boundary = m_held->patterns[source].Clone();
                boundary->start = b;
                moved.Add(boundary);
                placed = true;
            }
        }
    }
    SetPatterns(moved);
}

// Hides the segments other than the one under the point, which gets the given inner gap. Just the
// type of the hidden ones changes; their starts and dash lengths stay.
void olStrp::IsolateSegmentAt(const SPoint& point, std::int16_t innerGap)
{
    Held& held = m_held.Change();
    const double f = ProjectionFraction(point);
    const int count = held.patterns.GetSize();
    for (int i = 0; i < count; ++i) {
        kStrpPtrn& segment = held.patterns[i];
        // Both ends count as inside, so a point exactly on a boundary keeps the segments on either
        // side of it.
        if (segment.start <= f && (i == count - 1 || f <= held.patterns[i + 1].start))
            segment.innerGap = innerGap;
        else
            segment.type = kStrpPtrn::kInvisible;
    }
    PatternsChanged();
}

// --- zones -----------------------------------------------------------------------------

void olStrp::SetZones(kZoneArray& zones)
{
    Held& held = m_held.Change();
    held.zones = std::move(zones);
    // A moved-from array has no promised contents, so it is emptied explicitly for the caller.
    zones.clear();
    BuildExpanded();
}

namespace {

// Divides by the zone's own length, not the stripe's present one: 250 of 1000 is 0.25 even after
// the stripe has grown.
double StartOf(const kZone& zone)
{
    return zone.start / zone.length;
}

// The same to the bit (0 and -0 differ, a value that is not a number is itself).
bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Every field the same to the bit: a copy of one is a copy of the other.
bool SameBits(const kStrpPtrn& a, const kStrpPtrn& b)
{
    return SameBits(a.start, b.start) && a.type == b.type && a.innerGap == b.innerGap &&
           SameBits(a.dashLength, b.dashLength) && SameBits(a.gapLength, b.gapLength) &&
           SameBits(a.firstDash, b.firstDash) && SameBits(a.firstGap, b.firstGap);
}

} // namespace

// Takes three values a zone: start, end and length. With no head or tail promised unchanged, the
// zones are compared from first to last.
void olStrp::SetZones(const std::vector<double>& zones)
{
    SetZones(zones, 0, 0);
}

// Updates the zones in place and redoes as little of m_expanded as it can. The caller vouches that
// the first head zones, and the last tail zones if the count is the same, are unchanged: they are
// neither compared nor written.
void olStrp::SetZones(const std::vector<double>& zones, size_t head, size_t tail)
{
    Held& held = m_held.Change();
    const size_t count = zones.size() / 3;
    const bool sameCount = held.zones.size() == count;
    if (held.zones.size() > count)
        held.zones.resize(count);
    // The first and last zone that changed, to the bit. The tail zones stay in their
    // places only while the count does.
    head = std::min(head, held.zones.size());
    // Of 10 zones with head 3 and tail 2, zones 3 to 7 are looked at. With another count,
    // everything from head on is.
    const size_t end = sameCount ? count - std::min(tail, count - head) : count;
    size_t lo = count;
    size_t hi = 0;
    for (size_t i = head; i < end; ++i) {
        const double* values = &zones[3 * i];
        if (i < held.zones.size()) {
            kZone& zone = *held.zones[i];
            if (!SameBits(zone.start, values[0]) || !SameBits(zone.end, values[1]) ||
                !SameBits(zone.length, values[2])) {
                lo = std::min(lo, i);
                hi = i;
            }
            zone.start = values[0];
            zone.end = values[1];
            zone.length = values[2];
        } else {
            // The head was capped at the zones held, so i is exactly the next free place here and
            // the order is kept.
            held.zones.push_back(std::make_unique<kZone>(values[0], values[1], values[2]));
        }
    }
    // Where most zones changed, making them all again is as quick.
    const bool few = lo > hi || 2 * (hi - lo + 1) < count;
    // The span from the first to the last change decides, whatever lies between: of 10 zones a
    // span of 4 is patched and one of 5 is built again. With no zone changed, the patch still
    // runs, since the stripe's length may have changed.
    if (!sameCount || !few || !PatchExpanded(lo, hi))
        BuildExpanded();
}

// With the list emptied too, the next Draw copies the plain patterns into it.
void olStrp::ClearZones()
{
    Held& held = m_held.Change();
    m_expanded.DeleteAll();
    held.zones.clear();
    m_zoneSegments.clear();
}

// Adds the patterns that begin before the first zone; there must be at least one zone. The pointer
// in only is followed just when a single copy was made, because a further add may move the earlier
// copies in memory.
template <class Add>
void olStrp::LeadSegments(const Add& add) const
{
    const double first = StartOf(*m_held->zones.front());
    int count = 0;
    kStrpPtrn* only = nullptr;
    for (int i = 0; i < m_held->patterns.GetSize(); ++i) {
        if (m_held->patterns[i].start < first) {
            if (kStrpPtrn* made = add(m_held->patterns[i])) {
                only = made;
                ++count;
            }
        }
    }
    if (count == 1 && kStrpPtrn::IsDashed(only->type)) {
        // A dash ends exactly where the first zone begins.
        const double toZone = GetLength() * first;
        const double period = only->dashLength + only->gapLength;
        if (period > 0.0) {
            // What is left of the way to the zone after whole periods. With dash 300 and gap 200,
            // a zone at 1200 leaves 200, which becomes a shortened first dash. A zone at 1400
            // leaves 400, more than a dash, so the stripe opens with a gap of 100 and a full dash
            // follows.
            const double r = toZone - std::floor(toZone / period) * period;
            if (r <= only->dashLength) {
                only->firstDash = r;
                only->firstGap = 0.0;
            } else {
                only->firstDash = 0.0;
                only->firstGap = r - only->dashLength;
            }
        }
    }
}

// Adds the segments from zone z's start up to the next zone's start. They depend on the patterns
// and on these two zones alone, which is what lets PatchExpanded redo a few zones. A copy's start
// is set before the next add, since that may move the copies. Null from add means the list is full
// and ends the work.
template <class Add>
void olStrp::ZoneSegments(size_t z, const Add& add) const
{
    // Each zone starts an invisible segment, which takes the zone's start.
    static const kStrpPtrn hidden(0.0, kStrpPtrn::kInvisible, 0, 100.0, 50.0, 100.0, 0.0);
    const kZone& zone = *m_held->zones[z];
    kStrpPtrn* made = add(hidden);
    if (!made)
        return;
    made->start = StartOf(zone);
    // A zone that reaches the end of the stripe, or whose end is not a number, has no paint after
    // it.
    const double e = zone.end / zone.length;
    if (!(e < 1.0) || m_held->patterns.IsEmpty())
        return;
    // The pattern that would be in force at the zone's end resumes there, even if it began inside
    // the zone. With patterns at 0 and 0.5 and a zone from 0.4 to 0.6, the second one resumes at
    // 0.6.
    const int j = std::max(LastSegmentBelow(e), 0);
    kStrpPtrn* resumed = add(m_held->patterns[j]);
    if (!resumed)
        return;
    resumed->start = e;
    const bool last = z + 1 == m_held->zones.size();
    const double nextStart = last ? 0.0 : StartOf(*m_held->zones[z + 1]);
    // Patterns beginning at or after the next zone's start are left to that zone.
    for (int k = j + 1; k < m_held->patterns.GetSize(); ++k) {
        if (!last && !(m_held->patterns[k].start < nextStart))
            break;
        if (!add(m_held->patterns[k]))
            return;
    }
}

void olStrp::BuildExpanded()
{
    // Cleared first, so the early returns below leave no record that a patch could rely on.
    m_zoneSegments.clear();
    if (m_held->zones.empty()) {
        m_expanded.CopyFrom(m_held->patterns);
        return;
    }
    // The segments there are take the new values in turn; those left over go at the end.
    int used = 0;
    // The copy of the segment appended, null past the most segments.
    const auto add = [&](const kStrpPtrn& segment) -> kStrpPtrn* {
        if (used >= kMaxSegments)
            return nullptr;
        if (used < m_expanded.GetSize())
            m_expanded[used] = segment;
        else
            m_expanded.Add(segment.Clone());
        return &m_expanded[used++];
    };
    std::vector<int> starts;
    starts.reserve(m_held->zones.size() + 1);
    LeadSegments(add);
    for (size_t z = 0; z < m_held->zones.size() && used < kMaxSegments; ++z) {
        starts.push_back(used);
        ZoneSegments(z, add);
    }
    m_expanded.Truncate(used);
    // Cut short at the most segments, the zones' segments are not where they would be.
    if (used >= kMaxSegments)
        return;
    starts.push_back(used);
    m_zoneSegments.swap(starts);
    // What the patterns were at this build, for PatchExpanded to compare against.
    m_builtPatterns.clear();
    for (int i = 0; i < m_held->patterns.GetSize(); ++i)
        m_builtPatterns.push_back(m_held->patterns[i]);
}

// Redoes the segments of zones lo to hi and the leading ones, leaving the others in place; lo
// above hi means no zone changed. False tells the caller to build the whole list, and the list may
// already have been altered by then.
bool olStrp::PatchExpanded(size_t lo, size_t hi)
{
    const size_t count = m_held->zones.size();
    // The record must fit the present number of zones, segments and patterns, or its indices would
    // point at the wrong segments.
    if (count == 0 || m_zoneSegments.size() != count + 1 || m_zoneSegments.back() != m_expanded.GetSize() ||
        m_builtPatterns.size() != size_t(m_held->patterns.GetSize()))
        return false;
    // Patterns can change without the record being cleared, as when MoveGrip writes a start, so
    // the values are compared too.
    for (int i = 0; i < m_held->patterns.GetSize(); ++i) {
        if (!SameBits(m_held->patterns[i], m_builtPatterns[size_t(i)]))
            return false;
    }
    // Room reused from patch to patch: a few segments each.
    thread_local std::vector<kStrpPtrn> made;
    made.clear();
    const auto add = [&](const kStrpPtrn& segment) -> kStrpPtrn* {
        made.push_back(segment);
        return &made.back();
    };
    if (lo <= hi) {
        // A zone's segments hang on the next zone's start too.
        const size_t from = lo > 0 ? lo - 1 : 0;
        // Both ends are read before the loop writes new positions into the record.
        const int begin = m_zoneSegments[from];
        const int end = m_zoneSegments[hi + 1];
        for (size_t z = from; z <= hi; ++z) {
            m_zoneSegments[z] = begin + int(made.size());
            ZoneSegments(z, add);
        }
        // If zones that held segments 4 to 7 now give five, delta is 1 and the later zones'
        // positions move up by one.
        const int delta = int(made.size()) - (end - begin);
        SpliceExpanded(begin, end, made);
        // Mostly a zone that moved gives as many segments as before.
        for (size_t z = hi + 1; delta != 0 && z <= count; ++z)
            m_zoneSegments[z] += delta;
        made.clear();
    }
    // The leading segments hang on the stripe's length as well.
    LeadSegments(add);
    // The record's first entry is the number of leading segments there were, so this replaces
    // exactly those and shifts the zones behind them.
    const int delta = int(made.size()) - m_zoneSegments[0];
    SpliceExpanded(0, m_zoneSegments[0], made);
    if (delta != 0) {
        for (int& start : m_zoneSegments)
            start += delta;
    }
    // Past the most segments a build cuts them short.
    return m_expanded.GetSize() < kMaxSegments;
}

// Replaces the segments from index from up to, but not including, to. Places on both sides are
// overwritten, further new ones are inserted and surplus old ones removed.
void olStrp::SpliceExpanded(int from, int to, const std::vector<kStrpPtrn>& made)
{
    const int n = int(made.size());
    const int common = std::min(n, to - from);
    for (int i = 0; i < common; ++i)
        m_expanded[from + i] = made[size_t(i)];
    for (int i = common; i < n; ++i)
        m_expanded.InsertAt(from + i, made[size_t(i)].Clone());
    // The index stays the same because later segments slide down. Replacing 4 to 7 by two segments
    // overwrites 4 and 5 and then removes index 6 twice.
    for (int i = n; i < to - from; ++i)
        m_expanded.RemoveAt(from + n);
}

// Makes the two lines beside the profile, or none if no pattern has two lines. One pair serves the
// whole stripe, so its separation is the widest inner gap among the two-line patterns, raised to
// the minimum set by the last Draw.
void olStrp::RebuildSideProfiles()
{
    m_leftProfile.reset();
    m_rightProfile.reset();
    bool twoLines = false;
    int separation = 0;
    for (int i = 0; i < m_held->patterns.GetSize(); ++i) {
        const kStrpPtrn& segment = m_held->patterns[i];
        if (!kStrpPtrn::IsTwoLine(segment.type))
            continue;
        twoLines = true;
        separation = std::max<int>(separation, segment.innerGap);
    }
    if (!twoLines)
        return;
    separation = std::max<int>(separation, m_minSeparation);
    if (separation == 0)
        separation = kDefaultSeparation;
    const int half = separation / 2;
    m_leftProfile.reset(GetProfile().ParallelCopy(half));
    m_rightProfile.reset(GetProfile().ParallelCopy(-half));
}

// --- boundaries ------------------------------------------------------------------------

SPoint olStrp::BoundaryPoint(int index, double* angle) const
{
    // The index is not checked here; callers pass one within the patterns.
    return PointAndAngleAt(GetLength() * m_held->patterns[index].start, 0.0, angle);
}

void olStrp::AddBoundaryHandles(Sdc& dc, kHandleList& list) const
{
    // Starts at 1, since the first segment's start is the stripe's end and not a boundary between
    // two segments.
    for (int i = 1; i < m_held->patterns.GetSize(); ++i) {
        double angle = 0.0;
        const SPoint point = BoundaryPoint(i, &angle);
        list.push_back(std::make_unique<kBarHandle>(point, angle, i, kCrossCursorId, kBoundaryGripPriority, 0, dc));
    }
}

void olStrp::HighlightBoundary(Sdc& dc, int index) const
{
    if (index < 0 || index >= m_held->patterns.GetSize())
        return;
    double angle = 0.0;
    const SPoint point = BoundaryPoint(index, &angle);
    kBarHandle bars(point, angle, index, kCrossCursorId, kBoundaryGripPriority, 0, dc);
    bars.DrawHighlight(dc);
}

// The point must equal the boundary's position exactly, with no tolerance. On a miss the two
// outputs are left untouched.
bool olStrp::HitBoundary(const SPoint& point, int& gripKind, int& index) const
{
    const double length = GetLength();
    for (int i = 1; i < m_held->patterns.GetSize(); ++i) {
        if (PointAtDistance(length * m_held->patterns[i].start) == point) {
            gripKind = kGripBoundary;
            index = i;
            return true;
        }
    }
    return false;
}

// --- figure operations -----------------------------------------------------------------

void olStrp::Serialize(CArchive& ar)
{
    // Reading must follow the order of storing: version, base, patterns, then zones. m_expanded is
    // not stored; it is built again when first drawn.
    const BYTE version = ArchiveVersion(ar, kVersion);
    if (ar.IsStoring()) {
        olWrap::Serialize(ar);
        // Storing only reads them: the stamp stands.
        Held& stored = const_cast<Held&>(*m_held);
        stored.patterns.Serialize(ar);
        SerializeOwnedObjects(ar, stored.zones, RUNTIME_CLASS(kZone));
        return;
    }
    Held& held = m_held.Change();
    try {
        olWrap::Serialize(ar);
        held.patterns.Serialize(ar);
        m_expanded.DeleteAll();
        held.zones.clear();
        m_zoneSegments.clear();
        // Older stripes stored their working segments.
        if (version < 2)
            m_expanded.Serialize(ar);
        else
            SerializeOwnedObjects(ar, held.zones, RUNTIME_CLASS(kZone));
    } catch (...) {
        // Reading may have stopped halfway, so the side lines are made to match whatever profile
        // and patterns are now held before the error goes on.
        RebuildSideProfiles();
        throw;
    }
    RebuildSideProfiles();
}

int olStrp::TrackMouse(kMouseEvent& event, ksDrawTracker& tracker)
{
    // Tracking may have changed the profile, so the side lines are derived again whatever the
    // result.
    const int result = olWrap::TrackMouse(event, tracker);
    RebuildSideProfiles();
    return result;
}

// With side lines present they alone are hit, not the bare middle between them.
bool olStrp::HitTest(const SPoint& point, double tolerance) const
{
    if (!m_leftProfile && !m_rightProfile)
        return olWrap::HitTest(point, tolerance);
    return (m_leftProfile && m_leftProfile->HitTest(point, tolerance)) ||
           (m_rightProfile && m_rightProfile->HitTest(point, tolerance));
}

double olStrp::Distance(const SPoint& point) const
{
    if (!m_leftProfile && !m_rightProfile)
        return olWrap::Distance(point);
    // At least one side exists here, so this starting value is just an upper limit for the
    // comparison.
    double nearest = 2147483647.0;
    for (const auto* side : {m_leftProfile.get(), m_rightProfile.get()})
        if (side)
            nearest = std::min(nearest, side->Distance(point));
    return nearest;
}

SRect olStrp::GetBounds() const
{
    SRect bounds = olWrap::GetBounds();
    for (const auto* side : {m_leftProfile.get(), m_rightProfile.get()})
        if (side)
            bounds.Union(side->GetBounds());
    return bounds;
}

SRect olStrp::GetDrawBounds(Sdc& dc, BOOL recompute) const
{
    SRect bounds = olWrap::GetDrawBounds(dc, recompute);
    for (const auto* side : {m_leftProfile.get(), m_rightProfile.get()})
        if (side)
            bounds.Union(side->GetDrawBounds(dc, recompute));
    return bounds;
}

kFigure* olStrp::Clone() const
{
    return new olStrp(*this);
}

// Goes past the direct base's version to the one of outlineFigure.
CObject* olStrp::WrapInShape(const kEnvironment& environment) const
{
    return outlineFigure::WrapInShape(environment);
}

HCURSOR olStrp::GetCursor() const
{
    return LoadResourceCursor(kCursorId);
}

// Boundaries are asked first, so one lying on a grip of the profile wins. The angle is not set for
// a boundary.
bool olStrp::HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const
{
    if (HitBoundary(point, gripKind, gripIndex))
        return true;
    return olWrap::HitGrip(point, gripKind, gripIndex, angle);
}

// Patterns and m_expanded can stay, since segment starts are fractions; the side lines hold real
// positions and must follow.
void olStrp::Transform(const Matrix& matrix)
{
    olWrap::Transform(matrix);
    RebuildSideProfiles();
}

// A zone's length grows with its start and end, so its fractions hold: 250 of 1000 doubled is 500
// of 2000, still 0.25.
void olStrp::Scale(double factor)
{
    Held& held = m_held.Change();
    olWrap::Scale(factor);
    held.patterns.ScaleAll(factor);
    m_expanded.ScaleAll(factor);
    // The expanded segments were scaled in place and no longer match the recorded patterns, so the
    // next SetZones has to build them in full.
    m_zoneSegments.clear();
    for (const auto& zone : held.zones) {
        zone->start *= factor;
        zone->end *= factor;
        zone->length *= factor;
    }
    // Forgets the separation of the last device; the next Draw works it out again.
    m_minSeparation = 0;
    RebuildSideProfiles();
}

// A plain shift keeps the distance between the lines, so the side profiles are moved along instead
// of being made again.
void olStrp::Offset(const SSize& size)
{
    olWrap::Offset(size);
    for (auto* side : {m_leftProfile.get(), m_rightProfile.get()})
        if (side)
            side->Offset(size);
}

void olStrp::MoveCentreTo(const SPoint& point)
{
    olWrap::MoveCentreTo(point);
    RebuildSideProfiles();
}

void olStrp::RotateAboutCentre(double angle)
{
    olWrap::RotateAboutCentre(angle);
    RebuildSideProfiles();
}

void olStrp::Rotate(double angle, const SPoint& pivot)
{
    olWrap::Rotate(angle, pivot);
    RebuildSideProfiles();
}

// The sides are derived from the mirrored profile instead of being mirrored themselves, so which
// one is left is worked out afresh.
void olStrp::MirrorX(int x)
{
    olWrap::MirrorX(x);
    RebuildSideProfiles();
}

void olStrp::MirrorY(int y)
{
    olWrap::MirrorY(y);
    RebuildSideProfiles();
}

// Paints m_expanded, building it first if it is empty, and adapts the side lines to the device.
// Drawing therefore changes state that HitTest and Distance use afterwards.
void olStrp::Draw(Sdc& dc)
{
    // A single solid line along an offset chain of one piece is that piece.
    if (m_expanded.GetSize() == 1 && m_expanded[0].type == kStrpPtrn::kSingleSolid) {
        const auto* chain = dynamic_cast<const olPolyOffsetArc*>(&GetProfile());
        if (chain && chain->curve.GetPieceCount() == 1) {
            olArc piece(chain->curve.GetPiece(0));
            piece.Draw(dc);
            return;
        }
    }
    const double flat = dc.GetFlatness();
    if (m_held->patterns.IsEmpty())
        AddDefaultPattern();
    if (m_expanded.IsEmpty())
        BuildExpanded();

    // The two lines stay at least two device pixels and one pen unit apart.
    double pixels = std::ceil(2.0 * dc.m_dLogUnitsPerPixel);
    // Keeps the conversion to an integer within range, and turns a value that is not a number into
    // 0.
    pixels = pixels > 0.0 ? std::min(pixels, double(INT_MAX)) : 0.0;
    const std::int16_t needed = Truncate16(static_cast<long long>(pixels) + dc.m_nDashUnit);
    // At 12.3 units a pixel and a dash unit of 10, the lines need 25 + 10 = 35. The side lines are
    // made again just when this changes, as on another zoom.
    if (needed != m_minSeparation) {
        m_minSeparation = needed;
        if (m_leftProfile || m_rightProfile)
            RebuildSideProfiles();
    }

    // Shared by the segments through a reference, so a stripe with very many dashes stops painting
    // once it is used up.
    int budget = kMaxDrawnPieces;
    const int count = m_expanded.GetSize();
    if (count == 1) {
        DrawSegment(dc, m_expanded[0], 0.0, 1.0, flat, budget);
        return;
    }
    // A segment ends where the next one starts. Segments of no length, or whose successor starts
    // earlier, are skipped. A lone segment was handled above and covers the full length whatever
    // its start.
    for (int i = 0; i < count && budget > 0; ++i) {
        const double s = WithinStripe(m_expanded[i].start);
        const double e = i + 1 < count ? WithinStripe(m_expanded[i + 1].start) : 1.0;
        if (e > s)
            DrawSegment(dc, m_expanded[i], s, e, flat, budget);
    }
}

// Collects the pieces for the stretch from s to e, both fractions, takes their number off the
// budget and paints them.
void olStrp::DrawSegment(Sdc& dc, const kStrpPtrn& segment, double s, double e, double flat, int& budget) const
{
    kPointCacheList pieces;
    auto whole = [&](const outlineFigure* line) {
        if (!line || static_cast<int>(pieces.size()) >= budget)
            return;
        const double length = line->GetLength();
        pieces.emplace_back(line->MakeStripePiece(flat, length * s, length * e));
    };
    auto dashes = [&](const outlineFigure* line) {
        if (!line || static_cast<int>(pieces.size()) >= budget)
            return;
        // Measured on the line itself: around a curve the side lines differ in length from the
        // profile, and the fractions keep them in step.
        const double length = line->GetLength();
        line->AddDashPieces(pieces, flat, length * s, length * e, segment.dashLength, segment.gapLength,
                            segment.firstDash, segment.firstGap, kMinDashRemainder);
    };
    const outlineFigure& profile = GetProfile();
    const outlineFigure* left = m_leftProfile.get();
    const outlineFigure* right = m_rightProfile.get();
    switch (segment.type) {
    case kStrpPtrn::kSingleSolid:
        whole(&profile);
        break;
    case kStrpPtrn::kDash:
        dashes(&profile);
        break;
    case kStrpPtrn::kDoubleSolid:
        whole(left);
        whole(right);
        break;
    case kStrpPtrn::kDashSolid:
        dashes(left);
        whole(right);
        break;
    case kStrpPtrn::kSolidDash:
        whole(left);
        dashes(right);
        break;
    case kStrpPtrn::kDotted: {
        const double length = profile.GetLength();
        DrawDots(dc, segment, length * s, length * e, budget);
        break;
    }
    case kStrpPtrn::kDoubleDash:
        if (left && right && budget > 0) {
            const double length = profile.GetLength();
            // The distance between the profile and its left line, limited before it is narrowed to
            // a short.
            const int apart = RoundToInt(profile.GetStart().Distance(left->GetStart()));
            kPointCacheList second;
            profile.AddDoubleDashPieces(pieces, second, *left, *right,
                                        static_cast<short>(std::clamp(apart, SHRT_MIN, SHRT_MAX)), flat,
                                        length * s, length * e, segment.dashLength, segment.gapLength,
                                        segment.firstDash, segment.firstGap, kMinDashRemainder);
            for (auto& piece : second)
                pieces.push_back(std::move(piece));
        }
        break;
    default: // invisible, type 7 and types no stripe knows paint nothing
        break;
    }
    // Held at zero or above: eight pieces against a budget of five leave 0, though the eight are
    // still painted. Dots have already been counted by DrawDots and add no pieces here.
    budget -= static_cast<int>(std::min<size_t>(pieces.size(), static_cast<size_t>(budget)));
    DrawPieces(dc, pieces);
}

// Dots start at from and stop before to: a stretch from 0 to 250 with spacing 100 gets dots at 0,
// 100 and 200.
void olStrp::DrawDots(Sdc& dc, const kStrpPtrn& segment, double from, double to, int& budget) const
{
    double spacing = segment.gapLength;
    if (!(spacing > 0.0) || !std::isfinite(spacing))
        spacing = kDefaultDotSpacing;
    // Dots closer than a device pixel land on the pixels of their neighbours: one a
    // pixel draws the same, and keeps the count to the stripe's length on the device.
    if (std::isfinite(dc.m_dLogUnitsPerPixel))
        spacing = std::max(spacing, dc.m_dLogUnitsPerPixel);
    // Draw has set the minimum separation for this device by now, so it serves as the least dot
    // size as well.
    const int radius = std::max<int>(m_minSeparation, segment.innerGap) / 2;
    for (double distance = from; distance < to && budget > 0; --budget) {
        dc.Ellipse(SRect(PointAtDistance(distance), radius, radius));
        const double next = distance + spacing;
        // A spacing lost against a huge distance makes no headway.
        if (!(next > distance))
            break;
        distance = next;
    }
}

// Writes just the start of a boundary, without dropping or reordering the segments it passes as
// MoveBoundary does. An index outside the patterns is ignored; other grips belong to the profile.
void olStrp::MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle)
{
    Held& held = m_held.Change();
    if (gripKind == kGripBoundary) {
        if (gripIndex >= 0 && gripIndex < held.patterns.GetSize())
            held.patterns[gripIndex].start = ProjectionFraction(point);
    } else {
        olWrap::MoveGrip(point, gripKind, gripIndex, angle);
    }
    RebuildSideProfiles();
}

void olStrp::Normalize(int how)
{
    olWrap::Normalize(how);
    m_expanded.DeleteAll();
    m_zoneSegments.clear();
    RebuildSideProfiles();
}

void olStrp::SetFromDrag(const SPoint& start, const SPoint& end)
{
    olWrap::SetFromDrag(start, end);
    RebuildSideProfiles();
}

// The new stripe gets the default pattern, not this one's patterns or zones. Null when the profile
// has no parallel copy at that distance.
outlineFigure* olStrp::ParallelCopy(int distance) const
{
    outlineFigure* copy = GetProfile().ParallelCopy(distance);
    return copy ? new olStrp(copy) : nullptr;
}

void olStrp::SetStart(const SPoint& point)
{
    olWrap::SetStart(point);
    RebuildSideProfiles();
}

void olStrp::SetEnd(const SPoint& point)
{
    olWrap::SetEnd(point);
    RebuildSideProfiles();
}

// Leaves the stripe as it is.
void olStrp::SetEndsFrom(const outlineFigure&) {}
