#include "kCmdDrag.h"

#include "kChangeSet.h"
#include "kDrawing.h"
#include "kShape.h"
#include "kStreetServices.h"
#include "common/application/kEnvironment.h"
#include "platform/services/CSeam.h"

IMPLEMENT_DYNAMIC(kCmdDrag, kCmd)

namespace {

// A street dragged by its grips is laid out again through them.
const CSeam g_dragSeam("the streets' layout after a drag", CSeam::kAlways, {}, kEnvironment::Lacks<kStreetServices>);

} // namespace

kCmdDrag::kCmdDrag(kDrawing* root, const kIndexPath& path, HGLOBAL before, std::string name, HGLOBAL wholeBefore)
    : kCmd(root, path, std::move(name)), m_before(before), m_wholeBefore(wholeBefore)
{
}

bool kCmdDrag::IsStreet(const kShape& shape)
{
    return IsOfClassNamed(shape, "kStrt");
}

void kCmdDrag::RelayStreet(kShape* parent)
{
    if (!parent || !IsStreet(*parent))
        return;
    parent->DiscardCaches();
    if (kStreetServices* streets = m_pRoot ? m_pRoot->Environment().Find<kStreetServices>() : nullptr)
        streets->LayOut(*parent);
}

void kCmdDrag::Stage(kChangeSet& changes)
{
    kShape* parent = FindParent();
    if (parent && IsStreet(*parent))
        StageChangedGeometry(changes, m_before, kIndexPath(m_path.begin(), m_path.end() - 1));
    else if (m_wholeBefore)
        StageWholeBefore(changes);
    else
        StageChangedGeometry(changes, m_before, m_path);
}

// The record from before the drag under the id the target has now (one dragged while it
// was being added took its id after the drag began), imaged, then the target as it is.
void kCmdDrag::StageWholeBefore(kChangeSet& changes)
{
    kShape* target = FindTarget();
    if (!target)
        return;
    const int id = target->GetId();
    const kMemento now = TakeMemento(*target, MementoKind::Full);
    target->DiscardCaches();
    RestoreMemento(*target, MementoKind::Full, m_wholeBefore);
    target->SetId(id);
    changes.Modify(m_path);
    target->DiscardCaches();
    RestoreMemento(*target, MementoKind::Full, now);
}

int kCmdDrag::Do(kIntContext& context)
{
    kShape* target = FindTarget();
    if (!target)
        return 0;
    kShape* parent = FindParent();
    target->DiscardCaches();
    if (m_after) {
        InvalidateShape(*target, context);
        RestoreMemento(*target, MementoKind::Geometry, m_after);
        if (parent)
            parent->DiscardCaches();
    }
    RelayStreet(parent);
    InvalidateShape(*target, context);
    return 1;
}

void kCmdDrag::Undo(kIntContext& context)
{
    UndoToBefore(context, MementoKind::Geometry, m_before, m_after, [this](kShape&) { RelayStreet(FindParent()); });
}

bool kCmdDrag::UndoRestoresWhole() const
{
    return false;
}
