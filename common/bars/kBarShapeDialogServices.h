#pragma once
// The shape dialogs the bars' windows offer: the two text editors, the style sheet, the
// "Station Line" sheet and the file dialog of the import run in their windows through the
// blocking seam. The dialogs it does not offer go to the services installed before it
// (Cancel without any).
#include "common/model/kShapeDialogServices.h"

class kBarShapeDialogServices : public kShapeDialogServices
{
public:
    explicit kBarShapeDialogServices(kShapeDialogServices* next = nullptr) : m_pNext(next) {}

    bool Offers(Dialog dialog) const override;
    int RunEditText(CEditTextDlg& dlg) override;
    int RunFormattedText(CFormattedTextDlg& dlg) override;
    int RunPropertySheet(StylePropertySheet& sheet) override;
    int RunStationLineSheet(kStationLn& copy, const kScale& scale, bool metric, const kEnvironment& environment) override;
    int RunOpenFile(const std::string& filter, DWORD flags, std::string& path) override;

private:
    kShapeDialogServices* m_pNext;
};
