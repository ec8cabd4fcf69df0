#pragma once
// The text editor of a shape inside a layer. The editor works on the shape while it is
// open; Cancel puts the style chain back. Undo and redo swap style mementos.
#include "kCmd.h"

class kCmdEditText : public kCmd
{
    DECLARE_DYNAMIC(kCmdEditText)
public:
    kCmdEditText(kDrawing* root, const kIndexPath& path, std::string name);

    // The first time runs the editor: 0 when cancelled or when the path names no shape
    // inside a layer.
    int Do(kIntContext& context) override;
    void Undo(kIntContext& context) override;
    // The style, which holds the text, comes back.
    bool UndoRestoresWhole() const override;

private:
    // A box left without text and without visible line or fill gets a black line.
    void KeepEmptyBoxVisible(kShape& target);

    kMemento m_before;
    kMemento m_after;
};
