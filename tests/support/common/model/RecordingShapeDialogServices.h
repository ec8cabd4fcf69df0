#pragma once
#include "tests/support/common/application/TestEnvironment.h"
#include "common/application/kScale.h"
#include "common/geometry/kIndexPath.h"
#include "common/model/kShapeDialogServices.h"
#include "tests/support/common/application/RecordingDialogServices.h"
#include <optional>
#include <string>

class StylePage;
class kDrawing;
class kShape;
class kStationLn;

// Test stand-in for the dialogs that edit shapes: records every dialog run with its
// arguments and answers with prepared replies. Gives itself to an environment of its own,
// the module's while it lives.
class RecordingShapeDialogServices : public kShapeDialogServices
{
public:
    // One dialog run, or one page of a sheet.
    struct Call {
        UINT dialogId = 0; // 0 for a property sheet
        std::string title; // a sheet's title
        kDrawing* drawing = nullptr;
        kShape* shape = nullptr;
        // The station-line sheet's copy and scale.
        kStationLn* stationLine = nullptr;
        std::optional<kScale> scale;
        kIndexPath path;
        double textZoom = 0.0;
        UINT captionId = 0;
        // Integer arguments in order: the text editor's two values, a page's last
        // argument, the station-line sheet's metric flag.
        std::vector<int> values;
        std::vector<Call> pages; // a sheet's pages in order
    };
    using Reply = DialogReply;

    RecordingShapeDialogServices();
    ~RecordingShapeDialogServices() override;
    RecordingShapeDialogServices(const RecordingShapeDialogServices&) = delete;
    RecordingShapeDialogServices& operator=(const RecordingShapeDialogServices&) = delete;

    // Every dialog, recorded.
    bool Offers(Dialog) const override { return true; }
    int RunEditText(CEditTextDlg& dlg) override;
    int RunFormattedText(CFormattedTextDlg& dlg) override;
    int RunPropertySheet(StylePropertySheet& sheet) override;
    int RunStationLineSheet(kStationLn& copy, const kScale& scale, bool metric, const kEnvironment& environment) override;
    // Recorded with the filter as the title and the flags as the one value; on IDOK the
    // path is the next of openPaths (empty once they run out).
    int RunOpenFile(const std::string& filter, DWORD flags, std::string& path) override;

    std::vector<Call> calls;
    // Taken in order; once they run out every dialog is cancelled.
    std::deque<Reply> replies;
    std::deque<std::string> openPaths;

private:
    static Call DescribePage(const StylePage& page);

    TestEnvironment m_environment;
};
