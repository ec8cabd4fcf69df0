#include "kCmdAddShape.h"

#include "kChangeSet.h"
#include "kDrawing.h"
#include "kLayer.h"
#include "platform/services/StringTable.h"

IMPLEMENT_DYNAMIC(kCmdAddShape, kCmd)

kCmdAddShape::kCmdAddShape(kDrawing* root, const kIndexPath& path, kShape* shape, int select, int clearSelection,
                           std::string name)
    : kCmd(root, path, std::move(name)), m_pShape(shape), m_bSelect(select), m_bClearSelection(clearSelection)
{
    // A shape a tool finished comes without a name: the Undo item names the kind added
    // ("Add Text Box") where the string table has a name for it.
    if (m_strName.empty() && m_pShape) {
        const std::string kind = LoadString(static_cast<UINT>(m_pShape->ClassCode()));
        const std::string format = LoadString(kStrAddShape);
        const std::size_t slot = format.find("%s");
        if (m_pShape->ClassCode() > 0 && !kind.empty() && slot != std::string::npos)
            m_strName = format.substr(0, slot) + kind + format.substr(slot + 2);
    }
}

kCmdAddShape::~kCmdAddShape() = default;

int kCmdAddShape::Do(kIntContext& context)
{
    if (!m_pShape)
        return 0;
    kShape* parent = FindParent();
    kLayer* layer = parent ? parent->AsLayer() : nullptr;
    if (!layer || m_path.empty())
        return 0;
    if (m_bClearSelection)
        layer->ClearSelection(context);
    kShape* shape = m_pShape.get();
    if (m_bInsertedBefore) {
        // Back to its former place under the id it had; a layer that holds that id
        // already refuses it, and the shape stays ours.
        if (!layer->InsertShape(shape, m_nPosition))
            return 0;
    } else {
        if (m_pRoot)
            shape->GetStyle().MergeFrom(m_pRoot->GetStyle());
        layer->AddShape(shape, m_bSelect != 0);
        m_bInsertedBefore = 1;
    }
    m_pShape.release();
    m_path.back() = static_cast<DWORD>(shape->GetId());
    InvalidateShape(*shape, context);
    shape->DiscardCaches();
    return 1;
}

void kCmdAddShape::Undo(kIntContext& context)
{
    kShape* parent = FindParent();
    kLayer* layer = parent ? parent->AsLayer() : nullptr;
    if (!layer)
        return;
    m_pShape.reset();
    int position = 0;
    m_pShape.reset(layer->RemoveShape(static_cast<int>(GetLastId()), position));
    if (m_pShape) {
        m_nPosition = position;
        InvalidateShape(*m_pShape, context);
    }
}

bool kCmdAddShape::UndoRestoresWhole() const
{
    return true;
}

void kCmdAddShape::Stage(kChangeSet& changes)
{
    changes.Reorder(kIndexPath(m_path.begin(), m_path.end() - (m_path.empty() ? 0 : 1)));
    kCmd::Stage(changes);
}
