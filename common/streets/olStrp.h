#pragma once
// The outline figure of a painted road stripe: it owns the profile the stripe runs along
// (a line, arc, chain or offset arc), the stripe's pattern segments, the zones in which it
// is not painted, and the two side profiles on which the two-line patterns are painted.
// Every geometric operation goes to the profile, after which the side profiles are built
// again; the pattern operations edit the segments at positions projected from points the
// user clicked. Drawing expands segments and zones into working segments (kept until the
// next change) and paints those.
#include "kSPArray.h"
#include "StampedFields.h"
#include "kZone.h"

#include "common/figures/olWrap.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class kScale;
class kSettings;
class olPolyArc;

using kZoneArray = std::vector<std::unique_ptr<kZone>>;

class olStrp : public olWrap
{
    DECLARE_SERIAL(olStrp)
public:
    static constexpr BYTE kVersion = 2;
    // The figure's cursor (a resource of the program).
    static constexpr UINT kCursorId = 97;
    // The grip kind of a pattern boundary.
    static constexpr int kGripBoundary = 12;
    // Dashes stop when no more than this is left of a piece.
    static constexpr double kMinDashRemainder = 24.0;
    // Two lines with nothing to keep them apart are this far apart.
    static constexpr int kDefaultSeparation = 20;
    // A moved boundary this close to the stripe's end stays.
    static constexpr double kEndSlack = 0.001;
    // Segments a stripe keeps at most (a count asked for is bounded by it), and working
    // segments an expansion makes at most (damaged zones cannot make it exhaust memory).
    static constexpr int kMaxSegments = 65535;
    // Pieces and dots one drawing paints at most, over all its segments: a damaged stripe
    // of many tiny dashes draws part of itself rather than without end.
    static constexpr int kMaxDrawnPieces = outlineFigure::kMaxDashPieces;

    // For reading: the wrapper's default profile, no segments, no zones.
    olStrp();
    // Over a new arc with these arguments, with the default pattern.
    olStrp(const SPoint& start, const SPoint& end, BYTE curved, const SPoint& centre);
    // Takes the profile, with the default pattern.
    explicit olStrp(outlineFigure* profile);
    // A clone of the other's profile and of its segments; no zones.
    olStrp(const olStrp& other);
    olStrp& operator=(const olStrp&) = delete;
    ~olStrp() override;

    // --- profile ---------------------------------------------------------------------
    const outlineFigure& GetProfile() const { return GetFigure(); }
    // Takes the figure (null changes nothing but the side profiles).
    void SetProfile(outlineFigure* profile);
    // The same with a copy of the figure (the caller keeps it).
    void SetProfileCopy(const outlineFigure& profile);
    // The other's profile and segments (the zones stay).
    void CopyFrom(const olStrp& other);
    // An offset chain profile takes the chain as its base; any other profile becomes an
    // offset chain over it.
    void SetFromPolyArc(const olPolyArc& chain);

    // --- patterns --------------------------------------------------------------------
    // Each of these changes the stored segments, drops the working ones and builds the
    // side profiles again, unless said otherwise.
    // One copy of the segment replaces all.
    void SetSinglePattern(const kStrpPtrn& segment);
    // Clones of the segments replace the stored ones; an empty array changes nothing.
    void SetPatterns(const kSPArray& segments);
    // n segments: cut from the end, or grown with copies of the last and spread evenly;
    // n below 1 is taken as 1; the same count changes nothing.
    void SetPatternCount(int n);
    // Segment index takes the next type of the cycle, with the lengths of the store.
    void NextPattern(int index, const kScale& scale, kSettings& settings);
    // The segment under the point takes the type the verb names; "DASHSOLID" puts the
    // dashes on the clicked side.
    void SetPatternAt(const std::string& verb, const SPoint& point, const kScale& scale, kSettings& settings);
    // The stretch between the two points gets the type (its lengths from the store); the
    // segment that held its far end resumes there, segments inside it go.
    void PaintRange(const SPoint& a, const SPoint& b, std::int16_t type, const kScale& scale, kSettings& settings);
    // The boundary at the start of segment index moves from one point to another,
    // swallowing boundaries it passes.
    void MoveBoundary(int index, const SPoint& from, const SPoint& to);
    // The painter's preview: only the segment under the point stays visible, with the
    // inner gap; every other becomes invisible.
    void IsolateSegmentAt(const SPoint& point, std::int16_t innerGap);

    // --- zones -----------------------------------------------------------------------
    // Takes every zone of the array (which is left empty) and expands at once.
    void SetZones(kZoneArray& zones);
    // The same with zones given as start, end and length each: the zone objects there
    // are take the values in turn.
    void SetZones(const std::vector<double>& zones);
    // The same where the caller knows that the first head and the last tail zones the
    // stripe holds are those given, bit for bit (a step moves the zones of one crossing
    // on a stripe that crosses many): those are neither compared nor written again.
    void SetZones(const std::vector<double>& zones, size_t head, size_t tail);
    void ClearZones();

    // --- boundaries: the start of segment i for i from 1 to n-1 -----------------------
    void AddBoundaryHandles(Sdc& dc, kHandleList& list) const;
    // The boundary's bars drawn highlighted.
    void HighlightBoundary(Sdc& dc, int index) const;
    // The first boundary at exactly the point: grip 12 and its segment index.
    bool HitBoundary(const SPoint& point, int& gripKind, int& index) const;

