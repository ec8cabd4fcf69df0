#include "kCmdRecalcStreets.h"

#include "kDrawing.h"
#include "kLayer.h"
#include "kStreetsLayer.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"

IMPLEMENT_DYNAMIC(kCmdRecalcStreets, kCmd)

kCmdRecalcStreets::kCmdRecalcStreets(kDrawing* root, const kIndexPath& path, std::string name)
    : kCmd(root, path, std::move(name))
{
}

int kCmdRecalcStreets::Do(kIntContext& context)
{
    m_pRecut = nullptr;
    kShape* layer = FindFirst();
    kStreetsLayer* streets = kStreetsLayer::Of(layer);
    if (!streets)
        return 0;
    kIndexPath selected;
    if (layer->AddIdTo(selected) && m_pRoot) {
        if (kShape* shape = m_pRoot->FindByPath(selected, 0, static_cast<int>(selected.size())))
            shape->DiscardCaches();
    }
    Sdc* dc = context.GetSdc();
    SRect bounds;
    if (dc)
        layer->GetBoundsWithHandles(bounds, *dc, false);
    else
        layer->GetBounds(bounds);
    context.Invalidate(bounds);
    if (dc)
        streets->RecalcIntersections(dc->m_scale);
    else if (m_pRoot)
        streets->RecalcIntersections(m_pRoot->GetScale());
    // The bounds are kept for the group that runs the re-cut.
    m_recutBounds = InvalidateShape(*layer, context);
    m_pRecut = layer;
    return 1;
}

void kCmdRecalcStreets::Undo(kIntContext& context)
{
    Do(context);
}
