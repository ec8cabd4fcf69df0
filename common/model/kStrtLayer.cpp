#include "kStrtLayer.h"
#include "common/application/kScale.h"
#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(kStrtLayer, kLayer, 1)

namespace {

// The stripe width when the setting cannot be read, in logical units.
constexpr int kStripeWidthFallback = 5;

} // namespace

kStrtLayer::kStrtLayer() = default;

kStrtLayer::kStrtLayer(const std::string& name, const kScale& scale) : kLayer(name)
{
    const int width = scale.ReadLengthSetting("StreetDefaults", "StripeWidth", "4 in", kStripeWidthFallback);
    m_style.SetLineWidth(static_cast<WORD>(std::clamp(width, 0, 0xFFFF)));
}

void kStrtLayer::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion);
    kLayer::Serialize(ar);
}

kShape* kStrtLayer::Clone() const
{
    HGLOBAL block = SaveObjectToGlobal(this);
    if (!block)
        return nullptr;
    kShape* copy = nullptr;
    try {
        copy = LoadObjectFromGlobal(block);
    } catch (const CException&) {
        copy = nullptr;
    }
    GlobalFree(block);
    return copy;
}

void kStrtLayer::ApplyLaneWidthOverride(const kScale& /*scale*/)
{
    if (GetAttribute("LWOverride") != "1")
        return;
    SetAttribute("LWOverride", "");
    // The setting's lane width goes to every street, which comes with the street shapes;
    // a layer holds no street before them.
}

// The rebuild works on streets and curb returns, which come with the street shapes; a
// layer without streets has nothing to rebuild.
void kStrtLayer::RecalcIntersections(const kScale&) {}

bool kStrtLayer::FindStreetAt(const SPoint& point, kIndexPath& path)
{
    // Whether a street contains the point is the street's own hit test.
    std::vector<kShape*> streets;
    GetStreets(streets);
    for (auto it = streets.rbegin(); it != streets.rend(); ++it) {
        if ((*it)->HitTest(point, 0.0)) {
            path.push_back(static_cast<DWORD>(GetId()));
            path.push_back(static_cast<DWORD>((*it)->GetId()));
            return true;
        }
    }
    return false;
}

void kStrtLayer::GetStreets(std::vector<kShape*>& out) const
{
    CollectOfClassNamed("kStrt", out);
}

void kStrtLayer::GetCurbReturns(std::vector<kShape*>& out) const
{
    CollectOfClassNamed("kCrbRet", out);
}

// The painter comes with the street shapes; until then it is always idle.
bool kStrtLayer::GetPainterCursor(HCURSOR&) const
{
    return false;
}

void kStrtLayer::CollectOfClassNamed(const char* className, std::vector<kShape*>& out) const
{
    if (const CRuntimeClass* cls = CRuntimeClass::FromName(className))
        CollectOfClass(cls, out);
}
