// The history: the Undo and Redo texts, merging of the newest steps, dropping undone
// steps, and the limit of a hundred steps.
#include "CmdTestSupport.h"

#include "common/context/kCommandEvent.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdHistory.h"
#include "common/model/kCmdOffset.h"

#include <gtest/gtest.h>

namespace {

// Steps run before m_history gets them, because Add takes a step that is already done and never
// executes it. The tests then check two things: the menu texts, and the corner of a quad in the
// drawing.
class CmdHistoryTest : public CmdWorld
{
public:
    // One executed step of moves of the member, with the command's name.
    kCmdGroup* Step(int member, SSize offset, const std::string& name = "Move Shape")
    {
        auto* group = new kCmdGroup(Drawing());
        group->AddCommand(new kCmdOffset(&Drawing(), PathOf(member), offset, name));
        // A failed Do is reported but does not stop the helper: ASSERT_EQ needs a function
        // returning void, and this one returns the group.
        EXPECT_EQ(group->Do(Context()), 1);
        return group;
    }
    std::string UndoText()
    {
        // The start value proves that the text is written even when the answer is false:
        // "(disabled) Undo " could not match if "junk" were left in place.
        std::string text = "junk";
        return m_history.GetUndoText(text) ? text : "(disabled) " + text;
    }
    std::string RedoText()
    {
        std::string text = "junk";
        return m_history.GetRedoText(text) ? text : "(disabled) " + text;
    }
    void Undo()
    {
        kCommandEvent event(&Context(), 57643);
        m_history.Undo(event);
    }
    void Redo()
    {
        kCommandEvent event(&Context(), 57644);
        m_history.Redo(event);
    }
    // Looks the quad up anew on each call. Quads 0 and 1 start at x 0 and 100.
    int X(int member) { return Quad(member).m_corners[0].x; }

