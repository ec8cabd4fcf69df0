/*
 * Takes a member out of its layer and puts it back, handing ownership of the shape to and fro.
 * While m_pRemoved is set the command owns the shape; when it is null, Undo has nothing to do.
 */
#include "kCmdDelete.h"

#include "kChangeSet.h"
#include "kLayer.h"

IMPLEMENT_DYNAMIC(kCmdDelete, kCmd)

kCmdDelete::kCmdDelete(kDrawing* root, const kIndexPath& path, std::string name)
    : kCmd(root, path, std::move(name))
{
}

kCmdDelete::~kCmdDelete() = default;

int kCmdDelete::Do(kIntContext& context)
{
    kShape* parent = FindParent();
    kLayer* layer = parent ? parent->AsLayer() : nullptr;
    if (!layer)
        return 0;
    int position = 0;
    std::unique_ptr<kShape> removed(layer->RemoveShape(static_cast<int>(GetLastId()), position));
    if (!removed)
        return 0;
    m_nPosition = position;
    InvalidateShape(*removed, context);
    removed->DiscardCaches();
    m_pRemoved = std::move(removed);
    return 1;
}

void kCmdDelete::Undo(kIntContext& context)
{
    if (!m_pRemoved)
        return;
    kShape* parent = FindParent();
    kLayer* layer = parent ? parent->AsLayer() : nullptr;
    if (!layer)
        return;
    kShape* shape = m_pRemoved.get();
    // A layer that holds the id already refuses the shape, which then stays ours.
    if (!layer->InsertShape(shape, m_nPosition))
        return;
    // Given up only once the layer has accepted the shape; released earlier, a refused shape would
    // have no owner.
    m_pRemoved.release();
    InvalidateShape(*shape, context);
}

bool kCmdDelete::UndoRestoresWhole() const
{
    return true;
}

void kCmdDelete::Stage(kChangeSet& changes)
{
    // Dropping the last element names the layer: {3, 7} gives {3}. An empty path steps back by 0,
    // since going before its begin would be undefined.
    changes.Reorder(kIndexPath(m_path.begin(), m_path.end() - (m_path.empty() ? 0 : 1)));
    kCmd::Stage(changes);
}
