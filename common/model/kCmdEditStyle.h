#pragma once
// The property sheet of a shape, a layer or the drawing. The pages edit a preview copy;
// on OK the target's style chain becomes the preview's. Undo and redo swap style
// mementos.
#include "kCmd.h"
#include "platform/base/WinTypes.h"
#include <vector>

class kShape;

class kCmdEditStyle : public kCmd
{
    DECLARE_DYNAMIC(kCmdEditStyle)
public:
    // Page ids, in the order shown: 94 interior, 96 border, 7031 text, 7046 annotation.
    enum : UINT { kInteriorPage = 94, kBorderPage = 96, kTextPage = 7031, kAnnotationPage = 7046 };
    // The side of the preview square made for a drawing or a layer.
    static constexpr int kPreviewSide = 500;

    kCmdEditStyle(kDrawing* root, const kIndexPath& path, std::string title, std::vector<UINT> pageIds,
                  std::string name);

    // The first time runs the sheet: 0 when cancelled or when the target or the
    // drawing is missing. Later it restores the after memento.
    int Do(kIntContext& context) override;
    void Undo(kIntContext& context) override;
    // The style comes back with what it passed to the children.
    bool UndoRestoresWhole() const override;

    const std::string& GetTitle() const { return m_strTitle; }
    const std::vector<UINT>& GetPageIds() const { return m_pageIds; }

protected:
    kCmdEditStyle(kDrawing* root, const kIndexPath& path, std::string title, std::vector<UINT> pageIds,
                  std::string name, MementoKind kind);
    // After OK, once the after memento is taken. Nothing here.
    virtual void AfterAccept(kShape& target, kShape& preview);

private:
    int RunSheet(kIntContext& context, kShape& target);

    std::string m_strTitle;
    std::vector<UINT> m_pageIds;
    MementoKind m_kind;
    kMemento m_before;
    kMemento m_after;
    // A layer passes its style on to its members and the drawing to its layers, which
    // keep what they take: their states before and after, so that undo and redo give
    // them back as well.
    struct Passed
    {
        int layerId = 0;
        kMemento style;   // a layer's own style (when the drawing is the target)
        kMemento members; // the layer's members
    };
    std::vector<Passed> TakePassed(kShape& target);
    void RestorePassed(kShape& target, const std::vector<Passed>& states);

    std::vector<Passed> m_passedBefore;
    std::vector<Passed> m_passedAfter;
};
