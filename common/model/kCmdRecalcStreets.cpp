#include "kCmdRecalcStreets.h"

#include "kDrawing.h"
#include "kLayer.h"
#include "kStreetsLayer.h"
#include "common/application/kEnvironment.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"

#include <utility>

IMPLEMENT_DYNAMIC(kCmdRecalcStreets, kCmd)

kCmdRecalcStreets::kCmdRecalcStreets(kDrawing* root, const kIndexPath& path, std::string name)
    : kCmd(root, path, std::move(name))
{
}

kCmdRecalcStreets::~kCmdRecalcStreets() = default;

int kCmdRecalcStreets::Do(kIntContext& context)
{
    kChangeSet* changes = std::exchange(m_pChanges, nullptr);
    m_pRecut = nullptr;
    kShape* first = FindFirst();
    kStreetsLayer* streets = kStreetsLayer::Of(first);
    kLayer* layer = first ? first->AsLayer() : nullptr;
    if (!streets || !layer)
        return 0;
    Sdc* dc = context.GetSdc();
    const kScale* scale = dc ? &dc->m_scale : m_pRoot ? &m_pRoot->GetScale() : nullptr;
    // A staged re-cut drops the members' caches on its own way over them; they go
    // first where the layer is read before it.
    if (!changes || !scale || context.Repaints())
        streets->DiscardCachesBeforeRecut(changes != nullptr);
    // Where the layer stood before the re-cut is repainted; a big layer's bounds are
    // worked out only for a context that repaints.
    if (context.Repaints()) {
        SRect bounds;
        if (dc)
            layer->GetBoundsWithHandles(bounds, *dc, false);
        else
            layer->GetBounds(bounds);
        context.Invalidate(bounds);
    }

    if (scale) {
        // The setbacks are the drawing's, as it would read them itself.
        kSettings& settings = (m_pRoot ? m_pRoot->Environment() : context.Environment()).Settings();
        if (changes)
            streets->RecalcIntersectionsStaged(*scale, settings, *changes,
                                               kIndexPath(m_path.begin(), m_path.begin() + 1));
        else
            streets->RecalcIntersections(*scale, settings);
    }
    // The bounds are kept for the group that runs the re-cut. Without a context that
    // draws they are those the layer's own bounds give, which the re-cut may know.
    if (scale && !dc && streets->TakeBoundsAfterRecut(m_recutBounds))
        context.Invalidate(m_recutBounds);
    else
        m_recutBounds = InvalidateShape(*layer, context);
    m_pRecut = layer;
    return 1;
}

void kCmdRecalcStreets::Undo(kIntContext& context)
{
    Do(context);
}

bool kCmdRecalcStreets::UndoRestoresWhole() const
{
    return false;
}

void kCmdRecalcStreets::Stage(kChangeSet& changes)
{
    m_pChanges = &changes;
}

bool kCmdRecalcStreets::IsRecalculation() const
{
    return true;
}

const kShape* kCmdRecalcStreets::KnownBounds(SRect& bounds) const
{
    bounds = m_recutBounds;
    return m_pRecut;
}
