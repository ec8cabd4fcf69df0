/*
 * Stores and loads the streets layer, sends its input to either the stripe painter or the base
 * layer, and answers searches over its streets, curb returns and stripes. A recognised stripe
 * command arms the painter, and from then on mouse events and hints go to it until it is idle
 * again. The searches walk the member list afresh at each call, so nothing here has to be kept in
 * step with it. Dropping a street only queues a recalculation command; the cutting itself is done
 * by RecalcIntersections, whose kept results are released here by ForgetLastRebuild.
 */
#include "kStrtLayer.h"

#include "kCrbRet.h"
#include "kFrStrp.h"
#include "kSCStrp.h"
#include "StreetRebuildCache.h"
#include "kStrt.h"

#include "common/application/kSettings.h"
#include "common/application/kScale.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdRecalcStreets.h"
#include "common/model/kToolMsgRecord.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"

#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(kStrtLayer, kLayer, 1)

namespace {

// The stripe width when the setting cannot be read, in logical units.
constexpr int kStripeWidthFallback = 5;
constexpr const char* kAddShapeMessage = "ADDSHAPE";

} // namespace

kStrtLayer::kStrtLayer() = default;

kStrtLayer::kStrtLayer(const std::string& name, const kScale& scale, kSettings& settings) : kLayer(name)
{
    InitStreetsLayer(name, scale, settings);
}

// Defined here and not in the header, because destroying the unique_ptr needs the full
// StreetRebuildCache type, which the header only declares.
kStrtLayer::~kStrtLayer() = default;

void kStrtLayer::DiscardCachesBeforeRecut(bool staged)
{
    if (!staged) {
        DiscardCaches();
        return;
    }
    // A curb return's caches stand on its own placement alone; a street's drawn extent
    // goes whether or not the rebuild changes it, as its bounds are read from that.
    for (const auto& member : Members().GetMembers()) {
        // The class is compared exactly, so an object of a class derived from kCrbRet loses its
        // caches too, as it does in RecalcIntersections.
        if (member->GetRuntimeClass() != RUNTIME_CLASS(kCrbRet))
            member->DiscardCaches();
    }
}

void kStrtLayer::ForgetLastRebuild()
{
    // The next rebuild finds no cache and makes an empty one, so it works everything out anew.
    m_pRebuildCache.reset();
}

void kStrtLayer::InitStreetsLayer(const std::string& name, const kScale& scale, kSettings& settings)
{
    SetName(name);
    const int width = scale.ReadLengthSetting(settings, "StreetDefaults", "StripeWidth", "4 in", kStripeWidthFallback);
    // Clamped before the narrowing to WORD: a width of 70000 becomes 65535, where the bare cast
    // would wrap it to 4464, and a negative width becomes 0.
    m_style.SetLineWidth(static_cast<WORD>(std::clamp(width, 0, 0xFFFF)));
}

void kStrtLayer::Serialize(CArchive& ar)
{
    // The version stands before the layer record in the file, so these two calls must keep their
    // order.
    ArchiveVersion(ar, kVersion);
    kLayer::Serialize(ar);
}

kShape* kStrtLayer::Clone() const
{
    // The copy holds only what goes through Serialize; a new field that clones should carry has to
    // be written there.
    return CloneThroughArchive(*this);
}

// --- input -----------------------------------------------------------------------------

void kStrtLayer::OnToolMessage(kToolMsgRecord& record, kCmdGroup& group)
{
    kLayer::OnToolMessage(record, group);
    // The cast gives null for a null shape as well as for one that is no street, so neither adds a
    // command.
    if (record.m_nKind == kToolMsgRecord::kDrop && record.m_strMessage == kAddShapeMessage &&
        dynamic_cast<const kStrt*>(record.m_pShape))
        group.AddCommand(new kCmdRecalcStreets(group.GetDrawing(), group.GetPathStack()));
}

void kStrtLayer::OnCommand(kCommandEvent& event, kCmdGroup& group)
{
    std::uint16_t type = 0;
    if (!kStripePainter::PatternOfCommand(event.m_nId, type)) {
        kLayer::OnCommand(event, group);
        return;
    }
    kIntContext* context = event.m_pContext;
    // The painter is armed even without a context; only the deselection and the cursor request are
    // left out then.
    if (context)
        m_members.DeselectAll(*context);
    m_painter.SetPattern(type, context);
    if (context)
        context->RequestCursor(m_painter.GetCursor(), kStripePainter::kCursorPriority);
}

