#pragma once
// The undo history of one drawing: its steps newest first, with a position that
// separates the undone steps (below it, which Redo gives back) from the done ones.
#include "platform/base/CObject.h"
#include <memory>
#include <string>
#include <vector>

class kCmdGroup;
class kCommandEvent;

class kCmdHistory : public CObject
{
public:
    // The most steps kept.
    static constexpr int kLimit = 100;

    // No steps, position -1.
    kCmdHistory();
    ~kCmdHistory() override;
    kCmdHistory(const kCmdHistory&) = delete;
    kCmdHistory& operator=(const kCmdHistory&) = delete;

    // Takes the executed group. After an undo the undone steps are dropped and nothing
    // merges; otherwise the newest step absorbs the group when they merge. At most
    // kLimit steps stay, the oldest go.
    void Add(kCmdGroup* group);
    // The step at the position is taken back with the event's context.
    void Undo(kCommandEvent& event);
    // The newest undone step is done again with the event's context; one that fails
    // stays undone.
    void Redo(kCommandEvent& event);
    // "Undo " and the name of the step Undo would take back; 0 (text "Undo ") when none.
    int GetUndoText(std::string& text) const;
    // "Redo " and the name of the step Redo would give back; 0 (text "Redo ") when none.
    int GetRedoText(std::string& text) const;
    // Deletes every step; position -1.
    void Clear();

    int GetCount() const { return static_cast<int>(m_groups.size()); }
    // Counts every step added (merged or not), undone and redone: while it stays, the
    // drawing was not edited.
    long long GetChangeCount() const { return m_nChanges; }
    int GetPosition() const { return m_nPosition; }
    // Index 0 is the newest step.
    kCmdGroup* GetGroup(int index) const { return m_groups.at(static_cast<size_t>(index)).get(); }

private:
    std::vector<std::unique_ptr<kCmdGroup>> m_groups;
    int m_nPosition = -1;
    int m_nLimit = kLimit;
    long long m_nChanges = 0;
};