    // The profile's nearest point's distance along it as a fraction of its length (0
    // for a profile without length).
    double ProjectionFraction(const SPoint& point) const;

    const kSPArray& Patterns() const { return m_held->patterns; }
    const kSPArray& Expanded() const { return m_expanded; }
    const kZoneArray& Zones() const { return m_held->zones; }
    // Taken anew whenever the zones or the stored segments may change, and by every
    // stripe made or read: while a stripe has the stamp it had, it holds what it held.
    // No two stripes ever have the same.
    std::uint64_t ZonesStamp() const { return m_held.Stamp(); }
    const outlineFigure* LeftProfile() const { return m_leftProfile.get(); }
    const outlineFigure* RightProfile() const { return m_rightProfile.get(); }
    std::int16_t MinSeparation() const { return m_minSeparation; }

    // --- figure operations -----------------------------------------------------------
    // Version 2, the profile by reference, the segments, the zones. Version 1 stored the
    // working segments in place of the zones; they are drawn as read until a change.
    void Serialize(CArchive& ar) override;
    int TrackMouse(kMouseEvent& event, ksDrawTracker& tracker) override;
    // With side profiles, theirs; without, the profile's.
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    SRect GetBounds() const override;
    SRect GetDrawBounds(Sdc& dc, BOOL recompute) const override;
    kFigure* Clone() const override;
    // A line shape around a copy of the stripe.
    CObject* WrapInShape(const kEnvironment& environment) const override;
    HCURSOR GetCursor() const override;
    bool HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const override;
    void Transform(const Matrix& matrix) override;
    // The lengths of segments and zones scale with the profile.
    void Scale(double factor) override;
    // The side profiles move along.
    void Offset(const SSize& size) override;
    void MoveCentreTo(const SPoint& point) override;
    void RotateAboutCentre(double angle) override;
    void Rotate(double angle, const SPoint& pivot) override;
    void MirrorX(int x) override;
    void MirrorY(int y) override;
    void Draw(Sdc& dc) override;
    // A boundary grip sets its segment's start (the working segments stay as they are);
    // other grips go to the profile.
    void MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle) override;
    void Normalize(int how) override;
    void SetFromDrag(const SPoint& start, const SPoint& end) override;
    // A new stripe over the profile's parallel copy, with the default pattern; null when
    // the profile gives none.
    outlineFigure* ParallelCopy(int distance) const override;
    void SetStart(const SPoint& point) override;
    void SetEnd(const SPoint& point) override;
    // A stripe keeps its own ends.
    void SetEndsFrom(const outlineFigure& other) override;

private:
    // Parallel copies at plus and minus half the widest inner gap of the two-line
    // segments (at least the needed separation), or none without two-line segments.
    void RebuildSideProfiles();
    // The working segments from the stored ones and the zones.
    void BuildExpanded();
    // The working segments again after zones lo to hi (inclusive; none when lo > hi)
    // changed, the count of zones as before: only the segments those zones give are made
    // again, and the leading ones. False when the last build left nothing to patch.
    bool PatchExpanded(size_t lo, size_t hi);
    // The working segments before the first zone, the first of them phased to end its
    // dash where the zone begins when it is the only one; add(segment) appends a copy and
    // gives it, or null past the most segments.
    template <class Add>
    void LeadSegments(const Add& add) const;
    // The working segments of one zone: its invisible segment, then the stored ones that
    // resume after it up to the next zone.
    template <class Add>
    void ZoneSegments(size_t zone, const Add& add) const;
    // Replaces the working segments from..to (not included) by those made.
    void SpliceExpanded(int from, int to, const std::vector<kStrpPtrn>& made);
    // After a change of the stored segments.
    void PatternsChanged();
    void AddDefaultPattern();
    // The last stored segment whose start is below the fraction; -1 for none.
    int LastSegmentBelow(double fraction) const;
    // Paints one working segment from fraction s to fraction e, taking what it paints
    // from the budget of pieces.
    void DrawSegment(Sdc& dc, const kStrpPtrn& segment, double s, double e, double flat, int& budget) const;
    void DrawDots(Sdc& dc, const kStrpPtrn& segment, double from, double to, int& budget) const;
    // The boundary's point and the direction of travel there.
    SPoint BoundaryPoint(int index, double* angle) const;

    std::unique_ptr<outlineFigure> m_leftProfile;
    std::unique_ptr<outlineFigure> m_rightProfile;
    static std::uint64_t NextZonesStamp();
    // What the zones stamp covers: the stored segments and the zones, written only
    // through m_held.Change().
    struct Held {
        kSPArray patterns;
        kZoneArray zones;
    };
    StampedFields<Held, &olStrp::NextZonesStamp> m_held;
    kSPArray m_expanded;
    // Where each zone's working segments begin, then where the last zone's end, as the
    // last build left them from the stored segments it kept a copy of: a change of a few
    // zones re-makes only their segments. Empty when they cannot be patched.
    std::vector<int> m_zoneSegments;
    std::vector<kStrpPtrn> m_builtPatterns;
    // The separation the last drawing context needs; never stored.
    std::int16_t m_minSeparation = 0;
};
