#pragma once
// Moves a member of a layer to the end of the list (drawn last). Undo puts it back at
// its former position. The path names a direct member of a layer.
#include "kCmd.h"

class kLayer;

class kCmdBringToFront : public kCmd
{
    DECLARE_DYNAMIC(kCmdBringToFront)
public:
    kCmdBringToFront(kDrawing* root, const kIndexPath& path, std::string name);

    int Do(kIntContext& context) override;
    void Undo(kIntContext& context) override;
    // The target is not changed, only put back in its place.
    bool UndoRestoresWhole() const override;

protected:
    // Moves the member; returns its former position.
    virtual int Reorder(kLayer& layer, int id);
    // The layer holding the target; null when the parent is missing or no layer.
    kLayer* FindLayer();

private:
    // The id of the member it stood before, 0 for the end.
    int m_nPosition = 0;
};
