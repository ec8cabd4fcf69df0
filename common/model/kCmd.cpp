/*
 * Gives commands their common base: neutral defaults for the virtual steps, lookup of shapes by id
 * path, and helpers that save a shape's state as a memento and put it back. The helpers that apply
 * or take back a change find the target afresh, drop its caches and invalidate its bounds before
 * and after the change, so that both the old and the new area are repainted. Derived commands
 * build their Do, Undo and Stage from these helpers.
 */
#include "kCmd.h"

#include "kChangeSet.h"
#include "kDrawing.h"
#include "kShape.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "platform/base/CRuntimeClass.h"

IMPLEMENT_DYNAMIC(kCmd, CObject)

kCmd::kCmd(kDrawing* root, const kIndexPath& path, std::string name)
    : m_pRoot(root), m_path(path), m_strName(std::move(name))
{
}

kCmd::~kCmd() = default;

void kCmd::Serialize(CArchive&) {}

int kCmd::Do(kIntContext&)
{
    return 0;
}

void kCmd::Undo(kIntContext&) {}

int kCmd::CanMerge(kCmd&)
{
    return 0;
}

void kCmd::Merge(kCmd&) {}

bool kCmd::UndoRestoresWhole() const
{
    return false;
}

void kCmd::Stage(kChangeSet& changes)
{
    if (UndoRestoresWhole())
        changes.Command(*this);
    else
        changes.Modify(m_path);
}

bool kCmd::IsRecalculation() const
{
    return false;
}

const kShape* kCmd::KnownBounds(SRect&) const
{
    return nullptr;
}

kShape* kCmd::FindTarget()
{
    if (!m_pRoot)
        return nullptr;
    return m_pRoot->FindByPath(m_path, 0, static_cast<int>(m_path.size()));
}

kShape* kCmd::FindParent()
{
    if (!m_pRoot || m_path.empty())
        return nullptr;
    // Stopping one element short gives the container: for {3, 7, 9} the range 0 to 2 covers 3 and
    // 7. A path of one element leaves the range 0 to 0, the same request FindTarget makes for an
    // empty path.
    return m_pRoot->FindByPath(m_path, 0, static_cast<int>(m_path.size()) - 1);
}

kShape* kCmd::FindFirst()
{
    if (!m_pRoot || m_path.empty())
        return nullptr;
    return m_pRoot->FindByPath(m_path, 0, 1);
}

DWORD kCmd::GetLastId() const
{
    return m_path.empty() ? 0 : m_path.back();
}

SRect kCmd::InvalidateShape(kShape& shape, kIntContext& context)
{
    SRect bounds;
    // Bounds with handles are worked out against a device context; without one the plain bounds
    // are invalidated and returned instead.
    if (Sdc* dc = context.GetSdc())
        shape.GetBoundsWithHandles(bounds, *dc, true);
    else
        shape.GetBounds(bounds);
    context.Invalidate(bounds);
    return bounds;
}

kMemento kCmd::TakeMemento(kShape& shape, MementoKind kind)
{
    switch (kind) {
    case MementoKind::Full:
        return kMemento(shape.SaveState());
    case MementoKind::Geometry:
        return kMemento(shape.SaveGeometry());
    case MementoKind::Style:
        return kMemento(shape.GetStyle().SaveStyleState());
    }
    // Reached only for a value outside the enumeration; RestoreMemento skips the null block.
    return nullptr;
}

void kCmd::RestoreMemento(kShape& shape, MementoKind kind, const kMemento& memento)
{
    if (!memento)
        return;
    switch (kind) {
    case MementoKind::Full:
        shape.RestoreState(memento.get());
        break;
    case MementoKind::Geometry:
        shape.RestoreGeometry(memento.get());
        break;
    case MementoKind::Style:
        shape.GetStyle().RestoreStyleState(memento.get());
        break;
    }
}

kShape* kCmd::UndoToBefore(kIntContext& context, MementoKind kind, const kMemento& before, kMemento& after,
                           const std::function<void(kShape&)>& afterRestore)
{
    kShape* target = FindTarget();
    if (!target)
        return nullptr;
    target->DiscardCaches();
    // Must come before the restore below, which overwrites the changed state. A memento already
    // held is kept, so a later undo takes no new one.
    if (!after)
        after = TakeMemento(*target, kind);
    if (before) {
        InvalidateShape(*target, context);
        RestoreMemento(*target, kind, before);
        // Runs before the second invalidation, so that bounds the hook changes are covered too.
        if (afterRestore)
            afterRestore(*target);
        InvalidateShape(*target, context);
    }
    // Also returned when the before memento is null, so a non-null result does not prove that
    // anything was restored.
    return target;
}

int kCmd::ApplyKeepingGeometry(kIntContext& context, kMemento& geometry,
                               const std::function<void(kShape&)>& apply)
{
    kShape* target = FindTarget();
    if (!target)
        return 0;
    target->DiscardCaches();
    // A memento already held stays, so a redo does not replace the starting geometry.
    if (!geometry)
        geometry = TakeMemento(*target, MementoKind::Geometry);
    InvalidateShape(*target, context);
    apply(*target);
    InvalidateShape(*target, context);
    return 1;
}

void kCmd::StageChangedGeometry(kChangeSet& changes, const kMemento& before, const kIndexPath& holder)
{
    kShape* target = FindTarget();
    if (!target || !before) {
        changes.Modify(holder);
        return;
    }
    // The creator's change is already in the shape. Its geometry is saved here, the old one is put
    // in, and Modify has to run between the two restores to meet the shape as it was. Caches are
    // dropped before each restore, so that none outlives the geometry it was made from.
    const kMemento now = TakeMemento(*target, MementoKind::Geometry);
    target->DiscardCaches();
    RestoreMemento(*target, MementoKind::Geometry, before);
    changes.Modify(holder);
    target->DiscardCaches();
    RestoreMemento(*target, MementoKind::Geometry, now);
}

void kCmd::RestoreGeometry(kIntContext& context, const kMemento& geometry)
{
    kShape* target = FindTarget();
    if (!target || !geometry)
        return;
    target->DiscardCaches();
    InvalidateShape(*target, context);
    RestoreMemento(*target, MementoKind::Geometry, geometry);
    InvalidateShape(*target, context);
}
