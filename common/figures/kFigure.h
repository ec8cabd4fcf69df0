#pragma once
// The root of every figure: the geometry a shape owns and asks for bounds, hit tests,
// distances, grips, transforms, drawing and descriptions. Every operation has a default
// here, so a figure overrides only what its geometry changes. Coordinates are integer
// world units (y up); lengths, tolerances and angles are doubles, angles in radians
// counter-clockwise. A figure has one owner and is deleted through this class.
#include "common/geometry/SPoint.h"
#include "common/geometry/SRect.h"
#include "common/geometry/SSize.h"
#include "common/styles/ksHandleCache.h"
#include "platform/base/CObject.h"
#include "platform/base/WinTypes.h"
#include <functional>
#include "platform/services/Cursors.h"
#include <cstdint>
#include <string>
#include <vector>

class kEnvironment;
class Matrix;
class Sdc;
class kMouseEvent;
class kScale;
class kSettings;
class ksDragTracker;
class ksDrawTracker;

class kFigure : public CObject
{
    DECLARE_SERIAL(kFigure)
public:
    // Grip kinds shared by the figures; the drag tracker carries them as its mode.
    enum GripKind : int {
        kGripStart = 2,
        kGripEnd = 3,
        kGripMiddle = 4,
        kGripCorner = 5,
        kGripEdgeMiddle = 6,
        kGripStartLine = 7,
        kGripEndLine = 8,
        kGripTransitionCentre = 9,
    };
    // What a creation step answers.
    enum TrackResult : int { kTrackGoOn = 0, kTrackAbandon = 1, kTrackDone = 2 };

    kFigure() = default;
    ~kFigure() override = default;

    // The abstract figure classes store nothing.
    void Serialize(CArchive& ar) override;
    // Appends the figure's stored geometry to the key as words, behind its class: two
    // figures that append the same words hold the same geometry (and so compute the
    // same). The default appends the figure's record; the figures streets are made of
    // append their values as they are, without a record.
    virtual void AppendGeometryKey(std::vector<std::uint64_t>& key) const;

    // One step of a creation by mouse: 0 goes on, anything else ends it (2 finished).
    virtual int TrackMouse(kMouseEvent& event, ksDrawTracker& tracker);
    // String-table ids of the figure's name and drawing hint; 0 for none.
    virtual UINT GetNameId() const;
    virtual UINT GetHintId() const;
    // Each appends to the text, lengths in the user's unit of the store.
    virtual void Describe(std::string& text, const kScale& scale, kSettings& settings) const;
    virtual void DescribeGrip(std::string& text, const kScale& scale, kSettings& settings, int gripKind, int gripIndex) const;
    virtual void DescribeLastPiece(std::string& text, const kScale& scale, kSettings& settings) const;
    virtual bool ReservedFlag() const;
    virtual bool IsInside(const SPoint& point) const;
    virtual bool HitTest(const SPoint& point, double tolerance) const;
    virtual double Distance(const SPoint& point) const;
    // Append the figure's grips to the shape's list.
    virtual void CreateHandles(Sdc& dc, kHandleList& list) const;
    virtual void CreateSecondaryHandles(Sdc& dc, kHandleList& list) const;
    virtual SRect GetBounds() const;
    // What Draw touches.
    virtual SRect GetDrawBounds(Sdc& dc, BOOL recompute) const;
    // The centre of the bounds (integer halving).
    virtual SPoint GetCentre() const;
    // A new copy the caller owns; null when the figure cannot be copied.
    virtual kFigure* Clone() const;
    // A new shape holding a copy, which the caller owns; null when none can be made. A
    // shape of the model above, handed on as the object it is.
    virtual CObject* WrapInShape(const kEnvironment& environment) const;
    virtual HCURSOR GetCursor() const;
    // Whether the point is on a grip; gives its kind and index (and an angle where the
    // grip has one).
    virtual bool HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const;
    virtual bool HitSecondaryGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const;
    // The transforms below map every point of a figure that is only its points (see
    // MapPoints); any other figure overrides them.
    virtual void Transform(const Matrix& matrix);
    // About the origin.
    virtual void Scale(double factor);
    virtual void Offset(const SSize& size);
    // The placements below move the figure by one Offset each.
    virtual void MoveCentreTo(const SPoint& point);
    virtual void MoveTopTo(int y);
    virtual void MoveBottomTo(int y);
    virtual void MoveLeftTo(int x);
    virtual void MoveRightTo(int x);
    virtual void RotateAboutCentre(double angle);
    virtual void Rotate(double angle, const SPoint& pivot);
    // Mirror in the vertical line at x, the horizontal line at y.
    virtual void MirrorX(int x);
    virtual void MirrorY(int y);
    // Draws with the context's current pen and brush.
    virtual void Draw(Sdc& dc);
    virtual void DrawConstruction(Sdc& dc);
    // The bare outline, for rubber bands.
    virtual void DrawOutline(Sdc& dc);
    virtual void DrawTracking(Sdc& dc);
    // Adjusts the event's point while the grip of the tracker's mode is dragged.
    virtual void SnapGripDrag(ksDragTracker& tracker, kMouseEvent& event);
    // The same adjustment as the shapes' drag steps ask for it: the event keeps to the
    // grip's fixed counterpart.
    void GetGripAnchor(ksDragTracker& tracker, kMouseEvent& event) { SnapGripDrag(tracker, event); }
    virtual void MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle);
    // Tidies the figure after an edit; the argument is the figure's own.
    virtual void Normalize(int how);
    // Sets the figure from the two corners of a creation drag.
    virtual void SetFromDrag(const SPoint& start, const SPoint& end);

protected:
    kFigure(const kFigure&) = default;
    kFigure& operator=(const kFigure&) = default;

    // Starts the key of a figure of exactly that class (true); a figure of a class
    // derived from it, which may store more, appends its record instead (false).
    bool StartGeometryKey(const CRuntimeClass* own, std::vector<std::uint64_t>& key) const;
    static std::uint64_t KeyWord(const SPoint& point)
    {
        return (std::uint64_t(std::uint32_t(point.x)) << 32) | std::uint32_t(point.y);
    }
    static std::uint64_t KeyWord(double value);

    // A figure that is nothing but a set of points moves them all through the map, every
    // one or (when the map throws) none; the default has no points to move.
    virtual void MapPoints(const std::function<void(SPoint&)>& map);
};
