/*
 * Sets the drawing's selection from the path; no earlier selection is recorded, so Undo can only
 * clear it.
 */
#include "kCmdSelectShape.h"

#include "kDrawing.h"

IMPLEMENT_DYNAMIC(kCmdSelectShape, kCmd)

kCmdSelectShape::kCmdSelectShape(kDrawing* root, const kIndexPath& path, std::string name)
    : kCmd(root, path, std::move(name))
{
}

int kCmdSelectShape::Do(kIntContext& context)
{
    if (!m_pRoot)
        return 0;
    // The whole path is passed, so nested shapes can be named.
    m_pRoot->SelectByPath(m_path, context);
    return 1;
}

void kCmdSelectShape::Undo(kIntContext& context)
{
    if (m_pRoot)
        m_pRoot->ClearSelection(context);
}

bool kCmdSelectShape::UndoRestoresWhole() const
{
    return true;
}
