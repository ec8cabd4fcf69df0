#pragma once
// One user edit as one undoable step: the commands the handlers of the edit add, run in
// order and taken back in reverse. The drawing's input hub makes a group for each input,
// passes it down the shapes (each container pushes its id on the path stack while a
// member handles the event, so commands name their targets by the whole stack), runs Do
// and hands the group to the drawing's history when Do succeeds; otherwise it deletes it.
//
// Besides running its commands a group keeps the drawing inside the coordinate range
// the device contexts can handle, and tells the frames once per Do and Undo that the
// drawing changed (kDrawingChangeSink).
#include "kCmd.h"
#include "common/geometry/SRect.h"
#include "common/geometry/kIndexPath.h"
#include "platform/base/CObject.h"
#include <memory>
#include <string>
#include <vector>

class CDC;
class kDrawing;
class kEnvironment;
class kIntContext;
class Sdc;
class kLayer;
class kChangeSet;

class kCmdGroup : public CObject
{
public:
    // With more commands than this a run shows progress and locks the window's updates.
    static constexpr int kProgressThreshold = 100;
    // The name of the temporary layer that follows the visible area through a
    // normalisation.
    static constexpr const char* kTempLayerName = "$_Temp_$";

    // Empty stack (depth -1), no commands, empty rectangles, no mementos, not executed:
    // a step on the drawing, in the drawing's environment,
    explicit kCmdGroup(kDrawing& drawing);
    // or a step on no drawing (a shape on its own), in the environment given.
    explicit kCmdGroup(kEnvironment& environment);
    // Deletes every command and frees the mementos.
    ~kCmdGroup() override;
    kCmdGroup(const kCmdGroup&) = delete;
    kCmdGroup& operator=(const kCmdGroup&) = delete;

    // --- the path stack: always exactly depth + 1 ids ----------------------------------
    void PushPath(DWORD id);
    // Removes the top id; returns the new depth (-1 once empty, also when it was empty).
    int PopPath();
    int GetDepth() const { return static_cast<int>(m_pathStack.size()) - 1; }
    const kIndexPath& GetPathStack() const { return m_pathStack; }
    kDrawing* GetDrawing() const { return m_pDrawing; }
    // The drawing's environment, without a drawing the one the step was given.
    kEnvironment& Environment() const;
    // The drawing's layer named by the first stack element; null for an empty stack.
    kLayer* GetFirstTarget();

    // Takes ownership; a recalculation (kCmd::IsRecalculation, the streets' re-cut) goes
    // to the recalculation list, every other command to the end of the command list.
    // Null is ignored.
    void AddCommand(kCmd* command);
    void AddCommand(std::unique_ptr<kCmd> command) { AddCommand(command.release()); }

    // Runs the step; nonzero when it succeeded. A step is applied whole or not at all:
    // when a command fails, what those before it changed is put back and the result is
    // 0. Each command (and the re-cut) runs once, in a phase of the step's change set
    // where it stages what it changes; a redo replays the set.
    int Do(kIntContext& context);
    // Takes the step back: the change set, last phase first.
    void Undo(kIntContext& context);
    // This is the newest step of the history: folds the newer group's commands into
    // this one's when every pair merges, and its change set into this one's. 1 when
    // merged; both unchanged otherwise.
    int MergeInto(kCmdGroup& newer);
    // The first command's name; empty without commands.
    std::string GetName() const;
    // The cached printer reference context of the window's top-level frame; null
    // without one.
    CDC* GetPrinterDC(kIntContext& context);

    // Keeps the view's text zoom matched to the printed page; inside a control, to the
    // control's print rectangle on the frame's printer.
    void RefitTextZoom(kIntContext& context);

    int GetCommandCount() const { return static_cast<int>(m_commands.size()); }
    kCmd* GetCommand(int index) const { return m_commands.at(static_cast<size_t>(index)).get(); }
    int GetRecalcCount() const { return static_cast<int>(m_recalcCommands.size()); }
    // The drawing's extent with handles after the last Do or Undo.
    const SRect& GetBounds() const { return m_bounds; }
    int IsExecuted() const { return m_bExecuted; }
    bool IsNormalised() const { return m_normalisation != nullptr; }

private:
    // The control's form: the zoom that fits the drawing into the print rectangle the
    // template lists give, on the frame's printer; nothing without either of them.
    void RefitTextZoomToPrintArea(kIntContext& context, Sdc& dc);
    // Runs the commands in order; on a failure undoes those already run, last first.
    int RunCommands(kIntContext& context);
    // Moves (and if need be rescales) the drawing into the coordinate range.
    void Normalise(kIntContext& context);
    // The drawing restored from a whole-drawing memento, the view put back: scale with
    // zoom 1, fitted to the rectangle when it is not empty, the current layer kept.
    void RestoreDrawing(kIntContext& context, const kMemento& memento, const SRect& view);
    // The window's client rectangle in world units; empty without a window or context.
    SRect VisibleWorldRect(kIntContext& context) const;
    // The drawing's extent with handles in the context's scaled drawing context.
    SRect DrawingBounds(kIntContext& context) const;
    void InvalidateWindow(kIntContext& context);
    // The drawing-changed notification with the bounds.
    void SendChanged();

    kDrawing* m_pDrawing;
    // The environment of a step on no drawing; null with a drawing.
    kEnvironment* m_pEnvironment;
    kIndexPath m_pathStack;
    std::vector<std::unique_ptr<kCmd>> m_commands;
    std::vector<std::unique_ptr<kCmd>> m_recalcCommands;
    SRect m_viewBefore;
    SRect m_viewAtUndo;
    kMemento m_normalisation;
    kMemento m_redo;
    // What the step changed, staged as it ran.
    std::unique_ptr<kChangeSet> m_changes;
    SRect m_bounds;
    int m_bExecuted = 0;
    // The commands ran (and succeeded); a Do from then on is a redo.
    int m_bRun = 0;
};
