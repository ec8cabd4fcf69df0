#pragma once
// Erase & Start Over: the drawing becomes a copy of a chosen template (or of a new
// default drawing), loaded through the template loader of the drawing's environment. Undo
// and redo swap full mementos of the whole drawing.
#include "kCmd.h"
#include <memory>
#include <string>

class kDrawing;
class kEnvironment;

class kCmdSelectTemplate : public kCmd
{
    DECLARE_DYNAMIC(kCmdSelectTemplate)
public:
    // The view command posted after the drawing changed.
    static constexpr UINT kWmCommand = 0x0111;

    kCmdSelectTemplate(kDrawing* root, const kIndexPath& path, std::string name);

    // The first time runs the chooser: 0 when cancelled or when nothing could be
    // loaded or made.
    int Do(kIntContext& context) override;
    void Undo(kIntContext& context) override;
    // Images of the whole drawing, before and after.
    bool UndoRestoresWhole() const override;

private:
    // The chooser and the copy; true when the drawing was replaced.
    bool ChooseTemplate(kIntContext& context, kDrawing& root);
    // The remembered layer becomes current again and the view is fitted afresh.
    void AfterRestore(kIntContext& context, kDrawing& root, const std::string& layerName);

    kMemento m_before;
    kMemento m_after;
};
