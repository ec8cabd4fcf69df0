#include "kCmdMorphShape.h"

#include "kShape.h"

IMPLEMENT_DYNAMIC(kCmdMorphShape, kCmd)

kCmdMorphShape::kCmdMorphShape(kDrawing* root, const kIndexPath& path, HGLOBAL before, std::string name)
    : kCmd(root, path, std::move(name)), m_before(before)
{
}

int kCmdMorphShape::Do(kIntContext& context)
{
    kShape* target = FindTarget();
    if (!target)
        return 0;
    target->DiscardCaches();
    InvalidateShape(*target, context);
    if (m_after) {
        RestoreMemento(*target, MementoKind::Full, m_after);
        InvalidateShape(*target, context);
    }
    target->PushStyleToChildren();
    return 1;
}

void kCmdMorphShape::Undo(kIntContext& context)
{
    // The full memento holds the members' styles as they were: pushing the style down
    // again would change members that never had it (a street's intersection areas, the
    // components of a street that never had a step), and the drawing would no longer
    // read as before the step.
    UndoToBefore(context, MementoKind::Full, m_before, m_after);
}

bool kCmdMorphShape::UndoRestoresWhole() const
{
    return true;
}
