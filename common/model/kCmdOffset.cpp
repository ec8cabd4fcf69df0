/*
 * Moves the target by a stored offset and undoes that with the opposite move, so no memento is
 * kept. CanMerge decides whether a newer move continues this one, and Merge then adds it up.
 */
#include "kCmdOffset.h"

#include "kShape.h"
#include "common/geometry/GeometryHelpers.h"

IMPLEMENT_DYNAMIC(kCmdOffset, kCmd)

kCmdOffset::kCmdOffset(kDrawing* root, const kIndexPath& path, const SSize& offset, std::string name)
    : kCmd(root, path, std::move(name)), m_offset(offset)
{
}

int kCmdOffset::Do(kIntContext& context)
{
    kShape* target = FindTarget();
    if (!target)
        return 0;
    target->DiscardCaches();
    InvalidateShape(*target, context);
    target->MoveBy(m_offset);
    InvalidateShape(*target, context);
    return 1;
}

void kCmdOffset::Undo(kIntContext& context)
{
    kShape* target = FindTarget();
    if (!target)
        return;
    target->DiscardCaches();
    InvalidateShape(*target, context);
    target->MoveBy(SSize(-m_offset.dx, -m_offset.dy));
    InvalidateShape(*target, context);
}

int kCmdOffset::CanMerge(kCmd& newer)
{
    if (!newer.IsKindOf(RUNTIME_CLASS(kCmdOffset)))
        return 0;
    auto& other = static_cast<kCmdOffset&>(newer);
    kShape* target = FindTarget();
    if (!target || target != other.FindTarget())
        return 0;
    const SSize& a = m_offset;
    const SSize& b = other.m_offset;
    // The product is positive only for two nonzero moves with the same sign: 5 and 3 give 15 and
    // merge, 5 and -3 give -15 and do not. It is widened because two large int offsets could
    // overflow.
    const bool vertical = a.dx == 0 && b.dx == 0 && static_cast<long long>(a.dy) * b.dy > 0;
    const bool horizontal = a.dy == 0 && b.dy == 0 && static_cast<long long>(a.dx) * b.dx > 0;
    return vertical || horizontal ? 1 : 0;
}

void kCmdOffset::Merge(kCmd& newer)
{
    if (!CanMerge(newer))
        return;
    const SSize& b = static_cast<kCmdOffset&>(newer).m_offset;
    // Summed in the wider type and then limited to the int range; 5 and 3 become one move of 8.
    m_offset.dx = SaturateToInt(static_cast<long long>(m_offset.dx) + b.dx);
    m_offset.dy = SaturateToInt(static_cast<long long>(m_offset.dy) + b.dy);
}

bool kCmdOffset::UndoRestoresWhole() const
{
    return false;
}
