#pragma once
// The drawing's layer named "Streets": a layer whose members include the streets, their
// curb returns and free stripes. Its lines (the streets' stripes) draw with the stripe
// width of the settings unless they carry their own.
//
// What is here: the layer itself, its record, its copies, and the entry points the
// drawing calls. The streets, curb returns, the intersection rebuild and the stripe
// painter come with the street shapes; until then a streets layer holds no street, so
// the entry points that work on streets find none.
#include "kLayer.h"
#include "platform/services/Cursors.h"

class kScale;

class kStrtLayer : public kLayer
{
    DECLARE_SERIAL(kStrtLayer)
public:
    static constexpr BYTE kVersion = 1;

    // For reading files.
    kStrtLayer();
    // The layer's line width is "StreetDefaults"/"StripeWidth" ("4 in") in the scale.
    kStrtLayer(const std::string& name, const kScale& scale);

    // Version 1, then the layer record. The painter is not stored.
    void Serialize(CArchive& ar) override;
    // Written to a memory block and read back as a new object; null when that fails.
    kShape* Clone() const override;

    // When the attribute "LWOverride" is "1": clears it and gives every street the lane
    // width "StreetDefaults"/"TravelLaneWidth" ("10 ft") unless that reads as 0.
    void ApplyLaneWidthOverride(const kScale& scale);
    // Rebuilds the curb returns, border zones and intersection areas of the streets.
    void RecalcIntersections(const kScale& scale);
    // The topmost street containing the point: (layer id, street id) appended; true.
    bool FindStreetAt(const SPoint& point, kIndexPath& path);
    // Appends the streets (class "kStrt"), respectively the curb returns ("kCrbRet"), in
    // list order.
    void GetStreets(std::vector<kShape*>& out) const;
    void GetCurbReturns(std::vector<kShape*>& out) const;
    // The stripe painter's cursor while it is active; false when it is idle.
    bool GetPainterCursor(HCURSOR& cursor) const;

private:
    // Every member of the class of that name, in list order (none while the class is
    // not part of the program).
    void CollectOfClassNamed(const char* className, std::vector<kShape*>& out) const;
};
