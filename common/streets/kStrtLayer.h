#pragma once
// The drawing's layer named "Streets": a layer whose members include the streets, their
// curb returns and free stripes. After every change that can move a street it rebuilds
// the intersections: every street's border is cut against every other street's border
// and end caps, each corner gets its curb return (kept with its setbacks and style when
// one stood there before), the border stripes are hidden inside other streets and under
// curb returns, and each street rebuilds its intersection areas. Its lines (the streets'
// stripes) draw with the stripe width of the settings unless they carry their own. It
// holds the stripe painter, which takes the layer's mouse events while it is active.
#include "kStripePainter.h"
#include "common/application/CommandIds.h"

#include "common/model/kLayer.h"
#include "common/model/kStreetsLayer.h"

#include <memory>

class StreetRebuildCache;
class kCrbRet;
class kStrt;

class kStrtLayer : public kLayer, public kStreetsLayer
{
    DECLARE_SERIAL(kStrtLayer)
public:
    static constexpr BYTE kVersion = 1;

    // For reading files.
    kStrtLayer();
    // The layer's line width is the store's "StreetDefaults"/"StripeWidth" ("4 in") in the
    // scale.
    kStrtLayer(const std::string& name, const kScale& scale, kSettings& settings);
    ~kStrtLayer() override;

    // Version 1, then the layer record. The painter is not stored.
    void Serialize(CArchive& ar) override;
    // A dropped street asks for a rebuild; other tools go to the layer.
    void OnToolMessage(kToolMsgRecord& record, kCmdGroup& group) override;
    // A painter command clears the selection and arms the painter with its pattern;
    // others are the layer's.
    void OnCommand(kCommandEvent& event, kCmdGroup& group) override;
    // The painter's while it is active, else the layer's.
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override;
    bool OnUpdateCommand(UINT commandId, std::string& text) override;
    // Written to a memory block and read back as a new object; null when that fails.
    kShape* Clone() const override;
    // The painter's hint while it is active, else the layer's.
    bool GetHintText(std::string& text) override;
    int GetStatusHint(std::string& text) override;

    // --- kStreetsLayer -----------------------------------------------------------------
    void InitStreetsLayer(const std::string& name, const kScale& scale, kSettings& settings) override;
    // When the attribute "LWOverride" is "1": clears it and gives every street the lane
    // width "StreetDefaults"/"TravelLaneWidth" ("10 ft") unless that reads as 0.
    void ApplyLaneWidthOverride(const kScale& scale, kSettings& settings) override;
    // The rebuild; the scale and the store only read the length settings. It leaves what
    // StreetRebuildReference::Rebuild leaves, taking back what the last rebuild worked out
    // where it still holds.
    void RecalcIntersections(const kScale& scale, kSettings& settings) override;
    // The rebuild, its stages staging what they change: the layer's members and counter,
    // each curb return moved, each street's components and counter, each stripe given
    // other zones. A layer whose members share an id is imaged whole. The caches go on
    // the rebuild's first pass over the members.
    void RecalcIntersectionsStaged(const kScale& scale, kSettings& settings, kChangeSet& changes,
                                   const kIndexPath& layerPath) override;
    // Before a staged rebuild the curb returns keep theirs: it drops those of the ones it
    // moves (most of a big layer's members, and most stay).
    void DiscardCachesBeforeRecut(bool staged) override;
    // Known after a rebuild that kept its curb returns (it made or removed none).
    bool TakeBoundsAfterRecut(SRect& bounds) override;
    void ForgetLastRebuild() override;
    // "CurbReturnSetback": the setbacks of a new curb return.
    static int CurbReturnSetback(const kScale& scale, kSettings& settings);
    // The topmost street containing the point: (layer id, street id) appended; true.
    bool FindStreetAt(const SPoint& point, kIndexPath& path) override;
    void GetStreets(std::vector<kShape*>& out) const override;
    void GetCurbReturns(std::vector<kShape*>& out) const override;
    // The painter's cursor while it is active.
    bool GetPainterCursor(HCURSOR& cursor) const override;

    // The nearest stripe to the point strictly nearer than maxDistance: the streets'
    // stripes first (path layer, street, stripe), then the free stripes (path layer,
    // stripe); false (and an empty path) when none is.
    bool FindNearestStripe(const SPoint& point, double maxDistance, kIndexPath& path) const;
    std::vector<kStrt*> Streets() const;
    std::vector<kCrbRet*> CurbReturns() const;
    const kStripePainter& Painter() const { return m_painter; }

private:
    // Not stored, not copied.
    kStripePainter m_painter;
    // What the last rebuild worked out from each street's own geometry; not stored, not
    // copied.
    std::unique_ptr<StreetRebuildCache> m_pRebuildCache;
    // The layer's bounds as the last rebuild left them, while known.
    SRect m_recutBounds;
    bool m_bRecutBoundsKnown = false;
};
