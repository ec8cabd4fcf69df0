#pragma once
// Moves a member of a layer to the front of the list (drawn first). Undo, shared with
// kCmdBringToFront, puts it back at its former position.
#include "kCmdBringToFront.h"

class kCmdSendToBack : public kCmdBringToFront
{
    DECLARE_DYNAMIC(kCmdSendToBack)
public:
    kCmdSendToBack(kDrawing* root, const kIndexPath& path, std::string name);
    // The target is not changed, only put back in its place.
    bool UndoRestoresWhole() const override;

protected:
    int Reorder(kLayer& layer, int id) override;
};
