#include "kCmdEditShape.h"

#include "kShape.h"
#include "platform/services/CSeam.h"

IMPLEMENT_DYNAMIC(kCmdEditShape, kCmdEditStyle)

namespace {

kCmdEditShape::FigureCopy g_figureCopy = nullptr;
// OK of a closed shape's sheet reaches it; without it a changed corner radius is lost.
const CSeam g_editShapeSeam("the figure a closed shape's sheet changed", CSeam::kAlways, {}, [](const IServiceScope&) { return g_figureCopy == nullptr; });

} // namespace

kCmdEditShape::kCmdEditShape(kDrawing* root, const kIndexPath& path, std::string title, std::vector<UINT> pageIds,
                             std::string name)
    : kCmdEditStyle(root, path, std::move(title), std::move(pageIds), std::move(name), MementoKind::Full)
{
}

kCmdEditShape::FigureCopy kCmdEditShape::SetFigureCopy(FigureCopy copy)
{
    FigureCopy previous = g_figureCopy;
    g_figureCopy = copy;
    return previous;
}

void kCmdEditShape::AfterAccept(kShape& target, kShape& preview)
{
    if (g_figureCopy && IsOfClassNamed(target, "kCfWrap") && IsOfClassNamed(preview, "kCfWrap"))
        g_figureCopy(target, preview);
}

bool kCmdEditShape::UndoRestoresWhole() const
{
    return true;
}
