/*
 * Applies the matrix through ApplyKeepingGeometry, which is handed m_geometry, and undoes by
 * passing that same memento to RestoreGeometry, so no inverse matrix is ever needed.
 */
#include "kCmdTransform.h"

#include "kShape.h"

IMPLEMENT_DYNAMIC(kCmdTransform, kCmd)

kCmdTransform::kCmdTransform(kDrawing* root, const kIndexPath& path, const Matrix& matrix, std::string name)
    : kCmd(root, path, std::move(name)), m_matrix(matrix)
{
}

int kCmdTransform::Do(kIntContext& context)
{
    return ApplyKeepingGeometry(context, m_geometry, [this](kShape& shape) { shape.Transform(m_matrix); });
}

void kCmdTransform::Undo(kIntContext& context)
{
    RestoreGeometry(context, m_geometry);
}

bool kCmdTransform::UndoRestoresWhole() const
{
    return false;
}
