// A frame's commands follow the services of the environment the frame works in, not the
// module's: two windows of one process may be given different services (the control's
// frame beside the program's, a test's window beside the program's).
#include "common/application/kDialogServices.h"
#include "common/application/kEnvironment.h"
#include "common/application/kPrintDialogServices.h"
#include "common/application/kProgressServices.h"
#include "common/measure/CLegLengthDlg.h"
#include "common/model/kDesktopShell.h"
#include "common/model/kDrawingCopyServices.h"
#include "common/model/kShapeDialogServices.h"
#include "common/model/kStreetServices.h"
#include "common/model/kSymbolServices.h"
#include "common/model/kToolShapeServices.h"
#include "platform/services/CSeam.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CCommandRouter.h"
#include "tests/support/common/model/RecordingDesktopShell.h"
#include "tests/support/common/shell/InstalledProgramServices.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>

namespace {

// A frame that would run every command.
class RunsEverything : public CCmdTarget
{
public:
    bool OnCmdMsg(UINT) override { return true; }
    bool OnUpdateCmdUI(UINT, CCmdUI& ui) override
    {
        ui.Enable(true);
        return true;
    }
};

const CSeam* Named(const std::string& name)
{
    const auto& seams = CSeam::All();
    const auto found =
        std::find_if(seams.begin(), seams.end(), [&](const CSeam* seam) { return seam->GetName() == name; });
    return found == seams.end() ? nullptr : *found;
}

// Gives the environment the service of the seam (as the full one holds it), or none.
using Give = std::function<void(kEnvironment& environment, bool given)>;

template <class Service>
Give Provided(const kEnvironment& full)
{
    Service* service = full.Find<Service>();
    return [service](kEnvironment& environment, bool given) {
        ASSERT_NE(service, nullptr);
        environment.Provide<Service>(given ? service : nullptr);
    };
}

// Each seam: the module's environment has its service while the frame's lacks it, and the
// other way round. Its commands (and its own answer) follow the frame's.
TEST(SeamScope, ASeamsCommandsFollowTheEnvironmentOfTheRoutersFrame)
{
    InstalledProgramServices program;
    RecordingDesktopShell shell;
    const kEnvironment& full = kEnvironment::Module();
    kDialogServices* dialogs = &full.Dialogs();
    kPrintDialogServices* printDialogs = &full.PrintDialogs();
    ASSERT_TRUE(full.HasProgress());
    kProgressServices* progress = &full.Progress();

    const struct {
        const char* seam;
        Give give;
    } cases[] = {
        {"the desktop shell", Provided<kDesktopShell>(full)},
        {"the New Drawing dialog", Provided<kDesktopShell>(full)},
        {"the image export dialog", Provided<kDesktopShell>(full)},
        {"the simple text editor", Provided<kShapeDialogServices>(full)},
        {"the formatted text editor", Provided<kShapeDialogServices>(full)},
        {"the style sheet", Provided<kShapeDialogServices>(full)},
        {"the station line sheet", Provided<kShapeDialogServices>(full)},
        {"the file dialog of the import", Provided<kShapeDialogServices>(full)},
        {"the Leg Length dialog", Provided<kMeasureDialogServices>(full)},
        {"the symbol shapes", Provided<kSymbolServices>(full)},
        {"the streets' answers to drops", Provided<kStreetServices>(full)},
        {"the clipboard and the drawing's renderings", Provided<kDrawingCopyServices>(full)},
        {"the shapes of the creation tools", Provided<kToolShapeServices>(full)},
        {"the point position dialog",
         [&](kEnvironment& environment, bool given) { environment.SetDialogs(given ? dialogs : nullptr); }},
        {"the in-place text box",
         [&](kEnvironment& environment, bool given) { environment.SetDialogs(given ? dialogs : nullptr); }},
        {"the print dialogs",
         [&](kEnvironment& environment, bool given) { environment.SetPrintDialogs(given ? printDialogs : nullptr); }},
        {"the progress dialog",
         [&](kEnvironment& environment, bool given) { environment.SetProgress(given ? progress : nullptr); }},
    };
    RunsEverything frame;
    const CCommandRouter::Chain chain = [&] { return std::vector<CCmdTarget*>{&frame}; };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.seam);
        const CSeam* seam = Named(each.seam);
        ASSERT_NE(seam, nullptr);
        ASSERT_FALSE(seam->IsAtDefault(full));
        {
            // The module's has it; the frame's lacks it.
            kEnvironment lacking(&full);
            each.give(lacking, false);
            CCommandRouter router(chain, &lacking);
            EXPECT_TRUE(seam->IsAtDefault(lacking));
            for (UINT command : seam->GetCommands()) {
                EXPECT_FALSE(router.Query(command).IsEnabled()) << command;
                EXPECT_FALSE(router.Execute(command)) << command;
            }
        }
        {
            // The frame's has it; the module's lacks it.
            kEnvironment having(&full);
            TestEnvironment module;
            each.give(module, false);
            ASSERT_TRUE(seam->IsAtDefault(module));
            CCommandRouter router(chain, &having);
            EXPECT_FALSE(seam->IsAtDefault(having));
            for (UINT command : seam->GetCommands())
                EXPECT_TRUE(router.Query(command).IsEnabled()) << command;
        }
    }
}

} // namespace
