#include "kCmdRecalcStreets.h"

#include "kDrawing.h"
#include "kLayer.h"
#include "kLayerImageRecord.h"
#include "kStreetsLayer.h"
#include "kStreetsRebuildRecord.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"

IMPLEMENT_DYNAMIC(kCmdRecalcStreets, kCmd)

namespace {

// The rebuild with its record: the layer's own, else images of its members; null when
// no record could be kept.
std::unique_ptr<kStreetsRebuildRecord> RecordedRebuild(kStreetsLayer& streets, kLayer& layer, const kScale& scale)
{
    if (std::unique_ptr<kStreetsRebuildRecord> own = streets.RecalcIntersectionsRecorded(scale))
        return own;
    auto images = std::make_unique<kLayerImageRecord>(layer);
    streets.RecalcIntersections(scale);
    if (!images->Finish(layer))
        return nullptr;
    return images;
}

} // namespace

kCmdRecalcStreets::kCmdRecalcStreets(kDrawing* root, const kIndexPath& path, std::string name)
    : kCmd(root, path, std::move(name))
{
}

kCmdRecalcStreets::~kCmdRecalcStreets() = default;

int kCmdRecalcStreets::Do(kIntContext& context)
{
    m_pRecut = nullptr;
    kShape* first = FindFirst();
    kLayer* layer = first ? first->AsLayer() : nullptr;
    if (!kStreetsLayer::Of(first) || !layer)
        return 0;
    if (m_record && m_bTakenBack && Swap(*layer, false, context)) {
        m_bTakenBack = false;
        m_recutBounds = InvalidateShape(*layer, context);
        m_pRecut = layer;
        return 1;
    }
    RunRecut(context, true);
    return 1;
}

void kCmdRecalcStreets::Undo(kIntContext& context)
{
    if (!TakeBack(context))
        Recut(context);
}

bool kCmdRecalcStreets::TakeBack(kIntContext& context)
{
    kShape* first = FindFirst();
    kLayer* layer = first ? first->AsLayer() : nullptr;
    if (m_record && !m_bTakenBack && layer && Swap(*layer, true, context)) {
        m_bTakenBack = true;
        return true;
    }
    m_record.reset();
    return false;
}

void kCmdRecalcStreets::Recut(kIntContext& context)
{
    m_pRecut = nullptr;
    RunRecut(context, false);
}

kLayer* kCmdRecalcStreets::RunRecut(kIntContext& context, bool record)
{
    m_record.reset();
    m_bTakenBack = false;
    kShape* first = FindFirst();
    kStreetsLayer* streets = kStreetsLayer::Of(first);
    kLayer* layer = first ? first->AsLayer() : nullptr;
    if (!streets || !layer)
        return nullptr;
    layer->DiscardCaches();
    Sdc* dc = context.GetSdc();
    SRect bounds;
    if (dc)
        layer->GetBoundsWithHandles(bounds, *dc, false);
    else
        layer->GetBounds(bounds);
    context.Invalidate(bounds);

    const kScale* scale = dc ? &dc->m_scale : m_pRoot ? &m_pRoot->GetScale() : nullptr;
    if (scale && record)
        m_record = RecordedRebuild(*streets, *layer, *scale);
    else if (scale)
        streets->RecalcIntersections(*scale);
    // The bounds are kept for the group that runs the re-cut.
    m_recutBounds = InvalidateShape(*layer, context);
    m_pRecut = layer;
    return layer;
}

bool kCmdRecalcStreets::Swap(kLayer& layer, bool toBefore, kIntContext& context)
{
    InvalidateShape(layer, context);
    if (!m_record->PutBack(layer, toBefore))
        return false;
    layer.DiscardCaches();
    // The layer's next re-cut works everything out again.
    if (kStreetsLayer* streets = kStreetsLayer::Of(&layer))
        streets->ForgetLastRebuild();
    InvalidateShape(layer, context);
    return true;
}
