/*
 * Turns the target about a fixed centre and keeps its earlier geometry in m_geometry, which Undo
 * puts back instead of turning by the negative angle, so no rounding errors build up.
 */
#include "kCmdRotate.h"

#include "kShape.h"

IMPLEMENT_DYNAMIC(kCmdRotate, kCmd)

kCmdRotate::kCmdRotate(kDrawing* root, const kIndexPath& path, double angle, const SPoint& centre,
                       std::string name)
    : kCmd(root, path, std::move(name)), m_dAngle(angle), m_centre(centre)
{
}

int kCmdRotate::Do(kIntContext& context)
{
    return ApplyKeepingGeometry(context, m_geometry, [this](kShape& shape) { shape.Rotate(m_dAngle, m_centre); });
}

void kCmdRotate::Undo(kIntContext& context)
{
    RestoreGeometry(context, m_geometry);
}

bool kCmdRotate::UndoRestoresWhole() const
{
    return false;
}
