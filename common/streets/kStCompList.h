#pragma once
// The ordered components of a street: its cross-section from the left edge to the right
// edge, looking along the centreline from its start, followed by the name label and the
// intersection areas in the order they were added. One edge stripe comes first, then
// bands each followed by a stripe; the last stripe is the other edge. Besides the
// selection list's behaviour it answers the street's questions about its cross-section
// and makes its edits; the edits only change the list, the street lays it out after.
#include "common/model/kShapeSelList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SPoint;
class kScale;
class kSettings;
class kSettings;
class kSCDiv;
class kSCInt;
class kSCLane;
class kSCName;
class kSCRgn;
class kSCStrp;
class kStComp;

class kStCompList : public kShapeSelList
{
public:
    static constexpr BYTE kVersion = 1;

    kStCompList() = default;

    // Version 1, then the selection list's form; the selection is emptied on reading. A
    // member that is not a street component makes the record damaged.
    void Serialize(CArchive& ar) override;
    // The members' bounds without the intersection areas and empty (all zero) ones.
    SRect GetBounds() const override;
    SRect GetBoundsEx(Sdc& dc, bool withHandles) const override;

    // --- queries ---------------------------------------------------------------------
    // Lanes, bike lanes among them.
    int CountLanes() const;
    // The sum of the members' widths.
    int GetTotalWidth() const;
    // The first and the last stripe; true only when both exist (one stripe gives it as
    // the first and no last).
    bool GetEdgeStripes(kSCStrp*& first, kSCStrp*& last) const;
    // Every stripe in order; with more than one the first and the last are taken out of
    // the array and given back.
    bool TakeEdgeStripes(kSCStrp*& first, kSCStrp*& last, std::vector<kSCStrp*>& stripes) const;
    kSCName* FindName() const;
    bool FindDivider(kSCDiv*& divider) const;
    bool FindComponentById(int id, kStComp*& component) const;
    void CollectStripes(std::vector<kSCStrp*>& stripes) const;
    // Bands of every kind.
    void CollectRegions(std::vector<kSCRgn*>& regions) const;
    void CollectLanes(std::vector<kSCLane*>& lanes) const;
    // The stripe right before and the one right after the member (null where the
    // neighbour is no stripe); true when both are stripes.
    bool StripesAround(const kShape* member, kSCStrp*& before, kSCStrp*& after) const;
    // The same for bands; true when either is a band.
    bool RegionsAround(const kShape* member, kSCRgn*& before, kSCRgn*& after) const;
    // The nearest stripe (band) to the point, the first on ties, with its distance; null
    // and 2147483647.0 without one.
    kSCStrp* NearestStripe(const SPoint& point, double& distance) const;
    kSCRgn* NearestRegion(const SPoint& point, double& distance) const;
    // Of the two edge stripes the one whose line is nearer; the first on ties.
    kSCStrp* NearerEdgeStripe(const SPoint& point) const;
    // The nearest stripe beside a lane or a divider, and whether a new lane goes before it.
    kSCStrp* FindLaneInsertStripe(const SPoint& point, int& before) const;
    // The pattern type of a new lane's stripe between the bands (either may be null).
    static std::int16_t NewLaneStripeType(const kSCRgn* before, const kSCRgn* after);
    // The divider, or the stripe after the middle travel lane; null without either.
    kStComp* FindDividerAnchor() const;
    // The angle a vehicle dropped at the point takes: along its lane, turned round on the
    // other side of the street, as "StreetDefaults"/"AutoVehicleRotation" of the store
    // asks; false when the setting is 0 or the point lies in no lane or divider.
    bool GetAutoVehicleRotation(const SPoint& point, kSettings& settings, double& angle) const;

    // Empties the selection without a window to repaint: each member that was selected
    // loses its grips.
    void DropSelection();
    // Intersection areas are laid out by the streets layer, not by the street.
    static bool IsIntersectionArea(const kShape& member);
    // The new areas (taken) are appended in order, each with the hide setting of the
    // first old area with the same breaks, and selected in its place when that one was;
    // the old areas are deleted.
    void ReplaceIntersectionAreas(std::vector<std::unique_ptr<kSCInt>>& areas);
    // The areas there are (all of them, in list order), as if each were replaced by a
    // new one with the same breaks: each goes to the tail in order under a new id,
    // taking the hide setting and the selection as a new area would. breaksDistinct: no
    // two of them have the same breaks.
    void RenewIntersectionAreaIds(const std::vector<kSCInt*>& areas, bool breaksDistinct);
    // Both in one: the areas a rebuild makes, in order, in place of the old ones (all of
    // them, in list order). A new one (taken) goes as ReplaceIntersectionAreas puts it; a
    // null one stands for the old area at its index, which is what a new area would be:
    // it stays, renewed as RenewIntersectionAreaIds renews it. The old areas that do not
    // stay are deleted, or handed to gone when given. breaksDistinct: no two old areas
    // have the same breaks.
    void ReplaceIntersectionAreas(std::vector<std::unique_ptr<kSCInt>>& areas, const std::vector<kSCInt*>& old,
                                  bool breaksDistinct, std::vector<std::unique_ptr<kShape>>* gone = nullptr);
    std::vector<kSCInt*> IntersectionAreas() const;
    // The same into the list (emptied first).
    void CollectIntersections(std::vector<kSCInt*>& areas) const;

    // --- edits -----------------------------------------------------------------------
    // Deletes the name label there is; appends the new one when given (taken).
    void SetName(kSCName* label);
    // A lane of the width beside the stripe nearest to the point (to the middle of the
    // street without one), with a new stripe between them patterned after its bands (the
    // pattern's lengths from the store).
    void AddLane(int width, const kScale& scale, kSettings& settings, const SPoint* point);
    // The band nearest to the point with one of its stripes, unless it is the only lane;
    // its type name, empty when nothing was removed.
    std::string RemoveRegionAt(const SPoint& point);
    // A lane beside the divider on the side with more lanes, or under the middle of the
    // start; nothing with fewer than two lanes.
    void RemoveLane();
    void RemoveDivider();
    // A bike lane of the width beside the nearest stripe that borders a lane or divider.
    int AddBikeLane(int width, const SPoint& point);
    // A shoulder of the width inside the nearer edge stripe, unless that side has one.
    int AddShoulder(int width, const SPoint& point);
    // A divider of the kind after the middle travel lane, or in place of the divider
    // there is, its stripes patterned for the kind; its width and the patterns' lengths
    // read from the store. Null when none was added.
    kSCDiv* AddDivider(int kind, const kScale& scale, kSettings& settings);

private:
    // The member before which (after which) the member lies; null at the ends.
    kShape* MemberBefore(const kShape* member) const;
    kShape* MemberAfter(const kShape* member) const;
    // The lanes before and after the member in list order.
    void CountLanesAround(const kShape* member, int& before, int& after) const;
    // The union of the bounds that boundsOf gives, without intersection areas and empty
    // rectangles; all zero when none is left.
    SRect UniteBoundsOf(const std::function<SRect(const kShape&)>& boundsOf) const;
    // Deletes the member of that id.
    void DeleteMember(int id);
    // What an area takes over from the first old area with the same breaks: its hide
    // setting, and its selection (true) unless an area before took that already.
    bool TakeOverFrom(kSCInt& area, const std::vector<kSCInt*>& old, std::vector<int>& handedOn) const;
};
