#pragma once
// What the shape model asks of the drawing's layer named "Streets". That layer (the
// streets' kStrtLayer) lives above the model, with the streets; the drawing creates it by
// its class name and reaches it through this interface.
#include "common/geometry/kIndexPath.h"
#include "platform/services/Cursors.h"

#include <memory>
#include <string>
#include <vector>

class SPoint;
class SRect;
class kLayer;
class kScale;
class kSettings;
class kShape;
class kChangeSet;

class kStreetsLayer
{
public:
    virtual ~kStreetsLayer() = default;

    // A layer made by its class name becomes the streets layer of that name and scale,
    // its line width read from the store.
    virtual void InitStreetsLayer(const std::string& name, const kScale& scale, kSettings& settings) = 0;
    // When the layer's attribute "LWOverride" is "1": it is cleared and every street
    // takes the lane width of the store.
    virtual void ApplyLaneWidthOverride(const kScale& scale, kSettings& settings) = 0;
    // Rebuilds the curb returns, border zones and intersection areas of the streets; the
    // store gives the setbacks (read each rebuild).
    virtual void RecalcIntersections(const kScale& scale, kSettings& settings) = 0;
    // The rebuild as a part of an undoable step: what it changes is staged in the change
    // set's phase under way (the layer at layerPath). It drops the members' caches first
    // as DiscardCachesBeforeRecut (true) does. Here the layer is imaged whole (which
    // drops them all).
    virtual void RecalcIntersectionsStaged(const kScale& scale, kSettings& settings, kChangeSet& changes,
                                           const kIndexPath& layerPath);
    // Right after a rebuild, with nothing changed since: the layer's bounds as GetBounds
    // gives them, when the rebuild worked them out on the way from what it changed (the
    // layer's members are many curb returns, a step moves few). Once a rebuild; false
    // when it did not or they were taken: the caller walks the members. Here never.
    virtual bool TakeBoundsAfterRecut(SRect& bounds);
    // Drops the members' caches before a rebuild (staged: RecalcIntersectionsStaged
    // follows, which drops them itself; needed only where the layer is read before it).
    // Here every member's go; a layer whose staged rebuild drops the caches of what it
    // changes itself may leave those.
    virtual void DiscardCachesBeforeRecut(bool staged);
    // Members were put back as an earlier rebuild found them: the next rebuild works out
    // every answer afresh, taking nothing over from the last one.
    virtual void ForgetLastRebuild() = 0;
    // The topmost street containing the point: (layer id, street id) appended; true.
    virtual bool FindStreetAt(const SPoint& point, kIndexPath& path) = 0;
    // The streets, respectively the curb returns, appended in list order.
    virtual void GetStreets(std::vector<kShape*>& out) const = 0;
    virtual void GetCurbReturns(std::vector<kShape*>& out) const = 0;
    // The stripe painter's cursor while it is active; false when it is idle.
    virtual bool GetPainterCursor(HCURSOR& cursor) const = 0;

    // The layer's streets side; null for any other layer (or none).
    static kStreetsLayer* Of(kShape* layer);
    // A new streets layer, made by its class name; null while no streets layer class is
    // part of the program.
    static kLayer* Create(const std::string& name, const kScale& scale, kSettings& settings);
};
