#pragma once
// Takes a member out of its layer; the command holds it while it is out, so that Undo
// puts it back at its former place under its old id. The path names a direct member of
// a layer.
#include "kCmd.h"
#include "kShape.h"

class kCmdDelete : public kCmd
{
    DECLARE_DYNAMIC(kCmdDelete)
public:
    kCmdDelete(kDrawing* root, const kIndexPath& path, std::string name);
    // Deletes a removed shape still held.
    ~kCmdDelete() override;

    int Do(kIntContext& context) override;
    void Undo(kIntContext& context) override;
    // The shape itself comes back under its id, where it stood.
    bool UndoRestoresWhole() const override;
    // Replayed by itself; the layer's members and counter are staged too.
    void Stage(kChangeSet& changes) override;

private:
    std::unique_ptr<kShape> m_pRemoved;
    // The id of the member that followed it, 0 for the end.
    int m_nPosition = 0;
};
