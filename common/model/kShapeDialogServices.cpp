#include "kShapeDialogServices.h"
#include "common/application/CommandIds.h"
#include "common/application/kEnvironment.h"
#include "platform/services/CSeam.h"

namespace {

// Without a user interface nothing can be edited: every dialog answers Cancel, which
// leaves the shape as it was.
class kNoShapeDialogServices : public kShapeDialogServices
{
public:
    int RunEditText(CEditTextDlg&) override { return IDCANCEL; }
    int RunFormattedText(CFormattedTextDlg&) override { return IDCANCEL; }
    int RunPropertySheet(StylePropertySheet&) override { return IDCANCEL; }
};

kNoShapeDialogServices g_noServices;

template <kShapeDialogServices::Dialog dialog>
bool Missing(const IServiceScope& scope)
{
    return !ShapeDialogServices(kEnvironment::Of(scope)).Offers(dialog);
}

// A text box's text is typed in the editor as soon as the box is drawn; a double click on
// a shape with a text opens it too. "Visual"/"SimpleTextEdit" chooses between the two.
const CSeam g_simpleTextEditor("the simple text editor", CSeam::kByCommands, {kCmdIdEditText, kCmdIdTextBox},
                               Missing<kShapeDialogServices::kEditText>);
const CSeam g_formattedTextEditor("the formatted text editor", CSeam::kByCommands, {kCmdIdEditText, kCmdIdTextBox},
                                  Missing<kShapeDialogServices::kFormattedText>);
// A layer's F6 key and a right click on a shape without a menu of its own open it too.
const CSeam g_styleSheet("the style sheet", CSeam::kByCommands,
                         {kCmdIdProperties, kCmdIdLayerProperties, kCmdIdDrawingProperties},
                         Missing<kShapeDialogServices::kPropertySheet>);
const CSeam g_stationLineSheet("the station line sheet", CSeam::kByCommands, {kCmdIdEditMeasurements},
                               Missing<kShapeDialogServices::kStationLineSheet>);
const CSeam g_importFile("the file dialog of the import", CSeam::kByCommands, {kCmdIdImport},
                         Missing<kShapeDialogServices::kOpenFile>);

} // namespace

bool kShapeDialogServices::Offers(Dialog) const
{
    return false;
}

int kShapeDialogServices::RunStationLineSheet(kStationLn&, const kScale&, bool, const kEnvironment&)
{
    return IDCANCEL;
}

int kShapeDialogServices::RunOpenFile(const std::string&, DWORD, std::string&)
{
    return IDCANCEL;
}

kShapeDialogServices& ShapeDialogServices(const kEnvironment& environment)
{
    kShapeDialogServices* services = environment.Find<kShapeDialogServices>();
    return services ? *services : g_noServices;
}
