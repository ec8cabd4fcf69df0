#include "ProgramServices.h"
#include "CQvProperty.h"
#include "common/bars/kBarDialogServices.h"
#include "common/editor/QtProgressServices.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/engine/EngineServices.h"
#include "platform/ui/WindowServices.h"

void InstallProgramServices()
{
    InstallEngineServices();
    InstallWindowServices();
    InstallEditorServices();
    InstallBarServices();
    // Tools > Options: the sheet over the editor window's context and drawing.
    kDrawingEditWnd::SetOptionsSheetFactory([](kDrawingEditWnd& window) -> std::unique_ptr<QDialog> {
        return std::make_unique<CQvProperty>(COptionsPage::kProductName, &window, 0, window.GetContext(), window.GetDrawing());
    });
}
