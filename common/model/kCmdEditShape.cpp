/*
 * Runs the inherited property sheet with full mementos and adds a figure copy on OK. The base
 * calls AfterAccept after it has copied the style and before it takes the after memento, so a redo
 * brings the copied figure back as well.
 */
#include "kCmdEditShape.h"

#include "kDrawing.h"
#include "kFigureCopy.h"
#include "kShape.h"
#include "common/application/kEnvironment.h"
#include "platform/services/CSeam.h"

IMPLEMENT_DYNAMIC(kCmdEditShape, kCmdEditStyle)

namespace {

// OK of a closed shape's sheet reaches it; without it a changed corner radius is lost.
const CSeam g_editShapeSeam("the figure a closed shape's sheet changed", CSeam::kAlways, {}, kEnvironment::Lacks<kFigureCopy>);

} // namespace

kCmdEditShape::kCmdEditShape(kDrawing* root, const kIndexPath& path, std::string title, std::vector<UINT> pageIds,
                             std::string name)
    : kCmdEditStyle(root, path, std::move(title), std::move(pageIds), std::move(name), MementoKind::Full)
{
}

void kCmdEditShape::AfterAccept(kShape& target, kShape& preview)
{
    kFigureCopy* copy = m_pRoot ? m_pRoot->Environment().Find<kFigureCopy>() : nullptr;
    // Without the service, or when either shape is of another class, the figure is left alone and
    // the style change still stands.
    if (copy && IsOfClassNamed(target, "kCfWrap") && IsOfClassNamed(preview, "kCfWrap"))
        copy->CopyFigure(target, preview);
}

bool kCmdEditShape::UndoRestoresWhole() const
{
    return true;
}
