#pragma once
// Erase & Start Over: the drawing becomes a copy of a chosen template (or of a new
// default drawing). Undo and redo swap full mementos of the whole drawing.
#include "kCmd.h"
#include <functional>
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

    // Loads a drawing file as a document and hands over the first drawing of its
    // workbook; null when the file does not load or holds no drawing. The document
    // layer installs it; without one no template loads. The drawing read lives in the
    // environment given (the one of the drawing it replaces).
    using TemplateLoader =
        std::function<std::unique_ptr<kDrawing>(kEnvironment& environment, const std::string& path)>;
    static void SetTemplateLoader(TemplateLoader loader);

private:
    // The chooser and the copy; true when the drawing was replaced.
    bool ChooseTemplate(kIntContext& context, kDrawing& root);
    // The remembered layer becomes current again and the view is fitted afresh.
    void AfterRestore(kIntContext& context, kDrawing& root, const std::string& layerName);

    kMemento m_before;
    kMemento m_after;
};