void kStrtLayer::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    if (m_painter.IsActive())
        m_painter.OnMouseEvent(event, group);
    else
        kLayer::OnMouseEvent(event, group);
}

bool kStrtLayer::OnUpdateCommand(UINT commandId, std::string& text)
{
    // The stripe painter's eraser and kinds (kStripePainter::PatternOfCommand), double dash
    // aside, are enabled while the painter is idle.
    if (commandId == kCmdIdStripeEraser || (commandId >= kCmdIdStripeSingleSolid && commandId <= kCmdIdStripeDotted))
        return !m_painter.IsActive();
    return kLayer::OnUpdateCommand(commandId, text);
}

bool kStrtLayer::GetHintText(std::string& text)
{
    return m_painter.IsActive() ? m_painter.GetHintText(text) : kLayer::GetHintText(text);
}

int kStrtLayer::GetStatusHint(std::string& text)
{
    return m_painter.IsActive() ? (m_painter.GetHintText(text) ? 1 : 0) : kLayer::GetStatusHint(text);
}

// --- queries ---------------------------------------------------------------------------

std::vector<kStrt*> kStrtLayer::Streets() const
{
    // The pointers come in member order and stay owned by the layer, so they must not outlive a
    // removal of their street.
    std::vector<kStrt*> out;
    for (const auto& member : m_members.GetMembers()) {
        if (auto* street = ObjectAs<kStrt>(member.get()))
            out.push_back(street);
    }
    return out;
}

std::vector<kCrbRet*> kStrtLayer::CurbReturns() const
{
    std::vector<kCrbRet*> out;
    for (const auto& member : m_members.GetMembers()) {
        if (auto* curbReturn = ObjectAs<kCrbRet>(member.get()))
            out.push_back(curbReturn);
    }
    return out;
}

void kStrtLayer::GetStreets(std::vector<kShape*>& out) const
{
    for (kStrt* street : Streets())
        out.push_back(street);
}

void kStrtLayer::GetCurbReturns(std::vector<kShape*>& out) const
{
    for (kCrbRet* curbReturn : CurbReturns())
        out.push_back(curbReturn);
}

bool kStrtLayer::FindStreetAt(const SPoint& point, kIndexPath& path)
{
    const std::vector<kStrt*> streets = Streets();
    // Searched from the back, since later members lie on top. On a miss the path is left as it
    // came, unlike in FindNearestStripe, which clears it first.
    for (auto it = streets.rbegin(); it != streets.rend(); ++it) {
        if ((*it)->PointInStreet(point)) {
            path.push_back(static_cast<DWORD>(GetId()));
            path.push_back(static_cast<DWORD>((*it)->GetId()));
            return true;
        }
    }
    return false;
}

bool kStrtLayer::FindNearestStripe(const SPoint& point, double maxDistance, kIndexPath& path) const
{
    path.clear();
    double best = maxDistance;
    for (const kStrt* street : Streets()) {
        double distance = 2147483647.0;
        const kSCStrp* stripe = street->Components().NearestStripe(point, distance);
        // The strict comparison lets the first of equals win. With maxDistance 10, street stripes
        // at 6 and then 4 and a free stripe at 4, the street stripe at 4 stays and the path has
        // three ids; a free stripe at 3 would replace it with a path of two.
        if (stripe && distance < best) {
            best = distance;
            path = {DWORD(GetId()), DWORD(street->GetId()), DWORD(stripe->GetId())};
        }
    }
    for (const auto& member : m_members.GetMembers()) {
        if (!dynamic_cast<const kFrStrp*>(member.get()))
            continue;
        const double distance = member->Distance(point);
        if (distance < best) {
            best = distance;
            path = {DWORD(GetId()), DWORD(member->GetId())};
        }
    }
    return !path.empty();
}

bool kStrtLayer::GetPainterCursor(HCURSOR& cursor) const
{
    if (!m_painter.IsActive())
        return false;
    cursor = m_painter.GetCursor();
    return true;
}

void kStrtLayer::ApplyLaneWidthOverride(const kScale& scale, kSettings& settings)
{
    if (GetAttribute("LWOverride") != "1")
        return;
    // Cleared before the width is read, so the request is used up even when the width comes out as
    // 0 and no street changes.
    SetAttribute("LWOverride", "");
    const int width = scale.ReadLengthSetting(settings, "StreetDefaults", "TravelLaneWidth", "10 ft", 0);
    if (width == 0)
        return;
    for (kStrt* street : Streets())
        street->SetLaneWidth(width);
}
