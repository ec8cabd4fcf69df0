#pragma once
// A stand-in for the streets' layer "kStrtLayer", which lives above the model: a layer
// with the streets layer's record (version 1, then the layer's) that answers the model's
// questions from its members' class names and rebuilds nothing, so that the model's own
// paths to the streets layer can be tested without the streets.
#include "common/model/kLayer.h"
#include "common/model/kStreetsLayer.h"

class StreetsLayerStandIn : public kLayer, public kStreetsLayer
{
public:
    static CObject* Create() { return new StreetsLayerStandIn; }
    static const CRuntimeClass classRecord;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }

    void Serialize(CArchive& ar) override;
    kShape* Clone() const override;

    void InitStreetsLayer(const std::string& name, const kScale& scale, kSettings& settings) override;
    // Clears the attribute; there are no streets to give the width to.
    void ApplyLaneWidthOverride(const kScale& scale, kSettings& settings) override;
    // Counts the calls.
    void RecalcIntersections(const kScale& scale, kSettings& settings) override;
    void ForgetLastRebuild() override {}
    // The topmost member of class "kStrt" whose hit test takes the point.
    bool FindStreetAt(const SPoint& point, kIndexPath& path) override;
    void GetStreets(std::vector<kShape*>& out) const override;
    void GetCurbReturns(std::vector<kShape*>& out) const override;
    bool GetPainterCursor(HCURSOR& cursor) const override;

    int recalcCount = 0;

private:
    void CollectOfClassNamed(const char* className, std::vector<kShape*>& out) const;
};
