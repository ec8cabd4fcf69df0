#pragma once
// Puts a new shape into a layer. The path is the layer's path followed by a placeholder;
// the first Do appends the shape under a new id and puts that id in the path, so that
// Undo takes it out and a redo puts it back at its place under the same id. The command
// holds the shape exactly while it is not in the layer.
#include "kCmd.h"
#include "kShape.h"

class kCmdAddShape : public kCmd
{
    DECLARE_DYNAMIC(kCmdAddShape)
public:
    // "Add %s": the name of a step that adds a shape of a kind the string table names.
    static constexpr UINT kStrAddShape = 231;
    // Takes the shape; an empty name becomes "Add " and the shape's kind.
    kCmdAddShape(kDrawing* root, const kIndexPath& path, kShape* shape, int select, int clearSelection,
                 std::string name);
    // Deletes a shape still held.
    ~kCmdAddShape() override;

    int Do(kIntContext& context) override;
    void Undo(kIntContext& context) override;
    // The shape itself goes and comes back under its id.
    bool UndoRestoresWhole() const override;
    // Replayed by itself; the layer's members and counter are staged too.
    void Stage(kChangeSet& changes) override;

    // The shape while the command holds it, else null.
    kShape* GetShape() const { return m_pShape.get(); }
    // Gives up the shape it holds (the caller owns it); null while the layer has it.
    kShape* ReleaseShape() { return m_pShape.release(); }

private:
    std::unique_ptr<kShape> m_pShape;
    int m_bSelect;
    int m_bClearSelection;
    int m_bInsertedBefore = 0;
    // The id of the member it came out before, 0 for the end.
    int m_nPosition = 0;
};