    kCmdHistory m_history;
};

TEST_F(CmdHistoryTest, TheMenuTextsNameTheStepsAndTellWhetherTheyAreEnabled)
{
    EXPECT_EQ(m_history.GetPosition(), -1);
    EXPECT_EQ(UndoText(), "(disabled) Undo ");
    EXPECT_EQ(RedoText(), "(disabled) Redo ");
    // With no steps, both calls must do nothing. The position stays usable, as the Add that
    // follows shows.
    Undo();
    Redo();

    m_history.Add(Step(0, SSize(1, 0)));
    EXPECT_EQ(UndoText(), "Undo Move Shape");
    EXPECT_EQ(RedoText(), "(disabled) Redo ");
    Undo();
    EXPECT_EQ(UndoText(), "(disabled) Undo ");
    EXPECT_EQ(RedoText(), "Redo Move Shape");

    // A step whose first command has no name shows the bare word.
    m_history.Add(Step(1, SSize(0, 1), ""));
    // The step is enabled although its text ends after the blank, so the return value, not the
    // text, tells whether undo is possible. Adding it also dropped the undone move.
    EXPECT_EQ(UndoText(), "Undo ");
    EXPECT_EQ(RedoText(), "(disabled) Redo ");
}

TEST_F(CmdHistoryTest, UndoAndRedoWalkTheStepsWithTheEventsContext)
{
    m_history.Add(Step(0, SSize(10, 0)));
    m_history.Add(Step(1, SSize(20, 0)));
    EXPECT_EQ(X(0), 10);
    EXPECT_EQ(X(1), 120);
    Undo();
    EXPECT_EQ(X(1), 100);
    Undo();
    EXPECT_EQ(X(0), 0);
    Undo(); // nothing left
    // The position counts the undone steps from the newest: 0 when all are done, 2 when both are
    // undone. The third Undo leaves it at 2.
    EXPECT_EQ(m_history.GetPosition(), 2);
    Redo();
    EXPECT_EQ(X(0), 10);
    EXPECT_EQ(X(1), 100);
    Redo();
    EXPECT_EQ(X(1), 120);
    Redo(); // nothing left
    EXPECT_EQ(m_history.GetPosition(), 0);

    // A step is there to undo, but without a context it cannot run, so the position must not move.
    kCommandEvent noContext(nullptr, 57643);
    m_history.Undo(noContext);
    EXPECT_EQ(m_history.GetPosition(), 0);
}

TEST_F(CmdHistoryTest, AStepThatCannotBeRedoneStaysUndone)
{
    m_history.Add(Step(0, SSize(10, 0)));
    Undo();
    // The shape went away outside the history.
    int position = 0;
    // RemoveShape hands the shape to the caller, who has to delete it.
    delete Layer()->RemoveShape(m_ids[0], position);
    Redo();
    EXPECT_EQ(m_history.GetPosition(), 1);
    EXPECT_EQ(RedoText(), "Redo Move Shape");
}

TEST_F(CmdHistoryTest, ArrowMovesOneWayBecomeOneStepButNotAcrossAnUndo)
{
    for (int i = 0; i < 3; ++i)
        m_history.Add(Step(0, SSize(4, 0)));
    EXPECT_EQ(m_history.GetCount(), 1);
    EXPECT_EQ(UndoText(), "Undo Move Shape");
    // Three moves of 4 add up to one offset of 12.
    EXPECT_EQ(static_cast<kCmdOffset*>(m_history.GetGroup(0)->GetCommand(0))->GetOffset().dx, 12);

    // Another axis and then another shape each start a new step: 1 + 2 = 3.
    m_history.Add(Step(0, SSize(0, 4)));
    m_history.Add(Step(1, SSize(0, 4)));
    EXPECT_EQ(m_history.GetCount(), 3);

    Undo();
    // The undone step is dropped, leaving two, and the new one makes three again.
    m_history.Add(Step(1, SSize(0, 4)));
    EXPECT_EQ(m_history.GetCount(), 3);
    Undo();
    EXPECT_EQ(X(0), 12);
    Undo();
    Undo();
    EXPECT_EQ(X(0), 0);
}

TEST_F(CmdHistoryTest, AnEditAfterUndosDropsTheUndoneSteps)
{
    m_history.Add(Step(0, SSize(1, 0), "First"));
    m_history.Add(Step(1, SSize(1, 0), "Second"));
    m_history.Add(Step(2, SSize(1, 0), "Third"));
    Undo();
    Undo();
    EXPECT_EQ(RedoText(), "Redo Second");
    // Only "First" is still done, so "Second" and "Third" go and the count is 1 + 1.
    m_history.Add(Step(2, SSize(0, 1), "Fourth"));
    EXPECT_EQ(m_history.GetCount(), 2);
    EXPECT_EQ(RedoText(), "(disabled) Redo ");
    EXPECT_EQ(UndoText(), "Undo Fourth");
    Undo();
    EXPECT_EQ(UndoText(), "Undo First");
}

TEST_F(CmdHistoryTest, AtMostAHundredStepsAreKeptTheOldestGoFirst)
{
    // Neighbouring steps differ in shape and axis, so none merge and all 101 count. The limit then
    // pushes out "Step 0"; index 0 is the newest step and index 99 the oldest.
    for (int i = 0; i < 101; ++i)
        m_history.Add(Step(i % 3, i % 2 ? SSize(1, 0) : SSize(0, 1), "Step " + std::to_string(i)));
    EXPECT_EQ(m_history.GetCount(), kCmdHistory::kLimit);
    EXPECT_EQ(m_history.GetGroup(0)->GetName(), "Step 100");
    EXPECT_EQ(m_history.GetGroup(99)->GetName(), "Step 1");

    m_history.Clear();
    EXPECT_EQ(m_history.GetCount(), 0);
    EXPECT_EQ(m_history.GetPosition(), -1);
    EXPECT_EQ(UndoText(), "(disabled) Undo ");
}

} // namespace
