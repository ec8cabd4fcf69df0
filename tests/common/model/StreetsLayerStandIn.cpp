/*
 * Implements a streets layer that keeps no street data of its own: it finds streets and curb
 * returns by looking up a class by name and collecting the members of that class. Hit testing
 * builds on the same collection.
 */
#include "StreetsLayerStandIn.h"

#include "common/application/kSettings.h"
#include "common/application/kScale.h"
#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"

#include <algorithm>

// The record carries the name kStrtLayer, not the C++ class name, so lookups by that name find
// this class.
const CRuntimeClass StreetsLayerStandIn::classRecord("kStrtLayer", sizeof(StreetsLayerStandIn), 1,
                                                     StreetsLayerStandIn::Create, RUNTIME_CLASS(kLayer));

void StreetsLayerStandIn::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, 1);
    kLayer::Serialize(ar);
}

kShape* StreetsLayerStandIn::Clone() const
{
    return CloneThroughArchive(*this);
}

void StreetsLayerStandIn::InitStreetsLayer(const std::string& name, const kScale& scale, kSettings& settings)
{
    SetName(name);
    const int width = scale.ReadLengthSetting(settings, "StreetDefaults", "StripeWidth", "4 in", 5);
    // The width is stored as a WORD, so it is clamped first: 70000 becomes 65535 instead of
    // wrapping to 4464.
    m_style.SetLineWidth(static_cast<WORD>(std::clamp(width, 0, 0xFFFF)));
}

void StreetsLayerStandIn::ApplyLaneWidthOverride(const kScale&, kSettings&)
{
    if (GetAttribute("LWOverride") == "1")
        SetAttribute("LWOverride", "");
}

void StreetsLayerStandIn::RecalcIntersections(const kScale&, kSettings&)
{
    ++recalcCount;
}

bool StreetsLayerStandIn::FindStreetAt(const SPoint& point, kIndexPath& path)
{
    std::vector<kShape*> streets;
    GetStreets(streets);
    // Walks backwards so that the last of overlapping streets wins. A hit appends the layer's id,
    // then the street's; a miss leaves path unchanged.
    for (auto it = streets.rbegin(); it != streets.rend(); ++it) {
        if ((*it)->HitTest(point, 0.0)) {
            path.push_back(static_cast<DWORD>(GetId()));
            path.push_back(static_cast<DWORD>((*it)->GetId()));
            return true;
        }
    }
    return false;
}

void StreetsLayerStandIn::GetStreets(std::vector<kShape*>& out) const
{
    CollectOfClassNamed("kStrt", out);
}

void StreetsLayerStandIn::GetCurbReturns(std::vector<kShape*>& out) const
{
    CollectOfClassNamed("kCrbRet", out);
}

bool StreetsLayerStandIn::GetPainterCursor(HCURSOR&) const
{
    return false;
}

void StreetsLayerStandIn::CollectOfClassNamed(const char* className, std::vector<kShape*>& out) const
{
    // If no class has that name, out is left as it was.
    if (const CRuntimeClass* cls = CRuntimeClass::FromName(className))
        CollectOfClass(cls, out);
}
