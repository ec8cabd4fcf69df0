/*
 * Installs the engine, window, editor and bar services, then provides the environment with a
 * factory that builds an options sheet when called.
 */
#include "ProgramServices.h"
#include "CQvProperty.h"
#include "common/application/kEnvironment.h"
#include "common/bars/kBarDialogServices.h"
#include "common/editor/QtProgressServices.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/engine/EngineServices.h"
#include "platform/ui/WindowServices.h"

void InstallProgramServices(kEnvironment& environment)
{
    InstallEngineServices(environment);
    InstallWindowServices();
    InstallEditorServices(environment);
    InstallBarServices(environment);
    // Tools > Options: the sheet over the editor window's context and drawing.
    static kDrawingEditWnd::OptionsSheetFactory optionsSheets = [](kDrawingEditWnd& window) {
        return std::unique_ptr<QDialog>(
            std::make_unique<CQvProperty>(COptionsPage::kProductName, &window, 0, window.GetContext()->Environment(),
                                          window.GetContext(), window.GetDrawing()));
    };
    // The environment gets the factory's address, so the factory is static and outlives this call;
    // a second run passes the same address.
    environment.Provide(&optionsSheets);
}
