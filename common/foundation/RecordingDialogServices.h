#pragma once
#include "kDialogServices.h"
#include "kIndexPath.h"
#include "platform/base/WinTypes.h"
#include <deque>
#include <functional>
#include <string>
#include <vector>

class CStylePage;
class kDrawing;
class kShape;

// Test stand-in for the dialogs: records every dialog run with its arguments and
// answers with prepared replies. Installs itself while it lives.
class RecordingDialogServices : public kDialogServices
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
        const kScale* scale = nullptr;
        kIndexPath path;
        double textZoom = 0.0;
        UINT captionId = 0;
        // Integer arguments in order: the point dialog's X and Y as it was opened, the
        // text editor's two values, a page's last argument, the station-line sheet's
        // metric flag.
        std::vector<int> values;
        std::vector<Call> pages; // a sheet's pages in order
    };

    struct Reply {
        int result = IDOK;
        // The point dialog's X and Y as the user left them; empty leaves them.
        std::vector<int> values;
        // Runs while the dialog is open (what the user does there).
        std::function<void()> whileOpen;
    };

    RecordingDialogServices();
    ~RecordingDialogServices() override;
    RecordingDialogServices(const RecordingDialogServices&) = delete;
    RecordingDialogServices& operator=(const RecordingDialogServices&) = delete;

    int RunPointPosition(CPointPositionDlg& dlg) override;
    int RunEditText(CEditTextDlg& dlg) override;
    int RunFormattedText(CFormattedTextDlg& dlg) override;
    int RunPropertySheet(CStylePropertySheet& sheet) override;
    int RunStationLineSheet(kStationLn& copy, const kScale& scale, bool metric) override;

    std::vector<Call> calls;
    // Taken in order; once they run out every dialog is cancelled.
    std::deque<Reply> replies;

private:
    static Call DescribePage(const CStylePage& page);
    Reply Answer(Call call);

    kDialogServices* m_previous;
};
