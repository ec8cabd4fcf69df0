/*
 * Lets the user edit the text of one shape in a modal dialog and makes the result a single
 * undoable step. The first Do takes a style memento, opens the dialog on the shape itself and,
 * after OK, takes a second memento. A later Do finds that second memento and restores it without
 * opening a dialog. Undo hands both mementos to the base class, so the two must stay a matching
 * pair for the same shape.
 */
#include "kCmdEditText.h"

#include "CEditTextDlg.h"
#include "CFormattedTextDlg.h"
#include "kDrawing.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/styles/ksText.h"
#include "platform/services/MessageSink.h"

IMPLEMENT_DYNAMIC(kCmdEditText, kCmd)

namespace {

constexpr COLORREF kPaperWhite = 0xFFFFFF;

// White counts as invisible because the drawing is taken to lie on white paper.
bool InvisibleColour(COLORREF colour)
{
    return colour == kNoColor || colour == kPaperWhite;
}

} // namespace

kCmdEditText::kCmdEditText(kDrawing* root, const kIndexPath& path, std::string name)
    : kCmd(root, path, std::move(name))
{
}

int kCmdEditText::Do(kIntContext& context)
{
    kShape* target = FindTarget();
    kShape* layer = FindFirst();
    kShape* root = m_pRoot;
    // A path that ends at the layer or at the drawing is refused before any memento is taken, so
    // the refusal leaves no state behind.
    if (!target || !layer || !root || target == layer || target == root || layer == root)
        return 0;
    target->DiscardCaches();
    if (!m_before)
        m_before = TakeMemento(*target, MementoKind::Style);

    // Only an accepted edit fills m_after, so this branch is a redo. The shape is invalidated on
    // both sides of the restore because its extent may differ between the two styles.
    if (m_after) {
        InvalidateShape(*target, context);
        RestoreMemento(*target, MementoKind::Style, m_after);
        InvalidateShape(*target, context);
        return 1;
    }
    if (!m_before)
        return 0;

    // The old extent has to be read before the dialog opens, since the dialog changes the shape
    // and the area to repaint could not be found afterwards.
    SRect before;
    if (Sdc* dc = context.GetSdc())
        target->GetBoundsWithHandles(before, *dc, true);
    else
        target->GetBounds(before);
    int result = 0;
    if (context.Environment().Settings().GetInt("Visual", "SimpleTextEdit", 1) != 0) {
        CEditTextDlg dlg(context.Environment(), m_pRoot, target, m_path);
        result = dlg.DoModal();
    } else {
        const double textZoom = context.GetSdc() ? context.GetSdc()->m_dTextZoom : 1.0;
        CFormattedTextDlg dlg(context.Environment(), m_pRoot, target, m_path, textZoom);
        result = dlg.DoModal();
    }
    if (result != IDOK) {
        // Cancel leaves the shape exactly as it was.
        RestoreMemento(*target, MementoKind::Style, m_before);
        target->DiscardCaches();
        return 0;
    }
    context.Invalidate(before);
    KeepEmptyBoxVisible(*target);
    InvalidateShape(*target, context);
    // Taken after every change of OK, so that a redo gives all of them back.
    m_after = TakeMemento(*target, MementoKind::Style);
    return 1;
}

void kCmdEditText::KeepEmptyBoxVisible(kShape& target)
{
    const ksText* text = target.GetStyle().FindText();
    std::string value;
    if (text)
        text->GetText(value);
    if (text && !value.empty())
        return;
    int inherited = 0;
    // One visible colour is enough to leave the box alone: a black line around a white fill
    // returns here.
    if (!InvisibleColour(m_pRoot->GetPathLineColor(m_path, inherited)) ||
        !InvisibleColour(m_pRoot->GetPathFillColor(m_path, inherited)))
        return;
    target.GetStyle().SetLineColor(0);
    target.GetStyle().SetLineWidth(0);
}

void kCmdEditText::Undo(kIntContext& context)
{
    UndoToBefore(context, MementoKind::Style, m_before, m_after);
}

bool kCmdEditText::UndoRestoresWhole() const
{
    return true;
}
