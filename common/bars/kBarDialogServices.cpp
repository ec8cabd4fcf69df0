#include "kBarDialogServices.h"

#include "CInPlaceTextWnd.h"
#include "CPointPositionWnd.h"
#include "CLineBar.h"
#include "CLineTextBar.h"
#include "CClosedShapeBar.h"
#include "CFreeStripeBar.h"
#include "CShapeTextBar.h"
#include "CTapeBar.h"
#include "CStationLineBar.h"
#include "kBarMeasureDialogServices.h"
#include "kBarShapeDialogServices.h"
#include "common/editor/CPropertyBarHost.h"
#include "common/application/CInPlaceTextDlg.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CWndHandle.h"
#include <QApplication>

bool kBarDialogServices::Offers(Dialog dialog) const
{
    return dialog == kInPlaceText || dialog == kPointPosition || (m_pNext && m_pNext->Offers(dialog));
}

int kBarDialogServices::RunPointPosition(CPointPositionDlg& dlg)
{
    CPointPositionWnd window(dlg, QApplication::activeWindow());
    return BlockingUi().DoModal(window);
}

int kBarDialogServices::RunInPlaceText(CInPlaceTextDlg& dlg)
{
    CInPlaceTextWnd box(dlg.m_position, dlg.m_strText, ToWidget(dlg.m_pOwner));
    const int result = BlockingUi().DoModal(box);
    if (result == IDOK)
        dlg.m_strText = box.GetText();
    return result;
}

void InstallBarServices()
{
    static kBarDialogServices services;
    InstallBarMeasureServices();
    if (&DialogServices() != &services)
        services.SetNext(SetDialogServices(&services));
    static kBarShapeDialogServices shapeServices;
    if (&ShapeDialogServices() != &shapeServices)
        shapeServices.SetNext(SetShapeDialogServices(&shapeServices));
    CPropertyBarHost::SetBarConstructor(CStationLineBar::kTemplateId, &CPropertyBar::Construct<CStationLineBar>);
    CPropertyBarHost::SetBarConstructor(CLineBar::kBarId, &CPropertyBar::Construct<CLineBar>);
    CPropertyBarHost::SetBarConstructor(CLineTextBar::kBarId, &CPropertyBar::Construct<CLineTextBar>);
    CPropertyBarHost::SetBarConstructor(CTapeBar::kBarId, &CPropertyBar::Construct<CTapeBar>);
    CPropertyBarHost::SetBarConstructor(CClosedShapeBar::kBarId, &CPropertyBar::Construct<CClosedShapeBar>);
    CPropertyBarHost::SetBarConstructor(CShapeTextBar::kBarId, &CPropertyBar::Construct<CShapeTextBar>);
    CPropertyBarHost::SetBarConstructor(CFreeStripeBar::kBarId, &CPropertyBar::Construct<CFreeStripeBar>);
}
