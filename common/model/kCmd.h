#pragma once
// One undoable change of a drawing. A command never keeps a pointer to the shape it
// changes: it keeps the drawing and the index path of ids down to its target and finds
// the target again each time it runs, so it stays valid while shapes are removed,
// re-created from mementos or replaced by a restored drawing.
//
// Commands are made by the code that handles an edit, handed to the current kCmdGroup
// (which owns them from then on) and run, undone and merged only by that group. They are
// never written to a file.
#include "common/geometry/SRect.h"
#include "common/geometry/kIndexPath.h"
#include "platform/base/CObject.h"
#include "platform/base/GlobalMemory.h"
#include <functional>
#include <memory>
#include <string>

class kChangeSet;
class kDrawing;
class kIntContext;
class kShape;

// A memento block a command owns: freed with the command, never consumed by restoring.
struct MementoFree
{
    void operator()(HGLOBAL block) const { GlobalFree(block); }
};
using kMemento = std::unique_ptr<GlobalBlock, MementoFree>;

class kCmd : public CObject
{
    DECLARE_DYNAMIC(kCmd)
public:
    // The path is copied (as a rule the group's path stack at the time).
    kCmd(kDrawing* root, const kIndexPath& path, std::string name);
    ~kCmd() override;
    kCmd(const kCmd&) = delete;
    kCmd& operator=(const kCmd&) = delete;

    // Commands are not stored.
    void Serialize(CArchive& ar) override;
    // Applies the change in the context's window; nonzero means success. 0 here.
    virtual int Do(kIntContext& context);
    // Takes the change back. Nothing here.
    virtual void Undo(kIntContext& context);
    // Whether the newer command can be folded into this one. 0 here.
    virtual int CanMerge(kCmd& newer);
    // Folds the newer command into this one. Nothing here.
    virtual void Merge(kCmd& newer);
    // Whether Undo gives back the target whole, as it was before Do (not only its
    // geometry or a part of it). Each kind answers for itself; false here.
    virtual bool UndoRestoresWhole() const;
    // Before the first Do of a step, in its own phase of the step's change set: stages
    // what Do is about to change. Here a command whose undo gives back its target whole
    // is replayed by itself; of any other the set images the target.
    virtual void Stage(kChangeSet& changes);
    // A command that works out again what the step's other commands changed (the
    // streets' re-cut): a group runs only the first of these, after the others. False
    // here.
    virtual bool IsRecalculation() const;
    // The shape whose bounds the last Do left known, with those bounds; null here.
    virtual const kShape* KnownBounds(SRect& bounds) const;

    // The shape the whole path names; the drawing itself for an empty path.
    kShape* FindTarget();
    // The container of the target (a layer, or a shape holding members); null for an
    // empty path.
    kShape* FindParent();
    // The layer named by the first element; null for an empty path.
    kShape* FindFirst();
    // The target's id: the last element (0 for an empty path).
    DWORD GetLastId() const;
    // Invalidates the shape's bounds with handles in the context's window.
    // Gives back the rectangle it invalidated.
    SRect InvalidateShape(kShape& shape, kIntContext& context);

    kDrawing* GetRoot() const { return m_pRoot; }
    const kIndexPath& GetPath() const { return m_path; }
    // The text shown after "Undo " or "Redo ".
    const std::string& GetName() const { return m_strName; }

protected:
    // What part of a shape a memento holds.
    enum class MementoKind { Full, Geometry, Style };
    // A new block of that part; null when none can be made.
    static kMemento TakeMemento(kShape& shape, MementoKind kind);
    // Reads the block back (not consuming it); a null block changes nothing.
    static void RestoreMemento(kShape& shape, MementoKind kind, const kMemento& memento);

    // The Undo of the kinds that keep "before" and "after" mementos: drops the target's
    // caches, takes the after memento on the first undo, and with a before memento
    // repaints, restores it, runs the hook (when given) and repaints. The target, or
    // null when it is missing (nothing done).
    kShape* UndoToBefore(kIntContext& context, MementoKind kind, const kMemento& before, kMemento& after,
                         const std::function<void(kShape&)>& afterRestore = {});

    // The Do of the kinds that change geometry by an operation: drops the target's
    // caches, keeps the geometry from before the first application, repaints, applies
    // and repaints. 0 when the target is missing.
    int ApplyKeepingGeometry(kIntContext& context, kMemento& geometry, const std::function<void(kShape&)>& apply);
    // Their Undo: with the target and the memento, the geometry is restored.
    void RestoreGeometry(kIntContext& context, const kMemento& geometry);
    // The Stage of the kinds whose creator changed the target's geometry before adding
    // them: the shape at the holder's path (the target, or the street holding it) is
    // imaged with the target's geometry put back as the before memento holds it, and
    // then left as the creator left it.
    void StageChangedGeometry(kChangeSet& changes, const kMemento& before, const kIndexPath& holder);

    kDrawing* m_pRoot;
    kIndexPath m_path;
    std::string m_strName;
};
