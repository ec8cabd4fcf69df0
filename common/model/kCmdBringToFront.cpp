/*
 * Moves a member within its layer through Reorder, the one step a derived command can replace. Do
 * keeps the position Reorder returns and Undo hands it to MoveShapeTo, so Undo relies on a Do
 * before it.
 */
#include "kCmdBringToFront.h"

#include "kLayer.h"

IMPLEMENT_DYNAMIC(kCmdBringToFront, kCmd)

kCmdBringToFront::kCmdBringToFront(kDrawing* root, const kIndexPath& path, std::string name)
    : kCmd(root, path, std::move(name))
{
}

kLayer* kCmdBringToFront::FindLayer()
{
    kShape* parent = FindParent();
    return parent ? parent->AsLayer() : nullptr;
}

int kCmdBringToFront::Reorder(kLayer& layer, int id)
{
    return layer.BringToFront(id);
}

int kCmdBringToFront::Do(kIntContext& context)
{
    kLayer* layer = FindLayer();
    if (!layer)
        return 0;
    m_nPosition = Reorder(*layer, static_cast<int>(GetLastId()));
    // The path holds ids, not positions, so it still names the same shape after the move.
    if (kShape* target = FindTarget())
        InvalidateShape(*target, context);
    return 1;
}

void kCmdBringToFront::Undo(kIntContext& context)
{
    kLayer* layer = FindLayer();
    if (!layer)
        return;
    layer->MoveShapeTo(static_cast<int>(GetLastId()), m_nPosition);
    if (kShape* target = FindTarget())
        InvalidateShape(*target, context);
}

bool kCmdBringToFront::UndoRestoresWhole() const
{
    return true;
}
