/*
 * Undoes and redoes an edit that was already made when the command was built, by swapping geometry
 * mementos. Until m_after holds a memento, Do restores nothing.
 */
#include "kCmdMorphPosition.h"

#include "kChangeSet.h"
#include "kShape.h"

IMPLEMENT_DYNAMIC(kCmdMorphPosition, kCmd)

kCmdMorphPosition::kCmdMorphPosition(kDrawing* root, const kIndexPath& path, HGLOBAL before, std::string name)
    : kCmd(root, path, std::move(name)), m_before(before)
{
}

int kCmdMorphPosition::Do(kIntContext& context)
{
    kShape* target = FindTarget();
    if (!target)
        return 0;
    target->DiscardCaches();
    if (m_after) {
        InvalidateShape(*target, context);
        // Invalidated before and after the restore, so that both the old and the new place are
        // repainted.
        RestoreMemento(*target, MementoKind::Geometry, m_after);
        InvalidateShape(*target, context);
    }
    return 1;
}

void kCmdMorphPosition::Undo(kIntContext& context)
{
    UndoToBefore(context, MementoKind::Geometry, m_before, m_after);
}

bool kCmdMorphPosition::UndoRestoresWhole() const
{
    return false;
}

void kCmdMorphPosition::Stage(kChangeSet& changes)
{
    StageChangedGeometry(changes, m_before, m_path);
}
