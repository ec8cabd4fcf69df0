#include "kCmdDrag.h"

#include "kShape.h"
#include "platform/services/CSeam.h"

IMPLEMENT_DYNAMIC(kCmdDrag, kCmd)

namespace {

kCmdDrag::StreetLayout g_streetLayout = nullptr;

// A street dragged by its grips is laid out again through it.
const CSeam g_seam("the streets' layout after a drag", CSeam::kAlways, {}, [] { return g_streetLayout == nullptr; });

} // namespace

kCmdDrag::kCmdDrag(kDrawing* root, const kIndexPath& path, HGLOBAL before, std::string name)
    : kCmd(root, path, std::move(name)), m_before(before)
{
}

kCmdDrag::StreetLayout kCmdDrag::SetStreetLayout(StreetLayout layout)
{
    StreetLayout previous = g_streetLayout;
    g_streetLayout = layout;
    return previous;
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
    if (g_streetLayout)
        g_streetLayout(*parent);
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
