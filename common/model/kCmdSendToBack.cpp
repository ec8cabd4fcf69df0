/*
 * Plugs SendToBack into the inherited command as its reordering step; the base class does the rest
 * of the work.
 */
#include "kCmdSendToBack.h"

#include "kLayer.h"

IMPLEMENT_DYNAMIC(kCmdSendToBack, kCmdBringToFront)

kCmdSendToBack::kCmdSendToBack(kDrawing* root, const kIndexPath& path, std::string name)
    : kCmdBringToFront(root, path, std::move(name))
{
}

int kCmdSendToBack::Reorder(kLayer& layer, int id)
{
    return layer.SendToBack(id);
}

bool kCmdSendToBack::UndoRestoresWhole() const
{
    return true;
}
