#pragma once
// What one undoable step changed in the drawing, as one set: undo puts every change back
// as it was before the step, redo as the step left it, byte for byte, ids and counters
// included. The step's parts (each command's Do, then the streets' re-cut) run one phase
// each; a part stages what it is about to change before it changes it, through the same
// few calls whoever it is:
// - Modify: the member at a path is about to change; the set keeps its image.
// - ModifyPart: only a part of the member changes (kMemberPart); the set keeps the part.
// - Add, Reorder: members are about to come into a container, be moved in it or take new
//   ids, or its counter to move on; the set reads its members and counter.
// - Remove: a member taken out of a container staged before; the set keeps it.
// - Command: a command that gives back its own change whole is replayed by itself.
// Images after a phase are taken at the step's first undo, when the drawing reads as the
// phase left it; a step is run only once forward, afterwards only replayed.
//
// A part must stage everything it changes. A checked set (the tests run checked) reads
// the whole drawing around each phase and reports every member that changed, came or
// went, and every list whose order or counter moved, without being staged, and every
// member a part of which was staged that changed beyond that part.
#include "kCmd.h"
#include "kMemberPart.h"
#include "common/geometry/kIndexPath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class kDrawing;
class kIntContext;
class kShape;
class kShapeList;

class kChangeSet
{
public:
    explicit kChangeSet(kDrawing* root);
    ~kChangeSet();
    kChangeSet(const kChangeSet&) = delete;
    kChangeSet& operator=(const kChangeSet&) = delete;

    // --- phases ----------------------------------------------------------------------
    // A part of the step begins.
    void BeginPhase();
    // The part is over. When it failed (applied false) what it staged is put back as it
    // was and the phase is dropped; a command replaying itself is not taken back.
    void EndPhase(bool applied = true);

    // --- staging: each call before the change it announces ---------------------------
    // The member at the path (the drawing itself for an empty path) is about to change.
    // Once a phase; nothing under a path already imaged in the phase is staged again.
    void Modify(const kIndexPath& path);
    // The same with the member's image taken before it changed (a copy is kept).
    void Modify(const kIndexPath& path, const kMemento& before);
    // Only a part of the member at the path changes: the part as it was before the phase
    // (taken before the change, or kept by the stage that made it). Once a phase;
    // nothing is staged over an image of the member or of what holds it, and a whole
    // image of the member asked for afterwards takes the part's place.
    void ModifyPart(const kIndexPath& path, const kShape& member, std::unique_ptr<kMemberPart> before);
    // The same with the part taken now, of the kind given, from the member at the path.
    // The kind may take the part narrowed; staged again, the part first widens.
    void ModifyPart(const kIndexPath& path, const kMemberPart& kind);
    // Members are about to come into the container at the path (a shape holding members).
    void Add(const kIndexPath& container) { Reorder(container); }
    // Members of the container are about to be taken out, moved, or given other ids, or
    // its counter to move on. Once a phase. A container whose members share an id is
    // imaged whole instead (Modify).
    void Reorder(const kIndexPath& container);
    // A member the part took out of the container (staged before): the set keeps it.
    void Remove(const kIndexPath& container, std::unique_ptr<kShape> member);
    // The phase is the command's: undo runs its Undo, redo its Do.
    void Command(kCmd& command);

    // --- replay ----------------------------------------------------------------------
    // Each false when some phase found the drawing changed outside the history and was
    // left out (its streets are cut again).
    bool Undo(kIntContext& context);
    bool Redo(kIntContext& context);
    // A newer step on the same things folded into this one (phases appended): false,
    // nothing changed, when the newer one holds a command replaying itself (it goes
    // with its group).
    bool Append(kChangeSet& newer);
    bool IsEmpty() const { return m_phases.empty(); }
    // The member at the path, and each under it, is imaged in the last phase.
    bool IsImaged(const kIndexPath& path) const;
    // The member (at the path) is staged in the last phase, whole or a part of it.
    bool IsStaged(const kIndexPath& path, const kShape& member) const;

    // --- checking --------------------------------------------------------------------
    static void SetChecked(bool checked);
    // What changed unstaged since the last call, a line each ("changed 2/7", "came 2/9",
    // "order 2"), and forgets it.
    static std::vector<std::string> TakeUnstaged();

    // The members of the shape at the path, when it holds members; null otherwise.
    static kShapeList* MembersAt(kDrawing& root, const kIndexPath& path);

private:
    // A member's images, with its class (what takes an image back must be of it): its
    // records, or the part of it staged.
    struct Image {
        kIndexPath path;
        const char* className = nullptr;
        kMemento before;
        kMemento after;
        std::unique_ptr<kMemberPart> partBefore;
        std::unique_ptr<kMemberPart> partAfter;
        // The member the part was staged of, until its phase ends (a member taken out
        // in the phase stays with the set).
        const kShape* partOf = nullptr;
    };
    // A container's members by id in order and its counter, on both sides; changed: the
    // members whose id differs or that are on one side only (id before or 0, id after or
    // 0); kept: the one of each that is out of the container, on the side not in place.
    struct Container {
        kIndexPath path;
        std::vector<int> beforeOrder;
        std::vector<int> afterOrder;
        int beforeNext = 0;
        int afterNext = 0;
        std::vector<const kShape*> beforeObjects;
        std::vector<std::unique_ptr<kShape>> removed;
        std::vector<std::pair<int, int>> changed;
        std::vector<std::unique_ptr<kShape>> kept;
    };
    struct Reading;
    struct Phase {
        std::vector<Image> images;
        // The paths imaged whole, each as its ids' bytes; the members of which a part is
        // imaged, by object, in order of address (a re-cut stages a part of a hundred).
        std::unordered_set<std::string> imaged;
        std::vector<const kShape*> parted;
        std::vector<Container> containers;
        kCmd* command = nullptr;
        std::unique_ptr<Reading> check;
    };

    Phase& Current();
    void AddImage(const kIndexPath& path, const char* className, kMemento before);
    // The member's part image made whole: its record as the part stood before.
    void MakeWhole(Phase& phase, const kIndexPath& path, kShape& member);
    // The member among those of which a part is imaged; Add and Drop say whether the
    // list changed.
    static bool HasPart(const Phase& phase, const kShape* member);
    static bool AddPart(Phase& phase, const kShape* member);
    static bool DropPart(Phase& phase, const kShape* member);
    Container* FindContainer(Phase& phase, const kIndexPath& path);
    // Reads the container's side after the phase and works out what changed.
    void Close(Container& container);
    // Puts the phase's side in place; a command replays itself only with a context.
    void PutBack(Phase& phase, bool toBefore, kIntContext* context);
    void PutContainer(Container& container, bool toBefore, bool membersToo);
    // What the phase holds of the drawing reads as the side after it (or before it).
    bool Reads(const Phase& phase, bool after) const;
    // The streets layers the phase touched work everything out again at their next re-cut.
    void ForgetRebuilds(const Phase& phase);
    void CutAgainWhereStale();
    void Check(const Phase& phase, const Reading& after) const;
    // Each member a part of which the phase staged reads, with that part put back, as it
    // read before the phase.
    void CheckParts(const Phase& phase) const;
    // The parts the phase staged keep only what it changed of their members.
    void NarrowParts(Phase& phase);

    kDrawing* m_pRoot;
    std::vector<Phase> m_phases;
    bool m_bOpen = false;
    // The replay under way found a list that did not read as the set left it.
    bool m_bStale = false;
};
