/*
 * Stands in for the real dialogs by turning each run into a Call record and a prepared Reply.
 * Every Run method fills a Call from its dialog and passes it to Answer, which stores it, picks
 * the reply and runs the reply's callback. Only the point dialog gets values written back from the
 * reply.
 */
#include "RecordingDialogServices.h"
#include "CBorderStylePage.h"
#include "CEditTextDlg.h"
#include "CFormattedTextDlg.h"
#include "CInteriorStylePage.h"
#include "CPointPositionDlg.h"
#include "CStylePropertySheet.h"
#include "CTextStylePage.h"

// Recorders may be nested, but must then be destroyed in reverse order, since each puts back the
// services it found.
RecordingDialogServices::RecordingDialogServices() : m_previous(SetDialogServices(this)) {}

RecordingDialogServices::~RecordingDialogServices()
{
    SetDialogServices(m_previous);
}

RecordingDialogServices::Reply RecordingDialogServices::Answer(Call call)
{
    // The call is stored and its reply taken before whileOpen runs, so a dialog opened from the
    // callback is recorded after this one and takes the next reply.
    calls.push_back(std::move(call));
    Reply reply;
    // A fresh Reply says IDOK, so cancelling has to be set here for when none is left.
    reply.result = IDCANCEL;
    if (!replies.empty()) {
        reply = std::move(replies.front());
        replies.pop_front();
    }
    if (reply.whileOpen)
        reply.whileOpen();
    return reply;
}

int RecordingDialogServices::RunPointPosition(CPointPositionDlg& dlg)
{
    Call call;
    call.dialogId = CPointPositionDlg::IDD;
    call.values = {dlg.m_nX, dlg.m_nY};
    const Reply reply = Answer(std::move(call));
    // Fewer than two values leave both coordinates alone. The result is not looked at, so values
    // are written even with IDCANCEL.
    if (reply.values.size() >= 2) {
        dlg.m_nX = reply.values[0];
        dlg.m_nY = reply.values[1];
    }
    return reply.result;
}

namespace {

// What both text editors are given: the drawing, the shape and its path.
template <class Dlg>
RecordingDialogServices::Call TextEditorCall(const Dlg& dlg)
{
    RecordingDialogServices::Call call;
    call.dialogId = Dlg::IDD;
    call.drawing = dlg.m_pDrawing;
    call.shape = dlg.m_pShape;
    call.path = dlg.m_path;
    return call;
}

} // namespace

int RecordingDialogServices::RunEditText(CEditTextDlg& dlg)
{
    Call call = TextEditorCall(dlg);
    call.values = {dlg.m_nValue1, dlg.m_nValue2};
    return Answer(std::move(call)).result;
}

int RecordingDialogServices::RunFormattedText(CFormattedTextDlg& dlg)
{
    Call call = TextEditorCall(dlg);
    call.textZoom = dlg.m_dTextZoom;
    return Answer(std::move(call)).result;
}

int RecordingDialogServices::RunPropertySheet(CStylePropertySheet& sheet)
{
    Call call;
    call.title = sheet.GetTitle();
    // Pages are described before Answer runs, so the record shows them as they were opened.
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        call.pages.push_back(DescribePage(*sheet.GetPage(i)));
    return Answer(std::move(call)).result;
}

int RecordingDialogServices::RunStationLineSheet(kStationLn& copy, const kScale& scale, bool metric)
{
    Call call;
    call.title = "Station Line";
    // Points to the caller's object, so whileOpen can edit the copy through the record. It must
    // not be used after that object is gone.
    call.stationLine = &copy;
    call.scale = &scale;
    call.values = {metric ? 1 : 0};
    return Answer(std::move(call)).result;
}

RecordingDialogServices::Call RecordingDialogServices::DescribePage(const CStylePage& page)
{
    Call call;
    call.dialogId = page.GetDialogId();
    call.drawing = page.m_pDrawing;
    call.path = page.m_path;
    call.values = {page.m_nReserved};
    // A page of another kind keeps a zoom of 0 and no caption.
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
