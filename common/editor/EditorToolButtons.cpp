/*
 * Holds the behaviour of the tool buttons and stripe commands as free functions that keep no state
 * of their own: the caller passes in the drawing, edit window, toolbar and router each time. The
 * press and stripe functions act at once, the update functions only set the state of the CCmdUI,
 * and DropToolMenu returns the chosen command for the caller to run.
 */
#include "EditorToolButtons.h"
#include "CBitmapMenu.h"
#include "CEditorToolBar.h"
#include "kDrawingEditWnd.h"
#include "common/context/kCommandEvent.h"
#include "common/model/kDrawing.h"
#include "common/model/kStreetsLayer.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CCommandRouter.h"
#include <QAction>
#include <QMenu>
#include <string>

namespace EditorToolButtons {

const std::vector<UINT>& DrawingToolCommands()
{
    static const std::vector<UINT> ids = {32776, 32784, 32838, 32777, 32839, 32840,
                                          32785, 32841, 40021, 40022, 32843, 32844};
    return ids;
}

void PressToolButton(kDrawing* drawing, kDrawingEditWnd* editor, UINT id, int toolCode)
{
    if (!drawing || !editor)
        return;
    int active = 0;
    // A false return means that no tool is active, and the command is then sent without clearing
    // anything.
    if (drawing->GetActiveToolCode(active)) {
        drawing->ClearCurrentLayerTool();
        // The button of the active tool switches it off.
        if (active == toolCode)
            return;
    }
    editor->SendCommand(id);
}

void UpdateToolButton(kDrawing* drawing, int toolCode, CCmdUI& ui)
{
    if (!drawing)
        return;
    int active = 0;
    const bool toolActive = drawing->GetActiveToolCode(active);
    if (toolActive && active == toolCode) {
        ui.Enable(true);
        ui.SetCheck(1);
        return;
    }
    ui.SetCheck(0);
    // Any other active tool greys this button, the lasso zoom's included; the layer matters only
    // when no tool is active.
    ui.Enable(!toolActive &&
              (toolCode == kLassoZoomTool || drawing->GetCurrentLayerName() != kFieldMeasurementsLayer));
}

void UpdateStripeCommand(kDrawing* drawing, UINT id, bool checkedWhenNonZero, CCmdUI& ui)
{
    if (!drawing || !kStreetsLayer::Of(drawing->GetCurrentLayer())) {
        ui.Enable(false);
        ui.SetCheck(0);
        return;
    }
    std::string text;
    const bool answer = drawing->OnUpdateCommand(id, text);
    ui.Enable(true);
    // An answer of false checks a command passed with false and unchecks one passed with true.
    ui.SetCheck(answer == checkedWhenNonZero ? 1 : 0);
}

void RunStripeCommand(kDrawing* drawing, kDrawingEditWnd* editor, UINT id)
{
    if (!drawing || !editor)
        return;
    // Handed directly to the drawing, so the edit window supplies only its context.
    kCommandEvent record(editor->GetContext(), id, std::string());
    drawing->OnCommand(record);
}

UINT DropToolMenu(QWidget* owner, CEditorToolBar* toolBar, CCommandRouter& router, UINT buttonId, UINT stripId,
                  const std::vector<UINT>& ids, CBitmapMenu*& tracked)
{
    if (!toolBar || !toolBar->GetFont())
        return 0;
    QAction* button = toolBar->FindButton(buttonId);
    if (!button)
        return 0;
    // Kept outside the block because the menu is destroyed at its end.
    UINT chosen = 0;
    {
        CBitmapMenu menu(owner, *toolBar->GetFont(), kMenuMargin);
        menu.Build(stripId, ids.data(), static_cast<int>(ids.size()));
        if (QMenu* popup = menu.GetSubMenu(0)) {
            // A tool that cannot run now is greyed, as in the menus.
            for (QAction* entry : popup->actions()) {
                // Items without a command id read as 0 and are left alone.
                if (const UINT id = entry->data().toUInt())
                    entry->setEnabled(router.Query(id).IsEnabled());
            }
            QWidget* face = toolBar->widgetForAction(button);
            const QPoint corner =
                face ? face->mapToGlobal(QPoint(0, face->height())) : owner->mapToGlobal(QPoint(0, 0));
            // The menu is a local object, so the caller's pointer is set only around the blocking
            // call and cleared before the menu is destroyed.
            tracked = &menu;
            chosen = BlockingUi().TrackMenu(*popup, corner);
            tracked = nullptr;
        }
    }
    // The button lets go of its pressed look.
    button->setChecked(false);
    return chosen;
}

} // namespace EditorToolButtons
