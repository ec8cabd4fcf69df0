/*
 * Turns each dialog request into a Call record and hands it, with the prepared replies, to
 * AnswerDialog, whose result goes back to the caller. The record is filled in first, so it shows
 * the dialog as it was passed in. Arguments of different dialogs share the same fields: integers
 * go into values, and a sheet's pages become nested records.
 */
#include "RecordingShapeDialogServices.h"
#include "common/model/CBorderStylePage.h"
#include "common/model/CEditTextDlg.h"
#include "common/model/CFormattedTextDlg.h"
#include "common/model/CInteriorStylePage.h"
#include "common/model/StylePropertySheet.h"
#include "common/model/CTextStylePage.h"

RecordingShapeDialogServices::RecordingShapeDialogServices()
{
    m_environment.Provide<kShapeDialogServices>(this);
}

RecordingShapeDialogServices::~RecordingShapeDialogServices() = default;

namespace {

// What both text editors are given: the drawing, the shape and its path.
template <class Dlg>
RecordingShapeDialogServices::Call TextEditorCall(const Dlg& dlg)
{
    // Works for both editors because they use the same member names and a static IDD; each caller
    // adds what only its own dialog has.
    RecordingShapeDialogServices::Call call;
    call.dialogId = Dlg::IDD;
    call.drawing = dlg.m_pDrawing;
    call.shape = dlg.m_pShape;
    call.path = dlg.m_path;
    return call;
}

} // namespace

int RecordingShapeDialogServices::RunEditText(CEditTextDlg& dlg)
{
    Call call = TextEditorCall(dlg);
    call.values = {dlg.m_nValue1, dlg.m_nValue2};
    return AnswerDialog(calls, replies, std::move(call)).result;
}

int RecordingShapeDialogServices::RunFormattedText(CFormattedTextDlg& dlg)
{
    Call call = TextEditorCall(dlg);
    call.textZoom = dlg.m_dTextZoom;
    return AnswerDialog(calls, replies, std::move(call)).result;
}

int RecordingShapeDialogServices::RunPropertySheet(StylePropertySheet& sheet)
{
    Call call;
    call.title = sheet.GetTitle();
    // Pages are described in index order, so pages[i] is the sheet's page i.
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        call.pages.push_back(DescribePage(*sheet.GetPage(i)));
    return AnswerDialog(calls, replies, std::move(call)).result;
}

int RecordingShapeDialogServices::RunStationLineSheet(kStationLn& copy, const kScale& scale, bool metric,
                                                      const kEnvironment&)
{
    Call call;
    call.title = "Station Line";
    // Points at the caller's copy, so it is good only while that copy lives; the scale is stored
    // by value.
    call.stationLine = &copy;
    call.scale = scale;
    call.values = {metric ? 1 : 0};
    return AnswerDialog(calls, replies, std::move(call)).result;
}

int RecordingShapeDialogServices::RunOpenFile(const std::string& filter, DWORD flags, std::string& path)
{
    Call call;
    call.title = filter;
    call.values = {static_cast<int>(flags)};
    const int result = AnswerDialog(calls, replies, std::move(call)).result;
    // The path changes only on IDOK. It is cleared first, so that an empty openPaths gives an
    // empty path rather than the caller's old one.
    if (result == IDOK) {
        path.clear();
        if (!openPaths.empty()) {
            path = openPaths.front();
            openPaths.pop_front();
        }
    }
    return result;
}

RecordingShapeDialogServices::Call RecordingShapeDialogServices::DescribePage(const StylePage& page)
{
    Call call;
    call.dialogId = page.GetDialogId();
    call.drawing = page.m_pDrawing;
    call.path = page.m_path;
    call.values = {page.m_nReserved};
    // The type of the page decides which fields are read. A page of another type keeps a text zoom
    // of 0.0, and only a border page sets a caption.
    if (auto* interior = dynamic_cast<const CInteriorStylePage*>(&page)) {
        call.textZoom = interior->m_dTextZoom;
    } else if (auto* border = dynamic_cast<const CBorderStylePage*>(&page)) {
        call.textZoom = border->m_dTextZoom;
        call.captionId = border->m_nCaptionId;
    } else if (auto* text = dynamic_cast<const CTextStylePage*>(&page)) {
        call.textZoom = text->m_dTextZoom;
    }
    return call;
}
